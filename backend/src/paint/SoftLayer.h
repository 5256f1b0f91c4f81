#pragma once

#include <QImage>
#include <QPainter>

// Soft light (glows, clouds, nebulae, mist) has no sharp detail, so it is painted at a fraction of
// the picture's resolution and laid over it smoothly scaled: the same look for a sixteenth of the
// work. Draw in the picture's own coordinates through painter(); the layer is laid over the
// picture when it goes out of scope.
class SoftLayer
{
public:
    SoftLayer(QImage &target, int reduction = 4)
        : m_target(target)
        , m_layer(std::max(1, target.width() / reduction), std::max(1, target.height() / reduction),
              QImage::Format_ARGB32_Premultiplied)
    {
        m_layer.fill(Qt::transparent);
        m_painter.begin(&m_layer);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(double(m_layer.width()) / target.width(), double(m_layer.height()) / target.height());
    }

    ~SoftLayer()
    {
        m_painter.end();
        QPainter p(&m_target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(m_mode);
        p.drawImage(m_target.rect(), m_layer);
    }

    SoftLayer(const SoftLayer &) = delete;
    SoftLayer &operator=(const SoftLayer &) = delete;

    QPainter &painter() { return m_painter; }
    // How the layer is laid over the picture (SourceOver unless told).
    void setBlend(QPainter::CompositionMode mode) { m_mode = mode; }

private:
    QImage &m_target;
    QImage m_layer;
    QPainter m_painter;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
};
