/*
 * Builds all the pop-up faces up front in the constructor, then shows the one that
 * popUpDataVM.popUpListType names when the view loads. A tapped row or a moved slider first
 * updates popUpDataVM and then tells the delegate, so the view model already holds the new value
 * when the receiver runs. List choices and the close buttons leave through
 * closeAndReportDismissal, while slider moves keep the pop-up open. Colours are applied apart from
 * the building, in applyLook and reloadList, so that an appearance change can repeat them. Both
 * delegates may be unset, and each use checks for that.
 */
#include "screens/create/PopUpListViewController.h"

#include "core/model/CommonRecipeFormat.h"
#include "platform/ui/ButtonList.h"
#include "platform/ui/HapticFeedback.h"
#include "platform/ui/UiServices.h"
#include "screens/create/PopUpListRow.h"
#include "screens/create/SliderTickMarks.h"
#include "screens/create/TrackSlider.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/CreateScreenIcons.h"
#include "shell/widgets/NamedImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::SamplerEngine;

namespace {

// 21 marks enclose 20 gaps, so this count belongs with the division by 20.0 in placeCfgTickMarks;
// change both together.
constexpr int cfgTickCount = 21;
constexpr int cfgTickY = 9;
constexpr int cfgTickX = 3;
constexpr int sliderHeight = 22; // the track's centre sits on the tick marks' middle

// The name has the form #AARRGGBB, so a colour's opacity survives the trip into rich text and
// style sheets. An alpha of 0.45, for example, becomes the leading 73.
QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

// Shared by the list and slider faces. The button has no icon or colours yet: applyLook sets them,
// and sets them again when the appearance changes.
QPushButton *makeCloseButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(30, 30);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    button->setToolTip(QStringLiteral("Close"));
    button->setAccessibleName(QStringLiteral("Close"));
    return button;
}

} // namespace

// Used in two places that must agree: reloadList marks these engines in the list, and didSelectRow
// ignores a tap on them. An engine taken out of this test becomes selectable at once.
bool PopUpListViewController::isComingSoon(AIStabileEngine engine)
{
    return engine == AIStabileEngine::inpainting_v1_0 || engine == AIStabileEngine::inpainting_512_v2_0;
}

// The list heights depend on PopUpListRow::rowHeight and on the margins in buildListFace: eight
// rows take 8 * 42 + 6 = 342 of the engine list's 343 points. A type without a case of its own
// gets the engine list's size.
QSize PopUpListViewController::preferredSize(PopUpListType type)
{
    switch (type) {
    case PopUpListType::engine:
        return {329, 343};
    case PopUpListType::sampler:
        return {329, 460};
    case PopUpListType::steps:
        return {329, 150};
    case PopUpListType::cfgScale:
        return {329, 160};
    case PopUpListType::imageSelection:
        return {253, 70};
    }
    return {329, 343};
}

// The builders come before the event filters because they create the widgets being watched. No
// face is chosen here, since the type is set on popUpDataVM only after construction; viewDidLoad
// reads it.
PopUpListViewController::PopUpListViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("PopUpListViewController"));
    m_faces = new QStackedLayout(this);
    buildListFace();
    buildSliderFace();
    buildImageSelectionFace();
    // The marks and the list's close button follow their view's size on every layout pass.
    expertModelSlider->installEventFilter(this);
    m_listFace->installEventFilter(this);
}

