/*
 * Shows one bundled document under a title bar with a back button. The opener sets settingType,
 * and viewDidLoad() derives both the title and the document's path from it while building the
 * widgets. applyColours() then hands their colours to the theme, and the back button leaves the
 * screen the way it was opened.
 */
#include "screens/library/WebViewController.h"

#include "platform/Diagnostics.h"
#include "platform/ui/DocumentView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReadableColumn.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

WebViewController::WebViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("WebViewController"));
}

void WebViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    // settingType is read only while loading; changing it later alters neither the title nor the
    // document.
    setTitle(SettingTypeInfo::title(settingType));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    backButton = new QToolButton(bar);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setAccessibleName(tr("Back"));
    // The 44-pixel button is larger than its 24-pixel icon to give an easy target, and leaves 6
    // pixels above and below in the 56-pixel bar.
    backButton->setFixedSize(44, 44);
    backButton->setIconSize(QSize(24, 24));
    backButton->setCursor(Qt::PointingHandCursor);
    connect(backButton, &QToolButton::clicked, this, &WebViewController::backButtonAction);
    titleLabel = new QLabel(bar);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setText(SettingTypeInfo::title(settingType));
    barLayout->addWidget(backButton);
    barLayout->addWidget(titleLabel, 1);
    // Balances the back button's 44 pixels, so the title is centred close to the middle of the
    // whole bar and not of the space to the right of the button.
    barLayout->addSpacing(44);
    column->addWidget(bar);

    policyWebView = new DocumentView(this);
    policyWebView->setObjectName(QStringLiteral("policyWebView"));
    // The stretch gives the document all the height left under the fixed bar.
    column->addWidget(policyWebView, 1);

    const std::optional<QString> path = SettingTypeInfo::documentPath(settingType);
    // The path is dereferenced only when there is one. A type without a document and a file that
    // fails to load end alike: a line in the log, and a screen that still has its title and a
    // working back button.
    if (!path || !policyWebView->loadFile(*path))
        qCDebug(lcDiagnostics) << "cannot get path";
    // Comes last because it uses the label, the button and the document view, which are null until
    // created above.
    applyColours();
}

void WebViewController::backButtonAction()
{
    if (presentingViewController()) {
        dismiss(true);
        return;
    }
    // A screen that is neither presented nor in a navigation stack stays where it is.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void WebViewController::applyColours()
{
    using T = ResultScreenTheme;
    ThemeRoles::setBackgroundColor(this, {AppColor::appBackground});
    T::styleLabel(titleLabel, AppColor::appTextTitleColor, T::font(StandardSize::h3, true));
    // The icon is passed as a function of the colour, so the glyph is drawn in whatever colour the
    // role gives and no tinted copy is stored here.
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor},
        [](const QColor &colour) { return ResultScreenIcons::icon(ResultScreenIcons::Glyph::back, colour); });
    backButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    // The pages lie on the screen's own background, under the application's scroll bar.
    ThemeRoles::setColor(policyWebView, QPalette::Window, {AppColor::appBackground});
    ThemeRoles::setStyleSheet(policyWebView, ThemeRoles::scrollBarSheet());
}
