#include "core/model/PromptComposer.h"

#include "core/model/UserCharacters.h"

namespace {

QString stylePrompt(const std::optional<StyleDataModel> &style)
{
    return style ? style->prompt : QString();
}

} // namespace

QString PromptComposer::trimmed(const QString &text)
{
    // QChar::isSpace covers the Unicode white space and line-break characters.
    return text.trimmed();
}

QString PromptComposer::composed(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    return trimmed(prompt) + QLatin1Char(' ') + trimmed(stylePrompt(style));
}

QString PromptComposer::forHistory(
    const QString &prompt, const std::optional<StyleDataModel> &style, bool expertMode)
{
    return expertMode ? composed(prompt, style) : trimmed(prompt);
}

QString PromptComposer::withStyle(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    const QString joined = prompt + stylePrompt(style);
    if (UserCharacters::count(joined) > withStyleLimit)
        return trimmed(UserCharacters::prefix(joined, withStyleLimit));
    return joined;
}
