/*
 * Filters one QChar at a time: ESC followed by "[2J" leaves "[2J", and tabs go too.
 */
#include "cli/ConsoleText.h"

QString ConsoleText::printable(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (character == QLatin1Char('\n') || character.category() != QChar::Other_Control)
            kept.append(character);
    }
    return kept;
}
