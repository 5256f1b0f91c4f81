/*
 * Wraps the idea tile as a grid cell and lays two marks over it, a star and a frame for a picked
 * project. The tile and both marks let the mouse through, so clicks land on the cell, which notes
 * the modifier keys before the base class handles the event. The marks' own visibility is the only
 * record of the starred and picked states. Since cells are recycled, prepareForReuse clears what
 * the last project left behind.
 */
#include "screens/library/ProjectGridCell.h"

#include "shell/theme/AppColor.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int starSide = 28;

} // namespace

ProjectGridCell::ProjectGridCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_tile(new SuggestedStyleCollectionCell(this))
    , m_star(new QLabel(QStringLiteral("\u2605"), this))
    , m_pickedFrame(new QLabel(this))
{
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tile->setPictureOnly(true);
    m_tile->showPlaceholder();
    setCursor(Qt::PointingHandCursor);

    m_star->setObjectName(QStringLiteral("projectStar"));
    m_star->setAlignment(Qt::AlignCenter);
    m_star->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Half the side as radius makes the badge a circle: 28 gives 14.
    m_star->setStyleSheet(QStringLiteral("QLabel { color: #FFC83D; background: rgba(0, 0, 0, 110); "
                                         "border-radius: %1px; font-size: 18px; }")
                              .arg(starSide / 2));
    m_star->hide();
    m_pickedFrame->setObjectName(QStringLiteral("projectPicked"));
    m_pickedFrame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pickedFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pickedFrame->hide();
}

void ProjectGridCell::setStarred(bool starred)
{
    m_star->setVisible(starred);
    if (starred)
        m_star->raise();
}

bool ProjectGridCell::isStarred() const
{
    // Asks whether the star was hidden itself; isVisible would also be false while the grid is not
    // on screen.
    return !m_star->isHidden();
}

void ProjectGridCell::setPicked(bool picked)
{
    if (picked) {
        // The blue is looked up at each pick, so a cell that stays picked keeps its old colour
        // until setPicked(true) is called again.
        const QString blue = AppColor::color(AppColor::appBlueColor, this).name();
        m_pickedFrame->setText(QStringLiteral("\u2713"));
        m_pickedFrame->setStyleSheet(
            QStringLiteral("QLabel { border: 4px solid %1; border-radius: 10px; color: white; font-size: 18px; "
                           "font-weight: 700; padding: 2px 8px; background: rgba(0, 0, 0, 60); }")
                .arg(blue));
        // Puts the frame above the tile and above a star raised earlier.
        m_pickedFrame->raise();
    }
    m_pickedFrame->setVisible(picked);
    setAccessibleDescription(picked ? tr("Selected") : QString());
}

bool ProjectGridCell::isPicked() const
{
    return !m_pickedFrame->isHidden();
}

void ProjectGridCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Stored before the base call, so that anything the base sets off already reads the keys of
    // this click.
    m_lastModifiers = event->modifiers();
    CollectionViewCell::mouseReleaseEvent(event);
}

void ProjectGridCell::keyPressEvent(QKeyEvent *event)
{
    m_lastModifiers = event->modifiers();
    CollectionViewCell::keyPressEvent(event);
}

void ProjectGridCell::placeMarks()
{
    // The star sits 8 in from the top right corner: in a cell 200 wide it starts at 164. The frame
    // covers the whole cell.
    m_star->setGeometry(width() - starSide - 8, 8, starSide, starSide);
    m_pickedFrame->setGeometry(rect());
}

void ProjectGridCell::showPicture(const QString &address, double cornerRadius)
{
    m_tile->setPicture(address, true, cornerRadius);
}

QUrl ProjectGridCell::pictureUrl() const
{
    return QUrl(m_tile->pictureAddress());
}

bool ProjectGridCell::isShowingPlaceholder() const
{
    return m_tile->isShowingPlaceholder();
}

void ProjectGridCell::prepareForReuse()
{
    // A recycled tile must not go on showing another project's picture, star or pick.
    m_tile->showPlaceholder();
    setStarred(false);
    setPicked(false);
    // Without this a Ctrl held for the last project could be read as held for the next.
    m_lastModifiers = {};
}

void ProjectGridCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // There is no layout, so the tile and the marks are placed by hand at every resize.
    m_tile->setGeometry(rect());
    placeMarks();
}
