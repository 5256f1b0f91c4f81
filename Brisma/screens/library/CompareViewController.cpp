/*
 * Runs the screen that compares two pictures and the recipes behind them. Each side is a project
 * and an index into its pictures; both the caller and the steppers change these and then go
 * through showPictures, which brings steppers, difference table and pictures in line with them.
 * The table is filled at once, while the pictures arrive later through callbacks from the image
 * loader. Widgets exist only after viewDidLoad, so code that can run earlier asks isViewLoaded
 * first.
 */
#include "screens/library/CompareViewController.h"

#include "core/model/PictureRecipe.h"
#include "core/viewmodel/RecipeDifference.h"
#include "platform/ui/WebImageLoader.h"
#include "screens/library/ComparePictureView.h"
#include "screens/library/LibraryIcons.h"
#include "screens/library/PictureStepper.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An index outside the project's pictures, as with a project that has none, still gives a recipe:
// the one made from the project and an empty ResultImage. The table can therefore be filled
// without a picture.
PictureRecipe recipeOf(const PromptStabilityData &project, qsizetype index)
{
    if (index < 0 || index >= project.resultImages.size())
        return PictureRecipe::of(project, ResultImage());
    return PictureRecipe::of(project, project.resultImages.at(index));
}

} // namespace

CompareViewController::CompareViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("CompareViewController"));
}

void CompareViewController::setPictures(
    const PromptStabilityData &left, qsizetype leftIndex, const PromptStabilityData &right, qsizetype rightIndex)
{
    m_left = left;
    m_right = right;
    m_leftIndex = leftIndex;
    m_rightIndex = rightIndex;
    // Before the view is loaded the steppers and the table are still null. Storing the values is
    // enough then, because viewDidLoad ends by showing them.
    if (isViewLoaded())
        showPictures();
}

void CompareViewController::viewDidLoad()
{
    // A QWidget subclass paints the background from its style sheet only with this attribute, and
    // applyLook sets one.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *bar = new QHBoxLayout;
    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("compareCloseButton"));
    closeButton->setAccessibleName(tr("Close"));
    closeButton->setFixedSize(40, 40);
    closeButton->setIconSize(QSize(22, 22));
    connect(closeButton, &QToolButton::clicked, this, &CompareViewController::closeAction);
    sideBySideButton = new QPushButton(tr("Side by side"), this);
    sideBySideButton->setObjectName(QStringLiteral("sideBySideButton"));
    sliderButton = new QPushButton(tr("Slider"), this);
    sliderButton->setObjectName(QStringLiteral("sliderButton"));
    // A button group is exclusive by default, so checking one mode unchecks the other.
    auto *modes = new QButtonGroup(this);
    for (QPushButton *mode : {sideBySideButton, sliderButton}) {
        mode->setCheckable(true);
        mode->setCursor(Qt::PointingHandCursor);
        modes->addButton(mode);
    }
    // Matches the mode ComparePictureView starts in. setChecked does not emit clicked, so the
    // handlers connected below are not what sets the first mode.
    sideBySideButton->setChecked(true);
    bar->addWidget(closeButton);
    bar->addStretch(1);
    bar->addWidget(sideBySideButton);
    bar->addWidget(sliderButton);
    column->addLayout(bar);

    pictures = new ComparePictureView(this);
    // The stretch factors share the spare height between pictures and table as 3 to 2.
    column->addWidget(pictures, 3);
    auto *steppers = new QHBoxLayout;
    leftStepper = new PictureStepper(tr("First"), this);
    leftStepper->setObjectName(QStringLiteral("leftPictureStepper"));
    rightStepper = new PictureStepper(tr("Second"), this);
    rightStepper->setObjectName(QStringLiteral("rightPictureStepper"));
    steppers->addWidget(leftStepper, 1);
    steppers->addWidget(rightStepper, 1);
    column->addLayout(steppers);
    // The index is stored before the refresh because showPictures reads the members, not the
    // stepper.
    connect(leftStepper, &PictureStepper::indexChanged, this, [this](qsizetype index) {
        m_leftIndex = index;
        showPictures();
    });
    connect(rightStepper, &PictureStepper::indexChanged, this, [this](qsizetype index) {
        m_rightIndex = index;
        showPictures();
    });
    connect(sideBySideButton, &QPushButton::clicked, this,
        [this] { pictures->setMode(ComparePictureView::Mode::sideBySide); });
    connect(sliderButton, &QPushButton::clicked, this, [this] {
        pictures->setMode(ComparePictureView::Mode::slider);
        // The click leaves the focus on the button at best; the picture view needs it for the
        // arrow keys to move the slider.
        pictures->setFocus(Qt::OtherFocusReason);
    });

    sameLabel = new QLabel(tr("Both pictures were made with the same recipe."), this);
    sameLabel->setObjectName(QStringLiteral("sameRecipeLabel"));
    sameLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(sameLabel);
    differencesTable = new QTableWidget(0, 3, this);
    differencesTable->setObjectName(QStringLiteral("differencesTable"));
    differencesTable->setAccessibleName(tr("What differs in the recipes"));
    differencesTable->setHorizontalHeaderLabels({tr("Setting"), tr("First"), tr("Second")});
    differencesTable->verticalHeader()->hide();
    differencesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    differencesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    differencesTable->setWordWrap(true);
    column->addWidget(differencesTable, 2);

    // Both calls use the widgets made above, so they have to stay at the end.
    applyLook();
    showPictures();
}

