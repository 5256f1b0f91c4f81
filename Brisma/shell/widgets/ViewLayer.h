#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// The layer decorations screens put on a view: corners masked round (all or some), a drop
// shadow, and a border drawn over the view's content. Each view gets one layer, made on first
// use; it follows the view's size.
class ViewLayer : public QObject
{
    Q_OBJECT

public:
    enum Corner { topLeft = 0x1, topRight = 0x2, bottomLeft = 0x4, bottomRight = 0x8, allCorners = 0xF };
    Q_DECLARE_FLAGS(Corners, Corner)

    static ViewLayer *of(QWidget *view);

    // Masks the view to its bounds with only the given corners rounded.
    static void roundCorners(QWidget *view, Corners corners, double radius);
    // A drop shadow around the view; the view stops clipping to its bounds so the shadow shows.
    static void applyShadow(
        QWidget *view, const QColor &colour, const QPointF &offset, double opacity, double radius);
    // A border in a named colour, drawn inside the view's edge (following rounded corners).
    static void setBorder(QWidget *view, const QString &colourName, double width);

    Corners corners() const { return m_corners; }
    double cornerRadius() const { return m_radius; }
    bool masksToBounds() const { return m_masksToBounds; }
    QString borderColourName() const { return m_borderColourName; }
    double borderWidth() const { return m_borderWidth; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ViewLayer(QWidget *view);
    void updateMask();
    void updateBorder();

    QPointer<QWidget> m_view;
    Corners m_corners = allCorners;
    double m_radius = 0.0;
    bool m_masksToBounds = false;
    QString m_borderColourName;
    double m_borderWidth = 0.0;
    QPointer<QWidget> m_borderOverlay;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ViewLayer::Corners)
