/*
 * Builds the create screen's widget tree, fits it to the width it gets and styles it, while a
 * controller works the public widget pointers. The constructor calls the build helpers from top to
 * bottom, since each appends to the layout it is handed; sizes and look come last because they
 * need the finished widgets. Each resize runs adaptToWidth, which moves the ideas section between
 * the page and a second pane and sets the side margins; controlsLane repeats that arithmetic for
 * callers outside. m_twoPane records the arrangement in force, so widgets move only when it
 * changes.
 */
#include "screens/create/CreateStyleView.h"

#include "platform/ui/AdaptiveColumns.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/CreateScreenIcons.h"
#include "shell/widgets/JobsButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The shared left and right inset. The rounded cards get it from a holder layout around them, so
// that their background stops short of the edge; rows and captions take it as margins of their
// own.
constexpr int sideMargin = 16;

QFont fontOf(FontName name, double points)
{
    return Font {FontType::installed(name), FontSize::custom(points)}.instance();
}

// Pills: a radius over half the height would be dropped, leaving square corners.
constexpr int toolRadius = 20;

// A rounded tool container and the text of the button inside it, in named colours.
QString toolContainerSheet(const QString &name, const QString &fill, const QString &border, int radius,
    const QString &text = QStringLiteral("@appTextLightGray"))
{
    // The three-string arg() fills %1 to %3 in one pass, then the radius goes to %4 and the text
    // colour to %5, so the number decides and not the position: %4 stands before %3 in the text. A
    // radius of 20 gives "border-radius: 20px". The #name selector keeps fill and border on the
    // container alone, while the QPushButton rule reaches the button inside and leaves it
    // transparent, so that the container's shape shows through.
    return QStringLiteral("#%1 { background: %2; border-radius: %4px; border: 1px solid %3; }"
                          "QPushButton { color: %5; background: transparent; border: none;"
                          " font-weight: 600; padding: 0 8px; }")
        .arg(name, fill, border)
        .arg(radius)
        .arg(text);
}

