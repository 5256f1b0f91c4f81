#pragma once

#include "core/model/PictureRecipe.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// A picture file and the recipe it carries in its text chunks: the common "parameters" text
// that other tools read, and beside it our own form, which is preferred when reading.
class PictureRecipeFile
{
public:
    static constexpr const char *parametersKey = "parameters";
    static constexpr const char *recipeKey = "Tolvane.Ai recipe";
    static constexpr const char *softwareKey = "Software";

    // A picture read from a file: the image, its recipe when it has one, or why it could not
    // be read.
    struct Opened
    {
        QImage image;
        std::optional<PictureRecipe> recipe;
        QString error;

        bool ok() const { return !image.isNull(); }
    };

    // Puts the recipe into the image's texts; a PNG written from it carries them.
    static void attach(const PictureRecipe &recipe, QImage &image);
    // The PNG file with the recipe's texts in place of any it carried, without encoding its
    // picture again; empty when the bytes are no whole PNG file.
    static QByteArray attached(const PictureRecipe &recipe, const QByteArray &png);
    static std::optional<PictureRecipe> recipeOf(const QImage &image);
    static Opened open(const QString &path);

private:
    static QList<QPair<QString, QString>> texts(const PictureRecipe &recipe);
};
