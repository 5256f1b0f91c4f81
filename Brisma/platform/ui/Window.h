#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

class PresentationContainer;
class QMenuBar;
class ViewController;

// The application window. At a phone's width it is shaped like a phone screen; wider, it is a
// desktop window with a menu bar along its top. It hosts its root screen and, below the menu
// bar, one layer per presented screen; a layer that covers the whole window in place hides the
// layers below it, as the phone removes a screen that is fully covered.
class Window : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize defaultSize {390, 844};
    static constexpr QSize minimumPhoneSize {360, 600};

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    ViewController *rootViewController() const { return m_root; }
    // The window takes the screen; a previous root is released (deleted unless something keeps it).
    void setRootViewController(ViewController *controller);

    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // The first of the application's windows that is the key window, or null.
    static Window *keyWindow();
    // topMostViewController of the key window's root; null without a key window or root.
    static ViewController *topMostViewController();

    // The icon of the application: the one the application set, else a drawn one.
    static QIcon applicationIcon();

    // The presentation layers, bottom to top.
    QList<PresentationContainer *> layers() const;

    // A widget over everything (the loader) that takes all input while it shows: the keys go to
    // it, and Tab stays among its children. Null, or hidden, gives the keys back to the screens.
    void setBlockingOverlay(QWidget *overlay) { m_blockingOverlay = overlay; }
    QWidget *blockingOverlay() const;
    // The window's menu bar, shown only while the window is wider than a phone (the keys of its
    // actions work at every width). The window takes it.
    void setMenuBar(QMenuBar *menuBar);
    QMenuBar *menuBar() const;
    // Where the screens go: the whole window, less the menu bar while it is shown.
    QRect screenArea() const;

Q_SIGNALS:
    // A screen was presented over the others.
    void screenPresented(ViewController *controller);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class PresentationContainer;
    friend class ViewController;

    void addLayer(PresentationContainer *layer);
    void removeLayer(PresentationContainer *layer);
    void updateLayerVisibility();
    void placeScreens();
    QList<ViewController *> visibleControllersBelow(const PresentationContainer *layer) const;

    QPointer<ViewController> m_root;
    QList<QPointer<PresentationContainer>> m_layers;
    QPointer<QWidget> m_blockingOverlay;
    QPointer<QMenuBar> m_menuBar;
    bool m_shown = false;
    bool m_destroying = false;
};