QPushButton *makeButton(const QString &objectName, const QString &text, QWidget *parent)
{
    // Callers that pass an empty text make an icon-only button and have to set an accessible name
    // themselves, or a screen reader has nothing to read out.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the focus where it was (the prompt stays in editing).
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QWidget *makeContainer(const QString &objectName, QWidget *parent)
{
    auto *container = new QWidget(parent);
    container->setObjectName(objectName);
    container->setAttribute(Qt::WA_StyledBackground);
    return container;
}

QWidget *wrapInContainer(const QString &objectName, QPushButton *button, QWidget *parent)
{
    // The container carries the fill, border and radius and the button fills it edge to edge, so
    // the whole pill takes the click. The button moves from its first parent into the container;
    // the caller places the returned container, not the button, in its row.
    QWidget *container = makeContainer(objectName, parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    button->setParent(container);
    layout->addWidget(button);
    return container;
}

QLabel *makeCaption(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The label spans the full width and insets its text instead, which lets a caption sit in a
    // layout without margins beside strips that run to the edges.
    label->setContentsMargins(sideMargin, 0, sideMargin, 0);
    return label;
}

} // namespace

CreateStyleView::CreateStyleView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("createStyleView"));
    // A QWidget subclass without a paintEvent of its own paints a style-sheet background only with
    // this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto *screenLayout = new QVBoxLayout(this);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->setSpacing(0);
    // The top area goes straight into the screen's layout, outside the scroll view, so it stays
    // put while the page scrolls.
    buildTopArea(screenLayout);

    contentScrollView = new QScrollArea(this);
    contentScrollView->setObjectName(QStringLiteral("contentScrollView"));
    contentScrollView->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page"));
    contentScrollView->setFrameShape(QFrame::NoFrame);
    // The page scrolls with the wheel and follows the focus; it is no Tab stop of its own.
    contentScrollView->setFocusPolicy(Qt::NoFocus);
    contentScrollView->setWidgetResizable(true);
    contentScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentScrollView->verticalScrollBar()->setSingleStep(20);
    // Made without a parent, as setWidget() below takes ownership of it. It has to exist before
    // the build helpers run, because they use it as the parent of what they make.
    contentView = new QWidget;
    contentView->setObjectName(QStringLiteral("contentView"));
    contentView->setAttribute(Qt::WA_StyledBackground);
    auto *content = new QVBoxLayout(contentView);
    // Kept for adaptToWidth, which later changes this layout's margins and takes the ideas section
    // out of it or puts it back.
    m_contentLayout = content;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    buildPromptArea(content);
    buildSimpleModeTools(content);
    buildExpertRow(content);
    buildCatalogues(content);
    bottomSpacer = new QWidget(contentView);
    bottomSpacer->setObjectName(QStringLiteral("bottomSpacer"));
    // Room at the end of the page as high as the create bar plus 12 px, so that the last content
    // can be scrolled clear of the bar floating over it.
    bottomSpacer->setFixedHeight(CreateWithImagesView::fixedHeight + 12);
    content->addWidget(bottomSpacer);
    // Takes up the spare height when the page is shorter than the viewport; without it the rows
    // above would be spread apart.
    content->addStretch(1);
    // Called once the page has its layout, as QScrollArea asks: a layout added to the widget
    // afterwards would not make it show up at its proper size.
    contentScrollView->setWidget(contentView);

    // The second pane, for the ideas, while the window is wide enough for two.
    ideasPaneScrollView = new QScrollArea(this);
    ideasPaneScrollView->setObjectName(QStringLiteral("ideasPaneScrollView"));
    ideasPaneScrollView->setFrameShape(QFrame::NoFrame);
    ideasPaneScrollView->setWidgetResizable(true);
    ideasPaneScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ideasPaneScrollView->verticalScrollBar()->setSingleStep(20);
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("ideasPaneView"));
    pane->setAttribute(Qt::WA_StyledBackground);
    m_paneLayout = new QVBoxLayout(pane);
    m_paneLayout->setContentsMargins(0, 0, 0, 16);
    m_paneLayout->setSpacing(0);
    // The pane starts with this stretch alone. adaptToWidth inserts the ideas section at index 0,
    // ahead of it, so the section stays at the top of a pane taller than the ideas.
    m_paneLayout->addStretch(1);
    ideasPaneScrollView->setWidget(pane);
    // Hidden to match m_twoPane, which starts false: adaptToWidth touches the pane's visibility
    // only when that flag changes.
    ideasPaneScrollView->hide();

    auto *panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    // Equal stretch matters only while the page's width is free. With two panes the page is fixed
    // at controlsPaneWidth, and the ideas pane takes what is left.
    panes->addWidget(contentScrollView, 1);
    panes->addWidget(ideasPaneScrollView, 1);
    screenLayout->addLayout(panes, 1);

    // Needs the prompt field, the spacer and the headline, so it comes after the build helpers.
    setPromptGeometry(PromptFieldRules::minimumHeight, PromptFieldRules::restingTopDistance);
    applyLook();
}

