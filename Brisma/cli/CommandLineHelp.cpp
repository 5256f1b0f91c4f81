/*
 * Keeps the help texts as raw string constants and picks one by command word. The texts are
 * printed as they are typed here, line breaks and column alignment included. Only the engine and
 * sampler lists under the create help are made at run time; every other limit, default and option
 * name is written by hand and has to be kept in step with CommandLineParser.
 */
#include "cli/CommandLineHelp.h"

#include "cli/CommandLineParser.h"

namespace {

// Shown when no single command was asked for. The text starts right after the opening parenthesis
// so that no blank line is printed first, and it must not contain a closing parenthesis followed
// directly by a double quote, which would end the raw string early. A new command needs a line
// here as well as its own text below.
const char overview[] = R"(Usage: brisma [--data-dir DIR] COMMAND [OPTIONS]

Tolvane.Ai makes pictures from a written prompt. Without a command, brisma opens the
application's window; with one, it runs headless and needs no display.

Commands:
  create PROMPT [OPTIONS]   make pictures from PROMPT, keep them as a project and print the
                            address of each picture, one per line
  projects [--json] [--search WORDS] [--favourites]
                            list the stored projects, with their ids, or those whose prompt
                            has WORDS, or the starred ones
  delete ID...              move projects to the Trash (ID: as projects shows it, or its start)
  restore ID...             bring projects or pictures back from the Trash
  trash [--empty]           list the Trash, or empty it for good (it keeps things 30 days)
  export [--search WORDS] [--favourites] OUT.zip|FOLDER
                            write projects as PNG pictures carrying their recipes, with an
                            index.json, into a new ZIP file or folder
  history [--clear | --search WORDS]
                            list the prompt history, newest first, or clear it
  help [COMMAND]            show this help, or the help of one command

Options for every command:
  --data-dir DIR            keep projects, history and preferences in DIR instead of the
                            application's data folder (also: environment BRISMA_DATA_DIR)
  -h, --help                show help

The backend and the other deployment settings come from the configuration file
($BRISMA_CONFIG, else ~/.config/brisma/brisma.conf) and its environment overrides, for
example BRISMA_BACKEND_URL.

Exit status: 0 on success, 1 when the work failed (the reason is printed on standard
error), 2 on a usage error.
)";

// The ranges repeat checks made in readCreateOptions: images 1, 2, 4 or 8, steps 10 to 150,
// guidance 0 to 20. The prompt limit and the custom sides are checked there through named
// constants, CommandLineParser::maximumPromptLength and those of AspectRatio, so changing a
// constant does not change this text.
const char create[] = R"(Usage: brisma create PROMPT [OPTIONS]
       brisma create --from PICTURE [PROMPT] [OPTIONS]

Makes pictures from PROMPT through the backend, exactly as the create screen does: the
style's prompt is added to yours, the prompt goes into the history, and the result is
stored as a project. On success the address of every picture is printed, one per line.
When the generation fails, the reason is printed on standard error and the exit status is 1.

  PROMPT                    what to picture, at most 500 characters (quote it)
  --style NAME              a style of the style catalogue, by name ("None" for none); the
                            catalogue is read from its cache, or fetched when NAME is not there
  --images 1|2|4|8          how many pictures to make (default 2)
  --engine SERVICE_ID       the engine, e.g. stable-diffusion-v1-5 (the default)
  --sampler NAME            the sampler, e.g. k_euler (default Automatic)
  --steps N                 generation steps, 10 to 150 (default 30)
  --cfg N                   guidance scale, 0 to 20 (default 7)
  --seed N                  a fixed seed; 0 (the default) lets the backend choose
  --ratio 1:1|2:3|3:2       a fixed aspect ratio: 512x512, 512x768 or 768x512 (default 1:1)
  --size WxH                a custom size, each side 512 to 1024 in steps of 64
  --image PATH              a starting picture
  --from PICTURE            start from a picture: its recipe (prompt and settings, ours or
                            the common "parameters" text of other tools) is restored, and
                            PROMPT and the options above may then change it; a picture
                            without a recipe becomes the starting picture. What the recipe
                            holds that cannot be made here is named on standard error
  --expert                  expert mode: the history records the prompt with its style

)";

// The parser takes --favorites as a second spelling of --favourites, here and for export. Words
// given to --search are passed on by the parser as one string; it neither splits nor checks them.
const char projects[] = R"(Usage: brisma projects [--json] [--search WORDS] [--favourites]

