#pragma once

#include "core/model/StyleDataModel.h"

#include <QString>
#include <optional>

// The texts made from the user's prompt and a style: what a generation sends, what the
// history records and what the style picker shows.
class PromptComposer
{
public:
    // Without white space or line breaks at either end.
    static QString trimmed(const QString &text);

    // What a generation sends: the trimmed prompt, one space, the trimmed style prompt. The
    // space is always there, so no style leaves a trailing space.
    static QString composed(const QString &prompt, const std::optional<StyleDataModel> &style);

    // What the history records: the composed text in expert mode, the trimmed prompt otherwise.
    static QString forHistory(
        const QString &prompt, const std::optional<StyleDataModel> &style, bool expertMode);

    // What a project keeps and shows: the trimmed prompt, then a comma and the style's words when
    // a style other than none was chosen, so that the two read as separate phrases.
    static QString forProject(const QString &prompt, const std::optional<StyleDataModel> &style);

    // The prompt followed directly by the style prompt; cut to its first 501 characters and
    // trimmed when longer, unchanged otherwise.
    static QString withStyle(const QString &prompt, const std::optional<StyleDataModel> &style);

    static constexpr qsizetype withStyleLimit = 501;
};
