#include "screens/library/MyProjectsViewController.h"

#include "core/model/PromptSearchQuery.h"
#include "platform/MainQueue.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WaterfallLayout.h"
#include "screens/library/LibraryIcons.h"
#include "screens/library/ProjectGridCell.h"
#include "screens/library/ProjectsReadErrorView.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString cellIdentifier = QStringLiteral("SuggestedStyleCollectionCell");
constexpr int barButtonSide = 40;

} // namespace

MyProjectsViewController::MyProjectsViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("MyProjectsViewController"));
}

MyProjectsViewController::~MyProjectsViewController() = default;

MyProjectViewModel &MyProjectsViewController::myProjectVM()
{
    if (!m_viewModel)
        m_viewModel = std::make_unique<MyProjectViewModel>();
    return *m_viewModel;
}

void MyProjectsViewController::viewDidLoad()
{
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 0, 12, 0);
    crossButton = new QToolButton(this);
    crossButton->setObjectName(QStringLiteral("crossButton"));
    crossButton->setAccessibleName(tr("Back"));
    settingButton = new QToolButton(this);
    settingButton->setObjectName(QStringLiteral("settingButton"));
    settingButton->setAccessibleName(tr("Settings"));
    for (QToolButton *button : {crossButton, settingButton}) {
        button->setFixedSize(barButtonSide, barButtonSide);
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(crossButton, &QToolButton::clicked, this, &MyProjectsViewController::crossButtonAction);
    connect(settingButton, &QToolButton::clicked, this, &MyProjectsViewController::settingButtonAction);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    bar->addWidget(crossButton);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(settingButton);
    column->addLayout(bar);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("projectsSearchField"));
    searchField->setPlaceholderText(tr("Search your prompts"));
    searchField->setClearButtonEnabled(true);
    searchField->setAccessibleName(tr("Search projects"));
    connect(searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        installReload();
        myProjectVM().search(text);
        // The matches start at the top: left scrolled far down, a short list would be out of sight.
        myProjectsCollectionView->setContentOffset(QPointF(0, 0));
    });
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(sideInset, 0, sideInset, 0);
    searchRow->addWidget(searchField);
    column->addLayout(searchRow);

    // The layout comes with the grid and is its layout from the start.
    layout = new WaterfallLayout;
    layout->setColumnCount(columnCount);
    layout->setMinimumColumnSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset(QMargins(sideInset, 0, sideInset, 0));
    layout->setDelegate(this);
    myProjectsCollectionView = new CollectionView(layout, this);
    myProjectsCollectionView->setObjectName(QStringLiteral("myProjectsCollectionView"));
    myProjectsCollectionView->registerCell<ProjectGridCell>(cellIdentifier);
    myProjectsCollectionView->setDataSource(this);
    myProjectsCollectionView->setDelegate(this);
    column->addWidget(myProjectsCollectionView, 1);

    applyLook();
    loadProjects();
}

void MyProjectsViewController::loadProjects()
{
    installReload();
    myProjectVM().loadFirstProjects(firstPageSize);
    updateEmptyState();
    loadMoreLater();
}

void MyProjectsViewController::loadMoreLater()
{
    if (m_moreQueued || !myProjectVM().hasMoreToLoad())
        return;
    m_moreQueued = true;
    // One page per turn of the event loop: frames and taps go on between pages.
    MainQueue::shared().async(this, [this] {
        m_moreQueued = false;
        if (myProjectVM().loadMoreProjects(laterPageSize) && myProjectsCollectionView) {
            // Appended only: the tiles in sight stay as they are.
            layout->invalidateLayout();
            updateEmptyState();
        }
        loadMoreLater();
    });
}

void MyProjectsViewController::installReload()
{
    const QPointer<MyProjectsViewController> screen(this);
    myProjectVM().reloadModelView = [screen] {
        if (!screen)
            return;
        MainQueue::shared().async(screen, [screen] { screen->redraw(); });
    };
}

