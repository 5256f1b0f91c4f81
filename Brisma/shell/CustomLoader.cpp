/*
 * Covers the key window with a blurred shield and a centred strip of animated frames, all held by
 * one shared object. Construction builds the views and loads the frames; showLoader moves the
 * views into the current key window and starts the animation, and hideLoader stops it and takes
 * them out again. While shown, the object filters the host window's events, so a resize repeats
 * the layout. Showing again without hiding moves the loader to whichever window is key by then.
 */
#include "shell/CustomLoader.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/BlurView.h"
#include "shell/FrameAnimationView.h"
#include "shell/LoaderShield.h"
#include "shell/ViewTag.h"

#include <QEvent>
#include <QLabel>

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
    , m_imgArray(loadFrames())
{
    // Only a starting size: showLoader lays the views out again for the window it finds.
    const QSize screen = Window::keyWindow() ? Window::keyWindow()->size() : Window::defaultSize;
    SCREEN_WIDTH = screen.width();
    SCREEN_HEIGHT = screen.height();

    m_backImage->setObjectName(QStringLiteral("loaderBackImage"));
    BlurView::addBlurBackground(m_backImage, 1.0, 0.0);
    m_loaderBackGround->setObjectName(QStringLiteral("loaderBackGround"));
    m_loaderBackGround->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loaderImage->setObjectName(QStringLiteral("loaderImage"));
    m_loaderImage->setAnimationImages(m_imgArray);
    m_loaderImage->setAnimationDuration(1.0);
    m_loaderImage->setTintColor(tintColor());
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
    // The last layer goes first and the others follow in order: a frameCount of 4 would give 4, 1,
    // 2, 3.
    frames << frame(frameCount);
    for (int layer = 1; layer < frameCount; ++layer)
        frames << frame(layer);
    return frames;
}

QColor CustomLoader::tintColor()
{
    return QColor(255, 59, 48);
}

void CustomLoader::layoutIn(const QRect &bounds)
{
    m_backImage->setGeometry(bounds);
    // Three fifths of the width, rounded: bounds 1001 wide give a strip of 601 by 30.
    const QSize strip(static_cast<int>(std::lround(0.6 * bounds.width())), 30);
    QRect centred(QPoint(), strip);
    centred.moveCenter(bounds.center());
    m_loaderBackGround->setGeometry(centred);
    m_loaderImage->setGeometry(centred);
}

void CustomLoader::showLoader()
{
    Window *window = Window::keyWindow();
    if (!window)
        return;
    if (m_host && m_host != window)
        m_host->removeEventFilter(this);
    m_host = window;
    window->installEventFilter(this);
    layoutIn(window->rect());
    // The order sets the stacking: each view is raised over the one before, so the image ends on
    // top. setParent hides a widget, which is why show comes after it.
    for (QWidget *view : {static_cast<QWidget *>(m_backImage.data()), m_loaderBackGround.data(),
             static_cast<QWidget *>(m_loaderImage.data())}) {
        view->setParent(window);
        view->show();
        view->raise();
    }
    // Deleting a child also removes it from its parent, so the search runs dry and the loop ends.
    while (QWidget *tagged = ViewTag::firstChildWithTag(m_loaderBackGround, removableSubviewTag))
        delete tagged;
    m_backImage->setFocus(Qt::OtherFocusReason);
    m_loaderImage->startAnimating();
}

void CustomLoader::hideLoader()
{
    m_loaderImage->stopAnimating();
    for (QWidget *view : {static_cast<QWidget *>(m_backImage.data()), m_loaderBackGround.data(),
             static_cast<QWidget *>(m_loaderImage.data())}) {
        view->hide();
        view->setParent(nullptr);
    }
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = nullptr;
    m_titleLabel->clear();
}

bool CustomLoader::isShowing() const
{
    // isVisible takes the ancestors into account, so a loader inside a hidden window does not
    // count as showing.
    return m_backImage->parentWidget() != nullptr && m_backImage->isVisible();
}

bool CustomLoader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutIn(m_host->rect());
    return QObject::eventFilter(watched, event);
}
