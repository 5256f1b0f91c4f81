#include "core/api/TextToImageRequestBody.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The text as a JSON string literal, quotation marks included, from Qt's own JSON writer.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray TextToImageRequestBody::json(const QString &prompt, const QString &style)
{
    return "{\n    \"prompt\" : " + jsonString(prompt) + ",\n    \"style\":  " + jsonString(style) + "\n}";
}