// Builds the frame of the list without any rows; reloadList adds those. The close button is a
// child of the face but not part of its layout, so it floats over the scroll area and
// placeCloseButton has to position it.
void PopUpListViewController::buildListFace()
{
    m_listFace = new QWidget(this);
    m_listFace->setObjectName(QStringLiteral("popUpListFace"));
    auto *layout = new QVBoxLayout(m_listFace);
    // Eight engine rows of 42 points just fit the engine list's 343 points without scrolling.
    layout->setContentsMargins(0, 3, 0, 3);

    popUpListTableView = new QScrollArea(m_listFace);
    popUpListTableView->setObjectName(QStringLiteral("popUpListTableView"));
    popUpListTableView->setFrameShape(QFrame::NoFrame);
    popUpListTableView->setWidgetResizable(true);
    popUpListTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listContent = new ButtonList(popUpListTableView);
    m_listContent->setObjectName(QStringLiteral("popUpListContent"));
    auto *rows = new QVBoxLayout(m_listContent);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch stays the last layout item and takes up spare height, which keeps a short list
    // packed at the top. reloadList inserts its rows ahead of it.
    rows->addStretch(1);
    popUpListTableView->setWidget(m_listContent);
    layout->addWidget(popUpListTableView);

    crosePopUpListButton = makeCloseButton(QStringLiteral("crosePopUpListButton"), m_listFace);
    connect(crosePopUpListButton, &QPushButton::clicked, this, [this] { sliderPopUpCrossAction(); });
    m_faces->addWidget(m_listFace);
}

// One slider face serves both steps and CFG scale. Title, description, range and value stay unset
// here, and configureSlider fills them in from the model of the current type.
void PopUpListViewController::buildSliderFace()
{
    sliderPopUpContainerView = new QWidget(this);
    sliderPopUpContainerView->setObjectName(QStringLiteral("sliderPopUpContainerView"));
    auto *layout = new QVBoxLayout(sliderPopUpContainerView);
    layout->setContentsMargins(20, 14, 12, 18);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    sliderPopUpTitleLabel = new QLabel(sliderPopUpContainerView);
    sliderPopUpTitleLabel->setObjectName(QStringLiteral("sliderPopUpTitleLabel"));
    QFont titleFont = sliderPopUpTitleLabel->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    sliderPopUpTitleLabel->setFont(titleFont);
    sliderPopUpCancelButton
        = makeCloseButton(QStringLiteral("sliderPopUpCancelButton"), sliderPopUpContainerView);
    header->addWidget(sliderPopUpTitleLabel, 1);
    header->addWidget(sliderPopUpCancelButton, 0, Qt::AlignTop);
    layout->addLayout(header);

    sliderPopUpDescription = new QLabel(sliderPopUpContainerView);
    sliderPopUpDescription->setObjectName(QStringLiteral("sliderPopUpDescription"));
    sliderPopUpDescription->setWordWrap(true);
    QFont descriptionFont = sliderPopUpDescription->font();
    descriptionFont.setPixelSize(13);
    sliderPopUpDescription->setFont(descriptionFont);
    sliderPopUpDescription->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(sliderPopUpDescription, 1, Qt::AlignTop);

    expertModelSlider = new TrackSlider(sliderPopUpContainerView);
    expertModelSlider->setObjectName(QStringLiteral("expertModelSlider"));
    // The fixed height matters to the tick marks, whose vertical position is the constant cfgTickY
    // and not worked out from the slider's height.
    expertModelSlider->setFixedHeight(sliderHeight);
    expertModelSlider->setContentsMargins(0, 0, 8, 0);
    auto *sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(0, 0, 8, 0);
    sliderRow->addWidget(expertModelSlider);
    layout->addLayout(sliderRow);

    connect(sliderPopUpCancelButton, &QPushButton::clicked, this, [this] { sliderPopUpCrossAction(); });
    // Every value the slider emits goes through sliderValueChanged, which decides whether it
    // counts as a new step.
    connect(expertModelSlider, &TrackSlider::valueChanged, this,
        [this](double value, TouchPhase event) { sliderValueChanged(value, event); });
    m_faces->addWidget(sliderPopUpContainerView);
}

