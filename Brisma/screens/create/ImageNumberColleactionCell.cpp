#include "screens/create/ImageNumberColleactionCell.h"

#include "screens/create/TemplateImageView.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/NamedImage.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int cellInset = 4; // room for the outline around the tile
constexpr int borderWidth = 2;

// The outline of the current choice, drawn over the tile.
class CellBorderView : public QWidget
{
public:
    explicit CellBorderView(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QColor colour = Qt::transparent;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (colour.alpha() == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, borderWidth));
        painter.setBrush(Qt::NoBrush);
        const double half = borderWidth / 2.0;
        const double radius = ImageNumberColleactionCell::cornerRadius + cellInset / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
    }
};

} // namespace

ImageNumberColleactionCell::ImageNumberColleactionCell(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("cornerRadius", 8.0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    bgIconImageView = new TemplateImageView(this);
    bgIconImageView->setObjectName(QStringLiteral("bgIconImageView"));

    titleCountLabel = new QLabel(this);
    titleCountLabel->setObjectName(QStringLiteral("titleCountLabel"));
    titleCountLabel->setAlignment(Qt::AlignCenter);
    titleCountLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = titleCountLabel->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    titleCountLabel->setFont(font);

    borderView = new CellBorderView(this);
    borderView->setObjectName(QStringLiteral("borderView"));
    applyLook();
}

QString ImageNumberColleactionCell::text(NumberOfOutputImages count)
{
    return QString::number(NumberOfOutputImagesCatalogue::count(count));
}

QString ImageNumberColleactionCell::imageName(NumberOfOutputImages count)
{
    return QStringLiteral("imageCount") + text(count);
}

void ImageNumberColleactionCell::configure(NumberOfOutputImages count, bool isCurrent)
{
    m_count = count;
    m_isCurrent = isCurrent;
    setObjectName(QStringLiteral("ImageNumberColleactionCell") + text(count));
    // The label reads "1 images" as designed; spoken, it is said as a person would.
    setAccessibleName(text(count) + (text(count) == QLatin1String("1") ? QStringLiteral(" image") : QStringLiteral(" images")));
    bgIconImageView->setImage(NamedImage::named(imageName(count)));
    titleCountLabel->setText(text(count));
    applyLook();
}

void ImageNumberColleactionCell::applyLook()
{
    bgIconImageView->setTintColor(
        AppColor::color(m_isCurrent ? AppColor::appBlueColor : AppColor::appGrayBackground, this));
    static_cast<CellBorderView *>(borderView)->colour
        = m_isCurrent ? AppColor::color(AppColor::appBlueColor, this) : QColor(Qt::transparent);
    borderView->update();
    // White on the blue tile; on the grey tile the theme's strongest text colour, white when dark.
    ThemeRoles::setTextColor(titleCountLabel,
        m_isCurrent ? ThemeRoles::Colour::always(Qt::white)
                    : ThemeRoles::Colour {AppColor::appTextWhiteColor});
}

void ImageNumberColleactionCell::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const QRect tile = rect().adjusted(cellInset, cellInset, -cellInset, -cellInset);
    bgIconImageView->setGeometry(tile);
    // The count sits in the lower part of the tile, under the picture's frames.
    const int top = tile.top() + tile.height() * 55 / 100;
    titleCountLabel->setGeometry(tile.left(), top, tile.width(), tile.bottom() - top - tile.height() / 12);
    borderView->setGeometry(rect());
}

void ImageNumberColleactionCell::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyLook();
}

void ImageNumberColleactionCell::paintEvent(QPaintEvent *)
{
    // The tile and its outline are child views; keyboard focus is shown by the application's
    // focus ring, which follows the tile's corners (see the "cornerRadius" property).
}
