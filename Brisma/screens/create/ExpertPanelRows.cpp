/*
 * Creates the widgets of the expert panel row by row and stores them in the panel's members. Small
 * helpers make the frosted containers, labels and buttons; two larger ones assemble the shapes
 * that recur, a tile with one button and a title over a line with a switch. Object names matter
 * beyond this code, since the styling finds some labels by them. Building is meant to happen once
 * per panel, because the ratio buttons are appended to a collection that isn't cleared here.
 */
#include "screens/create/ExpertPanelRows.h"

#include "screens/create/ExpertModeView.h"
#include "screens/create/FieldBoxView.h"
#include "screens/create/FrostedContainerView.h"
#include "shell/widgets/TileImageView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

namespace {

// Shared by the tool tiles and the two slider tiles, since both come from addTile().
constexpr int toolRowHeight = 48;
// Used for the add icon and the thumbnail alike, so that one can take the other's place without
// moving the texts beside it.
constexpr int thumbnailSide = 44;
// The size of the empty holder that keeps room for a switch at the end of a row.
constexpr QSize switchSize {51, 31};

FrostedContainerView *makeRow(const QString &objectName, QWidget *parent)
{
    auto *row = new FrostedContainerView(parent, ExpertModeView::rowCornerRadius);
    row->setObjectName(objectName);
    return row;
}

// The label's font is copied, changed and set back, so everything but the pixel size stays as
// inherited.
QLabel *makeLabel(const QString &objectName, const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QPushButton *makeButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // With TabFocus the keyboard still reaches the button, but a click doesn't take the focus away
    // from a text field.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    return button;
}

// A tile that is one button filling a rounded row, laid side by side with its neighbours.
struct TileRow
{
    QString container;
    QString button;
    QString title;
    // The last two fields have defaults, so a tile with its icon before the title is described by
    // its three strings alone.
    int iconSide = 18;
    bool iconAfterTitle = false;
};

// The two pointers are passed by reference, so the new widgets land directly in the panel's
// members. The container belongs to the panel and the button to the container.
void addTile(ExpertModeView *panel, QHBoxLayout *line, const TileRow &row,
    FrostedContainerView *&containerView, QPushButton *&buttonView)
{
    containerView = makeRow(row.container, panel);
    containerView->setFixedHeight(toolRowHeight);
    auto *layout = new QHBoxLayout(containerView);
    layout->setContentsMargins(4, 0, 4, 0);
    buttonView = makeButton(row.button, containerView);
    if (!row.title.isEmpty())
        buttonView->setText(row.title);
    // Reversing the button's layout direction is what moves the icon behind the text, as for a
    // chevron that follows a value.
    if (row.iconAfterTitle)
        buttonView->setLayoutDirection(Qt::RightToLeft);
    buttonView->setIconSize(QSize(row.iconSide, row.iconSide));
    buttonView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(buttonView);
    // Each tile is added with stretch 1, so the tiles of a line share its width. The container has
    // no vertical margins, so the button fills all 48 px of its height and the whole tile can be
    // clicked.
    line->addWidget(containerView, 1);
}

// A row of a rich-text title over one line: the row's own control, a caption and a switch.
struct SwitchRow
{
    QString container;
    // Each caller has to give a height: the default of 0 would be applied as a fixed height and
    // leave nothing of the row to see.
    int height = 0;
    QString title;
    // The title takes the room the line leaves, from the top.
    bool titleFillsRow = false;
    QString caption;
    QString captionText;
    QString switchHolder;
};

// Carries the new widgets back to the caller, which stores them under the panel's member names. It
// owns nothing; the widgets belong to their Qt parents.
struct SwitchRowParts
{
    FrostedContainerView *container = nullptr;
    QLabel *title = nullptr;
    QLabel *caption = nullptr;
    QWidget *switchHolder = nullptr;
};

// Builds the common frame and calls makeControl once, with the container as parent, for the widget
// on the left of the line. The function may also fill panel members, which are then set before
// this returns.
SwitchRowParts addSwitchRow(ExpertModeView *panel, QVBoxLayout *rows, const SwitchRow &row,
    const std::function<QWidget *(QWidget *row)> &makeControl)
{
    SwitchRowParts parts;
    parts.container = makeRow(row.container, panel);
    parts.container->setFixedHeight(row.height);
    auto *layout = new QVBoxLayout(parts.container);
    layout->setContentsMargins(16, 12, 14, 12);
    layout->setSpacing(10);
    parts.title = makeLabel(row.title, QString(), 15, parts.container);
    // The text is still empty, but the format must be set now: the styling leaves rich-text titles
    // out of its plain colouring and sets their text later.
    parts.title->setTextFormat(Qt::RichText);
    if (row.titleFillsRow)
        parts.title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The title gets what the fixed height leaves. At 104 px, taking off 24 for margins, 10 for
    // spacing and 40 for the control leaves 30 px; at 146 px it is 72, room for a description of
    // several lines.
    layout->addWidget(parts.title, row.titleFillsRow ? 1 : 0);

    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    // Only the control stretches; the caption and the switch holder keep their own widths at the
    // right.
    line->addWidget(makeControl(parts.container), 1);
    parts.caption = makeLabel(row.caption, row.captionText, 14, parts.container);
    line->addWidget(parts.caption);
    // The holder is left empty here. Its fixed size reserves the place, so the line doesn't shift
    // when a switch is put into it.
    parts.switchHolder = new QWidget(parts.container);
    parts.switchHolder->setObjectName(row.switchHolder);
    parts.switchHolder->setFixedSize(switchSize);
    line->addWidget(parts.switchHolder);
    layout->addLayout(line);
    rows->addWidget(parts.container);
    return parts;
}

} // namespace

