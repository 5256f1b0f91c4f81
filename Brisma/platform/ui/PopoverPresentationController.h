#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/AdaptivePresentationControllerDelegate.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>

class ViewController;

// Where and how a screen presented as a popover is shown: anchored at a control (sourceView,
// optionally a rectangle in it), with its arrow pointing at the anchor from one of the permitted
// sides, sized by the screen's preferred content size.
class PopoverPresentationController : public QObject
{
    Q_OBJECT

public:
    enum ArrowDirection {
        ArrowUp = 0x1, // the bubble is below the anchor, its arrow pointing up at it
        ArrowDown = 0x2,
        ArrowLeft = 0x4,
        ArrowRight = 0x8,
        ArrowAny = ArrowUp | ArrowDown | ArrowLeft | ArrowRight,
    };
    Q_DECLARE_FLAGS(ArrowDirections, ArrowDirection)

    explicit PopoverPresentationController(ViewController *presented);

    ViewController *presentedViewController() const { return m_presented; }

    QWidget *sourceView() const { return m_sourceView; }
    void setSourceView(QWidget *view) { m_sourceView = view; }
    // In sourceView's coordinates; empty means the whole source view.
    QRect sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRect &rect) { m_sourceRect = rect; }
    ArrowDirections permittedArrowDirections() const { return m_permitted; }
    void setPermittedArrowDirections(ArrowDirections directions) { m_permitted = directions; }
    // The side chosen when it was last laid out.
    ArrowDirection arrowDirection() const { return m_arrowDirection; }
    void setArrowDirection(ArrowDirection direction) { m_arrowDirection = direction; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    AdaptivePresentationControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(AdaptivePresentationControllerDelegate *delegate) { m_delegate.reset(delegate); }

private:
    ViewController *m_presented;
    QPointer<QWidget> m_sourceView;
    QRect m_sourceRect;
    ArrowDirections m_permitted = ArrowAny;
    ArrowDirection m_arrowDirection = ArrowUp;
    QColor m_backgroundColor;
    WeakDelegate<AdaptivePresentationControllerDelegate> m_delegate;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PopoverPresentationController::ArrowDirections)
