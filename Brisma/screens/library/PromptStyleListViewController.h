#pragma once

#include "core/model/StyleDataModel.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/library/ModifierListDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <QList>
#include <optional>

class CollectionView;
class QLabel;
class QPushButton;
class QToolButton;

// The style picker: the style catalogue as a grid of tiles. One tap marks a style (the match is
// on the style's prompt text); confirming hands it to the delegate and closes.
class PromptStyleListViewController : public ViewController,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegateFlowLayout
{
    Q_OBJECT

public:
    // The tile side is the grid width divided by this.
    static constexpr double itemsPerRowDivisor = 3.65;
    static constexpr double itemSpacing = 14.0;

    explicit PromptStyleListViewController(QWidget *keeper = nullptr);

    WeakDelegate<ModifierListDelegate> delegate;
    QLabel *titleLabel = nullptr;
    CollectionView *promptStyleCollectionView = nullptr;
    QList<StyleDataModel> aiStyleArr;
    std::optional<StyleDataModel> currentAIStyle;
    QPushButton *selctePromptButton = nullptr;
    QToolButton *backButton = nullptr;

    // Whether item i is the marked style.
    bool isChosen(int index) const;
    double itemSide() const;

    // CollectionViewDataSource
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    // CollectionViewDelegateFlowLayout
    void didSelectItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    std::optional<QSizeF> sizeForItemAt(CollectionView *collectionView, CollectionViewFlowLayout *layout,
        const IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;
    std::optional<double> minimumLineSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;

public Q_SLOTS:
    void selectPromptAction();
    void backButtonAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange() override;

private:
    void applyLook();
};

BRISMA_STORYBOARD_SCREEN(exportMode, PromptStyleListViewController)
