#include "screens/create/CreateWithImagesView.h"

#include "screens/create/CreateScreenIcons.h"
#include "shell/AppColor.h"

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

QWidget *makeContainer(const QString &objectName, QPushButton *button, QWidget *parent)
{
    auto *container = new QWidget(parent);
    container->setObjectName(objectName);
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
    row->setContentsMargins(16, 14, 16, 22);
    row->setSpacing(12);
    row->addWidget(imagesButtonContainerView, 0);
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
    row->addStretch(1);
    row->addWidget(createButtonAccessoryView, 0, Qt::AlignVCenter);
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

bool CreateWithImagesView::showsKeyboardFace() const
{
    return !customInputAccessoryView->isHidden();
}

QString CreateWithImagesView::numberOfImagesTitle(int numberOfImages)
{
    return QStringLiteral("%1 images").arg(numberOfImages);
}

QString CreateWithImagesView::createTitle(CreateStyleType type)
{
    return type == CreateStyleType::edit ? QStringLiteral("Recreate") : QStringLiteral("Create");
}

void CreateWithImagesView::refreshTitles()
{
    const QString count = numberOfImagesTitle(numberOfImages);
    imagesButton->setText(count);
    numberOfImagesAccessoryButton->setText(count);
    const QString create = createTitle(createStyleType);
    createButton->setText(create);
    createAccessoryButton->setText(create);
    createButtonTitleLabel->clear();
}

void CreateWithImagesView::setKeyboardCreateEnabled(bool enabled)
{
    m_keyboardCreateEnabled = enabled;
    createAccessoryButton->setEnabled(enabled);
    applyLook();
}

void CreateWithImagesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void CreateWithImagesView::applyLook()
{
    static thread_local bool applying = false;
    if (applying)
        return;
    applying = true;
    const QColor blue = AppColor::color(AppColor::appBlueColor, this);
    const QColor lightGray = AppColor::color(AppColor::appTextLightGray, this);
    const QColor darkGray = AppColor::color(AppColor::appDarkGray, this);
    QColor frosted = AppColor::color(AppColor::bottomViewBgColor, this);
    frosted.setAlphaF(0.92);
    QColor outline = AppColor::color(AppColor::startImageBorderColor, this);
    const QColor deeperBlue = blue.darker(135);

    blurContainerView->setStyleSheet(QStringLiteral(
        "#blurContainerView { background: %1; border-top-left-radius: 22px; border-top-right-radius: 22px; }")
                                         .arg(rgba(frosted)));
    const QString pill = QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: none; font-size: 15px; font-weight: 600;"
        " padding: 0 16px; }");
    imagesButtonContainerView->setStyleSheet(
        QStringLiteral(
            "#imagesButtonContainerView { border: 1px solid %1; border-radius: 24px; background: %2; }")
            .arg(rgba(outline), rgba(QColor(255, 255, 255, 10)))
        + pill.arg(rgba(lightGray)));
    createButtonContainerView->setStyleSheet(
        QStringLiteral("#createButtonContainerView { border-radius: 24px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
            .arg(rgba(blue), rgba(deeperBlue))
        + pill.arg(QStringLiteral("white")));
    imagesButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::images, lightGray));
    createButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::sparkle, Qt::white));

    const QColor accessoryBackground = AppColor::color(AppColor::appBackground, this);
    customInputAccessoryView->setStyleSheet(
        QStringLiteral("#customInputAccessoryView { background: %1; border-top: 1px solid %2; }")
            .arg(rgba(accessoryBackground), rgba(outline)));
    // White on the dark keyboard bar; the light theme needs its dark counterpart to stay legible.
    const QColor accessoryText = AppColor::color(AppColor::appTextWhiteColor, this);
    numberOfImagesAccessoryView->setStyleSheet(
        QStringLiteral("#numberOfImagesAccessoryView { border-radius: 20px; background: %1; }")
            .arg(rgba(AppColor::color(AppColor::appGrayBackground, this)))
        + pill.arg(rgba(accessoryText)));
    const QString createBackground = m_keyboardCreateEnabled ? rgba(blue) : rgba(darkGray);
    createButtonAccessoryView->setStyleSheet(
        QStringLiteral("#createButtonAccessoryView { border-radius: 20px; background: %1; }")
            .arg(createBackground)
        + pill.arg(QStringLiteral("white")));
    numberOfImagesAccessoryButton->setIcon(
        CreateScreenIcons::icon(CreateScreenIcons::Kind::images, Qt::white));
    createAccessoryButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::sparkle, Qt::white, 18));
    applying = false;
}

void CreateWithImagesView::imageCountTapped(QPushButton *sender)
{
    if (auto *receiver = delagate.get())
        receiver->didOptionImageCountSelectionViewPopUp(sender);
}

void CreateWithImagesView::createTapped(QPushButton *sender)
{
    if (auto *receiver = delagate.get())
        receiver->willCreateImageAction(sender);
}