// The order of the calls is the order of the rows on screen, from top to bottom. The callees
// depend on the panel and the layout, not on one another.
void ExpertPanelRows::build(ExpertModeView *panel, QVBoxLayout *rows)
{
    buildToolsRow(panel, rows);
    buildEngineRow(panel, rows);
    buildInputImageRow(panel, rows);
    buildSliderRows(panel, rows);
    buildAspectRatioRow(panel, rows);
    buildSeedRow(panel, rows);
    buildSamplerRow(panel, rows);
}

void ExpertPanelRows::buildToolsRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    // Made without a parent; addLayout() at the end hands it over to the rows' layout.
    auto *tools = new QHBoxLayout;
    tools->setSpacing(10);
    addTile(panel, tools,
        {QStringLiteral("promptStyleContainerView"), QStringLiteral("promptStyleButton"),
            QStringLiteral("Style")},
        panel->promptStyleContainerView, panel->promptStyleButton);
    addTile(panel, tools,
        {QStringLiteral("listOfPromptContainerView"), QStringLiteral("listOfPromptButton"),
            QStringLiteral("Modifiers")},
        panel->listOfPromptContainerView, panel->listOfPromptButton);
    addTile(panel, tools,
        {QStringLiteral("randomPromptContainerView"), QStringLiteral("randomPromptButton"),
            QStringLiteral("Random")},
        panel->randomPromptContainerView, panel->randomPromptButton);
    rows->addLayout(tools);
}

// Caption, button and chevron share one grid cell, so the button can span the row while the other
// two sit at its edges. Siblings stack in the order they are made, which puts the chevron above
// the button.
void ExpertPanelRows::buildEngineRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    FrostedContainerView *row = makeRow(QStringLiteral("stableEngineContainerView"), panel);
    panel->stableEngineContainerView = row;
    row->setFixedHeight(52);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(16, 0, 10, 0);
    auto *caption = makeLabel(QStringLiteral("stableEngineTitleLabel"), QStringLiteral("Engine"), 15, row);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->stableEngineButton = makeButton(QStringLiteral("stableEngineButton"), row);
    panel->stableEngineButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The chevron after the engine's name, drawn over the button's trailing padding.
    auto *chevron = new QLabel(row);
    chevron->setObjectName(QStringLiteral("stableEngineChevronIcon"));
    chevron->setFixedSize(16, 16);
    // The chevron lies over the button, so without this attribute a click on it would not reach
    // the button.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(caption, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Added without an alignment, so the button fills the cell; the caption and the chevron keep
    // their own size at the left and right.
    grid->addWidget(panel->stableEngineButton, 0, 0);
    grid->addWidget(chevron, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(row);
}

