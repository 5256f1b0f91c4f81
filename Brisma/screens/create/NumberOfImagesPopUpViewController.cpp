/*
 * Builds the picker's header and one cell per offered count, and keeps the cells in step with
 * currentNumberOfOutputImages. The widgets are made in the constructor, while the frost, corners
 * and theme colours wait for viewDidLoad. A tap runs through didSelectItem, which stores the
 * count, tells the delegate and refreshes the cells. Code that assigns currentNumberOfOutputImages
 * once the view has loaded has to call reloadData for the change to show.
 */
#include "screens/create/NumberOfImagesPopUpViewController.h"

#include "platform/ui/ButtonList.h"
#include "screens/create/ImageNumberColleactionCell.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/CreateScreenIcons.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/ViewLayer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NumberOfImagesPopUpViewController::NumberOfImagesPopUpViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("NumberOfImagesPopUpViewController"));
    setModalPresentationStyle(ModalPresentationStyle::Popover);
    setPreferredContentSize(contentSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 10, 12);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    titleLabel = new QLabel(QStringLiteral("Number of images"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont font = titleLabel->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFixedSize(30, 30);
    closeButton->setIconSize(QSize(22, 22));
    closeButton->setFlat(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setFocusPolicy(Qt::TabFocus);
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    header->addWidget(titleLabel, 1);
    header->addWidget(closeButton);
    layout->addLayout(header);

    numberOfImagesCollectionView = new ButtonList(this);
    numberOfImagesCollectionView->setObjectName(QStringLiteral("numberOfImagesCollectionView"));
    auto *row = new QHBoxLayout(numberOfImagesCollectionView);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    for (int index = 0; index < numberOfImages.size(); ++index) {
        auto *cell = new ImageNumberColleactionCell(numberOfImagesCollectionView);
        numberOfImagesCollectionView->addButton(cell);
        row->addWidget(cell, 1);
        // The captured index is a position in numberOfImages, which is const, so it stays valid as
        // long as the cell does.
        connect(cell, &ImageNumberColleactionCell::clicked, this, [this, index] { didSelectItem(index); });
        m_cells.append(cell);
    }
    layout->addWidget(numberOfImagesCollectionView, 1);

    connect(closeButton, &QPushButton::clicked, this, [this] { closeButtonAction(); });
    reloadData();
}

void NumberOfImagesPopUpViewController::viewDidLoad()
{
    BlurView::addBlurBackground(this, 0.9, cornerRadius);
    ViewLayer::roundCorners(this, ViewLayer::allCorners, cornerRadius);
    // Repeated after the constructor's call because the owner may have set the current count in
    // between.
    reloadData();
    applyLook();
}

// Relies on m_cells and numberOfImages having the same order and length. Every cell is configured
// again, so the previous choice loses its mark in the same pass that marks the new one.
void NumberOfImagesPopUpViewController::reloadData()
{
    for (int index = 0; index < m_cells.size(); ++index) {
        const NumberOfOutputImages count = numberOfImages.at(index);
        m_cells.at(index)->configure(count, count == currentNumberOfOutputImages);
        if (count == currentNumberOfOutputImages)
            numberOfImagesCollectionView->setChosen(index);
    }
}

// The count is stored before the delegate hears of it, so a delegate that reads it back sees the
// new value. The cells are refreshed afterwards, so they also show any change the delegate makes
// to it. Without a delegate the choice still changes here, and tapping the current count reports
// it again.
void NumberOfImagesPopUpViewController::didSelectItem(int index)
{
    if (index < 0 || index >= numberOfImages.size())
        return;
    currentNumberOfOutputImages = numberOfImages.at(index);
    if (auto *receiver = delegate.get())
        receiver->didSelectNumberOfImagesForOutput(currentNumberOfOutputImages);
    reloadData();
}

void NumberOfImagesPopUpViewController::closeButtonAction()
{
    // The delegate interface is unrelated to QWidget, so the cast must be dynamic. It yields null
    // when there is no delegate or the delegate is not a widget, and then no spotlight is removed.
    if (auto *screen = dynamic_cast<QWidget *>(delegate.get()))
        Spotlight::remove(screen);
    dismiss(true);
}

void NumberOfImagesPopUpViewController::traitCollectionDidChange()
{
    applyLook();
    reloadData();
}

void NumberOfImagesPopUpViewController::changeEvent(QEvent *event)
{
    ViewController::changeEvent(event);
    // Palette changes that arrive before loading are skipped, since viewDidLoad applies the look
    // anyway. applyLook alters only child widgets, not this view's own palette.
    if (event->type() == QEvent::PaletteChange && isViewLoaded())
        applyLook();
}

void NumberOfImagesPopUpViewController::applyLook()
{
    // The picker's frost is dark in both themes, so its title stays white.
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    titleLabel->setPalette(palette);
    // The icon is drawn in a fixed colour, so it is built anew each time the theme changes.
    closeButton->setIcon(CreateScreenIcons::icon(
        CreateScreenIcons::Kind::clear, AppColor::color(AppColor::appTextLightGray, this), 22));
    closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}
