/*
 * Loads libcurl on demand and fills a table of function pointers from it. Both api() and
 * errorString() go through loadedOnce(), so whichever is called first triggers the single attempt,
 * and its result, good or bad, stands for the rest of the process. isLoaded() reads a separate
 * flag and so never causes a load itself.
 */
#include "platform/CurlLibrary.h"

#include <QLibrary>
#include <atomic>
#include <mutex>

namespace {

struct Loaded
{
    CurlApi api;
    bool ok = false;
    QString error;
};

std::atomic<bool> loadedFlag {false};

Loaded load()
{
    Loaded loaded;
    // The soname the distribution's package installs; the development link name as a fallback.
    QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load()) {
        // Setting the name again drops version 4, so on Linux this looks for libcurl.so instead of
        // libcurl.so.4.
        library.setFileName(QStringLiteral("curl"));
        if (!library.load()) {
            loaded.error = QStringLiteral("libcurl could not be loaded: %1").arg(library.errorString());
            return loaded;
        }
    }
    // The cast takes its type from the slot, so each pointer gets the signature declared in curl's
    // header. A missing symbol leaves null and ends the && chain below.
    const auto resolve = [&library](auto &slot, const char *name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
        return slot != nullptr;
    };
    CurlApi &api = loaded.api;
    const bool all = resolve(api.global_init, "curl_global_init") && resolve(api.easy_init, "curl_easy_init")
        && resolve(api.easy_setopt, "curl_easy_setopt") && resolve(api.easy_perform, "curl_easy_perform")
        && resolve(api.easy_getinfo, "curl_easy_getinfo") && resolve(api.easy_cleanup, "curl_easy_cleanup")
        && resolve(api.easy_strerror, "curl_easy_strerror") && resolve(api.slist_append, "curl_slist_append")
        && resolve(api.slist_free_all, "curl_slist_free_all");
    if (!all) {
        loaded.error = QStringLiteral("libcurl is too old: a function is missing.");
        // The table may be partly filled here; `ok` stays false, so api() does not hand it out.
        return loaded;
    }
    // Once per process, before any other call and before threads share it.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = QStringLiteral("libcurl could not start.");
        return loaded;
    }
    // Kept for the life of the process: the handles out there point into it.
    loaded.ok = true;
    loadedFlag = true;
    // `library` goes out of scope, but QLibrary's destructor does not unload, so the pointers stay
    // valid.
    return loaded;
}

const Loaded &loadedOnce()
{
    static std::once_flag once;
    static Loaded loaded;
    // Threads arriving during the first load wait here until `loaded` is complete.
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

} // namespace

const CurlApi *CurlLibrary::api()
{
    const Loaded &loaded = loadedOnce();
    return loaded.ok ? &loaded.api : nullptr;
}

QString CurlLibrary::errorString()
{
    return loadedOnce().error;
}

bool CurlLibrary::isLoaded()
{
    return loadedFlag;
}