// Shows the texts and picture in one widget and lays a button over all of it. The content is made
// first, so the button is stacked above it and takes clicks anywhere in the row.
void ExpertPanelRows::buildInputImageRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    FrostedContainerView *row = makeRow(QStringLiteral("imputImageContainerView"), panel);
    panel->imputImageContainerView = row;
    row->setFixedHeight(64);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget(row);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(content);
    // The 64 px row less 10 px above and below leaves 44 px, just the side of the thumbnail.
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        makeLabel(QStringLiteral("inputImageTitleLabel"), QStringLiteral("Input image"), 15, content));
    panel->inputImageLabel = makeLabel(QStringLiteral("inputImageLabel"), QString(), 12, content);
    texts->addWidget(panel->inputImageLabel);
    layout->addLayout(texts, 1);
    auto *addIcon = new QLabel(content);
    addIcon->setObjectName(QStringLiteral("inputImageAddIcon"));
    addIcon->setFixedSize(thumbnailSide, thumbnailSide);
    addIcon->setAlignment(Qt::AlignCenter);
    layout->addWidget(addIcon);
    auto *thumbnail = new TileImageView(content);
    panel->inputImageView = thumbnail;
    thumbnail->setObjectName(QStringLiteral("inputImageView"));
    thumbnail->setFixedSize(thumbnailSide, thumbnailSide);
    thumbnail->setCornerRadius(8);
    thumbnail->setContentMode(TileImageView::ContentMode::aspectFill);
    // The add icon and the thumbnail stand next to each other in the layout. A hidden widget takes
    // no room, so the row starts with the icon alone.
    thumbnail->hide();
    layout->addWidget(thumbnail);

    panel->selectInputImageButton = makeButton(QStringLiteral("selectInputImageButton"), row);
    panel->selectInputImageButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The button shows no text of its own, so a screen reader needs this name.
    panel->selectInputImageButton->setAccessibleName(QStringLiteral("Input image"));
    grid->addWidget(content, 0, 0);
    grid->addWidget(panel->selectInputImageButton, 0, 0);
    rows->addWidget(row);
}

// Two tiles side by side, made with an empty title so that addTile() sets no text. Their icon is
// 16 px and comes after the text.
void ExpertPanelRows::buildSliderRows(ExpertModeView *panel, QVBoxLayout *rows)
{
    auto *pair = new QHBoxLayout;
    pair->setSpacing(10);
    addTile(panel, pair,
        {QStringLiteral("stepsContainerView"), QStringLiteral("stepsButton"), QString(), 16, true},
        panel->stepsContainerView, panel->stepsButton);
    addTile(panel, pair,
        {QStringLiteral("cgfScaleContainerView"), QStringLiteral("cgfScaleButton"), QString(), 16, true},
        panel->cgfScaleContainerView, panel->cgfScaleButton);
    rows->addLayout(pair);
}

void ExpertPanelRows::buildAspectRatioRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    FrostedContainerView *row = makeRow(QStringLiteral("aspectRatioContainerView"), panel);
    panel->aspectRatioContainerView = row;
    // Of the 96 px, 20 go to margins, 4 to spacing and 40 to the buttons, which leaves 32 for the
    // title.
    row->setFixedHeight(96);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(
        makeLabel(QStringLiteral("aspectRatioTitleLabel"), QStringLiteral("Aspect ratio"), 15, row));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Makes one button, adds it to the line and to the panel's collection, and returns it for its
    // own member. The calls below thus set both the order on screen and the order in the
    // collection.
    auto ratio = [panel, row, buttons](const QString &objectName, const QString &title) {
        QPushButton *button = makeButton(objectName, row);
        button->setText(title);
        // Checkable, but put in no button group here, so the code that changes the selection has
        // to keep the checks consistent.
        button->setCheckable(true);
        button->setFixedHeight(40);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
        panel->ratioButtonsCollection.append(button);
        return button;
    };
    panel->ratioButton_1_1 = ratio(QStringLiteral("ratioButton_1_1"), QStringLiteral("1:1"));
    panel->ratioButton_2_3 = ratio(QStringLiteral("ratioButton_2_3"), QStringLiteral("2:3"));
    panel->ratioButton_3_2 = ratio(QStringLiteral("ratioButton_3_2"), QStringLiteral("3:2"));
    panel->ratioCustomButton = ratio(QStringLiteral("ratioCustomButton"), QStringLiteral("Custom"));
    layout->addLayout(buttons);
    rows->addWidget(row);
}

