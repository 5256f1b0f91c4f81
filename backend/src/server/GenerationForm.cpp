/*
 * Copies a parsed multipart request into form fields; a repeated text name keeps its first part,
 * while a later imagePrompt replaces the earlier one.
 */
#include "server/GenerationForm.h"

FormFields GenerationForm::fieldsOf(const httplib::Request &request)
{
    FormFields form;
    for (const auto &[name, part] : request.files) {
        const QString key = QString::fromStdString(name);
        if (key == QLatin1String("imagePrompt"))
            form.image = QByteArray::fromStdString(part.content);
        else if (!form.texts.contains(key))
            form.texts.insert(key, QString::fromStdString(part.content));
    }
    return form;
}
