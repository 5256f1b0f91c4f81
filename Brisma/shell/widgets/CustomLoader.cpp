/*
 * Covers the key window with a blocking shield and an animated strip, and ties both to a running
 * generation. The views are built once, moved into the host window by showLoader and taken out
 * again by hideLoader. follow may come before or after showLoader, as both end in showFollowing,
 * which decides whether the progress line and buttons appear. Cancelling only asks the generation
 * to stop; the loader stays up until hideLoader is called or the generation is destroyed. Hiding
 * also ends the following.
 */
#include "shell/widgets/CustomLoader.h"

#include "core/viewmodel/GenerationProgressText.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/FrameAnimationView.h"
#include "shell/widgets/LoaderShield.h"
#include "shell/widgets/ViewTag.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

// The first call builds widgets, so the QApplication must exist by then.
CustomLoader &CustomLoader::shared()
{
    // Lives for the whole run; its views are parked outside any window while hidden.
    static auto *loader = new CustomLoader;
    return *loader;
}

CustomLoader::CustomLoader()
    : m_backImage(new LoaderShield)
    , m_loaderBackGround(new QWidget)
    , m_loaderImage(new FrameAnimationView)
    , m_titleLabel(new QLabel)
    , m_progressLabel(new QLabel)
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel")))
    , m_keepWorkingButton(new QPushButton(QStringLiteral("Keep working")))
    , m_imgArray(loadFrames())
{
    // These sizes are taken once, when the loader is built. Later layouts use the host window's
    // own rectangle.
    const QSize screen = Window::keyWindow() ? Window::keyWindow()->size() : Window::defaultSize;
    SCREEN_WIDTH = screen.width();
    SCREEN_HEIGHT = screen.height();

    m_backImage->setObjectName(QStringLiteral("loaderBackImage"));
    // The shield holds the focus while the pictures are made: it says so.
    AccessibleMarks::setRole(m_backImage, QAccessible::Pane);
    m_backImage->setAccessibleName(QStringLiteral("Making the pictures"));
    BlurView::addBlurBackground(m_backImage, 1.0, 0.0);
    m_loaderBackGround->setObjectName(QStringLiteral("loaderBackGround"));
    m_loaderBackGround->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loaderImage->setObjectName(QStringLiteral("loaderImage"));
    AccessibleMarks::markDecorative(m_loaderImage);
    m_loaderImage->setAnimationImages(m_imgArray);
    m_loaderImage->setAnimationDuration(1.0);
    m_loaderImage->setTintColor(tintColor());

    // Both sit on the dark blur in either theme, so they are light in both.
    m_progressLabel->setObjectName(QStringLiteral("loaderProgress"));
    AccessibleMarks::markProgress(m_progressLabel);
    m_progressLabel->setAccessibleName(QStringLiteral("Progress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_progressLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressLabel->setStyleSheet(QStringLiteral("color: white; font-size: 15px; background: transparent;"));
    m_cancelButton->setObjectName(QStringLiteral("loaderCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel the pictures"));
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    const QString buttonLook = QStringLiteral(
        "QPushButton { color: white; font-size: 15px; background: rgba(255, 255, 255, 38);"
        " border: 1px solid rgba(255, 255, 255, 150); border-radius: 18px; }"
        "QPushButton:pressed { background: rgba(255, 255, 255, 90); }"
        "QPushButton:disabled { color: rgba(255, 255, 255, 120); border-color: rgba(255, 255, 255, 70); }");
    m_cancelButton->setStyleSheet(buttonLook);
    connect(m_cancelButton, &QPushButton::clicked, this, &CustomLoader::cancelFollowed);
    m_keepWorkingButton->setObjectName(QStringLiteral("loaderKeepWorking"));
    m_keepWorkingButton->setCursor(Qt::PointingHandCursor);
    m_keepWorkingButton->setToolTip(QStringLiteral("Let the pictures be made in the background and write the next prompt"));
    // The way on is the first choice offered, before stopping.
    m_keepWorkingButton->setStyleSheet(buttonLook
        + QStringLiteral("QPushButton:enabled { background: rgba(255, 255, 255, 70); font-weight: bold; }"));
    connect(m_keepWorkingButton, &QPushButton::clicked, this, &CustomLoader::keepWorkingOnFollowed);
    connect(m_backImage, &LoaderShield::escapePressed, this, &CustomLoader::cancelFollowed);
    layoutIn(QRect(QPoint(), screen));
}

QList<QImage> CustomLoader::loadFrames()
{
    QList<QImage> frames;
    const auto frame = [](int layer) {
        QImage image(QStringLiteral(":/images/loader/Layer %1.png").arg(layer));
        image.setDevicePixelRatio(2.0); // drawn at twice the strip's size
        return image;
    };
    frames << frame(frameCount);
    // Stops before frameCount, since that layer already leads the list; the total stays 40.
    for (int layer = 1; layer < frameCount; ++layer)
        frames << frame(layer);
    return frames;
}

QColor CustomLoader::tintColor()
{
    return QColor(255, 59, 48);
}

// Stacks everything from the centre down. For bounds of 400 by 800 the strip is 240 by 30, its
// last row is 414, the progress line starts at 432 and the buttons are centred on 487.
void CustomLoader::layoutIn(const QRect &bounds)
{
    m_backImage->setGeometry(bounds);
    const QSize strip(static_cast<int>(std::lround(0.6 * bounds.width())), 30);
    QRect centred(QPoint(), strip);
    centred.moveCenter(bounds.center());
    m_loaderBackGround->setGeometry(centred);
    m_loaderImage->setGeometry(centred);
    m_progressLabel->setGeometry(bounds.left() + 24, centred.bottom() + 18, bounds.width() - 48, 22);
    // moveCenter takes a centre, so this is a gap of 16 plus 18, half the button's height.
    const int buttonsY = m_progressLabel->geometry().bottom() + 16 + 18;
    QRect button(QPoint(), QSize(120, 36));
    if (!m_keepWorking) {
        button.moveCenter(QPoint(bounds.center().x(), buttonsY));
        m_cancelButton->setGeometry(button);
        return;
    }
    const int gap = 12;
    QRect keep(QPoint(), QSize(150, 36));
    // Shifting left by half of Cancel's width and the gap, (120 + 12) / 2 = 66, centres the pair
    // as a whole, to within a pixel.
    keep.moveCenter(QPoint(bounds.center().x() - (button.width() + gap) / 2, buttonsY));
    m_keepWorkingButton->setGeometry(keep);
    button.moveCenter(QPoint(keep.right() + 1 + gap + button.width() / 2, buttonsY));
    m_cancelButton->setGeometry(button);
}

// Calls are not counted: a second one while showing only refreshes the views, and a single
// hideLoader takes them down.
void CustomLoader::showLoader()
{
    Window *window = Window::keyWindow();
    if (!window)
        return;
    if (m_host && m_host != window)
        m_host->removeEventFilter(this);
    // On a repeated call the focus is already on the shield, and storing that would lose the
    // widget to return to.
    if (!isShowing()) {
        QWidget *focus = QApplication::focusWidget();
        m_focusBefore = focus && window->isAncestorOf(focus) ? focus : nullptr;
    }
    m_host = window;
    window->installEventFilter(this);
    layoutIn(window->rect());
    for (QWidget *view : {static_cast<QWidget *>(m_backImage.data()), m_loaderBackGround.data(),
             static_cast<QWidget *>(m_loaderImage.data())}) {
        // setParent hides a widget, so show has to follow it. Raising in list order leaves the
        // shield lowest and the animated strip on top.
        view->setParent(window);
        view->show();
        view->raise();
    }
    // Deleting a child takes it out of its parent, so the search moves on and the loop ends.
    while (QWidget *tagged = ViewTag::firstChildWithTag(m_loaderBackGround, removableSubviewTag))
        delete tagged;
    window->setBlockingOverlay(m_backImage);
    m_backImage->setFocus(Qt::OtherFocusReason);
    m_loaderImage->startAnimating();
    // Comes last because isShowing is true only once the shield is in the window and visible.
    showFollowing();
}

// A null generation means letting go. The old connections are cut first, so an earlier generation
// can no longer write to the label or hide the loader.
void CustomLoader::follow(GenerationRun *generation, std::function<void()> keepWorking)
{
    disconnect(m_progressConnection);
    disconnect(m_endConnection);
    m_followed = generation;
    m_keepWorking = generation ? std::move(keepWorking) : std::function<void()>();
    m_progressLabel->clear();
    AccessibleMarks::setProgress(m_progressLabel, 0);
    m_cancelButton->setEnabled(true);
    m_keepWorkingButton->setEnabled(true);
    // Cancel sits alone in the centre or beside the other button, depending on the callback just
    // stored.
    if (m_host)
        layoutIn(m_host->rect());
    if (generation) {
        m_progressConnection = connect(
            generation, &GenerationRun::progressed, this, [this](const GenerationProgress &progress) {
                if (!m_cancelButton->isEnabled())
                    return; // "Cancelling" stays until the loader goes
                m_progressLabel->setText(GenerationProgressText::describe(progress));
                // Rounding down keeps 100 for the real end: 0.999 gives 99.
                AccessibleMarks::setProgress(m_progressLabel, int(std::floor(progress.fraction * 100.0)));
            });
        // Its screen hides the loader when it hears the outcome; a screen that closed meanwhile
        // hears nothing, and the generation ends with it.
        m_endConnection = connect(generation, &QObject::destroyed, this, [this] {
            if (isShowing())
                hideLoader();
        });
    }
    showFollowing();
}

void CustomLoader::showFollowing()
{
    const bool following = m_followed && isShowing();
    for (QWidget *view : {static_cast<QWidget *>(m_progressLabel.data()),
             static_cast<QWidget *>(m_keepWorkingButton.data()), static_cast<QWidget *>(m_cancelButton.data())}) {
        if (following && (view != m_keepWorkingButton || m_keepWorking)) {
            // Inside the shield, so that Tab stays among the loader's own controls.
            view->setParent(m_backImage);
            view->show();
            view->raise();
        } else {
            view->hide();
            view->setParent(nullptr);
        }
    }
}

// The disabled Cancel button also serves as the "cancelling" mark: the progress handler and
// keepWorkingOnFollowed both check it. It is set before cancel(), so progress reported during that
// call cannot overwrite the text.
void CustomLoader::cancelFollowed()
{
    if (!m_followed)
        return;
    m_cancelButton->setEnabled(false);
    m_keepWorkingButton->setEnabled(false);
    m_progressLabel->setText(QStringLiteral("Cancelling…"));
    m_followed->cancel();
}

void CustomLoader::keepWorkingOnFollowed()
{
    if (!m_followed || !m_keepWorking || !m_cancelButton->isEnabled())
        return;
    // A copy is needed because hideLoader empties m_keepWorking through follow(nullptr), and
    // calling an empty function throws.
    const std::function<void()> keepWorking = m_keepWorking;
    // The loader lets go of the generation first: it goes on without it.
    hideLoader();
    keepWorking();
}

void CustomLoader::hideLoader()
{
    m_loaderImage->stopAnimating();
    for (QWidget *view : {static_cast<QWidget *>(m_backImage.data()), m_loaderBackGround.data(),
             static_cast<QWidget *>(m_loaderImage.data())}) {
        view->hide();
        // Without a parent the views survive the window's destruction and can be shown again in
        // another.
        view->setParent(nullptr);
    }
    if (auto *window = qobject_cast<Window *>(m_host.data()))
        window->setBlockingOverlay(nullptr);
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = nullptr;
    m_titleLabel->clear();
    // Runs after the shield is detached and m_host is cleared, so no layout is done and
    // showFollowing takes the label and buttons out.
    follow(nullptr);
    // The focus goes back only after the overlay is lifted, and only to a widget that still exists
    // and can use it.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore = nullptr;
}

bool CustomLoader::isShowing() const
{
    return m_backImage->parentWidget() != nullptr && m_backImage->isVisible();
}

bool CustomLoader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutIn(m_host->rect());
    // The resize is only observed; passing it on lets the window handle it as usual.
    return QObject::eventFilter(watched, event);
}