// The seed field is stored from inside the control function, the other widgets from the returned
// parts. Once this method ends, all of the row's members are set.
void ExpertPanelRows::buildSeedRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    const SwitchRowParts parts = addSwitchRow(panel, rows,
        {QStringLiteral("seedContainerView"), 104, QStringLiteral("seedTitleLabel"), false,
            QStringLiteral("randomSeedLabel"), QStringLiteral("Random"),
            QStringLiteral("seedSwitchContainerView")},
        [panel](QWidget *row) {
            // The pattern below also accepts an empty text, so code that reads the seed must
            // expect a field without a number.
            auto *field = new QLineEdit(row);
            field->setObjectName(QStringLiteral("seedNumberTextField"));
            field->setFixedHeight(40);
            // Seeds are whole numbers; 18 digits always fit a signed 64-bit value.
            field->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), field));
            // This only suggests a number keyboard to an input method; the validator is what keeps
            // other characters out.
            field->setInputMethodHints(Qt::ImhDigitsOnly);
            field->setAccessibleName(QStringLiteral("Seed"));
            panel->seedNumberTextField = field;
            return field;
        });
    panel->seedContainerView = parts.container;
    panel->seedTitleLabel = parts.title;
    panel->randomSeedLabel = parts.caption;
    panel->seedSwitchContainerView = parts.switchHolder;
}

void ExpertPanelRows::buildSamplerRow(ExpertModeView *panel, QVBoxLayout *rows)
{
    const SwitchRowParts parts = addSwitchRow(panel, rows,
        {QStringLiteral("samplerContainerView"), 146, QStringLiteral("samplerTitleLabel"), true,
            QStringLiteral("clipGuidanceLabel"), QStringLiteral("Automatic"),
            QStringLiteral("clipGuidanceSwitchContainerView")},
        [panel](QWidget *row) {
            auto *box = new FieldBoxView(row);
            box->setObjectName(QStringLiteral("samplerEngineListButtonView"));
            // The same height as the seed field, so the lines of both switch rows match.
            box->setFixedHeight(40);
            auto *grid = new QGridLayout(box);
            grid->setContentsMargins(12, 0, 12, 0);
            panel->samplerEngineLabel = makeLabel(QStringLiteral("samplerEngineLabel"), QString(), 15, box);
            // The name takes no mouse events, so it can't keep a click from the button that covers
            // the box.
            panel->samplerEngineLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *chevron = new QLabel(box);
            chevron->setObjectName(QStringLiteral("samplerChevronIcon"));
            chevron->setFixedSize(16, 16);
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The whole box is the button; the name and the chevron are drawn under it.
            panel->samplingEngineButton = makeButton(QStringLiteral("samplingEngineButton"), box);
            panel->samplingEngineButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            panel->samplingEngineButton->setAccessibleName(QStringLiteral("Sampler"));
            grid->addWidget(panel->samplerEngineLabel, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(chevron, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(panel->samplingEngineButton, 0, 0);
            // The styling looks for the chevron inside this box, so the chevron must remain its
            // child.
            panel->samplerEngineListButtonView = box;
            return box;
        });
    panel->samplerContainerView = parts.container;
    panel->samplerTitleLabel = parts.title;
    panel->clipGuidanceLabel = parts.caption;
    panel->clipGuidanceSwitchContainerView = parts.switchHolder;
}