void CreateStyleView::buildTopArea(QVBoxLayout *screenLayout)
{
    topAreaView = makeContainer(QStringLiteral("topAreaView"), this);
    topAreaView->setFixedHeight(topAreaHeight);
    auto *row = new QHBoxLayout(topAreaView);
    // Margins of 8 above and below leave 56 - 16 = 40 px of the fixed top area, exactly the height
    // of the round buttons. Changing one of these numbers means changing the others.
    row->setContentsMargins(sideMargin, 8, sideMargin, 8);
    row->setSpacing(10);
    appTitleLabel = new QLabel(QStringLiteral("Tolvane.Ai"), topAreaView);
    appTitleLabel->setObjectName(QStringLiteral("appTitleLabel"));
    row->addWidget(appTitleLabel, 1);
    jobsButton = new JobsButton(topAreaView);
    row->addWidget(jobsButton);
    promptHistoryButton = makeButton(QStringLiteral("promptHistoryButton"), {}, topAreaView);
    promptHistoryButton->setToolTip(QStringLiteral("Prompt history"));
    promptHistoryButton->setAccessibleName(QStringLiteral("Prompt history"));
    settingButton = makeButton(QStringLiteral("settingButton"), {}, topAreaView);
    settingButton->setToolTip(QStringLiteral("My projects"));
    settingButton->setAccessibleName(QStringLiteral("My projects"));
    for (QPushButton *button : {promptHistoryButton, settingButton}) {
        button->setFixedSize(40, 40);
        button->setIconSize(QSize(22, 22));
        row->addWidget(button);
    }

    // The edit title covers the whole top area while the screen edits a shown result.
    editPromptTopView = makeContainer(QStringLiteral("editPromptTopView"), topAreaView);
    auto *editRow = new QHBoxLayout(editPromptTopView);
    editRow->setContentsMargins(8, 8, sideMargin, 8);
    backButton = makeButton(QStringLiteral("backButton"), {}, editPromptTopView);
    backButton->setFixedSize(40, 40);
    backButton->setIconSize(QSize(22, 22));
    backButton->setToolTip(QStringLiteral("Back"));
    backButton->setAccessibleName(QStringLiteral("Back"));
    editPromptLabel = new QLabel(QStringLiteral("Edit prompt"), editPromptTopView);
    editPromptLabel->setObjectName(QStringLiteral("editPromptLabel"));
    editPromptLabel->setAlignment(Qt::AlignCenter);
    editRow->addWidget(backButton);
    editRow->addWidget(editPromptLabel, 1);
    // Stands in for the 40 px back button on the other side, so that the centred title is not
    // pushed off to the right by the button's width.
    editRow->addSpacing(40);
    editPromptTopView->hide();
    screenLayout->addWidget(topAreaView);
}

void CreateStyleView::buildPromptArea(QVBoxLayout *content)
{
    promptTopSpacer = new QWidget(contentView);
    promptTopSpacer->setObjectName(QStringLiteral("promptTopSpacer"));
    auto *spacerLayout = new QVBoxLayout(promptTopSpacer);
    // The bottom margin is the gap between headline and prompt field. setPromptGeometry reads
    // these margins back to find the least height of the spacer, so a change here carries over by
    // itself.
    spacerLayout->setContentsMargins(sideMargin + 4, 0, sideMargin, 10);
    headlineLabel = new QLabel(QStringLiteral("Turn your words into art"), promptTopSpacer);
    headlineLabel->setObjectName(QStringLiteral("headlineLabel"));
    // Pushes the headline to the bottom of the spacer. When the spacer shrinks, the empty room
    // above the headline goes first and the headline stays next to the field.
    spacerLayout->addStretch(1);
    spacerLayout->addWidget(headlineLabel);
    content->addWidget(promptTopSpacer);

    enterPromtTextBackView = makeContainer(QStringLiteral("enterPromtTextBackView"), contentView);
    auto *area = new QVBoxLayout(enterPromtTextBackView);
    area->setContentsMargins(12, 8, 10, 8);
    area->setSpacing(2);
    prompTextView = new PromptTextView(enterPromtTextBackView);
    prompTextView->setObjectName(QStringLiteral("prompTextView"));
    area->addWidget(prompTextView);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    textCountButton = makeButton(
        QStringLiteral("textCountButton"), PromptFieldRules::counterText({}), enterPromtTextBackView);
    textCountButton->setFlat(true);
    // The count is read, not pressed: no Tab stop.
    textCountButton->setFocusPolicy(Qt::NoFocus);
    clearPrompTextButton = makeButton(QStringLiteral("clearPrompTextButton"), {}, enterPromtTextBackView);
    clearPrompTextButton->setFixedSize(28, 28);
    clearPrompTextButton->setIconSize(QSize(20, 20));
    clearPrompTextButton->setToolTip(QStringLiteral("Clear the prompt"));
    clearPrompTextButton->setAccessibleName(QStringLiteral("Clear the prompt"));
    footer->addWidget(textCountButton);
    footer->addStretch(1);
    footer->addWidget(clearPrompTextButton);
    area->addLayout(footer);

    // A layout around the card rather than margins inside it: the card's border and fill must
    // themselves stop at the side margin.
    auto *holder = new QHBoxLayout;
    holder->setContentsMargins(sideMargin, 0, sideMargin, 0);
    holder->addWidget(enterPromtTextBackView);
    content->addLayout(holder);
}