void CompareViewController::showPictures()
{
    leftStepper->setPictures(m_left.resultImages.size(), m_leftIndex);
    rightStepper->setPictures(m_right.resultImages.size(), m_rightIndex);
    showDifferences();
    loadPictures();
}

void CompareViewController::showDifferences()
{
    // Built anew from the current indexes each time, so a step on either side compares the
    // pictures now chosen.
    const RecipeDifference difference(recipeOf(m_left, m_leftIndex), recipeOf(m_right, m_rightIndex));
    // Sets the exact count first: surplus rows from an earlier comparison go away, and setItem
    // needs the row to exist.
    differencesTable->setRowCount(int(difference.rows().size()));
    for (int row = 0; row < difference.rows().size(); ++row) {
        const RecipeDifference::Row &entry = difference.rows().at(row);
        // The table owns its items and deletes the one it replaces, so refilling it leaks nothing.
        differencesTable->setItem(row, 0, new QTableWidgetItem(entry.setting));
        differencesTable->setItem(row, 1, new QTableWidgetItem(entry.left));
        differencesTable->setItem(row, 2, new QTableWidgetItem(entry.right));
    }
    // Word wrap is on, so the row heights depend on the texts just set.
    differencesTable->resizeRowsToContents();
    // Exactly one of the two is visible: the table when something differs, the label when nothing
    // does.
    differencesTable->setVisible(!difference.isEmpty());
    sameLabel->setVisible(difference.isEmpty());
}

void CompareViewController::loadPictures()
{
    const auto load = [this](const PromptStabilityData &project, qsizetype index, bool left) {
        // The index is checked before at(), which requires a valid one, and the optional address
        // before it is dereferenced below. If a check fails, nothing is requested for that side.
        if (index < 0 || index >= project.resultImages.size() || !project.resultImages.at(index).url)
            return;
        WebImageLoader::shared().load(QUrl(*project.resultImages.at(index).url), this,
            [this, left](const WebImage &image, const std::optional<QString> &) {
                if (left)
                    pictures->setLeft(image.image());
                else
                    pictures->setRight(image.image());
            });
    };
    load(m_left, m_leftIndex, true);
    load(m_right, m_rightIndex, false);
}

void CompareViewController::closeAction()
{
    dismiss(true);
}

void CompareViewController::traitCollectionDidChange()
{
    // The colour change can come before the widgets exist; viewDidLoad applies the look itself
    // later.
    if (isViewLoaded())
        applyLook();
}

void CompareViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(this, QStringLiteral("CompareViewController { background: @appBackground; }"));
    ThemeRoles::setIcon(closeButton, {AppColor::appTextTitleColor}, [](const QColor &colour) {
        return QIcon(LibraryIcons::pixmap(LibraryIcons::Glyph::close, colour, 22));
    });
    // The radius is half the button's fixed 40 pixels, which makes it a circle.
    ThemeRoles::setStyleSheet(closeButton,
        QStringLiteral("QToolButton { background: @appGrayBackground; border: none; border-radius: 20px; }"));
    const QString modeStyle = QStringLiteral(
        "QPushButton { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
        "border-radius: 14px; padding: 6px 14px; }"
        "QPushButton:checked { background: @appBlueColor; color: white; }");
    // The steppers are handed colours already looked up for this widget, so they have to be given
    // new ones when the theme changes.
    for (PictureStepper *stepper : {leftStepper, rightStepper})
        stepper->applyColours(T::colour(this, AppColor::appTextWhiteColor),
            T::colour(this, AppColor::appGrayBackground), T::colour(this, AppColor::appBlueColor));
    ThemeRoles::setStyleSheet(sideBySideButton, modeStyle);
    ThemeRoles::setStyleSheet(sliderButton, modeStyle);
    sameLabel->setFont(T::font(StandardSize::h4));
    ThemeRoles::setTextColor(sameLabel, {AppColor::appTextGray});
    ThemeRoles::setStyleSheet(differencesTable,
        QStringLiteral("QTableWidget { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "gridline-color: @appBackground; }"
                       "QHeaderView::section { background: @appBackground; color: @appTextGray; border: none; "
                       "padding: 4px; }"));
}
