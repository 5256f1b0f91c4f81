/*
 * Joins the user's prompt with a style's words in the forms needed for sending, history, projects
 * and the style picker. A missing style counts as empty text. All but the picker's form pass
 * through withoutNoneStyleMarker(), so that markers carried along in old prompts do not pile up.
 */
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
    return trimmed(withoutNoneStyleMarker(prompt)) + QLatin1Char(' ') + trimmed(stylePrompt(style));
}

QString PromptComposer::withoutNoneStyleMarker(const QString &text)
{
    const QString &marker = StyleDataModel::noneStyle().prompt;
    QStringView rest(text);
    bool found = false;
    // Takes one marker off the end per pass. "cat No Style No Style" shrinks to "cat No Style "
    // and then "cat ", where the loop ends. It also stops when only white space would remain, so
    // "No Style No Style" keeps one marker.
    for (;;) {
        QStringView end = rest;
        while (!end.isEmpty() && end.back().isSpace())
            end.chop(1);
        if (!end.endsWith(marker))
            break;
        const QStringView before = end.chopped(marker.size());
        if (before.trimmed().isEmpty())
            break;
        rest = before;
        found = true;
    }
    // Without a marker the text is returned untouched, its trailing white space included.
    if (!found)
        return text;
    while (!rest.isEmpty() && rest.back().isSpace())
        rest.chop(1);
    return rest.toString();
}

QString PromptComposer::forHistory(
    const QString &prompt, const std::optional<StyleDataModel> &style, bool expertMode)
{
    // composed() adds the marker itself when the None style is chosen, so it has to be taken off
    // after composing, not before.
    return withoutNoneStyleMarker(expertMode ? composed(prompt, style) : trimmed(prompt));
}

QString PromptComposer::forProject(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    // The style None's marker belongs to the wire, never to a project, even when the prompt
    // brought one along.
    QString text = trimmed(withoutNoneStyleMarker(prompt));
    const QString words = trimmed(stylePrompt(style));
    if (!style || *style == StyleDataModel::noneStyle() || words.isEmpty())
        return text;
    // A prompt that ends its own phrase keeps its mark.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(',')) && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char(',');
    // "a cat" with the style words "oil paint" gives "a cat, oil paint", and "a cat." gives "a
    // cat. oil paint". With an empty prompt the style's words stand alone, without a leading
    // comma.
    return text.isEmpty() ? words : text + QLatin1Char(' ') + words;
}

QString PromptComposer::withStyle(const QString &prompt, const std::optional<StyleDataModel> &style)
{
    const QString joined = prompt + stylePrompt(style);
    if (UserCharacters::count(joined) > withStyleLimit)
        return trimmed(UserCharacters::prefix(joined, withStyleLimit));
    return joined;
}