void CreateStyleView::buildSimpleModeTools(QVBoxLayout *content)
{
    simpleModeEditingOptionsStackView
        = makeContainer(QStringLiteral("simpleModeEditingOptionsStackView"), contentView);
    auto *row = new QHBoxLayout(simpleModeEditingOptionsStackView);
    row->setContentsMargins(sideMargin, 14, sideMargin, 0);
    row->setSpacing(10);
    styleButton = makeButton(
        QStringLiteral("styleButton"), QStringLiteral("Style"), simpleModeEditingOptionsStackView);
    // styleButton was created as a child of the row and is moved into its container here. The same
    // pattern follows for the other two tools.
    styleButtonContainerView = wrapInContainer(
        QStringLiteral("styleButtonContainerView"), styleButton, simpleModeEditingOptionsStackView);
    randomInSimpleModeButton = makeButton(QStringLiteral("randomInSimpleModeButton"),
        QStringLiteral("Random"), simpleModeEditingOptionsStackView);
    randomInSimpleModeContainerView = wrapInContainer(QStringLiteral("randomInSimpleModeContainerView"),
        randomInSimpleModeButton, simpleModeEditingOptionsStackView);
    enhanceButton = makeButton(
        QStringLiteral("enhanceButton"), QStringLiteral("Modifiers"), simpleModeEditingOptionsStackView);
    enhanceButtonContainerView = wrapInContainer(
        QStringLiteral("enhanceButtonContainerView"), enhanceButton, simpleModeEditingOptionsStackView);
    for (QWidget *container :
        {styleButtonContainerView, randomInSimpleModeContainerView, enhanceButtonContainerView}) {
        // 40 px is twice toolRadius, which makes the ends full half circles. A lower container
        // would need a smaller radius.
        container->setFixedHeight(40);
        // Equal stretch gives the three pills a third of the row each, whatever the length of
        // their texts.
        row->addWidget(container, 1);
    }
    for (QPushButton *button : {styleButton, randomInSimpleModeButton, enhanceButton}) {
        button->setFixedHeight(40);
        button->setIconSize(QSize(18, 18));
    }
    content->addWidget(simpleModeEditingOptionsStackView);
}

void CreateStyleView::buildExpertRow(QVBoxLayout *content)
{
    exportModeContainerView = makeContainer(QStringLiteral("exportModeContainerView"), contentView);
    auto *row = new QHBoxLayout(exportModeContainerView);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    exportModeSwitchHolder = new QWidget(exportModeContainerView);
    exportModeSwitchHolder->setObjectName(QStringLiteral("exportModeSwitchHolder"));
    // The fixed size gives the holder its rect at once, before any layout has run. The controller
    // relies on that when it fits the switch to the holder's rect while loading.
    exportModeSwitchHolder->setFixedSize(51, 31);
    showAdvancedLabel = new QLabel(QStringLiteral("Turn on for more options"), exportModeContainerView);
    showAdvancedLabel->setObjectName(QStringLiteral("showAdvancedLabel"));
    randomButton
        = makeButton(QStringLiteral("randomButton"), QStringLiteral("Random"), exportModeContainerView);
    randomButton->setFixedHeight(34);
    randomButton->setIconSize(QSize(18, 18));
    randomContainerView
        = wrapInContainer(QStringLiteral("randomContainerView"), randomButton, exportModeContainerView);
    // Starts hidden, and the controller's switch handler hides it again in both positions of the
    // switch.
    randomContainerView->hide();
    row->addWidget(exportModeSwitchHolder);
    row->addWidget(showAdvancedLabel, 1);
    row->addWidget(randomContainerView);

    auto *holder = new QHBoxLayout;
    holder->setContentsMargins(sideMargin, 14, sideMargin, 0);
    holder->addWidget(exportModeContainerView);
    content->addLayout(holder);

    expertModeContainerView = makeContainer(QStringLiteral("expertModeContainerView"), contentView);
    auto *panelLayout = new QVBoxLayout(expertModeContainerView);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Collapsed, the container is still 14 px high and serves as the gap between the expert row
    // and the catalogues. Its height is set outright and does not follow its content, which is how
    // the controller can open and close it.
    setExpertContainerHeight(collapsedExpertHeight);
    content->addWidget(expertModeContainerView);
}

