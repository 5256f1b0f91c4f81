#include "screens/create/ExpertPanelLook.h"

#include "screens/create/CreateScreenIcons.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/ExpertPanelIcons.h"
#include "screens/create/ExpertSwitchLook.h"
#include "screens/create/FrostedContainerView.h"
#include "shell/AppColor.h"
#include "shell/Font.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString seedCaption = QStringLiteral("Seed");
const QString seedDescription = QStringLiteral(" - The seed used to generate your image");
const QString samplerCaption = QStringLiteral("Sampler");
const QString samplerDescription = QStringLiteral(
    " - Enabling CLIP Guidance can help to\n improve image results for complex prompts or\n larger "
    "resolutions. It can also make images look\n more realistic.");

QString rgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// "Caption - description" with the caption stronger than its explanation.
QString captionText(const QString &caption, const QString &description, const QColor &captionColour,
    const QColor &descriptionColour)
{
    QString body = description.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<span style=\"color:%1; font-size:16px; font-weight:600\">%2</span>"
                          "<span style=\"color:%3; font-size:12px\">%4</span>")
        .arg(captionColour.name(QColor::HexArgb), caption.toHtmlEscaped(),
            descriptionColour.name(QColor::HexArgb), body);
}

} // namespace

void ExpertPanelLook::apply(ExpertModeView *panel)
{
    const QColor strong = AppColor::color(AppColor::appTextWhiteColor, panel);
    const QColor lightGray = AppColor::color(AppColor::appTextLightGray, panel);
    const QColor placeholder = AppColor::color(AppColor::appTextPlaceholder, panel);
    const QColor fieldFill = AppColor::color(AppColor::txtViewBgColor, panel);
    const QColor outline = AppColor::color(AppColor::startImageBorderColor, panel);

    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->objectName().endsWith(QLatin1String("TitleLabel")) && label->textFormat() != Qt::RichText)
            setTextColour(label, lightGray);
    }
    setTextColour(panel->inputImageLabel, placeholder);
    setTextColour(panel->randomSeedLabel, lightGray);
    setTextColour(panel->clipGuidanceLabel, lightGray);
    setTextColour(panel->samplerEngineLabel, panel->samplingEngineButton->isEnabled() ? strong : placeholder);
    panel->seedTitleLabel->setText(captionText(seedCaption, seedDescription, strong, lightGray));
    panel->samplerTitleLabel->setText(captionText(samplerCaption, samplerDescription, strong, lightGray));

    panel->stableEngineButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-size: 15px;"
                       " text-align: right; padding: 0 24px 0 90px; }")
            .arg(rgba(lightGray)));
    panel->samplingEngineButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));
    const QString tileButton = QStringLiteral("QPushButton { color: %1; background: transparent; border: "
                                              "none; font-size: 15px; font-weight: 600; }");
    for (QPushButton *button : {panel->promptStyleButton, panel->listOfPromptButton,
             panel->randomPromptButton, panel->stepsButton, panel->cgfScaleButton})
        button->setStyleSheet(tileButton.arg(rgba(lightGray)));
    panel->selectInputImageButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));

    const QIcon chevron = ExpertPanelIcons::icon(ExpertPanelIcons::Kind::chevronDown, lightGray, 16);
    for (QPushButton *button : {panel->stepsButton, panel->cgfScaleButton})
        button->setIcon(chevron);
    if (auto *engineChevron
        = panel->stableEngineContainerView->findChild<QLabel *>(QStringLiteral("stableEngineChevronIcon")))
        engineChevron->setPixmap(chevron.pixmap(16, 16));
    if (auto *samplerChevron
        = panel->samplerEngineListButtonView->findChild<QLabel *>(QStringLiteral("samplerChevronIcon")))
        samplerChevron->setPixmap(ExpertPanelIcons::icon(ExpertPanelIcons::Kind::chevronDown,
            panel->samplingEngineButton->isEnabled() ? lightGray : placeholder, 16)
                                      .pixmap(16, 16));
    panel->promptStyleButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::style, lightGray, 18));
    panel->listOfPromptButton->setIcon(
        CreateScreenIcons::icon(CreateScreenIcons::Kind::modifiers, lightGray, 18));
    panel->randomPromptButton->setIcon(
        CreateScreenIcons::icon(CreateScreenIcons::Kind::random, lightGray, 18));
    if (auto *addIcon
        = panel->imputImageContainerView->findChild<QLabel *>(QStringLiteral("inputImageAddIcon")))
        addIcon->setPixmap(
            ExpertPanelIcons::icon(ExpertPanelIcons::Kind::addPhoto, lightGray, 28).pixmap(28, 28));

    panel->samplerEngineListButtonView->update();
    panel->seedNumberTextField->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                       " padding: 0 12px; font-size: 15px; }"
                       "QLineEdit:focus { border-color: %4; }"
                       "QLineEdit:disabled { color: %5; }")
            .arg(rgba(strong), rgba(fieldFill), rgba(outline),
                rgba(AppColor::color(AppColor::appBlueColor, panel)), rgba(placeholder)));
    panel->seedNumberTextField->setPlaceholderText(
        panel->seedNumberTextField->isEnabled() ? QStringLiteral("Enter a seed") : QStringLiteral("Random"));

    ExpertSwitchLook::apply(panel->seedCustomSwitch, panel);
    ExpertSwitchLook::apply(panel->sampleEngineCustomSwitch, panel);
    applyToRatioButtons(panel);
}

void ExpertPanelLook::applyToRatioButtons(ExpertModeView *panel)
{
    const QFont font = Font {FontType::installed(FontName::PadaukRegular), FontSize::custom(18)}.instance();
    const QColor selected = AppColor::color(AppColor::appBlueColor, panel);
    const QColor other = AppColor::color(AppColor::appTextLightGray, panel);
    QColor selectedFill = selected;
    selectedFill.setAlphaF(0.16f);
    QColor outline = AppColor::color(AppColor::startImageBorderColor, panel);
    for (QPushButton *button : panel->ratioButtonsCollection) {
        const bool isSelected = button->isChecked();
        button->setFont(font);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
            " padding: 0; }")
                                  .arg(rgba(isSelected ? selected : other),
                                      rgba(isSelected ? selectedFill : QColor(Qt::transparent)),
                                      rgba(isSelected ? selected : outline)));
    }
}
