#pragma once

#include "generation/FormFields.h"

#include <QImage>
#include <QString>
#include <variant>

// One validated generation request. fromForm checks every field against the range the service
// accepts and, on the first bad one, gives a sentence that names the field and what is allowed.
struct GenerationRequest
{
    QString prompt;
    QString engine;
    QString sampler;
    int width = 512;
    int height = 512;
    int steps = 30;
    int samples = 1;
    double cfgScale = 7.0;
    qint64 seed = 0; // 0: the server picks one
    QImage startImage; // null when none was sent

    static constexpr int maxPromptLength = 2000;
    static constexpr int maxStartImagePixels = 4096 * 4096;

    static std::variant<GenerationRequest, QString> fromForm(const FormFields &form);

    // The client ends a prompt sent without a style in the words "No Style": a marker, not part
    // of the picture. The prompt without it at its end (repeated or not); a prompt that is only
    // the words stays as it is.
    static QString withoutNoStyleMarker(const QString &prompt);

    // The cfg_scale as the reply and the picture's text chunks give it: "7", "7.5".
    QString cfgScaleText() const;
};
