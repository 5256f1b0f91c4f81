#include "core/model/PictureRecipeFile.h"

#include "core/model/CommonRecipeFormat.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

void PictureRecipeFile::attach(const PictureRecipe &recipe, QImage &image)
{
    image.setText(QLatin1String(parametersKey), CommonRecipeFormat::write(recipe));
    image.setText(QLatin1String(recipeKey),
        QString::fromUtf8(QJsonDocument(recipe.toJson()).toJson(QJsonDocument::Compact)));
    image.setText(QLatin1String(softwareKey), QStringLiteral("Tolvane.Ai"));
}

std::optional<PictureRecipe> PictureRecipeFile::recipeOf(const QImage &image)
{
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
        const QString reason
            = QFileInfo::exists(path) ? reader.errorString() : QStringLiteral("no such file");
        opened.error = QStringLiteral("The picture \"%1\" cannot be read: %2.")
                           .arg(QFileInfo(path).fileName(), reason);
        return opened;
    }
    opened.recipe = recipeOf(opened.image);
    return opened;
}
