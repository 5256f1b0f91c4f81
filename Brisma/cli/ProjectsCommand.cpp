#include "cli/ProjectsCommand.h"

#include "cli/ConsoleText.h"
#include "cli/ExitCode.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "platform/AddressRule.h"
#include "store/DBManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The project as QJsonDocument writes it indented, one level deep inside the list: the same keys
// in the same (sorted) order, the same escapes, the same numbers. Written directly because
// building a document for each of 10,000 projects cost more than reading them from the store.
class ProjectJsonWriter
{
public:
    explicit ProjectJsonWriter(QByteArray &out)
        : m_out(out)
    {
    }

    void write(const PromptStabilityData &project)
    {
        m_out += "    {\n";
        number("cfgScale", project.cfgScale);
        text("egine", project.egine);
        number("height", project.height);
        text("id", idText(project._id));
        boolean("isDraft", project.isDraft);
        boolean("isFavourite", project.isFavourite);
        optionalText("propmt", project.propmt);
        key("resultImages");
        m_out += "[\n";
        for (qsizetype i = 0; i < project.resultImages.size(); ++i) {
            const ResultImage &image = project.resultImages.at(i);
            m_indent = 4;
            m_out += "            {\n";
            if (image.date)
                number("date", *image.date);
            else
                null("date");
            text("id", idText(image._id));
            optionalText("imageName", image.imageName);
            boolean("isFavourite", image.isFavourite);
            number("seed", image.seed);
            optionalText("url", image.url, true);
            m_out += i + 1 < project.resultImages.size() ? "            },\n" : "            }\n";
        }
        m_indent = 2;
        m_out += "        ],\n";
        text("sampler", project.sampler);
        number("steps", project.steps);
        number("width", project.width, true);
        m_out += "    }";
    }

private:
    void key(const char *name)
    {
        m_out.append(4 * m_indent, ' ');
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    void end(bool last) { m_out += last ? "\n" : ",\n"; }
    void boolean(const char *name, bool value)
    {
        key(name);
        m_out += value ? "true" : "false";
        end(false);
    }
    void number(const char *name, qint64 value, bool last = false)
    {
        key(name);
        m_out += QByteArray::number(value);
        end(last);
    }
    void null(const char *name)
    {
        key(name);
        m_out += "null";
        end(false);
    }
    void text(const char *name, const QString &value, bool last = false)
    {
        key(name);
        escaped(value);
        end(last);
    }
    void optionalText(const char *name, const std::optional<QString> &value, bool last = false)
    {
        key(name);
        if (value)
            escaped(*value);
        else
            m_out += "null";
        end(last);
    }
    // Plain printable ASCII, as nearly every prompt and address is, goes as it stands; anything
    // else is escaped by QJsonDocument itself, so that no escape can differ from its own.
    void escaped(const QString &value)
    {
        const bool plain = std::all_of(value.cbegin(), value.cend(),
            [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\'; });
        if (plain) {
            m_out += '"';
            m_out += value.toLatin1();
            m_out += '"';
            return;
        }
        const QByteArray list = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
        m_out += QByteArrayView(list).sliced(1, list.size() - 2);
    }

    QByteArray &m_out;
    int m_indent = 2;
};

void printProject(const PromptStabilityData &project, QString &lines)
{
    lines += project.propmt ? *project.propmt : QStringLiteral("(no prompt)");
    lines += u'\n';
    lines += QStringLiteral("  id ") + idText(project._id);
    if (project.isFavourite)
        lines += QStringLiteral(", starred");
    lines += u'\n';
    lines += QStringLiteral("  %1, %2x%3, %4 steps, CFG %5, %6\n")
                 .arg(project.egine)
                 .arg(project.width)
                 .arg(project.height)
                 .arg(project.steps)
                 .arg(project.cfgScale)
                 .arg(project.sampler);
    for (const ResultImage &image : project.resultImages) {
        if (!image.url)
            continue;
        if (const auto refusal = AddressRule::refusalOf(QUrl(*image.url, QUrl::StrictMode)))
            lines += QStringLiteral("  (address left out: %1)\n").arg(*refusal);
        else
            lines += QStringLiteral("  ") + *image.url + u'\n';
    }
}

// Written in parts of about this size: a large library is never held as text all at once, and
// the output is not written (and flushed) a line at a time.
constexpr qsizetype partBytes = 64 * 1024;

// The same text as one indented JSON document of the whole list, written one project at a time so
// that a large library never has the whole document in memory.
void printJson(const QList<PromptStabilityData> &projects, ConsoleOutput &output)
{
    if (projects.isEmpty()) {
        output.print(QStringLiteral("[\n]"));
        return;
    }
    QByteArray part = "[\n";
    ProjectJsonWriter writer(part);
    for (qsizetype i = 0; i < projects.size(); ++i) {
        writer.write(projects.at(i));
        part += i + 1 < projects.size() ? ",\n" : "\n]";
        if (part.size() >= partBytes || i + 1 == projects.size()) {
            output.write(QString::fromUtf8(part));
            part.clear();
        }
    }
    output.write(QStringLiteral("\n"));
}

// Each project as a few lines, a blank line between projects.
void printListing(const QList<PromptStabilityData> &projects, ConsoleOutput &output)
{
    QString lines;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        if (i > 0)
            lines += u'\n';
        printProject(projects.at(i), lines);
        if (lines.size() * 2 >= partBytes || i + 1 == projects.size()) {
            // Prompts and addresses came from a server: no control character reaches the terminal.
            output.write(ConsoleText::printable(lines));
            lines.clear();
        }
    }
}

} // namespace

int ProjectsCommand::run(bool asJson, const QString &searchWords, ConsoleOutput &output, bool favouritesOnly)
{
    if (!DBManager::shared().localDB()) {
        output.printError(
            QStringLiteral("The project store could not be opened: %1").arg(DBManager::shared().openError()));
        return ExitCode::failure;
    }
    MyProjectViewModel projects;
    projects.loadProjects();
    if (!projects.loadError.isEmpty()) {
        output.printError(projects.loadError);
        return ExitCode::failure;
    }
    if (!searchWords.isEmpty())
        projects.search(searchWords);
    if (favouritesOnly) {
        LibraryQuery query;
        query.favouritesOnly = true;
        projects.setQuery(query);
    }

    if (asJson) {
        printJson(projects.promptStabilityData, output);
        return ExitCode::success;
    }
    if (projects.promptStabilityData.isEmpty()) {
        if (!searchWords.isEmpty())
            output.printError(QStringLiteral("No project has \"%1\" in its prompt.").arg(searchWords));
        else if (favouritesOnly)
            output.printError(QStringLiteral("No starred projects."));
        else
            output.printError(QStringLiteral("No projects yet."));
        return ExitCode::success;
    }
    printListing(projects.promptStabilityData, output);
    return ExitCode::success;
}
