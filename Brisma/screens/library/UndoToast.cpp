/*
 * Puts a short message with an Undo button over the bottom of a screen and removes it after a set
 * time. The static show() is the way in: it retires earlier toasts of the same screen, builds the
 * new one as a child of that screen and announces it. From then on the toast looks after itself,
 * following the screen's size through an event filter and deleting itself on the button or the
 * timer.
 */
#include "screens/library/UndoToast.h"

#include "platform/MainQueue.h"
#include "platform/ui/AccessibleMarks.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

UndoToast *UndoToast::show(QWidget *screen, const QString &message, std::function<void()> undo)
{
    // Without a screen there is nothing to sit on: the undo function is dropped without being run.
    if (!screen)
        return nullptr;
    // Toasts are direct children of their screen, so those of screens nested inside it are left
    // alone. deleteLater() removes the older ones only once control is back in the event loop;
    // until then the new one is raised over them.
    for (UndoToast *older : screen->findChildren<UndoToast *>(QString(), Qt::FindDirectChildrenOnly))
        older->deleteLater();
    auto *toast = new UndoToast(screen, message, std::move(undo));
    // Qualified because the static show() above hides the inherited one. A child added to a screen
    // that is already visible stays hidden without this call.
    toast->QFrame::show();
    toast->raise();
    // Said once by a screen reader, without moving the focus away from the grid.
    QAccessibleEvent announcement(toast->m_message, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&announcement);
    // The pointer is only borrowed: the toast deletes itself, so a caller must not keep it beyond
    // that.
    return toast;
}

UndoToast::UndoToast(QWidget *screen, const QString &message, std::function<void()> undo)
    : QFrame(screen)
    , m_message(new QLabel(message, this))
    , m_undo(new QPushButton(tr("Undo"), this))
    , m_undoAction(std::move(undo))
{
    setObjectName(QStringLiteral("undoToast"));
    // The role first: the first accessibility event fixes the interface.
    AccessibleMarks::setRole(this, QAccessible::Notification);
    setAccessibleName(message);
    m_message->setObjectName(QStringLiteral("undoToastMessage"));
    m_message->setWordWrap(true);
    m_undo->setObjectName(QStringLiteral("undoButton"));
    m_undo->setAccessibleName(tr("Undo: %1").arg(message));
    m_undo->setCursor(Qt::PointingHandCursor);
    const QFont font
        = Font {FontType::installed(FontName::myRiadSemiBold), FontSize::standard(StandardSize::size15)}.instance();
    m_message->setFont(font);
    m_undo->setFont(font);
    const QColor background = AppColor::color(AppColor::startImageBGColor, screen);
    const QColor accent = AppColor::color(AppColor::appBlueColor, screen);
    // Both colours are read once here, so a toast already showing keeps them if the theme changes.
    // HexArgb keeps the background's alpha, which the plain name() would drop.
    setStyleSheet(QStringLiteral("QFrame#undoToast { background-color: %1; border-radius: 10px; }"
                                 "QLabel { color: white; background: transparent; }"
                                 "QPushButton { color: white; background: %2; border: none; border-radius: 8px; "
                                 "padding: 6px 14px; }"
                                 "QPushButton:focus { border: 2px solid white; }")
                      .arg(background.name(QColor::HexArgb), accent.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(m_message, 1);
    row->addWidget(m_undo);
    connect(m_undo, &QPushButton::clicked, this, [this] {
        // The function is moved to a local and the member emptied, so a second click finds nothing
        // to run. It is called last, after which the toast is not touched, so the undo may change
        // or even destroy the screen.
        const auto undo = std::move(m_undoAction);
        m_undoAction = {};
        hide();
        deleteLater();
        if (undo)
            undo();
    });
    screen->installEventFilter(this);
    place();
    MainQueue::shared().asyncAfter(visibleSeconds, this, [this] {
        hide();
        deleteLater();
    });
}

bool UndoToast::eventFilter(QObject *watched, QEvent *event)
{
    // The screen already has its new size when this event arrives. The event is not consumed, so
    // the screen still handles it.
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void UndoToast::place()
{
    const QWidget *screen = parentWidget();
    // Leaves 12 pixels on each side, up to a width of 520: a screen 400 wide gives 376 at x 12,
    // one 1000 wide gives 520 at x 240.
    const int width = std::min(screen->width() - 24, 520);
    const int height = std::max(48, sizeHint().height());
    setGeometry((screen->width() - width) / 2, screen->height() - height - 16, width, height);
}
