/*
 * Loads an API key and a client flag and checks requests against them. The key is expected in its
 * own header and the flag in the ClientFlag cookie, which cookieValue() picks out of the Cookie
 * header. While either loaded value is empty, accepts() refuses every request.
 */
#include "async/AsyncCredentials.h"

#include <QFile>
#include <QStringList>

namespace {

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    // Length is not secret here (both are fixed-length tokens); the contents are.
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all byte pairs instead of returning at the first mismatch, so
    // the loop's length does not depend on where the contents differ.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

AsyncCredentials AsyncCredentials::load(
    const QString &filePath, const QProcessEnvironment &environment, QString *error)
{
    AsyncCredentials credentials;
    if (!filePath.isEmpty()) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            if (error)
                *error = QStringLiteral("Cannot read the credentials file %1.").arg(filePath);
            // A given file that cannot be read ends the load with both values empty, before the
            // environment is looked at.
            return credentials;
        }
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                continue;
            const QString key = line.left(equals).trimmed();
            // Only the first equals sign splits the line, so a value may hold more of them:
            // "apiKey=a=b" gives "a=b".
            const QString value = line.mid(equals + 1).trimmed();
            if (key == QLatin1String("apiKey"))
                credentials.apiKey = value;
            else if (key == QLatin1String("clientFlag"))
                credentials.clientFlag = value;
        }
    }
    // The test is for presence, so a variable set to empty text still replaces the file's value
    // and leaves the credentials unconfigured.
    if (environment.contains(QStringLiteral("BRISMA_ASYNC_API_KEY")))
        credentials.apiKey = environment.value(QStringLiteral("BRISMA_ASYNC_API_KEY")).trimmed();
    if (environment.contains(QStringLiteral("BRISMA_ASYNC_CLIENT_FLAG")))
        credentials.clientFlag = environment.value(QStringLiteral("BRISMA_ASYNC_CLIENT_FLAG")).trimmed();
    return credentials;
}

QString AsyncCredentials::cookieValue(const QString &cookieHeader, const QString &name)
{
    const QStringList pairs = cookieHeader.split(u';');
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        // The first cookie of this name wins, and the case of the name matters.
        if (pair.left(equals).trimmed() == name)
            return pair.mid(equals + 1).trimmed();
    }
    return {};
}

bool AsyncCredentials::accepts(const QString &apiKeyHeader, const QString &cookieHeader) const
{
    if (!isConfigured())
        return false;
    // Both results are computed before they are joined; with && between the calls, a wrong key
    // would skip the flag's comparison and show in the timing.
    const bool keyMatches = sameSecret(apiKeyHeader.trimmed().toUtf8(), apiKey.toUtf8());
    const bool flagMatches
        = sameSecret(cookieValue(cookieHeader, QStringLiteral("ClientFlag")).toUtf8(), clientFlag.toUtf8());
    return keyMatches && flagMatches;
}
