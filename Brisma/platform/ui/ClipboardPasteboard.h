#pragma once

#include "platform/ui/Pasteboard.h"

// The pasteboard on the desktop's clipboard.
class ClipboardPasteboard : public Pasteboard
{
public:
    void setItems(const std::optional<QImage> &image, const std::optional<QString> &text) override;
    QString string() const override;
    QImage image() const override;
};
