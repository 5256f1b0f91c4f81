/*
 * Shows a short message over a view and removes it without help from the caller. The label appears
 * at full opacity, stays for visibleSeconds, then fades out and is deleted.
 */
#include "shell/Toast.h"

#include "platform/MainQueue.h"
#include "shell/AppColor.h"
#include "shell/Font.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

QLabel *Toast::show(const QString &message, const QRect &frame, QWidget *view)
{
    if (!view)
        return nullptr;
    auto *label = new QLabel(QLatin1Char(' ') + message + QLatin1Char(' '), view);
    label->setObjectName(QStringLiteral("toast"));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true); // two lines at most: the frame is sized for that
    label->setFont(
        Font {FontType::installed(FontName::myRiadSemiBold), FontSize::standard(StandardSize::size15)}
            .instance());
    // The selector matches the object name set above, so the two must change together. HexArgb
    // keeps the colour's alpha, which the plain name would drop.
    label->setStyleSheet(
        QStringLiteral("QLabel#toast { background-color: %1; color: white; border-radius: 10px; }")
            .arg(AppColor::color(AppColor::startImageBGColor, view).name(QColor::HexArgb)));
    label->show();
    label->raise();

    MainQueue::shared().asyncAfter(visibleSeconds, label, [label] {
        // The effect is added only when the fade begins; until then the label is painted directly.
        auto *opacity = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(opacity);
        auto *fade = new QPropertyAnimation(opacity, "opacity", label);
        fade->setDuration(static_cast<int>(fadeSeconds * 1000));
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        fade->setEasingCurve(QEasingCurve::OutQuad);
        QObject::connect(fade, &QPropertyAnimation::finished, label, &QObject::deleteLater);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
    // The view owns the label, which also deletes itself after the fade, so a caller that keeps
    // the pointer needs a guarded one.
    return label;
}