Lists the stored projects: prompt, id, engine, size, steps, guidance, sampler and the
address of every picture. Projects in the Trash are not listed (see brisma trash).

  --json                    print them as a JSON array instead (the id is "id")
  --search WORDS            only the projects whose prompt has every one of WORDS; a word
                            also finds the longer words it begins ("mou" finds "mountain"),
                            whatever their case and accents
  --favourites              only the starred projects, and those with a starred picture
)";

// The suffix is needed because delete is a C++ keyword. The parser checks only that at least one
// ID was given; the minimum of 4 characters and the all-or-none rule described here are not part
// of parsing.
const char deleteHelp[] = R"(Usage: brisma delete ID...

Moves the projects to the Trash, all of them or, when one ID names nothing, none. Each ID is
a project's id as brisma projects shows it, or enough of its start to name one project
(at least 4 characters). brisma restore brings them back; the Trash keeps them 30 days.
)";

// Unlike delete, restore also accepts the ids of single pictures, which is why this text sends the
// reader to brisma trash for them, as the parser's message for a missing id does.
const char restoreHelp[] = R"(Usage: brisma restore ID...

Brings projects, or single pictures, back from the Trash to their place in the library.
Each ID is one brisma trash shows, or enough of its start to name one.
)";

// The 30 days are also named in the overview and in the delete help, so a change of that period
// touches three texts.
const char trashHelp[] = R"(Usage: brisma trash [--empty]

Lists what is in the Trash, most recently deleted first: the id, when it was deleted, how
many days it has left, and its prompt. What has been in the Trash for 30 days is removed
when the application or a command starts.

  --empty                   remove everything in the Trash for good
)";

// The parser insists on exactly one target that is not empty. It does not look at the .zip ending,
// so that choice between file and folder is made after parsing.
const char exportHelp[] = R"(Usage: brisma export [--search WORDS] [--favourites] OUT.zip|FOLDER

Writes the projects (all, or those --search and --favourites pick, as in brisma projects)
as PNG pictures, each carrying its recipe (the common "parameters" text that brisma create
--from and other tools read), with an index.json of the projects and their files. A target
ending in .zip is a new ZIP file; anything else a new (or empty) folder. Pictures are
fetched from their addresses one at a time. Until the export is whole nothing appears
under the target's name: Ctrl-C cancels and leaves nothing behind.

  --search WORDS            only the projects whose prompt has every one of WORDS
  --favourites              only the starred projects, and those with a starred picture
)";

// The bar in the usage line is a rule the parser enforces: --clear together with --search is a
// usage error, so that a search can never end in removing the whole history.
const char history[] = R"(Usage: brisma history [--clear | --search WORDS]

Lists the prompts sent to generation, newest first, with the time each was sent.

  --clear                   remove every entry of the history
  --search WORDS            only the prompts that have every one of WORDS, matched as in
                            brisma projects --search
)";

} // namespace

// Topics are compared exactly, case included. CommandLineParser::parse has already refused a topic
// that is no command word, so what arrives from there is empty or one of the known words.
QString CommandLineHelp::text(const QString &topic)
{
    if (topic == QLatin1String("create")) {
        // Both lists come from the parser's own functions, so an engine or sampler added to its
        // allCases() appears here without an edit. The two values go into one arg() call, which
        // replaces both places in a single pass; a percent sign inside the first list could not be
        // taken for a place marker.
        return QString::fromUtf8(create)
            + QStringLiteral("\nEngines: %1.\nSamplers: %2.\n")
                  .arg(CommandLineParser::engineServiceIds().join(QStringLiteral(", ")),
                      CommandLineParser::samplerNames().join(QStringLiteral(", ")));
    }
    if (topic == QLatin1String("projects"))
        return QString::fromUtf8(projects);
    if (topic == QLatin1String("history"))
        return QString::fromUtf8(history);
    if (topic == QLatin1String("delete"))
        return QString::fromUtf8(deleteHelp);
    if (topic == QLatin1String("restore"))
        return QString::fromUtf8(restoreHelp);
    if (topic == QLatin1String("trash"))
        return QString::fromUtf8(trashHelp);
    if (topic == QLatin1String("export"))
        return QString::fromUtf8(exportHelp);
    // An empty topic ends here, and so does "help" itself, which is a valid command word without a
    // text of its own: brisma help help prints the overview.
    return QString::fromUtf8(overview);
}

QString CommandLineHelp::pointer()
{
    return QStringLiteral("Try 'brisma --help' for more information.");
}
