/*
 * Builds a bar whose two faces lie in one stacked layout and offer the same pair of actions. The
 * constructor creates both faces, then picks the full one, fills in the titles and applies the
 * styling; those steps reach into the widgets of both faces, so building has to come first. A
 * click on either face goes through a shared handler to the delegate, which is handed the clicked
 * button. The count and the style type are plain public fields: writing one changes nothing on
 * screen until refreshTitles() is called.
 */
#include "screens/create/CreateWithImagesView.h"

#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/CreateScreenIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace {

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QPushButton *makeButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the focus where it was (the prompt stays in editing).
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(20, 20));
    return button;
}

// Wraps a button in a plain widget that carries the rounded background, while applyLook() draws
// the button itself transparent. The container takes over as the button's parent, so the two are
// shown, moved and deleted together.
QWidget *makeContainer(const QString &objectName, QPushButton *button, QWidget *parent)
{
    auto *container = new QWidget(parent);
    container->setObjectName(objectName);
    // Has the plain widget paint the background and border that its style sheet gives it.
    container->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    button->setParent(container);
    layout->addWidget(button);
    return container;
}

} // namespace

CreateWithImagesView::CreateWithImagesView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("createWithImagesView"));
    setFixedHeight(fixedHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *faces = new QStackedLayout(this);
    // StackAll gives both faces the whole area and hides neither, so showFullFace() and
    // showKeyboardFace() have to hide one and show the other themselves.
    faces->setStackingMode(QStackedLayout::StackAll);
    buildFullFace();
    buildKeyboardFace();
    faces->addWidget(blurContainerView);
    faces->addWidget(customInputAccessoryView);
    showFullFace();
    refreshTitles();
    applyLook();
}

void CreateWithImagesView::buildFullFace()
{
    blurContainerView = new QWidget(this);
    blurContainerView->setObjectName(QStringLiteral("blurContainerView"));
    blurContainerView->setAttribute(Qt::WA_StyledBackground);
    // A real frost: what scrolls under the bar shows through blurred, under the theme's sheet tint.
    m_blur = BlurView::addBlurBackground(blurContainerView, 1.0, 22.0);
    m_blur->setTopCornersOnly(true);
    m_blur->setTintFromPalette(true);
    ThemeRoles::setColor(m_blur, QPalette::Window, {AppColor::bottomViewBgColor, 0.85});

    imagesButton = makeButton(QStringLiteral("imagesButton"), blurContainerView);
    imagesButtonContainerView
        = makeContainer(QStringLiteral("imagesButtonContainerView"), imagesButton, blurContainerView);
    createButton = makeButton(QStringLiteral("createButton"), blurContainerView);
    createButtonContainerView
        = makeContainer(QStringLiteral("createButtonContainerView"), createButton, blurContainerView);
    createButtonTitleLabel = new QLabel(createButtonContainerView);
    createButtonTitleLabel->setObjectName(QStringLiteral("createButtonTitleLabel"));
    createButtonTitleLabel->hide(); // stays empty: the button carries the title

    auto *row = new QHBoxLayout(blurContainerView);
    // The heights add up to fixedHeight: 14 above, 48 for the buttons and 22 below make 84. If one
    // of them changes, the others have to follow or the row no longer fits the bar.
    row->setContentsMargins(16, 14, 16, 22);
    row->setSpacing(12);
    row->addWidget(imagesButtonContainerView, 0);
    // Stretch 1 against 0: the images button keeps the width its text needs and Create takes the
    // rest.
    row->addWidget(createButtonContainerView, 1);
    imagesButtonContainerView->setFixedHeight(48);
    createButtonContainerView->setFixedHeight(48);
    imagesButton->setFixedHeight(48);
    createButton->setFixedHeight(48);

    connect(imagesButton, &QPushButton::clicked, this, [this] { imageCountTapped(imagesButton); });
    connect(createButton, &QPushButton::clicked, this, [this] { createTapped(createButton); });
}

