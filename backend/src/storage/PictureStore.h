#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A folder of PNG pictures addressed by names the server makes up. Only names made of lower-case
// letters, digits and dashes are ever read or written, so no request can reach outside the folder.
class PictureStore
{
public:
    explicit PictureStore(const QString &directory);

    bool open(QString *error);
    // Stores a new picture under a fresh random name and gives that name (without ".png").
    std::optional<QString> add(const QByteArray &png, QString *error);
    // Stores a picture under a given (valid) name, replacing nothing that is already there.
    bool put(const QString &name, const QByteArray &png);
    std::optional<QByteArray> read(const QString &name) const;
    bool contains(const QString &name) const;

    static bool isValidName(const QString &name);

private:
    QString pathFor(const QString &name) const;

    QString m_directory;
};
