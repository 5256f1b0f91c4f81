#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// What the application keeps of a generation that went on in the background until it ends: the
// backend's id for it, the prompt the jobs list shows and the prompt its project will carry. It
// is written before the backend is asked, so that a job the backend accepted is never unknown
// to the application, whatever happens to the application meanwhile.
struct GenerationJobRecord
{
    QString id;
    QString prompt; // as the user typed it
    QString projectPrompt; // what the stored project's prompt becomes

    QVariantMap toVariant() const;
    // Nothing for an entry that is not one (another version's, or damaged): it is left out.
    static std::optional<GenerationJobRecord> fromVariant(const QVariant &value);

    bool operator==(const GenerationJobRecord &) const = default;
};
