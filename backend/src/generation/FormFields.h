#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The parts of a generation form, taken out of the HTTP layer: text fields by name and the
// starting image's bytes when one was sent.
struct FormFields
{
    QHash<QString, QString> texts;
    std::optional<QByteArray> image;
};
