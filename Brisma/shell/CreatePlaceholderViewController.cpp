/*
 * Lays out a title, a line of text and a labelled switch on a plain themed background.
 * viewDidLoad() creates the widgets once, and restyle() is the one place that colours them. It
 * runs after loading, on each appearance and on each trait change, so the colours follow the theme
 * without rebuilding anything.
 */
#include "shell/CreatePlaceholderViewController.h"

#include "shell/AppColor.h"
#include "shell/CustomSwitch.h"
#include "shell/Font.h"
#include "shell/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

void CreatePlaceholderViewController::viewDidLoad()
{
    m_title = new QLabel(QStringLiteral("Tolvane.Ai"), this);
    m_title->setFont(
        Font {FontType::installed(FontName::myRiadBold), FontSize::standard(StandardSize::size32)}
            .instance());
    m_subtitle = new QLabel(QStringLiteral("Turn a written prompt into pictures."), this);
    m_subtitle->setFont(Font {FontType::system(), FontSize::standard(StandardSize::h3)}.instance());
    m_subtitle->setWordWrap(true);
    m_expertCaption = new QLabel(QStringLiteral("Expert mode"), this);
    m_expertCaption->setFont(
        Font {FontType::systemWeighted(0.23), FontSize::standard(StandardSize::h4)}.instance());
    m_expertSwitch = new CustomSwitch(this);
    m_expertSwitch->setObjectName(QStringLiteral("expertModeSwitch"));
    m_expertSwitch->setIsOn(false);
    m_expertSwitch->setAnimationDuration(0.25);
    m_expertSwitch->setFixedSize(51, 31);

    auto *expertRow = new QHBoxLayout;
    expertRow->addWidget(m_expertCaption);
    // The stretch pushes the caption and the switch to opposite edges of the row.
    expertRow->addStretch();
    expertRow->addWidget(m_expertSwitch);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 72, 24, 32);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addSpacing(24);
    layout->addLayout(expertRow);
    // Takes up the spare height, so the content stays at the top of a tall window.
    layout->addStretch();
    // Needs all four widgets, so it follows their creation.
    restyle();
}

void CreatePlaceholderViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The theme is applied before restyle(), which looks up its colours for this screen and would
    // otherwise pick up those of the earlier theme.
    ThemeManager::applyCurrentTheme(this);
    restyle();
}

void CreatePlaceholderViewController::traitCollectionDidChange()
{
    restyle();
}

void CreatePlaceholderViewController::restyle()
{
    // A trait change can arrive before the view has loaded. The title is created first and the
    // others in the same call, so this one check covers all four pointers.
    if (!m_title)
        return;
    const auto paint = [this](QLabel *label, AppColor::Name name) {
        // Starts from the label's own palette, so only the text colour changes and its other roles
        // are kept.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppColor::color(name, this));
        label->setPalette(palette);
    };
    paint(m_title, AppColor::appTextTitleColor);
    paint(m_subtitle, AppColor::appTextGray);
    paint(m_expertCaption, AppColor::appTextLightGray);
    m_expertSwitch->setOnTintColor(AppColor::color(AppColor::appBlueColor, this));
    m_expertSwitch->setOffTintColor(AppColor::color(AppColor::appTextUltraLightGray, this));
    // The background colour is not stored anywhere: paintEvent() looks it up each time, so a
    // repaint has to be requested for a new theme to show there.
    update();
}

void CreatePlaceholderViewController::paintEvent(QPaintEvent *)
{
    // The temporary painter ends with this statement, as it must before the event returns. The
    // labels and the switch are child widgets and are drawn over this fill.
    QPainter(this).fillRect(rect(), AppColor::color(AppColor::appBackground, this));
}