void CreateWithImagesView::buildKeyboardFace()
{
    customInputAccessoryView = new QWidget(this);
    customInputAccessoryView->setObjectName(QStringLiteral("customInputAccessoryView"));
    customInputAccessoryView->setAttribute(Qt::WA_StyledBackground);

    numberOfImagesAccessoryButton
        = makeButton(QStringLiteral("numberOfImagesAccessoryButton"), customInputAccessoryView);
    numberOfImagesAccessoryView = makeContainer(QStringLiteral("numberOfImagesAccessoryView"),
        numberOfImagesAccessoryButton, customInputAccessoryView);
    createAccessoryButton = makeButton(QStringLiteral("createAccessoryButton"), customInputAccessoryView);
    createButtonAccessoryView = makeContainer(
        QStringLiteral("createButtonAccessoryView"), createAccessoryButton, customInputAccessoryView);

    auto *row = new QHBoxLayout(customInputAccessoryView);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    row->addWidget(numberOfImagesAccessoryView, 0, Qt::AlignVCenter);
    // Pushes the two buttons to opposite ends, each at its own width, where the full bar lets
    // Create fill the row.
    row->addStretch(1);
    row->addWidget(createButtonAccessoryView, 0, Qt::AlignVCenter);
    // applyLook() rounds these containers by 20, half of this height, which makes the ends full
    // semicircles; the 48-pixel buttons go with a radius of 24 in the same way.
    for (QPushButton *button : {numberOfImagesAccessoryButton, createAccessoryButton})
        button->setFixedHeight(40);
    createAccessoryButton->setMinimumWidth(132);

    connect(numberOfImagesAccessoryButton, &QPushButton::clicked, this,
        [this] { imageCountTapped(numberOfImagesAccessoryButton); });
    connect(
        createAccessoryButton, &QPushButton::clicked, this, [this] { createTapped(createAccessoryButton); });
}

void CreateWithImagesView::showFullFace()
{
    customInputAccessoryView->hide();
    blurContainerView->show();
}

void CreateWithImagesView::showKeyboardFace()
{
    blurContainerView->hide();
    customInputAccessoryView->show();
}

// Asks isHidden() rather than isVisible(), so the answer is the face that was chosen even while
// the bar itself is not on screen.
bool CreateWithImagesView::showsKeyboardFace() const
{
    return !customInputAccessoryView->isHidden();
}

QString CreateWithImagesView::numberOfImagesTitle(int numberOfImages)
{
    return QStringLiteral("%1 images").arg(numberOfImages);
}

// Only the edit type gets a title of its own; any other value falls back to "Create".
QString CreateWithImagesView::createTitle(CreateStyleType type)
{
    return type == CreateStyleType::edit ? QStringLiteral("Recreate") : QStringLiteral("Create");
}

// Writes the same texts to both faces, so switching faces needs no refresh. With 4 images and a
// type other than edit, the buttons read "4 images" and "Create", and their accessible names are
// "Number of images, 4" and "Create 4 images".
void CreateWithImagesView::refreshTitles()
{
    const QString count = numberOfImagesTitle(numberOfImages);
    imagesButton->setText(count);
    numberOfImagesAccessoryButton->setText(count);
    const QString create = createTitle(createStyleType);
    createButton->setText(create);
    createAccessoryButton->setText(create);
    createButtonTitleLabel->clear();
    // Heard away from the bar, each button says what it does with how many.
    const QString countName = QStringLiteral("Number of images, %1").arg(numberOfImages);
    imagesButton->setAccessibleName(countName);
    numberOfImagesAccessoryButton->setAccessibleName(countName);
    // One arg() call fills both places in a single pass, so a percent sign inside either text
    // could not be taken for another place.
    const QString createName = QStringLiteral("%1 %2").arg(create, count);
    createButton->setAccessibleName(createName);
    createAccessoryButton->setAccessibleName(createName);
}

// Affects the keyboard face alone; the full bar's Create button stays as it is. The look is
// applied again because the colour behind the button depends on this flag, not on the button's own
// disabled state.
void CreateWithImagesView::setKeyboardCreateEnabled(bool enabled)
{
    m_keyboardCreateEnabled = enabled;
    createAccessoryButton->setEnabled(enabled);
    applyLook();
}

void CreateWithImagesView::backdropChanged()
{
    // isVisible() is also false when a parent is hidden, so no refresh is asked for while the
    // frost cannot be seen.
    if (m_blur && blurContainerView->isVisible())
        m_blur->refreshSoon();
}

