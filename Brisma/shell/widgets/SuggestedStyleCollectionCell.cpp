/*
 * Lays out and styles a tappable tile from four child widgets: picture, shadow, text and button.
 * The children let mouse events through, so the tile itself receives each click and emits
 * tapped(), as it does for a choosing key. Pictures arrive by address through m_picture or by
 * asset name straight into bgImageView. setCornerRadius() stores the radius and calls applyLook(),
 * which writes it and the theme colour into the style sheets and runs again when the palette
 * changes.
 */
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/ItemKeys.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/NamedImage.h"
#include "shell/widgets/TileImageView.h"
#include "shell/widgets/TilePicture.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

SuggestedStyleCollectionCell::SuggestedStyleCollectionCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SuggestedStyleCollectionCell"));
    setCursor(Qt::PointingHandCursor);
    bgImageView = new TileImageView(this);
    // The tile is named after its idea; its pictures only show it.
    AccessibleMarks::markDecorative(bgImageView);
    bgImageView->setObjectName(QStringLiteral("bgImageView"));
    // Works on bgImageView, so the view has to exist first.
    m_picture = std::make_unique<TilePicture>(bgImageView);
    bgImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    shadowImageView = new QWidget(this);
    AccessibleMarks::markDecorative(shadowImageView);
    shadowImageView->setObjectName(QStringLiteral("shadowImageView"));
    // A plain QWidget paints a style sheet background reliably only with this attribute, and the
    // shadow is nothing but such a background.
    shadowImageView->setAttribute(Qt::WA_StyledBackground);
    shadowImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    styleTextLabel = new QLabel(this);
    styleTextLabel->setObjectName(QStringLiteral("styleTextLabel"));
    styleTextLabel->setWordWrap(true);
    styleTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    tryButton = new QPushButton(QStringLiteral("Try"), this);
    tryButton->setObjectName(QStringLiteral("tryButton"));
    // The button is only a picture of one: keyboard focus and clicks belong to the tile, so
    // tryButton's own clicked() is not the signal to listen to.
    tryButton->setFocusPolicy(Qt::NoFocus);
    tryButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Comes last because it styles the children created above.
    setCornerRadius(loadedCornerRadius);
}

SuggestedStyleCollectionCell::~SuggestedStyleCollectionCell() = default;

void SuggestedStyleCollectionCell::setPicture(const QString &text, bool isURL, double cornerRadius)
{
    if (isURL) {
        const QUrl url(text, QUrl::StrictMode);
        // The scheme is checked as well because a bare word such as "smile" parses as a valid
        // relative URL. When either check fails the picture stays as it was, but the corner radius
        // below is still applied.
        if (url.isValid() && !url.scheme().isEmpty())
            m_picture->show(text);
    } else {
        m_picture->forget();
        // An unknown name gives a null image, which leaves the picture area unpainted.
        bgImageView->setImage(NamedImage::named(text));
    }
    setCornerRadius(cornerRadius);
}

QString SuggestedStyleCollectionCell::pictureAddress() const
{
    return m_picture->address().toString();
}

bool SuggestedStyleCollectionCell::isShowingPlaceholder() const
{
    return m_picture->isShowingPlaceholder();
}

void SuggestedStyleCollectionCell::showPlaceholder()
{
    m_picture->reset();
}

void SuggestedStyleCollectionCell::setCornerRadius(double radius)
{
    // Must be set before applyLook(), which reads it for the shadow's lower corners.
    m_cornerRadius = radius;
    // The keyboard's focus ring follows the tile's rounded corners.
    setProperty("cornerRadius", radius);
    bgImageView->setCornerRadius(radius);
    applyLook();
}

void SuggestedStyleCollectionCell::setPictureOnly(bool pictureOnly)
{
    m_pictureOnly = pictureOnly;
    shadowImageView->setVisible(!pictureOnly);
    styleTextLabel->setVisible(!pictureOnly);
    tryButton->setVisible(!pictureOnly);
}

void SuggestedStyleCollectionCell::applyLook()
{
    // A grid sets every cell up again as it scrolls; a style sheet set anew costs a restyle even
    // when its text is the same, so only a changed one is set.
    const auto setSheet = [](QWidget *widget, const QString &sheet) {
        if (widget->styleSheet() != sheet)
            widget->setStyleSheet(sheet);
    };
    setSheet(shadowImageView,
        QStringLiteral("#shadowImageView { border-bottom-left-radius: %1px; border-bottom-right-radius: %1px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0,0,0,0),"
                       " stop:1 rgba(0,0,0,170)); }")
            .arg(m_cornerRadius));
    setSheet(styleTextLabel, QStringLiteral("color: white; background: transparent; font-size: 12px;"));
    // The button keeps the fixed loadedCornerRadius, whatever radius the tile has. The colour goes
    // in as a literal value, so the sheet has to be rebuilt when the theme changes.
    setSheet(tryButton,
        QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                       " border-radius: %2px; font-size: 12px; font-weight: 600; }")
            .arg(AppColor::color(AppColor::appBlueColor, this).name())
            .arg(loadedCornerRadius));
}

// A 160 by 200 tile gets a 64-high shadow from y 136, a 64 by 26 button at (88, 166) and a 72 by
// 52 label at (8, 142). The 24 taken off the label's width is three 8-pixel gaps: left edge,
// between label and button, right edge.
void SuggestedStyleCollectionCell::resizeEvent(QResizeEvent *)
{
    bgImageView->setGeometry(rect());
    // On a tile lower than 64 pixels the shadow covers the full height.
    const int shadowHeight = std::min(height(), 64);
    shadowImageView->setGeometry(0, height() - shadowHeight, width(), shadowHeight);
    const int buttonHeight = 26;
    // The width is read only during layout, so a new tryButtonWidthConstraint shows at the next
    // resize.
    tryButton->setGeometry(width() - tryButtonWidthConstraint - 8, height() - buttonHeight - 8,
        tryButtonWidthConstraint, buttonHeight);
    styleTextLabel->setGeometry(
        8, height() - shadowHeight + 6, width() - tryButtonWidthConstraint - 24, shadowHeight - 12);
}

void SuggestedStyleCollectionCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void SuggestedStyleCollectionCell::keyPressEvent(QKeyEvent *event)
{
    if (!ItemKeys::chooses(event)) {
        // The base class ignores the key, which lets it travel on to the parent, for example for
        // moving around a grid.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit tapped();
}

void SuggestedStyleCollectionCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so
    // dragging off the tile before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}