void MyProjectsViewController::redraw()
{
    if (!myProjectsCollectionView)
        return;
    myProjectsCollectionView->reloadData();
    updateEmptyState();
}

void MyProjectsViewController::updateEmptyState()
{
    // A file that could not be read is not an empty library.
    if (!myProjectVM().loadError.isEmpty()) {
        if (!m_readErrorView) {
            m_readErrorView = new ProjectsReadErrorView;
            connect(m_readErrorView, &ProjectsReadErrorView::tryAgain, this,
                &MyProjectsViewController::reloadViewModel);
            myProjectsCollectionView->setBackgroundView(m_readErrorView);
            m_emptyStateLabel = nullptr;
        }
        m_readErrorView->setReason(myProjectVM().loadError);
        applyLook();
        return;
    }
    if (m_readErrorView) {
        myProjectsCollectionView->setBackgroundView(nullptr);
        m_readErrorView = nullptr;
    }
    const bool empty = myProjectVM().promptStabilityData.isEmpty();
    if (!empty) {
        myProjectsCollectionView->setBackgroundView(nullptr);
        m_emptyStateLabel = nullptr;
        return;
    }
    if (m_emptyStateLabel) {
        // The same label says "no projects" or "no match" as the search changes.
        applyLook();
        return;
    }
    m_emptyStateLabel = new QLabel;
    m_emptyStateLabel->setObjectName(QStringLiteral("emptyStateLabel"));
    m_emptyStateLabel->setAlignment(Qt::AlignCenter);
    m_emptyStateLabel->setWordWrap(true);
    myProjectsCollectionView->setBackgroundView(m_emptyStateLabel);
    applyLook();
}

double MyProjectsViewController::itemHeight(int index, double columnWidth) const
{
    if (!m_viewModel || index < 0 || index >= m_viewModel->promptStabilityData.size())
        return columnWidth;
    const PromptStabilityData &project = m_viewModel->promptStabilityData.at(index);
    // Stored projects always have a width; a square tile is the sound answer if one has none.
    if (project.width <= 0 || project.height <= 0)
        return columnWidth;
    return columnWidth * double(project.height) / double(project.width);
}

int MyProjectsViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(myProjectVM().promptStabilityData.size());
}

CollectionViewCell *MyProjectsViewController::cellForItemAt(
    CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = collectionView->dequeueReusableCell<ProjectGridCell>(cellIdentifier, indexPath);
    const QList<PromptStabilityData> &projects = myProjectVM().promptStabilityData;
    if (indexPath.item >= projects.size())
        return cell;
    const PromptStabilityData &project = projects.at(indexPath.item);
    if (!project.resultImages.isEmpty() && project.resultImages.first().url)
        cell->showPicture(*project.resultImages.first().url, tileCornerRadius);
    else
        cell->tile()->setCornerRadius(tileCornerRadius);
    cell->setAccessibleName(project.propmt.value_or(QString()));
    return cell;
}

void MyProjectsViewController::didSelectItemAt(CollectionView *, const IndexPath &indexPath)
{
    auto *detail = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
    if (!detail)
        return;
    const QList<PromptStabilityData> &projects = myProjectVM().promptStabilityData;
    if (indexPath.item >= 0 && indexPath.item < projects.size())
        detail->promptStabilityData = projects.at(indexPath.item);
    detail->delegate = this;
    detail->draftDelegate = this;
    present(detail, false);
}

std::optional<QMargins> MyProjectsViewController::insetForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return QMargins(sideInset, 0, sideInset, 0);
}

std::optional<double> MyProjectsViewController::minimumLineSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return spacing;
}

std::optional<double> MyProjectsViewController::minimumInteritemSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return spacing;
}

QSizeF MyProjectsViewController::sizeForItemAt(
    CollectionView *, WaterfallLayout *waterfall, const IndexPath &indexPath)
{
    const double column = waterfall->columnWidth(indexPath.section);
    return QSizeF(column, itemHeight(indexPath.item, column));
}

