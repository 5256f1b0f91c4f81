/*
 * Stacks one root screen and any number of presentation layers in the same area under the menu
 * bar, and keeps their geometry, visibility and appearance callbacks in step with the window. Size
 * and menu bar changes go through placeScreens; a new root or a removed layer goes through
 * updateLayerVisibility. A root set while the window is not shown gets no appearance transition
 * until showEvent sends it. The static lookups read a process-wide list with the window made key
 * most recently at its front.
 */
#include "platform/ui/Window.h"

#include "platform/FirstFrameGate.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/KeyboardCommands.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QShowEvent>

namespace {

// The entries are guarded pointers: one whose window is gone reads as null, and keyWindow() skips
// it.
QList<QPointer<Window>> &keyWindows()
{
    static QList<QPointer<Window>> windows;
    return windows;
}

QPixmap drawnIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, side, side), side * 0.225, side * 0.225);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0.0, QColor(94, 92, 230));
    gradient.setColorAt(1.0, QColor(255, 55, 95));
    painter.fillPath(tile, gradient);
    QFont font = QApplication::font();
    font.setBold(true);
    // Integer arithmetic, rounded down: a side of 16 gives 8 pixels and a side of 256 gives 140.
    font.setPixelSize(side * 11 / 20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Tolvane.Ai"));
    // Drawn after the first frame: it paints text at five sizes, which the frame does not need.
    FirstFrameGate::whenOpen(this, [this] { setWindowIcon(applicationIcon()); });
    setMinimumSize(minimumPhoneSize);
    resize(defaultSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToolkitColors::current().windowBackground);
    setPalette(palette);
    // No member holds this object: addLayer and removeLayer look it up among the window's direct
    // children.
    new KeyboardCommands(this);
}

Window::~Window()
{
    // Set before any screen is deleted, so that removeLayer and updateLayerVisibility return at
    // once and do not show or rearrange screens that are about to go.
    m_destroying = true;
    keyWindows().removeAll(this);
    // Screens go before the layers that host them, top first, without transitions.
    const auto all = layers();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        delete (*it)->controller();
    m_layers.clear();
}

void Window::setRootViewController(ViewController *controller)
{
    if (controller == m_root)
        return;
    ViewController *previous = m_root;
    // Replaced before the old screen is told to leave, so code run from its callbacks already sees
    // the new root.
    m_root = controller;
    if (previous) {
        if (m_shown)
            previous->beginAppearanceTransition(false, false);
        if (m_shown)
            previous->endAppearanceTransition();
        previous->releaseFromHost();
    }
    if (!controller)
        return;
    controller->hostIn(this);
    controller->setGeometry(screenArea());
    // Puts the root beneath its siblings; layers that are already presented stay above it.
    controller->lower();
    controller->loadViewIfNeeded();
    if (m_shown) {
        controller->beginAppearanceTransition(true, false);
        controller->layoutIfNeeded();
        controller->endAppearanceTransition();
    }
    // A covering layer may already be up, in which case this hides the new root again.
    updateLayerVisibility();
}

