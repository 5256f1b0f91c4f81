/*
 * Connects two collection views to the view model's lists through callbacks that take an index. A
 * reload hands a view just the number of entries; cells, names and heights are then asked for by
 * index, and the callbacks read the lists at that moment. A list may have changed since the last
 * reload, so the callbacks that read one check the index first and fall back to an empty name, an
 * untouched cell or a square. Sizing the grid is a separate step: reloadIdeas does not do it,
 * fitIdeasHeight does.
 */
#include "screens/create/CreateCatalogues.h"

#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/StyleStripView.h"
#include "shell/widgets/AIStyleCollectionCell.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <cmath>

CreateCatalogues::CreateCatalogues(CreateStyleView *view, AIArtGeneratorViewModel *viewModel)
    : m_view(view)
    , m_viewModel(viewModel)
{
}

void CreateCatalogues::install()
{
    // The callbacks capture this object, so it has to stay alive as long as the views can call
    // them.
    m_view->mostPopularPromptCollectionView->setCellConfigurator(
        [this](AIStyleCollectionCell *cell, int index) { configureStyleCell(cell, index); });
    m_view->preDefinedIdeasCollectionView->setCellConfigurator(
        [this](SuggestedStyleCollectionCell *cell, int index) { configureIdeaCell(cell, index); });
    m_view->mostPopularPromptCollectionView->setAccessibleItems(
        [this](int index) {
            const QList<StyleDataModel> &styles = m_viewModel->styleDataModel();
            return index >= 0 && index < styles.size() ? styles.at(index).name : QString();
        },
        [this](int index) { return m_viewModel->isStyleSelected(index); });
    m_view->preDefinedIdeasCollectionView->setAccessibleItemName([this](int index) {
        const QList<PromptStabilityData> &ideas = m_viewModel->promtIdeasData();
        return index >= 0 && index < ideas.size() ? ideas.at(index).propmt.value_or(QString()) : QString();
    });
    m_view->preDefinedIdeasCollectionView->setHeightForItem(
        [this](int index, double columnWidth) { return ideaHeight(index, columnWidth); });
}

bool CreateCatalogues::showsIdeas() const
{
    return m_viewModel->createStyleType == CreateStyleType::new_;
}

void CreateCatalogues::reloadStyles()
{
    m_view->mostPopularPromptCollectionView->reloadData(int(m_viewModel->styleDataModel().size()));
}

void CreateCatalogues::reloadIdeas()
{
    if (showsIdeas())
        m_view->preDefinedIdeasCollectionView->reloadData(int(m_viewModel->promtIdeasData().size()));
}

void CreateCatalogues::fitIdeasHeight()
{
    if (!showsIdeas())
        return;
    IdeasGridView *grid = m_view->preDefinedIdeasCollectionView;
    // Rounded up so that the last fraction of a pixel is not cut off: a content height of 812.3
    // gives 813.
    const int height = int(std::ceil(grid->contentHeight()));
    // A new fixed height makes Qt lay the page out again, which an unchanged height does not need.
    if (grid->height() != height)
        grid->setFixedHeight(height);
}

int CreateCatalogues::stripIndexForPrompt(const QString &prompt) const
{
    const QList<StyleDataModel> &styles = m_viewModel->styleDataModel();
    // The match is exact, and when two styles share a prompt the earlier one is found.
    for (int index = 0; index < styles.size(); ++index) {
        if (styles.at(index).prompt == prompt)
            return index;
    }
    return -1;
}

void CreateCatalogues::configureStyleCell(AIStyleCollectionCell *cell, int index) const
{
    const QList<StyleDataModel> &styles = m_viewModel->styleDataModel();
    if (index < 0 || index >= styles.size())
        return;
    cell->configure(styles.at(index), m_viewModel->isStyleSelected(index));
}

void CreateCatalogues::configureIdeaCell(SuggestedStyleCollectionCell *cell, int index) const
{
    const QList<PromptStabilityData> &ideas = m_viewModel->promtIdeasData();
    if (index < 0 || index >= ideas.size())
        return;
    cell->setPictureOnly(true);
    const PromptStabilityData &idea = ideas.at(index);
    // Of several result images the first is used, and its image name is taken before its url. With
    // neither, no picture is set here.
    if (!idea.resultImages.isEmpty()) {
        const ResultImage &first = idea.resultImages.first();
        if (first.imageName)
            cell->setPicture(*first.imageName, false, 10.0);
        else if (first.url)
            cell->setPicture(*first.url, true, 10.0);
    }
    cell->setCornerRadius(10.0);
}

double CreateCatalogues::ideaHeight(int index, double columnWidth) const
{
    const QList<PromptStabilityData> &ideas = m_viewModel->promtIdeasData();
    if (index < 0 || index >= ideas.size())
        return columnWidth;
    const PromptStabilityData &idea = ideas.at(index);
    // An idea without a width has no proportion to follow: it is shown square.
    if (idea.width <= 0 || idea.height <= 0)
        return columnWidth;
    // The proportion is kept at the column's width: an idea of 768 by 1344 in a column 180 wide is
    // 180 * 1344 / 768 = 315 high.
    return columnWidth * double(idea.height) / double(idea.width);
}
