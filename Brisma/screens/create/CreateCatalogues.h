#pragma once

class AIArtGeneratorViewModel;
class AIStyleCollectionCell;
class CreateStyleView;
class QString;
class SuggestedStyleCollectionCell;

// The two catalogues of the create screen: the style strip and the ideas grid, drawn from the
// view model's catalogues. The ideas grid is shown only on a new creation.
class CreateCatalogues
{
public:
    CreateCatalogues(CreateStyleView *view, AIArtGeneratorViewModel *viewModel);

    // Gives both views their cell and height callbacks.
    void install();
    void reloadStyles();
    void reloadIdeas();
    // The grid is as tall as its content, so that the page scrolls rather than the grid.
    void fitIdeasHeight();
    // The strip's entry whose style text is `prompt`, or -1.
    int stripIndexForPrompt(const QString &prompt) const;

private:
    void configureStyleCell(AIStyleCollectionCell *cell, int index) const;
    void configureIdeaCell(SuggestedStyleCollectionCell *cell, int index) const;
    double ideaHeight(int index, double columnWidth) const;
    bool showsIdeas() const;

    CreateStyleView *m_view;
    AIArtGeneratorViewModel *m_viewModel;
};
