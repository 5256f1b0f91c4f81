#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The general pasteboard: the text and/or picture the user copied last.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    // Replaces the whole content with the given items (either may be absent).
    virtual void setItems(const std::optional<QImage> &image, const std::optional<QString> &text) = 0;
    virtual QString string() const = 0;
    virtual QImage image() const = 0;

    void setString(const QString &text) { setItems(std::nullopt, text); }
    void setImage(const QImage &image) { setItems(image, std::nullopt); }
    bool hasStrings() const { return !string().isEmpty(); }
};
