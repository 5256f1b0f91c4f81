/*
 * Shows the settings as a sectioned table and carries out what each row stands for. The settings
 * list drives everything: its outer index is the section and its inner index the row, for the
 * counts, the cells and the taps alike. A tap leads to a document screen, the system's application
 * settings or a feedback mail, which goes to the desktop's mail client when the built-in composer
 * cannot send. The theme row works differently: its cell stores the choice and signals
 * themeSwitched, and this screen then applies it.
 */
#include "screens/library/SettingViewController.h"

#include "platform/AlertPresenter.h"
#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/PlatformServices.h"
#include "platform/ui/DeviceInfo.h"
#include "platform/ui/MailtoLink.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReadableColumn.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/SettingTableCell.h"
#include "screens/library/WebViewController.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The title and the list are set here, before the view loads, because viewDidLoad reads the title
// for its label and the table reads the list on its first reload.
SettingViewController::SettingViewController(QWidget *keeper)
    : BaseViewController(keeper)
{
    setObjectName(QStringLiteral("SettingViewController"));
    setTitle(QStringLiteral("Settings"));
    // The theme comes first: it is the one setting that changes the app itself.
    settings = {
        {SettingType::darkLightTheme},
        // The way back after the photo library was refused: the save alerts point here.
        {SettingType::photoAccess},
        {SettingType::emialSupport},
        {SettingType::privacy, SettingType::terms},
        {SettingType::howToCreateThePerfectPrompt},
    };
}

QString SettingViewController::feedbackMailBody(const QString &deviceName, const QString &systemName)
{
    // The leading line breaks leave room to write above the device details.
    return QStringLiteral("\n\n\nDevice Name: ") + deviceName + QStringLiteral(" \n System Name: ")
        + systemName;
}

// Builds the bar and the table in a fixed order: the data source, the delegate and the cell class
// are in place before reloadData, which sits at the end so that the first rows are made with the
// theme already applied.
void SettingViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(titleHeightConstraint);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    backButton = new QToolButton(bar);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setAccessibleName(tr("Back"));
    backButton->setFixedSize(44, 44);
    backButton->setIconSize(QSize(24, 24));
    backButton->setCursor(Qt::PointingHandCursor);
    connect(backButton, &QToolButton::clicked, this, &SettingViewController::backButtonAction);
    titleLabel = new QLabel(title(), bar);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(backButton);
    barLayout->addWidget(titleLabel, 1);
    // Balances the back button so that the title sits in the middle.
    barLayout->addSpacing(44);
    column->addWidget(bar);

    settingTableView = new TableView(this);

    settingTableView->setAccessibleName(tr("Settings"));
    settingTableView->setObjectName(QStringLiteral("settingTableView"));
    settingTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    settingTableView->setShowsScrollIndicators(false);
    settingTableView->setDataSource(this);
    settingTableView->setDelegate(this);
    // Must be the same identifier that cellForRowAt dequeues with.
    settingTableView->registerCell<SettingTableCell>(SettingTableCell::identifier);
    settingTableView->setRowHeight(rowHeight);
    settingTableView->setSectionHeaderHeight(sectionHeaderHeight);
    column->addWidget(settingTableView, 1);

    ThemeManager::applyCurrentTheme(this);
    applyColours();
    settingTableView->reloadData();
}

int SettingViewController::numberOfSections(TableView *)
{
    return int(settings.size());
}

int SettingViewController::numberOfRowsInSection(TableView *, int section)
{
    // An unknown section counts as empty, so the list is not read out of range.
    return section >= 0 && section < settings.size() ? int(settings.at(section).size()) : 0;
}

TableViewCell *SettingViewController::cellForRowAt(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<SettingTableCell>(SettingTableCell::identifier, indexPath);
    // No range check here: the method relies on the table asking only for rows within the counts
    // reported above.
    const QList<SettingType> &section = settings.at(indexPath.section);
    cell->configure(section.at(indexPath.row()), indexPath.row() == 0, indexPath.row() == section.size() - 1);
    // A reused cell is still connected from its first use.
    connect(cell, &SettingTableCell::themeSwitched, this, &SettingViewController::themeSwitched,
        Qt::UniqueConnection);
    return cell;
}

std::optional<int> SettingViewController::heightForRowAt(TableView *, const IndexPath &)
{
    // The same constant that viewDidLoad gives the table as its row height; change the two
    // together.
    return rowHeight;
}

std::optional<int> SettingViewController::heightForHeaderInSection(TableView *, int)
{
    return sectionHeaderHeight;
}