std::optional<int> MyProjectsViewController::columnCountForSection(
    CollectionView *collectionView, WaterfallLayout *, int)
{
    // Two columns at a phone's width, as many as fit when wider.
    return AdaptiveColumns::count(collectionView->width(), columnCount, spacing, 2 * sideInset);
}

void MyProjectsViewController::draftDeleted(const PromptStabilityData &project, bool isDeleted)
{
    if (isDeleted) {
        if (myProjectVM().removeProject(project))
            redraw();
        return;
    }
    reloadViewModel();
}

void MyProjectsViewController::didUsePrompt(const QString &, const QImage &) { }

void MyProjectsViewController::reloadViewModel()
{
    myProjectVM().promptStabilityData.clear();
    redraw();
    loadProjects();
}

void MyProjectsViewController::settingButtonAction()
{
    ViewController *settings
        = AppStoryboard(AppStoryboard::main).instantiate(QStringLiteral("SettingViewController"));
    if (!settings)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(settings, true);
    else
        present(settings, true);
}

void MyProjectsViewController::crossButtonAction()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    else
        dismiss(true);
}

void MyProjectsViewController::viewWillAppear(bool animated)
{
    // The screen brings its own bar.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Coming back from the settings screen may find another theme.
    ThemeManager::applyCurrentTheme(this);
}

void MyProjectsViewController::traitCollectionDidChange()
{
    if (isViewLoaded())
        myProjectsCollectionView->reloadData();
}

void MyProjectsViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(
        this, QStringLiteral("MyProjectsViewController { background: @appBackground; }"));
    AttributedText title;
    title.text = tr("My Projects");
    title.font = T::font(StandardSize::h1, true);
    title.alignment = Qt::AlignCenter;
    title.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    title.applyTo(titleLabel);
    ThemeRoles::setTextColor(titleLabel, {AppColor::appTextWhiteColor});

    const QString buttonStyle
        = QStringLiteral("QToolButton { background: @appGrayBackground; border: none; border-radius: %1px; }")
              .arg(barButtonSide / 2);
    const auto glyph = [](LibraryIcons::Glyph which) {
        return [which](const QColor &colour) { return QIcon(LibraryIcons::pixmap(which, colour, 22)); };
    };
    ThemeRoles::setIcon(crossButton, {AppColor::appTextTitleColor}, glyph(LibraryIcons::Glyph::close));
    ThemeRoles::setIcon(settingButton, {AppColor::appTextTitleColor}, glyph(LibraryIcons::Glyph::settings));
    ThemeRoles::setStyleSheet(crossButton, buttonStyle);
    ThemeRoles::setStyleSheet(settingButton, buttonStyle);

    if (m_readErrorView)
        m_readErrorView->setColours(T::colour(this, AppColor::appTextTitleColor),
            T::colour(this, AppColor::appTextPlaceholder), T::colour(this, AppColor::appGrayBackground));

    searchField->setFont(T::font(StandardSize::h4));
    ThemeRoles::setStyleSheet(searchField,
        QStringLiteral("QLineEdit { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "border-radius: 18px; padding: 8px 14px; min-height: 20px; }"));
    ThemeRoles::setColor(searchField, QPalette::PlaceholderText, {AppColor::appTextPlaceholder});

    if (m_emptyStateLabel) {
        const bool searching = !PromptSearchQuery(myProjectVM().searchText()).isEmpty();
        m_emptyStateLabel->setTextFormat(Qt::RichText);
        m_emptyStateLabel->setText(
            QStringLiteral("<div style='font-size:18px; font-weight:600;'>%1</div>"
                           "<div style='font-size:14px; margin-top:8px;'>%2</div>")
                .arg(searching ? tr("No matching projects") : tr("No projects yet"),
                    searching ? tr("No prompt has every word you typed.").toHtmlEscaped()
                              : tr("Every picture you create is kept here as a project.")));
        ThemeRoles::setTextColor(m_emptyStateLabel, {AppColor::appTextGray});
    }
}
