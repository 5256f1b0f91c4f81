#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// A multipart/form-data body: text parts and file parts in the order they were added.
class MultipartForm
{
public:
    // A boundary of 32 random hexadecimal digits, so no part content can contain it in practice.
    MultipartForm();
    explicit MultipartForm(const QByteArray &boundary);

    void addTextPart(const QString &name, const QString &value);
    void addFilePart(const QString &name, const QString &fileName, const QByteArray &contentType,
        const QByteArray &content);

    const QByteArray &boundary() const { return m_boundary; }
    QByteArray contentType() const;
    qsizetype partCount() const { return m_parts.size(); }

    // Writes the whole body; false when the device refused part of it.
    bool writeTo(QIODevice &device) const;
    QByteArray toByteArray() const;

private:
    struct Part
    {
        QByteArray headers;
        QByteArray content;
    };

    QByteArray m_boundary;
    QList<Part> m_parts;
};
