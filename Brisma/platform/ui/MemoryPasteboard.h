#pragma once

#include "platform/ui/Pasteboard.h"

// Test double: a pasteboard in memory that also counts how often it was written.
class MemoryPasteboard : public Pasteboard
{
public:
    void setItems(const std::optional<QImage> &image, const std::optional<QString> &text) override
    {
        m_image = image.value_or(QImage());
        m_text = text.value_or(QString());
        ++m_writes;
    }
    QString string() const override { return m_text; }
    QImage image() const override { return m_image; }
    int writeCount() const { return m_writes; }

private:
    QImage m_image;
    QString m_text;
    int m_writes = 0;
};
