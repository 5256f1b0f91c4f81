#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPair>

// The list of the window's keyboard shortcuts over the current screen (Ctrl+?). Escape, a click
// or the same keys again close it.
class ShortcutsViewController : public ViewController
{
    Q_OBJECT

public:
    // Each row: the keys as the desktop writes them, and what they do.
    explicit ShortcutsViewController(QList<QPair<QString, QString>> rows, QWidget *keeper = nullptr);

    const QList<QPair<QString, QString>> &rows() const { return m_rows; }

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QPair<QString, QString>> m_rows;
};
