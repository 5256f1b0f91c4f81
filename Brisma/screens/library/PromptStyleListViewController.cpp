/*
 * Shows the style catalogue as a grid of square tiles above a confirm button, and reports the
 * confirmed style to the delegate. viewDidLoad first settles the list, then builds the widgets;
 * from there the grid asks this object for its counts, cells and sizes. The state they share is
 * aiStyleArr and currentAIStyle: a tap replaces currentAIStyle and reloads the grid, and each tile
 * gets its mark through isChosen. A tap alone tells the delegate nothing. The confirm button does
 * that and closes the screen, while the back button closes it without a report.
 */
#include "screens/library/PromptStyleListViewController.h"

#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/StyleGridCell.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/BackTitleBar.h"
#include "shell/widgets/CreateScreenIcons.h"
#include "store/CatalogueCache.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Ties registerCell in viewDidLoad to dequeueReusableCell in cellForItemAt; both have to use the
// same text.
const QString cellIdentifier = QStringLiteral("AIStyleCollectionCell");
constexpr int confirmHeight = 50;

} // namespace

PromptStyleListViewController::PromptStyleListViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("PromptStyleListViewController"));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void PromptStyleListViewController::viewDidLoad()
{
    // The cached catalogue is the freshest the application has; it wins over the passed list.
    if (const std::optional<QList<StyleDataModel>> cached = CatalogueCache::styles())
        aiStyleArr = *cached;

    // A plain QWidget subclass does not paint a style sheet background without this attribute, so
    // the rule set in applyLook would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(12);

    const BackTitleBar bar = BackTitleBar::make(this);
    bar.row->setContentsMargins(12, 0, 12, 0);
    backButton = bar.backButton;
    titleLabel = bar.titleLabel;
    connect(backButton, &QToolButton::clicked, this, &PromptStyleListViewController::backButtonAction);
    column->addLayout(bar.row);

    auto *layout = new CollectionViewFlowLayout;
    promptStyleCollectionView = new CollectionView(layout, this);
    promptStyleCollectionView->setAccessibleName(tr("Styles"));
    promptStyleCollectionView->setObjectName(QStringLiteral("promptStyleCollectionView"));
    promptStyleCollectionView->registerCell<StyleGridCell>(cellIdentifier);
    promptStyleCollectionView->setDataSource(this);
    promptStyleCollectionView->setDelegate(this);
    column->addWidget(promptStyleCollectionView, 1);

    selctePromptButton = new QPushButton(tr("Apply style"), this);
    selctePromptButton->setObjectName(QStringLiteral("selctePromptButton"));
    selctePromptButton->setCursor(Qt::PointingHandCursor);
    selctePromptButton->setFixedHeight(confirmHeight);
    connect(
        selctePromptButton, &QPushButton::clicked, this, &PromptStyleListViewController::selectPromptAction);
    // Under a wide grid the button keeps a form's width, in the middle, rather than a bar's.
    selctePromptButton->setMaximumWidth(int(AdaptiveColumns::readableWidth));
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(18, 0, 18, 0);
    // The side stretches of 1 against 100 leave the button nearly the whole row until it reaches
    // its maximum width. Beyond that they share the spare room equally, which keeps it centred.
    bottom->addStretch(1);
    bottom->addWidget(selctePromptButton, 100);
    bottom->addStretch(1);
    column->addLayout(bottom);

    // Styling uses the title, the back button and the confirm button, so it has to wait until they
    // have been created.
    applyLook();
    promptStyleCollectionView->reloadData();
}

void PromptStyleListViewController::viewWillAppear(bool)
{
    // Loads the cells again before the screen shows, so a list or a marked style set since the
    // last load is picked up.
    promptStyleCollectionView->reloadData();
}

bool PromptStyleListViewController::isChosen(int index) const
{
    // The position in the list plays no part in the match, so the mark survives a reordered
    // catalogue, and two entries with the same prompt would both be marked. With no current style,
    // or an index outside the list, the answer is false.
    return currentAIStyle && index >= 0 && index < aiStyleArr.size()
        && aiStyleArr.at(index).prompt == currentAIStyle->prompt;
}

