#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

// A message at the bottom of a screen with an "Undo" button, after a delete: it stays
// visibleSeconds (long enough to read and reach) and then goes by itself; the Undo button runs the
// undo once and closes it. A newer one takes the place of an older one on the same screen (the
// older delete stays in the Trash, from where it can still be restored).
class UndoToast : public QFrame
{
    Q_OBJECT

public:
    static constexpr double visibleSeconds = 10.0;

    static UndoToast *show(QWidget *screen, const QString &message, std::function<void()> undo);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *undoButton() const { return m_undo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UndoToast(QWidget *screen, const QString &message, std::function<void()> undo);
    void place();

    QLabel *m_message;
    QPushButton *m_undo;
    std::function<void()> m_undoAction;
};
