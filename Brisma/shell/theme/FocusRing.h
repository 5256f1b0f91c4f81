#pragma once

#include <QPointer>
#include <QWidget>

// The ring around the control that keyboard focus is on, drawn just outside it and following its
// shape: a pill around a round button, the rounded corners of a field. It shows while the user
// moves with the keyboard and hides at the first mouse press, as desktop applications do; the
// style's square focus boxes are turned off (see AppStyle).
//
// A control's corner radius is read from its "cornerRadius" property when it has one, else from
// the border-radius of its own style sheet.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    // Starts following the application's focus; once per application.
    static void install();
    static FocusRing *instance();

    QWidget *target() const { return m_target; }
    static double cornerRadiusOf(const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing();
    void follow(QWidget *widget);
    void place();

    QPointer<QWidget> m_target;
    bool m_keyboardMode = false;
};
