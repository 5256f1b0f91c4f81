/*
 * Stores a recipe in a picture's texts and reads it back. texts() makes the set of entries once
 * for both ways of writing, into a QImage in memory or into the bytes of a finished PNG. open()
 * loads a file and passes its image to recipeOf().
 */
#include "core/model/PictureRecipeFile.h"

#include "core/model/CommonRecipeFormat.h"
#include "platform/PngTextChunks.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

QList<QPair<QString, QString>> PictureRecipeFile::texts(const PictureRecipe &recipe)
{
    return {
        {QLatin1String(parametersKey), CommonRecipeFormat::write(recipe)},
        {QLatin1String(recipeKey),
            QString::fromUtf8(QJsonDocument(recipe.toJson()).toJson(QJsonDocument::Compact))},
        {QLatin1String(softwareKey), QStringLiteral("Tolvane.Ai")},
    };
}

void PictureRecipeFile::attach(const PictureRecipe &recipe, QImage &image)
{
    for (const auto &[key, text] : texts(recipe))
        image.setText(key, text);
}

QByteArray PictureRecipeFile::attached(const PictureRecipe &recipe, const QByteArray &png)
{
    return PngTextChunks::replace(png, texts(recipe));
}

std::optional<PictureRecipe> PictureRecipeFile::recipeOf(const QImage &image)
{
    // A missing text, one that is no JSON object, or an object without known keys falls through to
    // the common format below.
    const QJsonDocument ours = QJsonDocument::fromJson(image.text(QLatin1String(recipeKey)).toUtf8());
    if (ours.isObject()) {
        if (auto recipe = PictureRecipe::fromJson(ours.object()))
            return recipe;
    }
    return CommonRecipeFormat::read(image.text(QLatin1String(parametersKey)));
}

PictureRecipeFile::Opened PictureRecipeFile::open(const QString &path)
{
    Opened opened;
    QImageReader reader(path);
    opened.image = reader.read();
    if (opened.image.isNull()) {
        // The reader's own message is used only when the file exists, so a wrong path is told
        // apart from a damaged or unsupported picture.
        const QString reason
            = QFileInfo::exists(path) ? reader.errorString() : QStringLiteral("no such file");
        opened.error = QStringLiteral("The picture \"%1\" cannot be read: %2.")
                           .arg(QFileInfo(path).fileName(), reason);
        return opened;
    }
    // A picture without a recipe still counts as opened; callers must test the recipe apart from
    // ok().
    opened.recipe = recipeOf(opened.image);
    return opened;
}
