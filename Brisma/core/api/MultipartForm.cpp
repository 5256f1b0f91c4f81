/*
 * Collects form parts and writes them as one multipart/form-data body. The add methods store a
 * part's header lines and content bytes, and writeTo puts the boundary lines around them. The
 * boundary is set at construction, so contentType and the body agree as long as both come from the
 * same object.
 */
#include "core/api/MultipartForm.h"

#include <QBuffer>
#include <QRandomGenerator>

namespace {

QByteArray randomBoundary()
{
    // Sixteen random bytes are filled as 16 / 4 = 4 words of 32 bits, and toHex turns them into 32
    // digits.
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return QByteArrayLiteral("brisma.boundary.") + random.toHex();
}

// Quotes a name or file name for Content-Disposition the way browsers do, so that a quotation
// mark or line break in it cannot end the header early.
QByteArray quoted(const QString &text)
{
    QByteArray encoded = text.toUtf8();
    encoded.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + encoded + '"';
}

bool writeAll(QIODevice &device, const QByteArray &data)
{
    // A short write counts as failure, as does the -1 a device returns on error.
    return device.write(data) == data.size();
}

} // namespace

MultipartForm::MultipartForm()
    : MultipartForm(randomBoundary())
{
}

MultipartForm::MultipartForm(const QByteArray &boundary)
    : m_boundary(boundary)
{
}

void MultipartForm::addTextPart(const QString &name, const QString &value)
{
    // The headers end with a single line break; writeTo adds the blank line that separates them
    // from the content.
    m_parts.append({"Content-Disposition: form-data; name=" + quoted(name) + "\r\n", value.toUtf8()});
}

void MultipartForm::addFilePart(
    const QString &name, const QString &fileName, const QByteArray &contentType, const QByteArray &content)
{
    m_parts.append({"Content-Disposition: form-data; name=" + quoted(name) + "; filename=" + quoted(fileName)
            + "\r\nContent-Type: " + contentType + "\r\n",
        content});
}

QByteArray MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

bool MultipartForm::writeTo(QIODevice &device) const
{
    for (const Part &part : m_parts) {
        if (!writeAll(device, "--" + m_boundary + "\r\n" + part.headers + "\r\n")
            || !writeAll(device, part.content) || !writeAll(device, "\r\n"))
            return false;
    }
    // The two trailing hyphens mark the end of the body; a form without parts consists of this
    // line alone.
    return writeAll(device, "--" + m_boundary + "--\r\n");
}

QByteArray MultipartForm::toByteArray() const
{
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    writeTo(buffer);
    return body;
}
