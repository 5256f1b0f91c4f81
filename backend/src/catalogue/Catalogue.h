#pragma once

#include "paint/PaintJob.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The catalogues a new user browses first: styles, random prompts, modifiers and example ideas,
// read from the files shipped inside the executable. Replies are built once; the public base URL
// of the preview pictures is filled in per request.
class Catalogue
{
public:
    struct Style
    {
        QString slug;
        QString name;
        QString prompt;
        QString preview; // the subject of its preview picture
        qint64 seed = 1;
    };
    struct Idea
    {
        QString slug;
        QString prompt;
        int width = 512;
        int height = 512;
        qint64 seed = 1;
        int steps = 30;
        int cfgScale = 7;
        int samples = 1;
        QString engine;
    };

    // From the built-in files, or from `directory` when given (tests use small ones).
    static std::optional<Catalogue> load(QString *error, const QString &directory = {});

    QByteArray stylesJson(const QString &base) const;
    QByteArray promptsJson() const { return m_promptsJson; }
    QByteArray enhancersJson() const { return m_enhancersJson; }
    QByteArray ideasJson(const QString &base) const;

    // The painting behind a catalogue picture ("style-oil-painting", "idea-lighthouse"), if any.
    std::optional<PaintJob> pictureJob(const QString &name) const;
    QStringList pictureNames() const;
    // The prompt text of a style, found by its display name.
    std::optional<QString> stylePrompt(const QString &name) const;

    const QList<Style> &styles() const { return m_styles; }
    const QList<Idea> &ideas() const { return m_ideas; }
    int promptCount() const { return m_promptCount; }
    int enhancerCount() const { return m_enhancerCount; }

private:
    QList<Style> m_styles;
    QList<Idea> m_ideas;
    QByteArray m_stylesTemplate; // with kBase where the base URL goes
    QByteArray m_ideasTemplate;
    QByteArray m_promptsJson;
    QByteArray m_enhancersJson;
    int m_promptCount = 0;
    int m_enhancerCount = 0;
};
