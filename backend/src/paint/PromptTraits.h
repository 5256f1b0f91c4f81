#pragma once

#include "paint/ColourTarget.h"
#include "paint/Landscape.h"
#include "paint/Motif.h"
#include "paint/Place.h"
#include "paint/TimeOfDay.h"
#include "paint/Treatment.h"
#include "paint/Weather.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// What the words of a prompt ask for: colours, light, weather, subjects and a look. Anything a
// prompt does not mention is left open for the seed to decide.
struct PromptTraits
{
    std::optional<TimeOfDay> time;
    std::optional<Weather> weather;
    std::optional<Treatment> treatment;
    QList<Landscape> landscapes; // in the order the prompt names them
    QList<Motif> motifs;
    struct Colour
    {
        QColor colour;
        ColourTarget target = ColourTarget::General;
    };
    QList<Colour> colours; // in the order the prompt names them
    // A thing the prompt names that the catalogue of subjects can draw.
    struct Subject
    {
        int entry = -1; // in SubjectCatalogue
        QString name;
        int count = 1; // 0: some, as many as the seed likes
        std::optional<QColor> colour;
    };
    QList<Subject> subjects; // in the order the prompt names them
    Place place; // the near setting, the supports and how the first subject stands to them
    int boats = 0; // how many boats the prompt counts; 0 when it does not say
    int windmills = 0; // as many as it counts, at least one when it names one
    int balloons = 0; // the same for hot-air balloons
    bool portrait = false; // one subject, close and large
    bool dark = false;
    bool bright = false;
    bool vivid = false;
    bool muted = false;
    bool autumn = false;
    bool wintry = false; // snow on the ground and the peaks (falling snow is the Snow weather)

    static PromptTraits fromPrompt(const QString &prompt);
    // The look words join the prompt's light, weather, colours and treatment; what is drawn (the
    // land, the props, the subjects) comes from the prompt alone.
    static PromptTraits fromPrompt(const QString &prompt, const QString &look);
};
