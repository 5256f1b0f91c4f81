/*
 * Shows one tile in three forms: a style's picture, the icon and title of the "None" style, or a
 * plain result picture. The two configure methods can be called again on the same tile: each sets
 * the flags, shows or hides the children and has applySelectedLook write the style sheets from the
 * flags. Children are placed by hand in resizeEvent, with the border view on top. A left click or
 * a choosing key ends in the tapped signal; the tile does not select itself.
 */
#include "shell/widgets/AIStyleCollectionCell.h"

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
#include <QVBoxLayout>

AIStyleCollectionCell::AIStyleCollectionCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AIStyleCollectionCell"));
    setCursor(Qt::PointingHandCursor);
    // The keyboard's focus ring follows the tile's rounded corners.
    setProperty("cornerRadius", containerCornerRadius);
    mainContainerView = new QWidget(this);
    mainContainerView->setObjectName(QStringLiteral("mainContainerView"));
    mainContainerView->setAttribute(Qt::WA_StyledBackground);

    styleImageView = new TileImageView(mainContainerView);
    // The tile is named after its style; its pictures only show it.
    AccessibleMarks::markDecorative(styleImageView);
    styleImageView->setObjectName(QStringLiteral("styleImageView"));
    m_picture = std::make_unique<TilePicture>(styleImageView);

    noneIconView = new QLabel(mainContainerView);
    AccessibleMarks::markDecorative(noneIconView);
    noneIconView->setObjectName(QStringLiteral("noneIconView"));
    noneIconView->setAlignment(Qt::AlignCenter);

    titleLabel = new QLabel(mainContainerView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLabel->setWordWrap(false);
    QFont font = titleLabel->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);

    m_borderView = new QWidget(mainContainerView);
    m_borderView->setObjectName(QStringLiteral("borderView"));
    m_borderView->setAttribute(Qt::WA_StyledBackground);
    m_borderView->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The mouse passes through these to mainContainerView, which as a plain QWidget ignores it, so
    // Qt hands the events up to the tile's mouseReleaseEvent.
    for (QWidget *child : {static_cast<QWidget *>(noneIconView), static_cast<QWidget *>(titleLabel)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    styleImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    applySelectedLook();
}

// Defined here, where TilePicture is complete: the header only declares it, and the unique_ptr has
// to delete it.
AIStyleCollectionCell::~AIStyleCollectionCell() = default;

void AIStyleCollectionCell::configure(const StyleDataModel &style, bool selected)
{
    m_roundedContainer = true;
    isStyleSelected = selected;
    m_isNoneStyle = style.name == StyleDataModel::noneStyle().name;
    styleImageView->setContentMode(TileImageView::ContentMode::aspectFill);
    styleImageView->setCornerRadius(containerCornerRadius);
    if (m_isNoneStyle) {
        titleLabel->setText(style.name);
        titleLabel->show();
        const QImage icon = NamedImage::named(style.iconUrl);
        // Fits the icon into 28 by 28 and keeps its proportions: 56 by 28 becomes 28 by 14.
        noneIconView->setPixmap(
            QPixmap::fromImage(icon).scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        noneIconView->show();
        m_picture->forget();
        styleImageView->setImage({});
    } else {
        titleLabel->hide();
        noneIconView->hide();
        showPicture(style.iconUrl);
    }
    applySelectedLook();
    // The layout is redone by hand because a new style does not change the tile's size, so Qt may
    // send no resize event. Null works only as long as resizeEvent leaves its argument unread.
    resizeEvent(nullptr);
}

void AIStyleCollectionCell::configureForResultImage(const QString &url)
{
    // Clears what an earlier configure may have left, so a reused tile shows no outline, title or
    // rounding.
    m_roundedContainer = false;
    m_isNoneStyle = false;
    isStyleSelected = false;
    noneIconView->hide();
    titleLabel->hide();
    styleImageView->setContentMode(TileImageView::ContentMode::aspectFit);
    styleImageView->setCornerRadius(0);
    showPicture(url);
    applySelectedLook();
}

void AIStyleCollectionCell::showPicture(const QString &url)
{
    m_picture->show(url);
}

QString AIStyleCollectionCell::pictureAddress() const
{
    return m_picture->address().toString();
}

bool AIStyleCollectionCell::isShowingPlaceholder() const
{
    return m_picture->isShowingPlaceholder();
}

void AIStyleCollectionCell::applySelectedLook()
{
    QString border = QStringLiteral("none");
    // Being chosen outranks being "None", so a chosen "None" tile gets the blue outline and not
    // its quiet one.
    if (isStyleSelected)
        border = QStringLiteral("%1px solid %2")
                     .arg(selectedBorderWidth)
                     .arg(AppColor::color(AppColor::appBlueColor, this).name());
    else if (m_isNoneStyle)
        border = QStringLiteral("%1px solid rgb(40,40,42)").arg(selectedBorderWidth);
    const QColor title = AppColor::color(AppColor::appTextLightGray, this);
    const QColor fill
        = m_isNoneStyle ? AppColor::color(AppColor::txtViewBgColor, this) : QColor(Qt::transparent);
    const double radius = m_roundedContainer ? containerCornerRadius : 0;
    // HexArgb keeps the alpha: transparent is written #00000000, while the plain name would give
    // an opaque black.
    mainContainerView->setStyleSheet(
        QStringLiteral("#mainContainerView { border-radius: %1px; background: %2; }")
            .arg(radius)
            .arg(fill.name(QColor::HexArgb)));
    m_borderView->setStyleSheet(
        QStringLiteral("#borderView { border: %1; border-radius: %2px; background: transparent; }")
            .arg(border)
            .arg(radius));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(title.name()));
}

void AIStyleCollectionCell::resizeEvent(QResizeEvent *)
{
    mainContainerView->setGeometry(rect());
    const QRect inner = rect();
    styleImageView->setGeometry(inner);
    const int iconSide = 32;
    const int titleHeight = titleLabel->fontMetrics().height();
    // Icon, a gap of 4 and title are centred as one block. At tile height 100 and title height 16
    // the block is 52, so top is 24 and the title starts at 60. In a tile lower than the block,
    // top turns negative and both ends are cut.
    const int block = iconSide + 4 + titleHeight;
    const int top = (inner.height() - block) / 2;
    noneIconView->setGeometry(0, top, inner.width(), iconSide);
    titleLabel->setGeometry(0, top + iconSide + 4, inner.width(), titleHeight);
    m_borderView->setGeometry(inner);
    m_borderView->raise();
}

void AIStyleCollectionCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The sheets hold literal colours, so a palette change needs them written again. They are set
    // on children, not on the tile, so this does not trigger itself.
    if (event->type() == QEvent::PaletteChange)
        applySelectedLook();
}

void AIStyleCollectionCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile does not count, so a press can be dragged off to cancel it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}

void AIStyleCollectionCell::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget, which by default ignores them so that the parent can handle them.
    if (!ItemKeys::chooses(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit tapped();
}
