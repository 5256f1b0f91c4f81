/*
 * Turns the argument list into a checked CommandLineInvocation or one error message. namesCommand
 * answers the earlier question of whether the window or the command line should run. parse finds
 * the command word by hand, because the options Qt's parser may accept depend on it, then lets
 * QCommandLineParser split the arguments and reads the values through an OptionReader. The reader
 * keeps the first error while checking goes on, and an invocation is handed out only when no error
 * was recorded.
 */
#include "cli/CommandLineParser.h"

#include "core/model/PictureRecipeFile.h"
#include "core/model/UserCharacters.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <limits>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

namespace {

// Used both to register the option and to read it. firstWord and namesCommand run before Qt's
// parser and spell the option out themselves, so a new name has to reach them too.
const QString dataDirOption = QStringLiteral("data-dir");

bool isHelpFlag(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// The first argument that is neither an option nor the value of --data-dir: the command.
QString firstWord(const QStringList &arguments)
{
    // Argument 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After a bare -- the next word is the command even when it begins with a dash.
        if (argument == QLatin1String("--"))
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        // Skips the folder too, so that "--data-dir pics create" finds create and not pics. The
        // form --data-dir=pics is one argument and is passed over by its dash. Other options that
        // take a value have to follow the command: in "--steps 20 create" the word found would be
        // 20.
        if (argument == QLatin1String("--data-dir")) {
            ++i;
            continue;
        }
        if (!argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return QString();
}

// A usage error; the caller adds the pointer to the help.
ParsedCommandLine failure(const QString &message)
{
    // The absent invocation is what marks the result as a failure.
    return ParsedCommandLine {std::nullopt, message};
}

// Reads option values from an already parsed command line and remembers the first thing wrong with
// them. Its methods do not stop the caller; whoever uses it has to look at error() before trusting
// the values. It holds the parser by reference, so the parser must outlive it.
class OptionReader
{
public:
    explicit OptionReader(const QCommandLineParser &parser)
        : m_parser(parser)
    {
    }

    // The single value of an option, or nothing when it was not given; giving it twice is
    // an error, so that a script never silently loses one of its values.
    std::optional<QString> single(const QString &name)
    {
        // The list is empty only because no option in optionsOf has a default value; with one, the
        // option would look as if it had been given.
        const QStringList values = m_parser.values(name);
        if (values.isEmpty())
            return std::nullopt;
        if (values.size() > 1)
            fail(QStringLiteral("--%1 was given more than once.").arg(name));
        // After a repeated option the last value is still returned so that the other checks can
        // run, but the recorded error already rules the result out.
        return values.constLast();
    }

    // Reads a whole number within bounds that are both included: for 10 to 150, "10" passes while
    // "9" and "20.5" fail. An absent option and a bad one both come back as nothing; only error()
    // tells them apart.
    std::optional<qint64> integer(const QString &name, qint64 minimum, qint64 maximum)
    {
        const std::optional<QString> text = single(name);
        if (!text)
            return std::nullopt;
        bool ok = false;
        const qint64 value = text->toLongLong(&ok);
        if (!ok || value < minimum || value > maximum) {
            // The lowest possible minimum marks an option without a real range, so its message
            // leaves the bounds out. In both messages the user's text is filled in last or in the
            // same pass, so a "%2" typed by the user is not replaced.
            if (minimum == std::numeric_limits<qint64>::min())
                fail(QStringLiteral("--%1 must be a whole number (got \"%2\").").arg(name, *text));
            else
                fail(QStringLiteral("--%1 must be a whole number from %2 to %3 (got \"%4\").")
                         .arg(name)
                         .arg(minimum)
                         .arg(maximum)
                         .arg(*text));
            return std::nullopt;
        }
        return value;
    }

    // Only the first message is kept, so the order of reading decides what the user sees: with
    // "--steps 5 --cfg 90" the complaint is about --steps. The message must not be empty, since an
    // empty one means that there is no error.
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    const QString &error() const { return m_error; }

private:
    const QCommandLineParser &m_parser;
    QString m_error;
};

// The match is exact, case included; nothing is returned for an unknown id so that the caller can
// list the valid ones.
std::optional<AIStabileEngine> engineForServiceId(const QString &serviceId)
{
    for (const AIStabileEngine &engine : AIStabileEngine::allCases()) {
        if (engine.serviceId() == serviceId)
            return engine;
    }
    return std::nullopt;
}

} // namespace

// Built from the same allCases() that engineForServiceId searches, so the help and the error
// message list just the ids that are accepted.
QStringList CommandLineParser::engineServiceIds()
{
    QStringList ids;
    for (const AIStabileEngine &engine : AIStabileEngine::allCases())
        ids.append(engine.serviceId());
    return ids;
}

QStringList CommandLineParser::samplerNames()
{
    QStringList names;
    for (const SamplerEngine &sampler : SamplerEngine::allCases())
        names.append(sampler.rawValue());
    return names;
}

namespace {

// Knows only the three fixed ratios; custom sizes come in through --size. Any other spelling, such
// as "3:4", gives nothing, and the caller reports it.
std::optional<AspectRatio> ratioNamed(const QString &name)
{
    if (name == QLatin1String("1:1"))
        return AspectRatio::square();
    if (name == QLatin1String("2:3"))
        return AspectRatio::ratio2_3();
    if (name == QLatin1String("3:2"))
        return AspectRatio::ratio3_2();
    return std::nullopt;
}

// Fills options from the create command's arguments. --from is read first because it settles two
// later questions: whether a prompt is still required, and whether --image may be given. A failed
// picture or a missing or surplus prompt ends the reading; later errors are recorded and the
// reading goes on. Options that were not given leave their fields without a value from here, so a
// restored recipe can be told apart from what the user chose to change.
void readCreateOptions(const QCommandLineParser &parser, OptionReader &reader, CreateOptions &options)
{
    const QStringList positional = parser.positionalArguments();
    if (const auto from = reader.single(QStringLiteral("from"))) {
        const PictureRecipeFile::Opened picture = PictureRecipeFile::open(*from);
        if (!picture.ok()) {
            reader.fail(picture.error);
            return;
        }
        options.fromPath = *from;
        // A picture with a recipe contributes its settings only; one without becomes the starting
        // image.
        if (picture.recipe)
            options.recipe = picture.recipe;
        else
            options.inputImage = picture.image;
    }
    // A recipe whose prompt is only white space does not count as having one, so the user still
    // has to type a prompt.
    const bool promptFromPicture
        = options.recipe && options.recipe->prompt && !options.recipe->prompt->trimmed().isEmpty();
    // positional.at(0) is the command word itself.
    if (positional.size() > 2) {
        // Usually missing quotes: "create a red fox" arrives as four positional words, the command
        // and three more.
        reader.fail(QStringLiteral("create takes one prompt; put the whole prompt in quotes."));
        return;
    }
    if (positional.size() == 2) {
        options.prompt = positional.at(1);
        // Trimming serves the test only; the prompt is kept as typed. Its length comes from
        // UserCharacters::count and not from QString::size(), which would count UTF-16 units.
        if (options.prompt.trimmed().isEmpty())
            reader.fail(QStringLiteral("The prompt is empty."));
        else if (UserCharacters::count(options.prompt) > CommandLineParser::maximumPromptLength)
            reader.fail(QStringLiteral("The prompt has %1 characters; at most %2 are allowed.")
                            .arg(UserCharacters::count(options.prompt))
                            .arg(CommandLineParser::maximumPromptLength));
    } else if (!promptFromPicture) {
        // Reached with no prompt on the command line and none in a recipe. The message depends on
        // whether a picture was named, and shows its file name without the folders.
        reader.fail(options.fromPath.isEmpty()
                ? QStringLiteral(
                    "create needs a prompt, for example: brisma create \"a red fox in the snow\"")
                : QStringLiteral("The picture \"%1\" carries no prompt; give one, for example: brisma create "
                                 "--from PICTURE \"a red fox in the snow\"")
                      .arg(QFileInfo(options.fromPath).fileName()));
        return;
    }

    // Only a blank name is refused here; whether the catalogue has the style is not checked during
    // parsing.
    if (const auto style = reader.single(QStringLiteral("style"))) {
        if (style->trimmed().isEmpty())
            reader.fail(QStringLiteral("--style needs the name of a style."));
        options.styleName = *style;
    }

    if (const auto images = reader.single(QStringLiteral("images"))) {
        // Comparing text instead of numbers refuses "02" and "+2", and means that toInt() below
        // cannot fail.
        static const QStringList counts {
            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")};
        if (counts.contains(*images))
            options.numberOfImages = images->toInt();
        else
            reader.fail(QStringLiteral("--images must be 1, 2, 4 or 8 (got \"%1\").").arg(*images));
    }

    // An unknown id leaves options.engine empty, just as no option does, so the recorded error is
    // what keeps it from passing for the default.
    if (const auto engine = reader.single(QStringLiteral("engine"))) {
        options.engine = engineForServiceId(*engine);
        if (!options.engine)
            reader.fail(QStringLiteral("Unknown engine \"%1\". Engines: %2.")
                            .arg(*engine, CommandLineParser::engineServiceIds().join(QStringLiteral(", "))));
    }

    if (const auto sampler = reader.single(QStringLiteral("sampler"))) {
        options.sampler = SamplerEngine::fromRawValue(*sampler);
        if (!options.sampler)
            reader.fail(QStringLiteral("Unknown sampler \"%1\". Samplers: %2.")
                            .arg(*sampler, CommandLineParser::samplerNames().join(QStringLiteral(", "))));
    }

    // The ranges of the expert panel's sliders.
    if (const auto steps = reader.integer(QStringLiteral("steps"), 10, 150))
        options.steps = static_cast<int>(*steps);
    if (const auto cfg = reader.integer(QStringLiteral("cfg"), 0, 20))
        options.cfgScale = static_cast<int>(*cfg);
    // The whole 64-bit range is allowed, negative numbers included; text that does not fit into it
    // fails the conversion and is reported. Without --seed this stays absent, which differs from a
    // given 0.
    options.seed = reader.integer(
        QStringLiteral("seed"), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());

    // Both are read before they are compared, so that a repeated --ratio or --size is noticed too.
    const auto ratio = reader.single(QStringLiteral("ratio"));
    const auto size = reader.single(QStringLiteral("size"));
    if (ratio && size) {
        reader.fail(QStringLiteral("Give either --ratio or --size, not both."));
    } else if (ratio) {
        options.aspectRatio = ratioNamed(*ratio);
        if (!options.aspectRatio)
            reader.fail(QStringLiteral("--ratio must be 1:1, 2:3 or 3:2 (got \"%1\").").arg(*ratio));
    } else if (size) {
        // Five digits at most keep toInt() from overflowing, as the largest side it can meet is
        // 99999. Both x and X are accepted.
        static const QRegularExpression sizePattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
        const QRegularExpressionMatch match = sizePattern.match(*size);
        // Text that does not match becomes 0 by 0 and shares the message for sides out of range.
        // "512x768" gives 512 and 768, while "500x512" matches the pattern but is turned down for
        // its first side.
        const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (AspectRatio::isCustomSide(width) && AspectRatio::isCustomSide(height))
            options.aspectRatio = AspectRatio::custom(QSizeF(width, height));
        else
            reader.fail(QStringLiteral("--size must be WIDTHxHEIGHT, each side from %1 to %2 in steps of %3 "
                                       "(got \"%4\").")
                            .arg(AspectRatio::smallestCustomSide)
                            .arg(AspectRatio::largestCustomSide)
                            .arg(AspectRatio::customSideStep)
                            .arg(*size));
    }

    // At this point inputImage can only have come from a --from picture without a recipe, and two
    // starting images would contradict each other. With a recipe, --image is welcome.
    if (const auto path = reader.single(QStringLiteral("image")); path && options.inputImage) {
        reader.fail(QStringLiteral("The picture given with --from has no recipe and is the starting image "
                                   "already; leave out --image."));
    } else if (path) {
        QImageReader imageReader(*path);
        // The picture is decoded in full here, so a damaged file is a usage error before any
        // generation starts.
        QImage image = imageReader.read();
        if (image.isNull()) {
            // A missing file gets its own plain reason; otherwise the reader's explanation is
            // used.
            const QString reason
                = QFileInfo::exists(*path) ? imageReader.errorString() : QStringLiteral("no such file");
            reader.fail(QStringLiteral("Cannot read the image \"%1\": %2.").arg(*path, reason));
        } else {
            options.inputImage = std::move(image);
            options.inputImagePath = *path;
        }
    }

    options.expert = parser.isSet(QStringLiteral("expert"));
}

// Lists the options one command accepts. Options of other commands are left out on purpose, so
// that "brisma trash --json" is refused by Qt's parser as unknown instead of being ignored.
QList<QCommandLineOption> optionsOf(CommandLineInvocation::Command command)
{
    // A value name is what makes an option expect a value; without one it is a plain flag.
    // Descriptions stay empty because the help is printed from CommandLineHelp.
    QList<QCommandLineOption> options {
        QCommandLineOption(dataDirOption, QString(), QStringLiteral("DIR")),
        QCommandLineOption(QStringList {QStringLiteral("h"), QStringLiteral("help")}),
    };
    switch (command) {
    case CommandLineInvocation::Command::create:
        for (const char *name : {"style", "images", "engine", "sampler", "steps", "cfg", "seed", "ratio",
                 "size", "image", "from"})
            options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        options.append(QCommandLineOption(QStringLiteral("expert")));
        break;
    case CommandLineInvocation::Command::projects:
        options.append(QCommandLineOption(QStringLiteral("json")));
        options.append(QCommandLineOption(QStringLiteral("search"), QString(), QStringLiteral("words")));
        // Two names of one option: isSet("favourites") is also true when the user typed
        // --favorites.
        options.append(QCommandLineOption(QStringList {QStringLiteral("favourites"), QStringLiteral("favorites")}));
        break;
    case CommandLineInvocation::Command::exportProjects:
        options.append(QCommandLineOption(QStringLiteral("search"), QString(), QStringLiteral("words")));
        options.append(QCommandLineOption(QStringList {QStringLiteral("favourites"), QStringLiteral("favorites")}));
        break;
    case CommandLineInvocation::Command::trash:
        options.append(QCommandLineOption(QStringLiteral("empty")));
        break;
    // These take their ids as positional words and need no options beyond the common ones.
    case CommandLineInvocation::Command::deleteProjects:
    case CommandLineInvocation::Command::restore:
        break;
    case CommandLineInvocation::Command::history:
        options.append(QCommandLineOption(QStringLiteral("clear")));
        options.append(QCommandLineOption(QStringLiteral("search"), QString(), QStringLiteral("words")));
        break;
    case CommandLineInvocation::Command::help:
        break;
    }
    return options;
}

// The one table of command words, used for the command itself, for help topics and for choosing
// between window and command line. A new command also needs its options in optionsOf, a case in
// parse and a text in CommandLineHelp.
std::optional<CommandLineInvocation::Command> commandNamed(const QString &word)
{
    if (word == QLatin1String("create"))
        return CommandLineInvocation::Command::create;
    if (word == QLatin1String("projects"))
        return CommandLineInvocation::Command::projects;
    if (word == QLatin1String("history"))
        return CommandLineInvocation::Command::history;
    if (word == QLatin1String("help"))
        return CommandLineInvocation::Command::help;
    if (word == QLatin1String("delete"))
        return CommandLineInvocation::Command::deleteProjects;
    if (word == QLatin1String("restore"))
        return CommandLineInvocation::Command::restore;
    if (word == QLatin1String("trash"))
        return CommandLineInvocation::Command::trash;
    if (word == QLatin1String("export"))
        return CommandLineInvocation::Command::exportProjects;
    return std::nullopt;
}

} // namespace

// Looks at arguments until one settles the matter. "--data-dir d projects" is the command line's,
// "-platform offscreen" the window's, and so are no arguments or --data-dir alone. A mistyped
// "projcts" counts as a command, so that parse can report it.
bool CommandLineParser::namesCommand(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (isHelpFlag(argument))
            return true;
        if (argument == QLatin1String("--data-dir")) {
            // The folder is skipped unseen, so a folder called "projects" is not taken for the
            // command.
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1String("--data-dir=")))
            continue;
        // The toolkit's own options (-platform, -style...) are the window's.
        if (argument.startsWith(QLatin1Char('-')))
            return false;
        // Every other word is the command line's unless it is a picture to open, so that a word
        // that names no command ends with a message instead of starting the window.
        return commandNamed(argument).has_value() || !isPictureToOpen(argument);
    }
    return false;
}

bool CommandLineParser::isPictureToOpen(const QString &path)
{
    const QFileInfo file(path);
    // Folders and missing files are no pictures, so a mistyped file name ends in a message on the
    // command line.
    if (!file.isFile())
        return false;
    // A picture is usually named for its format: that format's reader alone is asked first. The
    // toolkit's look through every format loads all its image plug-ins, which costs a picture
    // opened from the desktop tens of milliseconds before its window starts.
    QImageReader named(path, file.suffix().toLatin1());
    // Without this the reader would go on to try the other formats itself, and the cheap first
    // question would cost as much as the full search.
    named.setAutoDetectImageFormat(false);
    // The full search looks at the file's content and runs only when the first reader refuses,
    // which covers pictures with a wrong suffix or none.
    return named.canRead() || !QImageReader::imageFormat(path).isEmpty();
}

// Checks go from the outside in: the command word, the options Qt knows for it, help, then the
// command's own values. The first three can return at once; errors in the values are collected in
// the reader and looked at before each return that follows.
ParsedCommandLine CommandLineParser::parse(const QStringList &arguments)
{
    const QString word = firstWord(arguments);
    // A default invocation is the help command with an empty topic, which prints the overview, so
    // "brisma --help" needs nothing filled in.
    if (word.isEmpty()) {
        // Only options: help when asked for, else nothing to do.
        if (std::any_of(arguments.begin(), arguments.end(), isHelpFlag))
            return ParsedCommandLine {CommandLineInvocation {}, QString()};
        return failure(QStringLiteral("No command given."));
    }
    const std::optional<CommandLineInvocation::Command> command = commandNamed(word);
    // An existing file deserves a different message from a mistyped command: "brisma notes.txt"
    // comes here because namesCommand did not accept the file as a picture.
    if (!command && QFileInfo(word).isFile())
        return failure(
            QStringLiteral("\"%1\" is neither a command nor a picture this application can open.").arg(word));
    if (!command)
        return failure(QStringLiteral("Unknown command \"%1\".").arg(word));

    QCommandLineParser parser;
    // Lets -json mean --json. Qt's default would split it into the short options j, s, o and n. It
    // has to be set before parse().
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(optionsOf(*command));
    // parse() only reports a failure, whereas process() would print the error and end the program
    // itself.
    if (!parser.parse(arguments))
        return failure(parser.errorText());

    CommandLineInvocation invocation;
    invocation.command = *command;
    OptionReader reader(parser);
    if (const auto dataDir = reader.single(dataDirOption)) {
        // Catches "--data-dir=" with nothing after it.
        if (dataDir->isEmpty())
            reader.fail(QStringLiteral("--data-dir needs a folder."));
        invocation.dataDir = *dataDir;
    }

    // Help comes before the command's own checks, so that "brisma create --help" works without a
    // prompt.
    if (parser.isSet(QStringLiteral("help")) || *command == CommandLineInvocation::Command::help) {
        invocation.command = CommandLineInvocation::Command::help;
        const QStringList positional = parser.positionalArguments();
        // "brisma export --help" takes its topic from the command word; "brisma help export" takes
        // it from the second positional word, as the first is help itself.
        if (*command != CommandLineInvocation::Command::help)
            invocation.helpTopic = word;
        else if (positional.size() > 1)
            invocation.helpTopic = positional.at(1);
        if (!invocation.helpTopic.isEmpty() && !commandNamed(invocation.helpTopic))
            return failure(QStringLiteral("Unknown command \"%1\".").arg(invocation.helpTopic));
        // A wrong --data-dir is still an error when only help was asked for.
        return reader.error().isEmpty() ? ParsedCommandLine {invocation, QString()} : failure(reader.error());
    }

    const bool takesArguments = *command == CommandLineInvocation::Command::create
        || *command == CommandLineInvocation::Command::deleteProjects
        || *command == CommandLineInvocation::Command::restore
        || *command == CommandLineInvocation::Command::exportProjects;
    // The command word is itself a positional argument, so a command without arguments has exactly
    // one.
    if (!takesArguments && parser.positionalArguments().size() > 1)
        reader.fail(QStringLiteral("%1 takes no arguments (got \"%2\").")
                        .arg(word, parser.positionalArguments().at(1)));
    // Each case asks only for options that optionsOf registered for that command; Qt prints a
    // warning when asked about one it does not know.
    switch (*command) {
    case CommandLineInvocation::Command::create:
        readCreateOptions(parser, reader, invocation.create);
        break;
    case CommandLineInvocation::Command::projects:
        invocation.projectsAsJson = parser.isSet(QStringLiteral("json"));
        // No --search gives an empty string, which stands for no filter.
        invocation.searchWords = reader.single(QStringLiteral("search")).value_or(QString());
        invocation.favouritesOnly = parser.isSet(QStringLiteral("favourites"));
        break;
    case CommandLineInvocation::Command::deleteProjects:
    case CommandLineInvocation::Command::restore:
        // Drops the command word. The ids pass on as typed, since matching them needs the store.
        invocation.ids = parser.positionalArguments().mid(1);
        if (invocation.ids.isEmpty())
            reader.fail(QStringLiteral("%1 needs the id of at least one project (brisma %2 lists them).")
                            .arg(word,
                                *command == CommandLineInvocation::Command::restore ? QStringLiteral("trash")
                                                                                     : QStringLiteral("projects")));
        break;
    case CommandLineInvocation::Command::trash:
        invocation.emptyTrash = parser.isSet(QStringLiteral("empty"));
        break;
    case CommandLineInvocation::Command::exportProjects: {
        invocation.searchWords = reader.single(QStringLiteral("search")).value_or(QString());
        invocation.favouritesOnly = parser.isSet(QStringLiteral("favourites"));
        const QStringList targets = parser.positionalArguments().mid(1);
        // Counts the targets and refuses an empty one; whether the place can be written to is not
        // examined here.
        if (targets.size() != 1 || targets.first().isEmpty())
            reader.fail(QStringLiteral("export needs one place to write to: a file ending in .zip, or a folder."));
        else
            invocation.exportTarget = targets.first();
        break;
    }
    case CommandLineInvocation::Command::history:
        invocation.clearHistory = parser.isSet(QStringLiteral("clear"));
        invocation.searchWords = reader.single(QStringLiteral("search")).value_or(QString());
        // Refused instead of letting one option win, because clearing cannot be limited to the
        // entries a search finds.
        if (invocation.clearHistory && parser.isSet(QStringLiteral("search")))
            reader.fail(
                QStringLiteral("--clear removes the whole history; it cannot be combined with --search."));
        break;
    // Help has already returned above; the case keeps the switch complete.
    case CommandLineInvocation::Command::help:
        break;
    }
    // The single gate for every error recorded since the options were parsed; past it, all values
    // have gone through their checks.
    if (!reader.error().isEmpty())
        return failure(reader.error());
    return ParsedCommandLine {invocation, QString()};
}
