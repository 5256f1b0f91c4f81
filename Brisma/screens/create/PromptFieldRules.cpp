/*
 * Decides, without touching a widget, whether an edit may go ahead and how tall and how far down
 * the prompt field sits, counting characters through UserCharacters for both the limit and the
 * counter.
 */
#include "screens/create/PromptFieldRules.h"

#include "core/model/UserCharacters.h"

#include <QtGlobal>
#include <algorithm>

QString PromptFieldRules::placeholder()
{
    return QStringLiteral("So what are we creating? ");
}

bool PromptFieldRules::isEmptyPrompt(const QString &fieldText)
{
    return fieldText.isEmpty() || fieldText == placeholder();
}

PromptFieldRules::ChangeVerdict PromptFieldRules::verdictForChange(
    const QString &currentText, int position, int removedLength, const QString &replacement)
{
    if (replacement == QStringLiteral("\n"))
        return ChangeVerdict::endEditing;
    // Out-of-range edits are cut to the text: with 10 units, position 8 and length 5 remove only
    // 2.
    const int start = std::clamp(position, 0, int(currentText.size()));
    const int removed = std::clamp(removedLength, 0, int(currentText.size()) - start);
    // Counted as the user sees the result: a mark joining the letter before it adds nothing, an
    // emoji of several code points counts once.
    const QString result = QString(currentText).replace(start, removed, replacement);
    return UserCharacters::count(result) <= promptLimit ? ChangeVerdict::accept : ChangeVerdict::refuse;
}

double PromptFieldRules::clampedHeight(double measuredTextHeight)
{
    return std::clamp(measuredTextHeight, minimumHeight, maximumHeight);
}

// Each point of growth moves the area up by one: height 50 gives 80, 90 gives 40, and 120 gives
// the floor of 10.
double PromptFieldRules::topDistanceForHeight(double fieldHeight)
{
    return std::max(10.0, restingTopDistance - (fieldHeight - minimumHeight));
}

QString PromptFieldRules::counterText(const QString &promptText)
{
    return QStringLiteral("%1/%2").arg(UserCharacters::count(promptText)).arg(promptLimit);
}