// Sets the sheets on the containers, whose QPushButton rule then reaches the button inside, while
// the # rule styles the container alone. Names starting with @ are theme colours and are handed to
// ThemeRoles unresolved. The method replaces whole sheets, so it can be run again at each change
// of state.
void CreateWithImagesView::applyLook()
{
    blurContainerView->setStyleSheet(
        QStringLiteral("#blurContainerView { background: transparent; border-top-left-radius: 22px; "
                       "border-top-right-radius: 22px; }"));
    const QString pill = QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: none; font-size: 15px; font-weight: 600;"
        " padding: 0 16px; }");
    ThemeRoles::setStyleSheet(imagesButtonContainerView,
        QStringLiteral(
            "#imagesButtonContainerView { border: 1px solid @startImageBorderColor; border-radius: 24px;"
            " background: rgba(255, 255, 255, 10); }")
            + pill.arg(QStringLiteral("@appTextLightGray")));
    // The theme's blue running into a deeper blue; the dark theme's blue is light, so its
    // gradient starts deeper for the white title to read.
    const QString createSheet = QStringLiteral("#createButtonContainerView { border-radius: 24px;"
                                               " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                               " stop:0 %1, stop:1 %2); }")
        + pill.arg(QStringLiteral("white"));
    // The gradient's %1 and %2 are still open here because pill's own %1 was filled before the
    // strings were joined; otherwise the title would have taken the gradient's first colour. The
    // first sheet is the light theme's, the second the dark theme's.
    ThemeRoles::setStyleSheet(createButtonContainerView,
        createSheet.arg(QStringLiteral("@appBlueColor"), QStringLiteral("@appBlueColor*135")),
        createSheet.arg(QStringLiteral("@appBlueColor*135"), QStringLiteral("@appBlueColor*170")));
    // Makes a function that draws the icon in whatever colour it is given. Kind and side are
    // captured by value because that function outlives the call that made it.
    const auto icon = [](CreateScreenIcons::Kind kind, int side = 24) {
        return [kind, side](const QColor &colour) { return CreateScreenIcons::icon(kind, colour, side); };
    };
    ThemeRoles::setIcon(imagesButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::images));
    // The title is white in both themes and so is its icon, so it needs no theme role.
    createButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::sparkle, Qt::white));

    ThemeRoles::setStyleSheet(customInputAccessoryView,
        QStringLiteral("#customInputAccessoryView { background: @appBackground; border-top: 1px solid "
                       "@startImageBorderColor; }"));
    // White on the dark keyboard bar; the light theme needs its dark counterpart to stay legible.
    ThemeRoles::setStyleSheet(numberOfImagesAccessoryView,
        QStringLiteral(
            "#numberOfImagesAccessoryView { border-radius: 20px; background: @appGrayBackground; }")
            + pill.arg(QStringLiteral("@appTextWhiteColor")));
    const QString createAccessory
        = QStringLiteral("#createButtonAccessoryView { border-radius: 20px; background: %1; }")
        + pill.arg(QStringLiteral("white"));
    // While disabled, both themes use the same gray; the deeper blue for the dark theme matters
    // only when the button is enabled.
    ThemeRoles::setStyleSheet(createButtonAccessoryView,
        createAccessory.arg(
            m_keyboardCreateEnabled ? QStringLiteral("@appBlueColor") : QStringLiteral("@appDarkGray")),
        createAccessory.arg(
            m_keyboardCreateEnabled ? QStringLiteral("@appBlueColor*145") : QStringLiteral("@appDarkGray")));
    ThemeRoles::setIcon(
        numberOfImagesAccessoryButton, {AppColor::appTextWhiteColor}, icon(CreateScreenIcons::Kind::images));
    createAccessoryButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::sparkle, Qt::white, 18));
}

// Looks the delegate up at each tap, and a tap without one does nothing. The sender is passed on
// because each face has its own images button and the picker must open at the one that was tapped.
void CreateWithImagesView::imageCountTapped(QPushButton *sender)
{
    if (auto *receiver = delagate.get())
        receiver->didOptionImageCountSelectionViewPopUp(sender);
}

// Starts nothing itself: whether and how to generate is left to the delegate, and without one the
// tap has no effect.
void CreateWithImagesView::createTapped(QPushButton *sender)
{
    if (auto *receiver = delagate.get())
        receiver->willCreateImageAction(sender);
}
