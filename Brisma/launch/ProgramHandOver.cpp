#include "launch/ProgramHandOver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

std::string ProgramHandOver::ownFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, std::size_t(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

int ProgramHandOver::exec(const std::string &name, const std::vector<std::string> &folders, char **argv)
{
    const char *self = argv && argv[0] ? argv[0] : "brisma";
    std::string tried;
    for (const std::string &folder : folders) {
        if (folder.empty())
            continue;
        const std::string path = folder + '/' + name;
        ::execv(path.c_str(), argv);
        // Only a program that is not there sends us on to the next folder; one that is there but
        // cannot run is this installation's fault, and trying another copy would hide it.
        if (errno != ENOENT && errno != ENOTDIR) {
            std::fprintf(stderr, "%s: cannot start %s: %s\n", self, path.c_str(), std::strerror(errno));
            return 127;
        }
        tried += tried.empty() ? folder : ", " + folder;
    }
    std::fprintf(stderr, "%s: %s is missing from this installation (looked in %s).\n", self, name.c_str(),
        tried.empty() ? "no folder: the program's own place is unknown" : tried.c_str());
    return 127;
}
