#include "links/LinkShortener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString newCode()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 7; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));
    return code;
}

} // namespace

LinkShortener::LinkShortener(const QString &filePath)
    : m_filePath(filePath)
{
}

bool LinkShortener::isValidCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return pattern.match(code).hasMatch();
}

bool LinkShortener::open(QString *error)
{
    std::lock_guard lock(m_mutex);
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadWrite)) {
        if (error)
            *error = QStringLiteral("Cannot open the short links in %1.").arg(m_filePath);
        return false;
    }
    const QByteArray content = file.readAll();
    // One "code<TAB>link" a line. A last line cut short by a crash is dropped from the file, so that
    // the next link is not glued onto it.
    const qsizetype complete = content.lastIndexOf('\n') + 1;
    if (complete < content.size())
        file.resize(complete);
    for (const QByteArray &line : content.left(complete).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        const QString code = QString::fromLatin1(fields[0]);
        const QString link = QString::fromUtf8(fields[1]);
        if (!isValidCode(code) || link.isEmpty())
            continue;
        m_byCode.insert(code, link);
        m_byLink.insert(link, code);
    }
    return true;
}

std::optional<QString> LinkShortener::shorten(const QString &longLink, QString *error)
{
    const QUrl url(longLink.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (longLink.size() > maxLinkLength || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (error)
            *error
                = QStringLiteral("Only complete http or https links of up to %1 characters can be shortened.")
                      .arg(maxLinkLength);
        return std::nullopt;
    }
    // Fully encoded, the link holds no white space or line breaks: safe in the file and in a
    // Location header.
    const QString link = url.toString(QUrl::FullyEncoded);

    std::lock_guard lock(m_mutex);
    if (const auto it = m_byLink.constFind(link); it != m_byLink.constEnd())
        return *it;
    QString code;
    do {
        code = newCode();
    } while (m_byCode.contains(code));
    QFile file(m_filePath);
    const QByteArray line = code.toLatin1() + '\t' + link.toUtf8() + '\n';
    if (!file.open(QIODevice::Append) || file.write(line) != line.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("The short link could not be kept on the server.");
        return std::nullopt;
    }
    m_byCode.insert(code, link);
    m_byLink.insert(link, code);
    return code;
}

std::optional<QString> LinkShortener::resolve(const QString &code) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_byCode.constFind(code);
    if (it == m_byCode.constEnd())
        return std::nullopt;
    return *it;
}
