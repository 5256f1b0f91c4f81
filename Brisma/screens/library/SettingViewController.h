#pragma once

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/TableView.h"
#include "screens/library/SettingType.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/BaseViewController.h"

#include <QList>
#include <optional>

class QLabel;
class QToolButton;

// The settings list, pushed by the projects screen: the theme switch, the feedback mail to the
// makers, the privacy notice, the terms of service and the prompt-writing guide.
class SettingViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 61;
    static constexpr int sectionHeaderHeight = 10;
    static inline const QString feedbackSubject = QStringLiteral("Feedback for Tolvane.Ai");

    explicit SettingViewController(QWidget *keeper = nullptr);

    TableView *settingTableView = nullptr;
    // Height of the title bar, in points.
    int titleHeightConstraint = 56;
    // Sections of rows, fixed when the screen is made.
    QList<QList<SettingType>> settings;

    QLabel *titleLabel = nullptr;
    QToolButton *backButton = nullptr;

    // "\n\n\nDevice Name: <name> \n System Name: <system>"
    static QString feedbackMailBody(const QString &deviceName, const QString &systemName);

    // TableViewDataSource
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAt(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    std::optional<int> heightForRowAt(TableView *tableView, const IndexPath &indexPath) override;
    std::optional<int> heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAt(TableView *tableView, const IndexPath &indexPath) override;

public Q_SLOTS:
    void backButtonAction();
    // The mail composer has closed.
    void mailComposeControllerDidFinish(MailComposeResult result, const std::optional<QString> &error);

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;

private:
    void openDocument(SettingType type);
    void sendFeedbackMail();
    void handMailToDesktop(const MailComposeRequest &request);
    void themeSwitched();
    void applyColours();
};

BRISMA_STORYBOARD_SCREEN(main, SettingViewController)
