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

QString PromptComposer::forProject(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    const QString words = trimmed(stylePrompt(style));
    if (!style || *style == StyleDataModel::noneStyle() || words.isEmpty())
        return trimmed(prompt);
    QString text = trimmed(prompt);
    // A prompt that ends its own phrase keeps its mark.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(',')) && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char(',');
    return text.isEmpty() ? words : text + QLatin1Char(' ') + words;
}

QString PromptComposer::withStyle(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    const QString joined = prompt + stylePrompt(style);
    if (UserCharacters::count(joined) > withStyleLimit)
        return trimmed(UserCharacters::prefix(joined, withStyleLimit));
    return joined;
}