void CreateStyleView::buildCatalogues(QVBoxLayout *content)
{
    mostPopularLabel
        = makeCaption(QStringLiteral("mostPopularLabel"), QStringLiteral("Most popular styles"), contentView);
    content->addSpacing(10);
    content->addWidget(mostPopularLabel);
    content->addSpacing(10);
    mostPopularPromptCollectionView = new StyleStripView(contentView);
    content->addWidget(mostPopularPromptCollectionView);

    // Caption and grid share one parent so that adaptToWidth can move them between the page and
    // the second pane as a single widget.
    ideasSection = new QWidget(contentView);
    ideasSection->setObjectName(QStringLiteral("ideasSection"));
    auto *section = new QVBoxLayout(ideasSection);
    section->setContentsMargins(0, 24, 0, 0);
    section->setSpacing(0);
    tryTheseIdeaLabel
        = makeCaption(QStringLiteral("tryTheseIdeaLabel"), QStringLiteral("Try these ideas"), ideasSection);
    section->addWidget(tryTheseIdeaLabel);
    section->addSpacing(10);
    preDefinedIdeasCollectionView = new IdeasGridView(ideasSection);
    // Without height until the grid has been laid out and the controller has fitted it to its
    // ideas.
    preDefinedIdeasCollectionView->setFixedHeight(0);
    section->addWidget(preDefinedIdeasCollectionView);
    content->addWidget(ideasSection);
}

void CreateStyleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adaptToWidth();
}

// The only caller is resizeEvent, so hiding or showing the ideas grid takes effect on the panes
// with the next resize. The margins are worked out on each call, not just on a switch, because
// they depend on the exact width.
void CreateStyleView::adaptToWidth()
{
    // An edit screen has no ideas to put beside the controls.
    const bool twoPane
        = width() >= AdaptiveColumns::twoPaneMinWidth && !preDefinedIdeasCollectionView->isHidden();
    if (twoPane != m_twoPane) {
        m_twoPane = twoPane;
        if (twoPane) {
            // Taken out of the old layout before it enters the other one, so that one layout at a
            // time manages the section.
            m_contentLayout->removeWidget(ideasSection);
            m_paneLayout->insertWidget(0, ideasSection);
            // Entering the other pane gives the section a new parent, and Qt hides a widget when
            // its parent changes.
            ideasSection->show();
        } else {
            m_paneLayout->removeWidget(ideasSection);
            // Back under the style strip, above the space kept for the create bar.
            m_contentLayout->insertWidget(m_contentLayout->indexOf(bottomSpacer), ideasSection);
            ideasSection->show();
        }
        ideasPaneScrollView->setVisible(twoPane);
    }
    if (twoPane) {
        // setFixedWidth sets both the minimum and the maximum width, so the one-pane branch has to
        // release both again or the page would stay 560 px wide.
        contentScrollView->setFixedWidth(controlsPaneWidth);
        // The page is already narrow here; side margins left from the one-pane arrangement would
        // squeeze it further.
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
    } else {
        contentScrollView->setMinimumWidth(0);
        contentScrollView->setMaximumWidth(QWIDGETSIZE_MAX);
        // Wider than a phone, one readable column in the middle.
        const int side = std::max(0, int(width() - AdaptiveColumns::readableWidth) / 2);
        m_contentLayout->setContentsMargins(side, 0, side, 0);
    }
}