double PromptStyleListViewController::itemSide() const
{
    // Until viewDidLoad has run there is no grid to measure.
    if (!promptStyleCollectionView)
        return 0.0;
    const double width = promptStyleCollectionView->width();
    // On a narrow grid of 390, a tile is 390 / 3.65, about 106.8. Three tiles (320.5), two gaps of
    // 14 and the side insets of 36 come to about 384.5, so three fit in a row.
    if (!AdaptiveColumns::isRegular(width))
        return width / itemsPerRowDivisor;
    // Wider than a phone: more tiles to a row, not bigger ones (less a pixel, against rounding).
    constexpr double insets = 36.0;
    // The insets of 36 are the 18 left and 18 right that insetForSectionAt returns. Change them
    // together, or the tile width no longer matches the room in the row.
    const int columns = AdaptiveColumns::count(width, 3, itemSpacing, insets);
    return std::floor(AdaptiveColumns::tileWidth(width, columns, itemSpacing, insets)) - 1.0;
}

int PromptStyleListViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(aiStyleArr.size());
}

CollectionViewCell *PromptStyleListViewController::cellForItemAt(
    CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = collectionView->dequeueReusableCell<StyleGridCell>(cellIdentifier, indexPath);
    // The mark is handed to the cell here, at configuration, which is why didSelectItemAt reloads
    // the grid after changing the choice.
    if (indexPath.item < aiStyleArr.size())
        cell->configure(aiStyleArr.at(indexPath.item), isChosen(indexPath.item));
    return cell;
}

void PromptStyleListViewController::didSelectItemAt(
    CollectionView *collectionView, const IndexPath &indexPath)
{
    if (indexPath.item < 0 || indexPath.item >= aiStyleArr.size())
        return;
    currentAIStyle = aiStyleArr.at(indexPath.item);
    // A full reload covers both the tile that loses the mark and the one that gains it. The scroll
    // comes afterwards and brings the tapped tile to the middle.
    collectionView->reloadData();
    collectionView->scrollToItem(indexPath, CollectionView::ScrollPosition::CenteredVertically, true);
}

std::optional<QSizeF> PromptStyleListViewController::sizeForItemAt(
    CollectionView *, CollectionViewFlowLayout *, const IndexPath &)
{
    const double side = itemSide();
    return QSizeF(side, side);
}

std::optional<QMargins> PromptStyleListViewController::insetForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return QMargins(18, 10, 18, 0);
}

std::optional<double> PromptStyleListViewController::minimumLineSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return itemSpacing;
}

std::optional<double> PromptStyleListViewController::minimumInteritemSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return itemSpacing;
}

void PromptStyleListViewController::selectPromptAction()
{
    // With no marked style, or no delegate left, the button simply closes the screen. A style put
    // into currentAIStyle beforehand counts as marked, even without a tap.
    if (currentAIStyle && delegate)
        delegate->didSelectStyle(*currentAIStyle);
    dismiss(true);
}

void PromptStyleListViewController::backButtonAction()
{
    dismiss(true);
}

void PromptStyleListViewController::traitCollectionDidChange()
{
    // The grid pointer is null until the view has loaded, hence the check.
    if (isViewLoaded())
        promptStyleCollectionView->reloadData();
}

void PromptStyleListViewController::applyLook()
{
    using T = ResultScreenTheme;
    // The type selector limits the background to this screen; a bare rule would be inherited by
    // the child widgets too.
    ThemeRoles::setStyleSheet(
        this, QStringLiteral("PromptStyleListViewController { background: @appBackground; }"));

    AttributedText title;
    title.text = tr("Choose a style");
    title.font = T::font(StandardSize::h1, true);
    title.alignment = Qt::AlignCenter;
    title.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    title.applyTo(titleLabel);
    BackTitleBar::applyLook(backButton, titleLabel, [](const QColor &colour) {
        return CreateScreenIcons::icon(CreateScreenIcons::Kind::back, colour, 22);
    });

    // Black reads on the dark theme's light blue, white on the light theme's deeper one.
    selctePromptButton->setFont(T::font(StandardSize::h2, true));
    // The chained arg calls fill the lowest marker first, so the text colour has to come before
    // the radius. The radius is half the height, 50 / 2 = 25, which rounds the ends fully. The
    // white version is passed first, for the light theme, and the black one second, for the dark.
    const QString confirm = QStringLiteral(
        "QPushButton { color: %1; background: @appBlueColor; border: none; border-radius: %2px; }"
        "QPushButton:pressed { background: @appBlueColor/80; }");
    ThemeRoles::setStyleSheet(selctePromptButton, confirm.arg(QStringLiteral("white")).arg(confirmHeight / 2),
        confirm.arg(QStringLiteral("black")).arg(confirmHeight / 2));
}
