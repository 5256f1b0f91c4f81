#pragma once

#include <QWidget>
#include <utility>

class IdeasGridView;
class JobsButton;
class PromptTextView;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StyleStripView;

// The widgets of the create screen and their look, as its layout resource would describe them:
// a fixed top area over one vertical scroll view that holds the prompt area, the tools, the
// expert row and its container, the style strip and the ideas grid. Behaviour lives in
// CreateStyleViewController; this class only builds, names and styles. Wider than a phone the
// page keeps a readable column in the middle; wide enough for two panes, the ideas move beside
// the controls and scroll on their own.
class CreateStyleView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int topAreaHeight = 56;
    static constexpr int collapsedExpertHeight = 14;

    explicit CreateStyleView(QWidget *parent = nullptr);

    // Top area
    QWidget *topAreaView = nullptr;
    QLabel *appTitleLabel = nullptr;
    // Shown while the jobs list has jobs.
    JobsButton *jobsButton = nullptr;
    QPushButton *promptHistoryButton = nullptr;
    QPushButton *settingButton = nullptr;
    QWidget *editPromptTopView = nullptr;
    QPushButton *backButton = nullptr;
    QLabel *editPromptLabel = nullptr;

    QScrollArea *contentScrollView = nullptr;
    QWidget *contentView = nullptr;

    // Prompt area
    QWidget *promptTopSpacer = nullptr;
    QLabel *headlineLabel = nullptr;
    QWidget *enterPromtTextBackView = nullptr;
    PromptTextView *prompTextView = nullptr;
    QPushButton *clearPrompTextButton = nullptr;
    QPushButton *textCountButton = nullptr;

    // Simple-mode tools
    QWidget *simpleModeEditingOptionsStackView = nullptr;
    QWidget *styleButtonContainerView = nullptr;
    QPushButton *styleButton = nullptr;
    QWidget *randomInSimpleModeContainerView = nullptr;
    QPushButton *randomInSimpleModeButton = nullptr;
    QWidget *enhanceButtonContainerView = nullptr;
    QPushButton *enhanceButton = nullptr;

    // Expert row and the panel's container
    QWidget *exportModeContainerView = nullptr;
    QWidget *exportModeSwitchHolder = nullptr;
    QLabel *showAdvancedLabel = nullptr;
    QWidget *randomContainerView = nullptr;
    QPushButton *randomButton = nullptr;
    QWidget *expertModeContainerView = nullptr;

    // Catalogues
    QLabel *mostPopularLabel = nullptr;
    StyleStripView *mostPopularPromptCollectionView = nullptr;
    QLabel *tryTheseIdeaLabel = nullptr;
    IdeasGridView *preDefinedIdeasCollectionView = nullptr;
    QWidget *bottomSpacer = nullptr;
    // The ideas' caption and grid, under the controls or, in two panes, beside them.
    QWidget *ideasSection = nullptr;
    QScrollArea *ideasPaneScrollView = nullptr;

    static constexpr int controlsPaneWidth = 560;
    bool isTwoPane() const { return m_twoPane; }
    // Where the controls are, left edge and width in this view: what the create bar lines up with.
    std::pair<int, int> controlsLane() const;

    // The distance of the prompt area from the top of the content and the prompt field's height.
    void setPromptGeometry(double fieldHeight, double topDistance);
    double promptFieldHeight() const { return m_fieldHeight; }
    double promptTopDistance() const { return m_topDistance; }

    void setExpertContainerHeight(int height);
    // The style button's look: highlighted while a style other than "None" is chosen.
    void setStyleButtonHighlighted(bool highlighted);
    bool isStyleButtonHighlighted() const { return m_styleHighlighted; }

    // Binds every colour of the view to its named colour, once: they follow the theme from then on.
    void applyLook();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void adaptToWidth();
    void buildTopArea(QVBoxLayout *screenLayout);
    void buildPromptArea(QVBoxLayout *content);
    void buildSimpleModeTools(QVBoxLayout *content);
    void buildExpertRow(QVBoxLayout *content);
    void buildCatalogues(QVBoxLayout *content);
    void applyStyleButtonLook();

    double m_fieldHeight = 50.0;
    double m_topDistance = 80.0;
    bool m_styleHighlighted = false;
    bool m_twoPane = false;
    QVBoxLayout *m_contentLayout = nullptr;
    QVBoxLayout *m_paneLayout = nullptr;
};