// Has to agree with adaptToWidth, or the create bar stands beside the controls instead of under
// them. In a view 201 px wider than the readable width, side is 201 / 2 = 100 and the lane is one
// pixel wider than readable; in a narrower view the negative difference is cut to 0 and the lane
// is the full width.
std::pair<int, int> CreateStyleView::controlsLane() const
{
    if (m_twoPane)
        return {0, std::min(width(), controlsPaneWidth)};
    const int side = std::max(0, int(width() - AdaptiveColumns::readableWidth) / 2);
    return {side, width() - 2 * side};
}

// Keeps the two values as given and rounds only what the widgets get, so promptFieldHeight and
// promptTopDistance return exactly what was set, even when the headline forces a taller spacer.
void CreateStyleView::setPromptGeometry(double fieldHeight, double topDistance)
{
    m_fieldHeight = fieldHeight;
    m_topDistance = topDistance;
    prompTextView->setFixedHeight(int(std::lround(fieldHeight)));
    // The field grows into the room above the headline, never into the headline itself.
    const QMargins margins = promptTopSpacer->layout()->contentsMargins();
    const int headlineRoom = headlineLabel->sizeHint().height() + margins.top() + margins.bottom();
    // With a headline 24 px high the margins add 0 + 10, so a distance of 20 still gives a spacer
    // of 34 px, while a distance of 80 is used as it is.
    promptTopSpacer->setFixedHeight(std::max(int(std::lround(topDistance)), headlineRoom));
}

void CreateStyleView::setExpertContainerHeight(int height)
{
    expertModeContainerView->setFixedHeight(height);
}

// Only stores the state and redraws. applyLook goes through the same helper, so calling it later
// keeps the highlight.
void CreateStyleView::setStyleButtonHighlighted(bool highlighted)
{
    m_styleHighlighted = highlighted;
    applyStyleButtonLook();
}

void CreateStyleView::applyStyleButtonLook()
{
    // The object name goes into the sheet's selector, so the container must have been named before
    // this runs; makeContainer sees to that.
    ThemeRoles::setStyleSheet(styleButtonContainerView,
        toolContainerSheet(styleButtonContainerView->objectName(),
            m_styleHighlighted ? QStringLiteral("@appBlueColor/50") : QStringLiteral("transparent"),
            m_styleHighlighted ? QStringLiteral("@appBlueColor") : QStringLiteral("@appGray"), toolRadius,
            // The half-blue fill is lighter than the bar in the light theme: grey text fades on it.
            m_styleHighlighted ? QStringLiteral("@appTextTitleColor") : QStringLiteral("@appTextLightGray")));
}

