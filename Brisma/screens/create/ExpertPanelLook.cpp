/*
 * Binds text colours, style sheets, icons and captions to theme roles on widgets the panel already
 * holds, then passes the switches and the ratio buttons to their own styling. It uses the panel's
 * row members directly, so the rows must be built first. The enabled state of the sampler button
 * and the seed field, and the checked state of the ratio buttons, are read at the moment of the
 * call, so a change in one of them shows only after another call.
 */
#include "screens/create/ExpertPanelLook.h"

#include "screens/create/ExpertModeView.h"
#include "screens/create/ExpertPanelIcons.h"
#include "screens/create/ExpertSwitchLook.h"
#include "screens/create/FrostedContainerView.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/CreateScreenIcons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString seedCaption = QStringLiteral("Seed");
const QString seedDescription = QStringLiteral(" - The seed used to generate your image");
const QString samplerCaption = QStringLiteral("Sampler");
const QString samplerDescription = QStringLiteral(
    " - The method that draws the picture out of\n noise, step by step. Off: the engine chooses.");

// "Caption - description" with the caption stronger than its explanation.
QString captionText(const QString &caption, const QString &description, const QColor &captionColour,
    const QColor &descriptionColour)
{
    // Escaping comes before the line breaks are put in; in the other order the <br> tags would be
    // escaped too and appear as text.
    QString body = description.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // All four values go into one arg() call, which replaces the markers in a single pass, so a
    // percent sign in a caption can't be taken for a marker.
    return QStringLiteral("<span style=\"color:%1; font-size:16px; font-weight:600\">%2</span>"
                          "<span style=\"color:%3; font-size:12px\">%4</span>")
        .arg(captionColour.name(QColor::HexArgb), caption.toHtmlEscaped(),
            descriptionColour.name(QColor::HexArgb), body);
}

} // namespace

