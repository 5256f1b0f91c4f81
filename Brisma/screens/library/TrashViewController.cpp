/*
 * Lists what the store holds in the Trash and lets the user restore a selection or empty it all.
 * reload reads the store into m_contents and builds the rows from it, projects first and pictures
 * after them; restoring and emptying write to the store and then reload rather than edit the list.
 * The rows carry the id and kind that restoreAction needs, and updateButtons follows both the
 * selection and m_contents.
 */
#include "screens/library/TrashViewController.h"

#include "platform/PlatformServices.h"
#include "platform/AlertPresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReadableColumn.h"
#include "screens/library/LibraryIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/BackTitleBar.h"
#include "store/DBManager.h"
#include "store/Helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// What each row stands for: a project, or a picture on its own.
constexpr int idRole = Qt::UserRole;
constexpr int isPictureRole = Qt::UserRole + 1;

// Counts from the store's clock to the day the item's time runs out. With trashDays at 30, an item
// trashed 29 days ago has 1 left and takes the singular text; one past its time is held at 0
// instead of going negative.
QString daysLeft(const QDateTime &trashedAt)
{
    const qint64 left
        = std::max<qint64>(0, DBManager::shared().now().daysTo(trashedAt.addDays(DBManager::trashDays)));
    return left == 1 ? TrashViewController::tr("1 day left") : TrashViewController::tr("%1 days left").arg(left);
}

QString promptOf(const PromptStabilityData &project)
{
    QString prompt = project.propmt.value_or(TrashViewController::tr("(no prompt)"));
    prompt.replace(u'\n', u' ');
    return prompt;
}

} // namespace

TrashViewController::TrashViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("TrashViewController"));
}

void TrashViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    const BackTitleBar bar
        = BackTitleBar::make(this, QStringLiteral("trashBackButton"), QStringLiteral("trashTitleLabel"));
    backButton = bar.backButton;
    titleLabel = bar.titleLabel;
    titleLabel->setText(tr("Trash"));
    titleLabel->setAlignment(Qt::AlignCenter);
    connect(backButton, &QToolButton::clicked, this, &TrashViewController::backAction);
    column->addLayout(bar.row);

    noteLabel = new QLabel(tr("Deleted projects and pictures stay here for %1 days.").arg(DBManager::trashDays), this);
    noteLabel->setObjectName(QStringLiteral("trashNoteLabel"));
    noteLabel->setWordWrap(true);
    column->addWidget(noteLabel);

    trashList = new QListWidget(this);
    trashList->setObjectName(QStringLiteral("trashList"));
    trashList->setAccessibleName(tr("Deleted projects and pictures"));
    trashList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trashList->setWordWrap(true);
    // The signal covers the Restore button; Empty Trash depends on m_contents and is brought up to
    // date by reload.
    connect(trashList, &QListWidget::itemSelectionChanged, this, &TrashViewController::updateButtons);
    column->addWidget(trashList, 1);

    auto *actions = new QHBoxLayout;
    restoreButton = new QPushButton(tr("Restore"), this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setAccessibleName(tr("Restore the selected items"));
    emptyButton = new QPushButton(tr("Empty Trash"), this);
    emptyButton->setObjectName(QStringLiteral("emptyTrashButton"));
    emptyButton->setAccessibleName(tr("Empty the Trash for good"));
    for (QPushButton *button : {restoreButton, emptyButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        actions->addWidget(button);
    }
    connect(restoreButton, &QPushButton::clicked, this, &TrashViewController::restoreAction);
    connect(emptyButton, &QPushButton::clicked, this, &TrashViewController::emptyAction);
    column->addLayout(actions);

    applyLook();
    // Comes last because reload ends in updateButtons, which uses both buttons and the list.
    reload();
}

void TrashViewController::viewWillAppear(bool animated)
{
    // This screen draws its own title row, so the navigation bar would be a second one.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    ThemeManager::applyCurrentTheme(this);
}

void TrashViewController::traitCollectionDidChange()
{
    // A theme change can come before viewDidLoad has made the widgets that applyLook styles.
    if (isViewLoaded())
        applyLook();
}

void TrashViewController::reload()
{
    trashList->clear();
    // Emptied before the store is asked for, so that without a store the early return leaves both
    // buttons disabled.
    m_contents = {};
    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        updateButtons();
        return;
    }
    // A failed read is reported but does not stop the method: whatever m_contents then holds is
    // listed, down to the row for an empty Trash.
    if (const StoreResult read = store->readTrash(m_contents); !read)
        Helper::showErrorAlert(read.errorMessage());
    for (const TrashedProject &trashed : m_contents.projects) {
        auto *item = new QListWidgetItem(tr("%1\n%2 pictures \u2022 %3")
                                             .arg(promptOf(trashed.project))
                                             .arg(trashed.project.resultImages.size())
                                             .arg(daysLeft(trashed.trashedAt)),
            trashList);
        item->setData(idRole, trashed.project._id);
        item->setData(isPictureRole, false);
    }
    for (const TrashedPicture &trashed : m_contents.pictures) {
        auto *item = new QListWidgetItem(
            tr("A picture of: %1\n%2").arg(promptOf(trashed.project), daysLeft(trashed.trashedAt)), trashList);
        // The picture's own id is stored, not the project's; isPictureRole tells restoreAction
        // which kind of id it is reading.
        item->setData(idRole, trashed.picture()._id);
        item->setData(isPictureRole, true);
    }
    if (m_contents.isEmpty()) {
        auto *item = new QListWidgetItem(tr("The Trash is empty."), trashList);
        // Without flags the row cannot be selected, so this notice, which has no id, never reaches
        // restoreAction.
        item->setFlags(Qt::NoItemFlags);
    }
    updateButtons();
}