void CreateStyleView::applyLook()
{
    // The selectors name the surfaces one by one, so the page background does not spill onto other
    // children. The scroll bar rules have no name and apply to each scroll bar below this view,
    // the second pane's included.
    ThemeRoles::setStyleSheet(this,
        QStringLiteral(
            "#createStyleView, #contentView, #ideasPaneView, #topAreaView, #editPromptTopView"
            " { background: @appBackground; }"
            " QScrollArea#contentScrollView, QScrollArea#ideasPaneScrollView"
            " { background: @appBackground; border: none; }"
            " QScrollBar:vertical { width: 4px; background: transparent; }"
            " QScrollBar::handle:vertical { background: @appGray; border-radius: 2px; min-height: 30px; }"
            " QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));

    appTitleLabel->setFont(fontOf(FontName::myRiadBold, 24));
    ThemeRoles::setTextColor(appTitleLabel, {AppColor::appTextTitleColor});
    // Yields a function from colour to icon instead of a finished icon, so that the same drawing
    // can be made again in another colour. The kind is captured by value because the function is
    // kept after this call returns.
    const auto icon = [](CreateScreenIcons::Kind kind) {
        return [kind](const QColor &colour) { return CreateScreenIcons::icon(kind, colour); };
    };
    // The radius of 20 is half of the fixed 40 by 40 size, which makes these buttons circles.
    for (QPushButton *button : {promptHistoryButton, settingButton, backButton})
        ThemeRoles::setStyleSheet(button,
            QStringLiteral(
                "QPushButton { background: @appGrayBackground; border: none; border-radius: 20px; }"
                " QPushButton:pressed { background: @appGray; }"));
    ThemeRoles::setIcon(
        promptHistoryButton, {AppColor::appTextTitleColor}, icon(CreateScreenIcons::Kind::history));
    ThemeRoles::setIcon(
        settingButton, {AppColor::appTextTitleColor}, icon(CreateScreenIcons::Kind::projects));
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor}, icon(CreateScreenIcons::Kind::back));
    editPromptLabel->setFont(fontOf(FontName::myRiadSemiBold, 18));
    ThemeRoles::setTextColor(editPromptLabel, {AppColor::appTextWhiteColor});

    headlineLabel->setFont(fontOf(FontName::myRiadSemiBold, 20));
    ThemeRoles::setTextColor(headlineLabel, {AppColor::appTextTitleColor});

    // Limited to the card by its name: a bare rule would draw the border and corners around the
    // field and buttons inside it as well.
    ThemeRoles::setStyleSheet(enterPromtTextBackView,
        QStringLiteral("#enterPromtTextBackView { background: @txtViewBgColor; border: 1px solid @appGray; "
                       "border-radius: 16px; }"));
    prompTextView->setFont(fontOf(FontName::myRiadRegular, 17));
    // Names no theme colour, so it is set directly and needs no binding through ThemeRoles.
    prompTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    ThemeRoles::setColor(prompTextView, QPalette::PlaceholderText, {AppColor::appTextPlaceholder});
    textCountButton->setFont(fontOf(FontName::myRiadRegular, 13));
    ThemeRoles::setStyleSheet(textCountButton,
        QStringLiteral("QPushButton { color: @appTextPlaceholder; background: transparent; border: none; "
                       "text-align: left; }"));
    clearPrompTextButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));
    ThemeRoles::setIcon(
        clearPrompTextButton, {AppColor::appTextPlaceholder}, icon(CreateScreenIcons::Kind::clear));

    applyStyleButtonLook();
    // The style button's container is left out because its look depends on the highlight and is
    // set by applyStyleButtonLook above.
    for (QWidget *container : {randomInSimpleModeContainerView, enhanceButtonContainerView})
        ThemeRoles::setStyleSheet(container,
            toolContainerSheet(container->objectName(), QStringLiteral("@appGrayBackground"),
                QStringLiteral("@appGrayBackground"), toolRadius));
    // setFixedHeight(34) also sets the maximum height, so the radius is 34 / 2 = 17 and follows
    // the button if its height changes. The height has to be fixed before this line, or the
    // maximum is Qt's very large default.
    ThemeRoles::setStyleSheet(randomContainerView,
        toolContainerSheet(randomContainerView->objectName(), QStringLiteral("@appGrayBackground"),
            QStringLiteral("@appGrayBackground"), randomButton->maximumHeight() / 2));
    for (QPushButton *button : {styleButton, randomInSimpleModeButton, enhanceButton, randomButton})
        button->setFont(fontOf(FontName::myRiadSemiBold, 14));
    ThemeRoles::setIcon(styleButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::style));
    ThemeRoles::setIcon(
        randomInSimpleModeButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::random));
    ThemeRoles::setIcon(randomButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::random));
    ThemeRoles::setIcon(
        enhanceButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::modifiers));

    ThemeRoles::setStyleSheet(exportModeContainerView,
        QStringLiteral("#exportModeContainerView { background: @txtViewBgColor; border-radius: 16px; }"));
    showAdvancedLabel->setFont(fontOf(FontName::myRiadSemiBold, 15));
    ThemeRoles::setTextColor(showAdvancedLabel, {AppColor::appTextWhiteColor});

    for (QLabel *caption : {mostPopularLabel, tryTheseIdeaLabel}) {
        caption->setFont(fontOf(FontName::myRiadBold, 18));
        ThemeRoles::setTextColor(caption, {AppColor::appTextTitleColor});
    }
}