void Window::makeKeyAndVisible()
{
    // Removing first keeps the list free of duplicates when a window is made key again.
    keyWindows().removeAll(this);
    keyWindows().prepend(this);
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

// Key means first in this list, whichever window Qt reports as active.
bool Window::isKeyWindow() const
{
    return keyWindow() == this;
}

Window *Window::keyWindow()
{
    for (const auto &window : keyWindows()) {
        if (window)
            return window;
    }
    return nullptr;
}

ViewController *Window::topMostViewController()
{
    Window *window = keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    return window->rootViewController()->topMostViewController();
}

QIcon Window::applicationIcon()
{
    const QIcon icon = QApplication::windowIcon();
    // An icon made from a file that cannot be read is not null but offers no sizes, so both are
    // checked.
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    QIcon drawn;
    for (int side : {16, 32, 64, 128, 256})
        drawn.addPixmap(drawnIcon(side));
    return drawn;
}

// An overlay that is hidden, deleted or moved to another window counts as none, even if
// setBlockingOverlay was not called again.
QWidget *Window::blockingOverlay() const
{
    if (m_blockingOverlay && m_blockingOverlay->isVisible() && isAncestorOf(m_blockingOverlay))
        return m_blockingOverlay;
    return nullptr;
}

QList<PresentationContainer *> Window::layers() const
{
    QList<PresentationContainer *> result;
    for (const auto &layer : m_layers) {
        if (layer)
            result.append(layer);
    }
    return result;
}

void Window::setMenuBar(QMenuBar *menuBar)
{
    // Passing the current bar again must stop here, because the next step deletes the bar being
    // held.
    if (m_menuBar == menuBar)
        return;
    delete m_menuBar;
    m_menuBar = menuBar;
    if (menuBar) {
        menuBar->setParent(this);
        // Its actions belong to the window, so their keys work while the bar is hidden too.
        for (QAction *action : menuBar->actions())
            addAction(action);
    }
    placeScreens();
}

QMenuBar *Window::menuBar() const
{
    return m_menuBar;
}

// In a window 800 high, a visible bar 24 high leaves the screens 776, starting at y 24. isHidden()
// is the bar's own setting; isVisible() would also be false while the window itself is not shown.
QRect Window::screenArea() const
{
    if (m_menuBar && !m_menuBar->isHidden())
        return rect().adjusted(0, m_menuBar->height(), 0, 0);
    return rect();
}

void Window::placeScreens()
{
    // The bar comes first, because screenArea() below reads its visibility and height.
    if (m_menuBar) {
        m_menuBar->setVisible(AdaptiveColumns::isRegular(width()));
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
        m_menuBar->raise();
    }
    const QRect area = screenArea();
    if (m_root)
        m_root->setGeometry(area);
    for (auto *layer : layers())
        layer->setGeometry(area);
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScreens();
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // do not count as a new appearance.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    QList<ViewController *> visible;
    if (m_root && m_root->isVisible())
        visible.append(m_root);
    for (auto *layer : layers()) {
        if (layer->isVisible() && layer->controller())
            visible.append(layer->controller());
    }
    // All screens begin before the first one ends, and each is laid out before its appearance
    // completes.
    for (auto *controller : visible)
        controller->beginAppearanceTransition(true, false);
    for (auto *controller : visible) {
        controller->layoutIfNeeded();
        controller->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_shown)
        return;
    // Cleared before the callbacks run, so a root set from inside one sends no transitions of its
    // own.
    m_shown = false;
    QList<ViewController *> visible;
    if (m_root)
        visible.append(m_root);
    for (auto *layer : layers()) {
        if (layer->controller())
            visible.append(layer->controller());
    }
    for (auto *controller : visible)
        controller->beginAppearanceTransition(false, false);
    for (auto *controller : visible)
        controller->endAppearanceTransition();
}

// Adds the layer on top in both the list and the widget stacking; the two orders must agree, since
// updateLayerVisibility takes the end of the list as the top. Screens beneath are left as they are
// here.
void Window::addLayer(PresentationContainer *layer)
{
    m_layers.append(layer);
    layer->setGeometry(screenArea());
    layer->raise();
    layer->show();
    if (auto *keyboard = findChild<KeyboardCommands *>(QString(), Qt::FindDirectChildrenOnly))
        keyboard->layerAdded(layer);
    if (layer->controller())
        emit screenPresented(layer->controller());
}

void Window::removeLayer(PresentationContainer *layer)
{
    if (m_destroying)
        return;
    m_layers.removeAll(layer);
    // Also sweeps out entries whose layer has already been destroyed.
    m_layers.removeAll(nullptr);
    updateLayerVisibility();
    // Told last, when the list and the visibility no longer include the layer.
    if (auto *keyboard = findChild<KeyboardCommands *>(QString(), Qt::FindDirectChildrenOnly))
        keyboard->layerRemoved(layer);
}

void Window::updateLayerVisibility()
{
    if (m_destroying)
        return;
    // From the top down, everything stays visible until a layer that covers the window in place.
    bool covered = false;
    const auto all = layers();
    // With layers A, B and C from bottom to top and B covering, C and B are shown while A and the
    // root are hidden. The flag is raised after B's own turn, so a covering layer does not hide
    // itself.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        (*it)->setVisible(!covered);
        if ((*it)->coversBelow())
            covered = true;
    }
    if (m_root)
        m_root->setVisible(!covered);
}

// Ordered bottom to top, root first. A layer that is not in the list ends nothing, so the result
// then holds every visible screen.
QList<ViewController *> Window::visibleControllersBelow(const PresentationContainer *layer) const
{
    QList<ViewController *> result;
    if (m_root && m_root->isVisible())
        result.append(m_root);
    for (auto *candidate : layers()) {
        if (candidate == layer)
            break;
        if (candidate->isVisible() && candidate->controller())
            result.append(candidate->controller());
    }
    return result;
}
