#include "core/model/UserCharacters.h"

#include <QTextBoundaryFinder>

namespace {

// Index in UTF-16 units just past the first `length` characters, or -1 when the text has
// fewer; counts the characters seen in `seen`.
qsizetype boundaryAfter(const QString &text, qsizetype length, qsizetype *seen)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1) {
        ++characters;
        if (characters == length) {
            *seen = characters;
            return finder.position();
        }
    }
    *seen = characters;
    return -1;
}

} // namespace

qsizetype UserCharacters::count(const QString &text)
{
    qsizetype seen = 0;
    boundaryAfter(text, -1, &seen);
    return seen;
}

QString UserCharacters::prefix(const QString &text, qsizetype length)
{
    if (length <= 0)
        return QString();
    qsizetype seen = 0;
    const qsizetype end = boundaryAfter(text, length, &seen);
    return end < 0 ? text : text.left(end);
}