void TrashViewController::updateButtons()
{
    restoreButton->setEnabled(!trashList->selectedItems().isEmpty());
    emptyButton->setEnabled(!m_contents.isEmpty());
}

void TrashViewController::restoreAction()
{
    ObjectStore *store = DBManager::shared().localDB();
    const QList<QListWidgetItem *> picked = trashList->selectedItems();
    if (!store || picked.isEmpty())
        return;
    TrashBatch batch;
    // The conditional picks one of the batch's two lists and appends to it directly. Two projects
    // and one picture selected give two project ids and one picture id, restored together in a
    // single write.
    for (const QListWidgetItem *item : picked)
        (item->data(isPictureRole).toBool() ? batch.pictureIds : batch.projectIds).append(item->data(idRole).toUuid());
    if (const StoreResult restored = store->write([&] { return store->restore(batch); }); !restored) {
        // The list is left as it was on failure, so the selection is still there for another try.
        Helper::showErrorAlert(restored.errorMessage());
        return;
    }
    reload();
    // Sent after the write has succeeded, so a listener that reads the store finds the restored
    // items.
    Q_EMIT libraryChanged();
}

void TrashViewController::emptyAction()
{
    if (m_contents.isEmpty())
        return;
    // The answer may come after this screen has been destroyed. The action checks the pointer
    // before it writes, so in that case the Trash is left alone.
    const QPointer<TrashViewController> screen(this);
    // Projects and single pictures count as one item apiece: 2 projects and 3 pictures ask about 5
    // items, however many pictures the projects hold.
    const qsizetype count = m_contents.projects.size() + m_contents.pictures.size();
    AlertAction empty {tr("Empty Trash"), AlertAction::Style::Destructive, [screen] {
                           ObjectStore *store = DBManager::shared().localDB();
                           if (!screen || !store)
                               return;
                           const StoreResult emptied
                               = store->write([&] { return store->emptyTrash(std::nullopt); });
                           if (!emptied)
                               Helper::showErrorAlert(emptied.errorMessage());
                           // Runs after a failure too, so the rows show what the store still has.
                           screen->reload();
                       }};
    PlatformServices::alerts().present({tr("Empty the Trash?"),
        tr("%n item(s) will be removed for good. This cannot be undone.", nullptr, int(count)),
        {AlertAction {tr("Cancel"), AlertAction::Style::Cancel, {}}, empty}});
}

void TrashViewController::backAction()
{
    // A screen that was pushed is popped; one shown without a navigation controller has nothing to
    // pop from and is dismissed.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    else
        dismiss(true);
}

void TrashViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(this, QStringLiteral("TrashViewController { background: @appBackground; }"));
    titleLabel->setFont(T::font(StandardSize::h1, true));
    BackTitleBar::applyLook(backButton, titleLabel, [](const QColor &colour) {
        return QIcon(LibraryIcons::pixmap(LibraryIcons::Glyph::close, colour, 22));
    });
    noteLabel->setFont(T::font(StandardSize::h4));
    ThemeRoles::setTextColor(noteLabel, {AppColor::appTextGray});
    ThemeRoles::setStyleSheet(trashList,
        QStringLiteral("QListWidget { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "border-radius: 12px; padding: 6px; }"
                       "QListWidget::item { padding: 8px; }"
                       "QListWidget::item:selected { background: @appBlueColor; color: white; }"));
    ThemeRoles::setStyleSheet(restoreButton,
        QStringLiteral("QPushButton { background: @appBlueColor; color: white; border: none; border-radius: 20px; }"
                       "QPushButton:disabled { background: @appGrayBackground; color: gray; }"));
    ThemeRoles::setStyleSheet(emptyButton,
        QStringLiteral("QPushButton { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "border-radius: 20px; }"
                       "QPushButton:disabled { color: gray; }"));
}