void PopUpListViewController::buildImageSelectionFace()
{
    selectImagePopUpContainerView = new QWidget(this);
    selectImagePopUpContainerView->setObjectName(QStringLiteral("selectImagePopUpContainerView"));
    auto *layout = new QHBoxLayout(selectImagePopUpContainerView);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    replaceImageButton = new QPushButton(QStringLiteral("Replace"), selectImagePopUpContainerView);
    replaceImageButton->setObjectName(QStringLiteral("replaceImageButton"));
    removeImageButton = new QPushButton(QStringLiteral("Remove"), selectImagePopUpContainerView);
    removeImageButton->setObjectName(QStringLiteral("removeImageButton"));
    // Both buttons expand in both directions, so they share the width equally and fill the small
    // face. Their colours differ and come from applyLook.
    for (QPushButton *button : {replaceImageButton, removeImageButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(replaceImageButton, &QPushButton::clicked, this, [this] { replaceImageAction(); });
    connect(removeImageButton, &QPushButton::clicked, this, [this] { removeImageAction(); });
    m_faces->addWidget(selectImagePopUpContainerView);
}

// The type and the starting values must be in popUpDataVM by now. Setting another type later does
// not switch the face, because nothing else calls showFace.
void PopUpListViewController::viewDidLoad()
{
    setPreferredContentSize(preferredSize(popUpDataVM.popUpListType));
    showFace();
    applyLook();
}

// The lists and sliders are filled from popUpDataVM as they are shown. The image face has fixed
// content, so switching to it is enough.
void PopUpListViewController::showFace()
{
    switch (popUpDataVM.popUpListType) {
    case PopUpListType::engine:
    case PopUpListType::sampler:
        m_faces->setCurrentWidget(m_listFace);
        reloadList();
        break;
    case PopUpListType::steps:
    case PopUpListType::cfgScale:
        m_faces->setCurrentWidget(sliderPopUpContainerView);
        configureSlider();
        break;
    case PopUpListType::imageSelection:
        m_faces->setCurrentWidget(selectImagePopUpContainerView);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// List face

void PopUpListViewController::reloadList()
{
    // Rows are rebuilt from scratch on each call: deleting them also takes them out of the layout,
    // and the chosen index is cleared until a new row claims it. The colours are read again here
    // because they are written into the titles.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_listContent->setChosen(-1);
    auto *layout = static_cast<QVBoxLayout *>(m_listContent->layout());
    const QColor current = AppColor::color(AppColor::appBlueColor, this);
    const QColor other = AppColor::color(AppColor::appTextLightGray, this);
    const QColor soon = AppColor::color(AppColor::appTextPlaceholder, this);

    QStringList titles;
    // What a screen reader says for each row: the plain name, and whether it is the one in force.
    QStringList names;
    // titles, names and states are parallel lists. Each entry must add exactly one item to all
    // three, in the order of the source list, because the loop below joins them by index and
    // didSelectRow uses the same index to look up the entry.
    QStringList states;
    if (popUpDataVM.popUpListType == PopUpListType::engine) {
        for (const AIStabileEngine &engine : popUpDataVM.stabilityEngineList) {
            // The title label reads rich text, so the name is escaped before it goes into the
            // markup. The accessible name takes the unescaped form, because it is not markup.
            const QString name = engine.displayName().toHtmlEscaped();
            names << engine.displayName();
            // This test comes first, so a coming-soon engine is never marked as chosen, even if it
            // equals currentStabileEngine.
            if (isComingSoon(engine)) {
                states << QStringLiteral("coming soon");
                titles << QStringLiteral("<span style=\"color:%1\">%2</span>"
                                         "<span style=\"color:%1; font-size:11px\"> (Coming Soon)</span>")
                              .arg(colourName(soon), name);
            } else {
                const bool isCurrent = engine == popUpDataVM.currentStabileEngine;
                states << (isCurrent ? QStringLiteral("chosen") : QString());
                // The two-argument arg() fills both places in one pass, so a percent sign in a
                // name is not taken for another placeholder.
                titles << QStringLiteral("<span style=\"color:%1\">%2</span>")
                              .arg(colourName(isCurrent ? current : other), name);
            }
        }
    } else {
        // Samplers are shown by their common name, while the comparison and the later report use
        // the SamplerEngine value itself.
        for (const SamplerEngine &sampler : popUpDataVM.samplerEngineLists) {
            const bool isCurrent = sampler == popUpDataVM.currentSamplerEngine;
            names << CommonRecipeFormat::commonSamplerName(sampler.rawValue());
            states << (isCurrent ? QStringLiteral("chosen") : QString());
            titles << QStringLiteral("<span style=\"color:%1\">%2</span>")
                          .arg(colourName(isCurrent ? current : other),
                              CommonRecipeFormat::commonSamplerName(sampler.rawValue()).toHtmlEscaped());
        }
    }

    popUpListTableView->setAccessibleName(
        popUpDataVM.popUpListType == PopUpListType::engine ? QStringLiteral("Engines") : QStringLiteral("Samplers"));
    for (int index = 0; index < titles.size(); ++index) {
        auto *row = new PopUpListRow(m_listContent);
        m_listContent->addButton(row);
        row->setObjectName(QStringLiteral("popUpListRow%1").arg(index));
        row->titleLabel()->setText(titles.at(index));
        row->setAccessibleName(names.value(index));
        row->setAccessibleDescription(states.value(index));
        // The state text doubles as the marker for the current entry, so rewording "chosen" means
        // changing it here and in both branches above. With no match the chosen index stays at -1.
        if (states.value(index) == QStringLiteral("chosen"))
            m_listContent->setChosen(index);
        connect(row, &PopUpListRow::clicked, this, [this, index] { didSelectRow(index); });
        // Inserting at index keeps the rows in list order and the stretch after them.
        layout->insertWidget(index, row);
        m_rows.append(row);
    }
    crosePopUpListButton->raise();
}

// Handles a tap on row index: stores the choice, reports it, redraws the list and closes the
// pop-up. Tapping the entry already in force does the same, so the delegate can receive an
// unchanged choice.
void PopUpListViewController::didSelectRow(int index)
{
    if (popUpDataVM.popUpListType == PopUpListType::engine) {
        // The list in popUpDataVM is public and may have changed since the rows were built, so the
        // index is checked against its present size. An index outside it does nothing, and the
        // pop-up stays open.
        if (index < 0 || index >= popUpDataVM.stabilityEngineList.size())
            return;
        const AIStabileEngine engine = popUpDataVM.stabilityEngineList.at(index);
        if (isComingSoon(engine))
            return;
        popUpDataVM.currentStabileEngine = engine;
        if (auto *receiver = delegate.get())
            receiver->didSelectStableEngine(engine);
    } else if (popUpDataVM.popUpListType == PopUpListType::sampler) {
        if (index < 0 || index >= popUpDataVM.samplerEngineLists.size())
            return;
        const SamplerEngine sampler = popUpDataVM.samplerEngineLists.at(index);
        popUpDataVM.currentSamplerEngine = sampler;
        if (auto *receiver = delegate.get())
            receiver->didSelectSamplerEngine(sampler);
    } else {
        return;
    }
    // The panel can keep this pop-up and show it again without another viewDidLoad, so the
    // highlight is moved to the new entry before closing.
    reloadList();
    closeAndReportDismissal();
}

// ---------------------------------------------------------------------------------------------
// Slider face

const ExpertModeAttributeModel &PopUpListViewController::sliderModel() const
{
    // Any type other than cfgScale reads the steps model, so callers must make sure that a slider
    // face is meant. currentSliderValue follows the same rule, which keeps limits and value from
    // the same setting.
    return popUpDataVM.popUpListType == PopUpListType::cfgScale ? popUpDataVM.cfgScaleModel()
                                                                : popUpDataVM.stepsModel();
}

int PopUpListViewController::currentSliderValue() const
{
    return popUpDataVM.popUpListType == PopUpListType::cfgScale ? popUpDataVM.cfgScaleValue
                                                                : popUpDataVM.stepsValue;
}

// Loads the current type's texts, range and value into the shared slider. m_stepper is not told
// about the starting value: it still holds 0 at the first move.
void PopUpListViewController::configureSlider()
{
    const ExpertModeAttributeModel &model = sliderModel();
    showSliderTitle(currentSliderValue());
    sliderPopUpDescription->setText(model.description);
    expertModelSlider->setRange(model.minimumValue, model.maximumValue);
    expertModelSlider->setValue(currentSliderValue());
    expertModelSlider->setMinimumTrackImage(NamedImage::named(QStringLiteral("selectedSider")));
    expertModelSlider->setMaximumTrackImage(NamedImage::named(QStringLiteral("unSelectSider")));
    expertModelSlider->setAccessibleName(model.title);
}

void PopUpListViewController::showSliderTitle(int value)
{
    sliderPopUpTitleLabel->setText(QStringLiteral("%1 - %2").arg(sliderModel().title).arg(value));
}

// Turns the slider's continuous value into whole steps. Storing, title, haptic tick and report
// happen only for a step that m_stepper accepts as new, so dragging within one step is not
// reported again and again.
void PopUpListViewController::sliderValueChanged(double value, TouchPhase event)
{
    const PopUpListType type = popUpDataVM.popUpListType;
    if (type != PopUpListType::steps && type != PopUpListType::cfgScale)
        return;
    const int step = SliderStepper::step(value);
    // When take() returns false the delegate hears nothing, so the touch phase of that call is not
    // passed on either.
    if (m_stepper.take(value)) {
        if (enableStep)
            UiServices::haptics().impactOccurred(HapticFeedback::ImpactStyle::Light);
        if (type == PopUpListType::cfgScale)
            popUpDataVM.cfgScaleValue = step;
        else
            popUpDataVM.stepsValue = step;
        showSliderTitle(step);
        if (auto *receiver = delegate.get())
            receiver->didChangeSteps(type, step, event);
    }
    // Runs for repeated steps as well: the slider is put back on the whole step each time, so it
    // does not rest between two steps.
    expertModelSlider->setValue(step);
}

// Sets the first positions and repeats them on each layout pass. The event filter covers the cases
// where only the slider or the list face changes size.
void PopUpListViewController::viewDidLayoutSubviews()
{
    if (popUpDataVM.popUpListType == PopUpListType::cfgScale)
        placeCfgTickMarks();
    placeCloseButton();
}

// Positions are refreshed only once the view has loaded, since the type that decides about tick
// marks may not be set before. The event itself is passed on to the base class.
bool PopUpListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isViewLoaded()) {
        if (watched == expertModelSlider && popUpDataVM.popUpListType == PopUpListType::cfgScale)
            placeCfgTickMarks();
        else if (watched == m_listFace)
            placeCloseButton();
    }
    return ViewController::eventFilter(watched, event);
}

// Keeps the button 8 points from the top and right edges: in a face 329 wide, the 30-point button
// sits at x = 329 - 30 - 8 = 291. raise() holds it above the scroll area, which covers the same
// corner.
void PopUpListViewController::placeCloseButton()
{
    crosePopUpListButton->move(m_listFace->width() - crosePopUpListButton->width() - 8, 8);
    crosePopUpListButton->raise();
}

// The spacing is rounded down to whole points so that all gaps are equal. A slider 289 wide gives
// floor(14.45) = 14, with marks from x = 3 to 3 + 20 * 14 = 283; the remainder is left at the
// right end.
void PopUpListViewController::placeCfgTickMarks()
{
    const int spacing = static_cast<int>(std::floor(expertModelSlider->width() / 20.0));
    QList<QPointF> origins;
    for (int index = 0; index < cfgTickCount; ++index)
        origins.append(QPointF(cfgTickX + index * spacing, cfgTickY));
    SliderTickMarks::place(expertModelSlider, origins);
}

void PopUpListViewController::sliderPopUpCrossAction()
{
    closeAndReportDismissal();
}

// ---------------------------------------------------------------------------------------------
// Input-image face

void PopUpListViewController::replaceImageAction()
{
    // The order differs from removeImageAction: the dismissal is reported and the pop-up dismissed
    // before the image delegate hears of the choice. That is why closeAndReportDismissal, which
    // dismisses first and reports second, is not used here.
    if (auto *receiver = delegate.get())
        receiver->didDismissPopUp();
    dismiss(false);
    if (auto *receiver = imageDelegate.get())
        receiver->didChooseReplaceImage();
}

// The image delegate is told while the pop-up is still up; closing and the dismissal report
// follow.
void PopUpListViewController::removeImageAction()
{
    if (auto *receiver = imageDelegate.get())
        receiver->didChooseRemoveImage();
    closeAndReportDismissal();
}

// The common way out for list choices, both close buttons and image removal. Callers report their
// own result beforehand, so didDismissPopUp is the last thing the delegate hears.
void PopUpListViewController::closeAndReportDismissal()
{
    dismiss(true);
    if (auto *receiver = delegate.get())
        receiver->didDismissPopUp();
}

// ---------------------------------------------------------------------------------------------
// Look

void PopUpListViewController::traitCollectionDidChange()
{
    // applyLook does not reach the list rows, whose colours sit inside their title markup, so a
    // loaded list has to be rebuilt as well. Before loading, viewDidLoad will do that work.
    applyLook();
    if (isViewLoaded()
        && (popUpDataVM.popUpListType == PopUpListType::engine
            || popUpDataVM.popUpListType == PopUpListType::sampler))
        reloadList();
}

// Reads every colour afresh and may run at any time after construction, because it touches only
// widgets the constructor made. Widgets added to a face need their colours set here to follow an
// appearance change.
void PopUpListViewController::applyLook()
{
    const QColor title = AppColor::color(AppColor::appTextWhiteColor, this);
    const QColor lightGray = AppColor::color(AppColor::appTextLightGray, this);
    const QColor blue = AppColor::color(AppColor::appBlueColor, this);
    const QColor red = AppColor::color(AppColor::appRed, this);
    QColor tile = AppColor::color(AppColor::startImageBorderColor, this);
    tile.setAlphaF(0.55f);

    // One palette copy serves both labels: only WindowText changes between the two setPalette
    // calls.
    QPalette palette = sliderPopUpTitleLabel->palette();
    palette.setColor(QPalette::WindowText, title);
    sliderPopUpTitleLabel->setPalette(palette);
    palette.setColor(QPalette::WindowText, lightGray);
    sliderPopUpDescription->setPalette(palette);

    const QIcon cross = CreateScreenIcons::icon(CreateScreenIcons::Kind::clear, lightGray, 22);
    for (QPushButton *button : {crosePopUpListButton, sliderPopUpCancelButton}) {
        button->setIcon(cross);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    }

    QColor handle = lightGray;
    handle.setAlphaF(0.45f);
    // The #popUpListContent selector matches the object name given in buildListFace; renaming one
    // without the other brings back an opaque list background.
    popUpListTableView->setStyleSheet(
        QStringLiteral("QScrollArea, #popUpListContent { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 6px; margin: 4px 2px 4px 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(colourName(handle)));
    popUpListTableView->viewport()->setAutoFillBackground(false);

    // The placeholders are text colour, resting background and hover background. Both buttons
    // share the backgrounds, and hovering raises the tile's opacity from 0.55 to 0.9.
    const QString pill = QStringLiteral(
        "QPushButton { color: %1; background: %2; border: none; border-radius: 12px; font-size: 15px;"
        " font-weight: 600; }"
        "QPushButton:hover { background: %3; }");
    QColor hover = tile;
    hover.setAlphaF(0.9f);
    replaceImageButton->setStyleSheet(pill.arg(colourName(blue), colourName(tile), colourName(hover)));
    removeImageButton->setStyleSheet(pill.arg(colourName(red), colourName(tile), colourName(hover)));
}