void SettingViewController::didSelectRowAt(TableView *, const IndexPath &indexPath)
{
    // The path is checked against the list again before use, and a tap that no longer matches a
    // row is dropped.
    if (indexPath.section < 0 || indexPath.section >= settings.size()
        || indexPath.row() >= settings.at(indexPath.section).size())
        return;
    const SettingType type = settings.at(indexPath.section).at(indexPath.row());
    switch (type) {
    case SettingType::privacy:
    case SettingType::terms:
    case SettingType::howToCreateThePerfectPrompt:
        openDocument(type);
        break;
    case SettingType::emialSupport:
        sendFeedbackMail();
        break;
    case SettingType::photoAccess:
        UiServices::urlOpener().openApplicationSettings();
        break;
    // The card lets taps through to the row, so a tap beside the switch arrives here. It changes
    // nothing, as only the switch sets the theme.
    case SettingType::darkLightTheme:
        break;
    }
}

void SettingViewController::openDocument(SettingType type)
{
    auto *document = AppStoryboard(AppStoryboard::main).instantiate<WebViewController>();
    if (!document)
        return;
    // Set before the screen is pushed or presented, so it already has its type when it appears.
    document->settingType = type;
    // Pushed when this screen sits in a navigation stack, otherwise presented on top of it;
    // backButtonAction handles the same two situations for this screen.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(document, true);
    else
        present(document, true);
}

void SettingViewController::sendFeedbackMail()
{
    const DeviceInfo &device = UiServices::deviceInfo();
    MailComposeRequest request;
    const QString support = DeploymentConfig::current().supportEmail.trimmed();
    // With no support address configured the message goes out without a recipient, and the user
    // has to fill one in.
    if (!support.isEmpty())
        request.recipients = {support};
    request.subject = feedbackSubject;
    request.body = feedbackMailBody(device.name(), device.systemName());
    MailComposer &composer = UiServices::mailComposer();
    // Asked before presenting; the filled-in request is then handed on unchanged, so both ways
    // carry the same subject and body.
    if (!composer.canSendMail()) {
        handMailToDesktop(request);
        return;
    }
    composer.present(
        this, request, this, [this](MailComposeResult result, const std::optional<QString> &error) {
            mailComposeControllerDidFinish(result, error);
        });
}

void SettingViewController::handMailToDesktop(const MailComposeRequest &request)
{
    // Without a mail server of its own the application hands the message, filled in, to the
    // desktop's mail client.
    const QString support = request.recipients.value(0);
    // The address is copied into the callback, because the request is only a reference and may be
    // gone by the time the answer comes.
    UiServices::urlOpener().open(MailtoLink::url(request), this, [support](bool opened) {
        if (opened)
            return;
        qCDebug(lcDiagnostics) << "no mail client took the feedback message";
        // The address is named only when there is one; otherwise the shorter sentence is used, so
        // the text never breaks off after "at".
        const QString message = support.isEmpty()
            ? QStringLiteral("No mail app is set up on this computer.")
            : QStringLiteral("No mail app is set up on this computer. You can write to us at %1.")
                  .arg(support);
        PlatformServices::alerts().present({QStringLiteral("Email Support"), message,
            {{QStringLiteral("ok"), AlertAction::Style::Cancel, {}}}});
    });
}

// Only a sent message is confirmed with an alert; every other result returns without one.
void SettingViewController::mailComposeControllerDidFinish(
    MailComposeResult result, const std::optional<QString> &)
{
    // The composer has closed itself by now.
    if (result != MailComposeResult::Sent)
        return;
    PlatformServices::alerts().present(
        {QStringLiteral("Messsage sent"), QStringLiteral("Your messsage has been sent"),
            {{QStringLiteral("ok"), AlertAction::Style::Cancel, {}}}});
}

void SettingViewController::backButtonAction()
{
    NavigationController *navigation = navigationController();
    // Pops only while this screen is on top, so that no other screen is removed in its place. If
    // nothing was popped, a presented screen is dismissed instead; with neither, the button does
    // nothing.
    if (navigation && navigation->topViewController() == this && navigation->popViewController(true))
        return;
    if (presentingViewController())
        dismiss(true);
}

// Runs after the cell has stored the new theme, since switchAction writes first and signals
// second.
void SettingViewController::themeSwitched()
{
    // The user sees the choice at once, here and on every screen still open below.
    ThemeManager::applyCurrentThemeToOpenScreens();
    ThemeManager::applyCurrentTheme(this);
}

void SettingViewController::traitCollectionDidChange()
{
    // The change can arrive before viewDidLoad has created the table. Visible rows are enough: one
    // that scrolls in later is coloured by configure.
    if (!settingTableView)
        return;
    // The switches of the rows draw their own tints.
    for (CollectionViewCell *cell : settingTableView->visibleCells()) {
        if (auto *row = qobject_cast<SettingTableCell *>(cell))
            row->applyColours();
    }
}

// Needs the title label and back button, so viewDidLoad calls it after building the bar. The rows
// are not touched here; each cell colours itself.
void SettingViewController::applyColours()
{
    using T = ResultScreenTheme;
    ThemeRoles::setBackgroundColor(this, {AppColor::appBackground});
    T::styleLabel(titleLabel, AppColor::appTextTitleColor, T::font(StandardSize::h1, true));
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor},
        [](const QColor &colour) { return ResultScreenIcons::icon(ResultScreenIcons::Glyph::back, colour); });
    backButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
}
