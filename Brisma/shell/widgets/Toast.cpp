/*
 * Shows a label over the given view at once and chains two delayed steps to end it: after the wait
 * the fade starts, and when the fade finishes the label is deleted. The view owns the label as its
 * parent, and the returned pointer is only good while the message lasts. With a 2 s wait and a 3 s
 * fade, it must not be used after about 5 s.
 */
#include "shell/widgets/Toast.h"

#include "platform/MainQueue.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"

#include <QLabel>

QLabel *Toast::show(const QString &message, const QRect &frame, QWidget *view)
{
    if (!view)
        return nullptr;
    auto *label = new QLabel(QLatin1Char(' ') + message + QLatin1Char(' '), view);
    label->setObjectName(QStringLiteral("toast"));
    // Read out as it appears, without taking the focus.
    AccessibleMarks::setRole(label, QAccessible::Notification);
    // The name leaves out the padding spaces that the visible text has at both ends.
    label->setAccessibleName(message);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true); // two lines at most: the frame is sized for that
    label->setFont(
        Font {FontType::installed(FontName::myRiadSemiBold), FontSize::standard(StandardSize::size15)}
            .instance());
    label->setStyleSheet(
        QStringLiteral("QLabel#toast { background-color: %1; color: white; border-radius: 10px; }")
            .arg(AppColor::color(AppColor::startImageBGColor, view).name(QColor::HexArgb)));
    label->show();
    label->raise();

    // At progress 0.25 the label's alpha is 0.75. The deletion is left to the event loop, so the
    // label is not destroyed inside the animation's own callback.
    MainQueue::shared().asyncAfter(visibleSeconds, label, [label] {
        ViewAnimation::animate(
            label, fadeSeconds, [label](double progress) { ViewAlpha::setAlpha(label, 1.0 - progress); },
            [label] { label->deleteLater(); }, QEasingCurve::OutQuad);
    });
    return label;
}
