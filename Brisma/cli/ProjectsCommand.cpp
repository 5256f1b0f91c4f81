#include "cli/ProjectsCommand.h"

#include "cli/ExitCode.h"
#include "platform/AddressRule.h"
#include "store/DBManager.h"
#include "store/MyProjectViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The project under the keys it is known by everywhere else (the ideas cache, the store).
QJsonObject projectJson(const PromptStabilityData &project)
{
    QJsonArray images;
    for (const ResultImage &image : project.resultImages) {
        images.append(QJsonObject {
            {QStringLiteral("imageName"), optionalText(image.imageName)},
            {QStringLiteral("seed"), image.seed},
            {QStringLiteral("url"), optionalText(image.url)},
            {QStringLiteral("date"), image.date ? QJsonValue(*image.date) : QJsonValue(QJsonValue::Null)},
        });
    }
    return QJsonObject {
        {QStringLiteral("cfgScale"), project.cfgScale},
        {QStringLiteral("egine"), project.egine},
        {QStringLiteral("height"), project.height},
        {QStringLiteral("propmt"), optionalText(project.propmt)},
        {QStringLiteral("resultImages"), images},
        {QStringLiteral("sampler"), project.sampler},
        {QStringLiteral("steps"), project.steps},
        {QStringLiteral("width"), project.width},
        {QStringLiteral("isDraft"), project.isDraft},
    };
}

void printProject(const PromptStabilityData &project, ConsoleOutput &output)
{
    output.print(project.propmt ? *project.propmt : QStringLiteral("(no prompt)"));
    output.print(QStringLiteral("  %1, %2x%3, %4 steps, CFG %5, %6")
                     .arg(project.egine)
                     .arg(project.width)
                     .arg(project.height)
                     .arg(project.steps)
                     .arg(project.cfgScale)
                     .arg(project.sampler));
    for (const ResultImage &image : project.resultImages) {
        if (!image.url)
            continue;
        if (const auto refusal = AddressRule::refusalOf(QUrl(*image.url, QUrl::StrictMode)))
            output.print(QStringLiteral("  (address left out: %1)").arg(*refusal));
        else
            output.print(QStringLiteral("  ") + *image.url);
    }
}

// The same text as one indented JSON document of the whole list, written one project at a time so
// that a large library never has the whole document in memory.
void printJson(const QList<PromptStabilityData> &projects, ConsoleOutput &output)
{
    if (projects.isEmpty()) {
        output.print(QStringLiteral("[\n]"));
        return;
    }
    constexpr qsizetype chunkBytes = 64 * 1024;
    QByteArray chunk = "[\n";
    for (qsizetype i = 0; i < projects.size(); ++i) {
        QByteArray object
            = QJsonDocument(projectJson(projects.at(i))).toJson(QJsonDocument::Indented).trimmed();
        // Nested one level deeper than in a document of its own.
        chunk += "    ";
        chunk += object.replace("\n", "\n    ");
        chunk += i + 1 < projects.size() ? ",\n" : "\n]";
        if (chunk.size() >= chunkBytes || i + 1 == projects.size()) {
            output.write(QString::fromUtf8(chunk));
            chunk.clear();
        }
    }
    output.write(QStringLiteral("\n"));
}

} // namespace

int ProjectsCommand::run(bool asJson, const QString &searchWords, ConsoleOutput &output)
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

    if (asJson) {
        printJson(projects.promptStabilityData, output);
        return ExitCode::success;
    }
    if (projects.promptStabilityData.isEmpty()) {
        output.printError(searchWords.isEmpty()
                ? QStringLiteral("No projects yet.")
                : QStringLiteral("No project has \"%1\" in its prompt.").arg(searchWords));
        return ExitCode::success;
    }
    for (qsizetype i = 0; i < projects.promptStabilityData.size(); ++i) {
        if (i > 0)
            output.print(QString());
        printProject(projects.promptStabilityData.at(i), output);
    }
    return ExitCode::success;
}