void ExpertPanelLook::apply(ExpertModeView *panel)
{
    // Every colour is bound by name, so the panel follows the theme and no restyle undoes it;
    // this runs again only when a switch changes what a row offers.
    using Colour = ThemeRoles::Colour;
    // The button's enabled state stands for the sampler switch here, so it has to be set before
    // this call. It decides the colour of both the sampler's name and its chevron.
    const bool samplerOn = panel->samplingEngineButton->isEnabled();
    // Titles are picked by the ending of their object name, so a new plain title gets its colour
    // by following that naming. Rich-text titles are left out because their spans carry their own
    // colours.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->objectName().endsWith(QLatin1String("TitleLabel")) && label->textFormat() != Qt::RichText)
            ThemeRoles::setTextColor(label, {AppColor::appTextLightGray});
    }
    ThemeRoles::setTextColor(panel->inputImageLabel, {AppColor::appTextPlaceholder});
    ThemeRoles::setTextColor(panel->randomSeedLabel, {AppColor::appTextLightGray});
    ThemeRoles::setTextColor(panel->clipGuidanceLabel, {AppColor::appTextLightGray});
    ThemeRoles::setTextColor(
        panel->samplerEngineLabel, {samplerOn ? AppColor::appTextWhiteColor : AppColor::appTextPlaceholder});
    // The returned function holds copies of both texts, so it can still be called for another
    // interface style after apply() has returned.
    const auto caption = [](const QString &title, const QString &description) {
        return [title, description](UserInterfaceStyle style) {
            return captionText(title, description, AppColor::color(AppColor::appTextWhiteColor, style),
                AppColor::color(AppColor::appTextLightGray, style));
        };
    };
    ThemeRoles::setText(panel->seedTitleLabel, caption(seedCaption, seedDescription));
    ThemeRoles::setText(panel->samplerTitleLabel, caption(samplerCaption, samplerDescription));

    // The left padding keeps the engine's name clear of the caption that shares its grid cell. The
    // 24 px on the right hold the 16 px chevron and leave 8 px between it and the name.
    ThemeRoles::setStyleSheet(panel->stableEngineButton,
        QStringLiteral("QPushButton { color: @appTextLightGray; background: transparent; border: none;"
                       " font-size: 15px; text-align: right; padding: 0 24px 0 90px; }"));
    // This sheet names no theme colour, so it is set directly instead of through ThemeRoles.
    panel->samplingEngineButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));
    for (QPushButton *button : {panel->promptStyleButton, panel->listOfPromptButton,
             panel->randomPromptButton, panel->stepsButton, panel->cgfScaleButton})
        ThemeRoles::setStyleSheet(button,
            QStringLiteral("QPushButton { color: @appTextLightGray; background: transparent; border: none;"
                           " font-size: 15px; font-weight: 600; }"));
    panel->selectInputImageButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));

    // 16 matches the icon size of the slider tiles and the fixed size of the chevron labels, so
    // the picture needs no scaling there.
    const auto chevron = [](const QColor &colour) {
        return ExpertPanelIcons::icon(ExpertPanelIcons::Kind::chevronDown, colour, 16);
    };
    // Labels show a pixmap and buttons an icon, so the same drawing is offered in both forms.
    const auto chevronPicture = [chevron](const QColor &colour) { return chevron(colour).pixmap(16, 16); };
    for (QPushButton *button : {panel->stepsButton, panel->cgfScaleButton})
        ThemeRoles::setIcon(button, {AppColor::appTextLightGray}, chevron);
    // The chevron has no member in the panel and is found by its object name; renaming it where
    // the row is built would leave it without a picture, with no error.
    if (auto *engineChevron
        = panel->stableEngineContainerView->findChild<QLabel *>(QStringLiteral("stableEngineChevronIcon")))
        ThemeRoles::setPixmap(engineChevron, {AppColor::appTextLightGray}, chevronPicture);
    if (auto *samplerChevron
        = panel->samplerEngineListButtonView->findChild<QLabel *>(QStringLiteral("samplerChevronIcon")))
        ThemeRoles::setPixmap(samplerChevron,
            Colour {samplerOn ? AppColor::appTextLightGray : AppColor::appTextPlaceholder}, chevronPicture);
    const auto icon = [](CreateScreenIcons::Kind kind) {
        return [kind](const QColor &colour) { return CreateScreenIcons::icon(kind, colour, 18); };
    };
    ThemeRoles::setIcon(
        panel->promptStyleButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::style));
    ThemeRoles::setIcon(
        panel->listOfPromptButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::modifiers));
    ThemeRoles::setIcon(
        panel->randomPromptButton, {AppColor::appTextLightGray}, icon(CreateScreenIcons::Kind::random));
    // The 28 px picture is centred in a 44 px label, which leaves 8 px free on each side.
    if (auto *addIcon
        = panel->imputImageContainerView->findChild<QLabel *>(QStringLiteral("inputImageAddIcon")))
        ThemeRoles::setPixmap(addIcon, {AppColor::appTextLightGray}, [](const QColor &colour) {
            return ExpertPanelIcons::icon(ExpertPanelIcons::Kind::addPhoto, colour, 28).pixmap(28, 28);
        });

    // The sampler box paints itself from the theme's colours and has no style sheet to trigger a
    // redraw, so it is asked to repaint.
    panel->samplerEngineListButtonView->update();
    ThemeRoles::setStyleSheet(panel->seedNumberTextField,
        QStringLiteral("QLineEdit { color: @appTextWhiteColor; background: @txtViewBgColor;"
                       " border: 1px solid @startImageBorderColor; border-radius: 12px; padding: 0 12px;"
                       " font-size: 15px; }"
                       "QLineEdit:focus { border-color: @appBlueColor; }"
                       "QLineEdit:disabled { color: @appTextPlaceholder; }"));
    // The style sheet above gives no placeholder colour, so that one is bound through the palette
    // role.
    ThemeRoles::setColor(
        panel->seedNumberTextField, QPalette::PlaceholderText, {AppColor::appTextPlaceholder});
    // A disabled seed field means that no seed is typed in, and the placeholder then reads
    // "Random" instead of inviting input.
    panel->seedNumberTextField->setPlaceholderText(
        panel->seedNumberTextField->isEnabled() ? QStringLiteral("Enter a seed") : QStringLiteral("Random"));

    // The switches may still be null at this point, since ExpertSwitchLook::apply() returns at
    // once for a null switch.
    ExpertSwitchLook::apply(panel->seedCustomSwitch, panel);
    ExpertSwitchLook::apply(panel->sampleEngineCustomSwitch, panel);
    applyToRatioButtons(panel);
}

// The style is chosen from isChecked() at the time of the call, so this must run again after the
// selection changes. It can be called alone, without restyling the whole panel.
void ExpertPanelLook::applyToRatioButtons(ExpertModeView *panel)
{
    const QFont font = Font {FontType::installed(FontName::PadaukRegular), FontSize::custom(18)}.instance();
    for (QPushButton *button : panel->ratioButtonsCollection) {
        button->setFont(font);
        // Both variants have a 1 px border, the same radius and no padding, so a button keeps its
        // geometry when it is selected.
        ThemeRoles::setStyleSheet(button,
            button->isChecked()
                ? QStringLiteral("QPushButton { color: @appBlueColor; background: @appBlueColor/16;"
                                 " border: 1px solid @appBlueColor; border-radius: 12px; padding: 0; }")
                : QStringLiteral(
                    "QPushButton { color: @appTextLightGray; background: transparent;"
                    " border: 1px solid @startImageBorderColor; border-radius: 12px; padding: 0; }"));
    }
}
