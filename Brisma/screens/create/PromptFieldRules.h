#pragma once

#include <QString>

// The rules of the create screen's prompt field that do not depend on how it is drawn: the
// placeholder, the 500-character limit, the return key and the field's height range.
class PromptFieldRules
{
public:
    static constexpr int promptLimit = 500;
    static constexpr double minimumHeight = 50.0;
    static constexpr double maximumHeight = 120.0;
    static constexpr double restingTopDistance = 80.0;

    enum class ChangeVerdict {
        accept,
        refuse, // the text stays as it was, without a message
        endEditing, // a lone line break: the keyboard closes and nothing is inserted
    };

    static QString placeholder();

    // The field counts as empty while it shows nothing or only the placeholder.
    static bool isEmptyPrompt(const QString &fieldText);

    // Whether replacing `removedLength` UTF-16 units at `position` of `currentText` by `replacement`
    // may happen: the result may have up to promptLimit characters as the user counts them
    // (grapheme clusters, see UserCharacters).
    static ChangeVerdict verdictForChange(
        const QString &currentText, int position, int removedLength, const QString &replacement);

    // The field's height for a measured text height, and the prompt area's distance from the top
    // that goes with it: a taller field moves the area up so the page keeps its shape.
    static double clampedHeight(double measuredTextHeight);
    static double topDistanceForHeight(double fieldHeight);

    // The counter under the field: the prompt's characters as the user counts them, against the
    // limit.
    static QString counterText(const QString &promptText);
};
