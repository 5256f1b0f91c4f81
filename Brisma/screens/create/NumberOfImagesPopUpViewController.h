#pragma once

#include "core/model/NumberOfOutputImages.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/create/NumberOfImageCountDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <QList>

class ImageNumberColleactionCell;
class QLabel;
class ButtonList;
class QPushButton;

// The picker for how many pictures one request makes (1, 2, 4 or 8), shown as a popover at a
// create bar's number-of-images button. A tap makes that count current and reports it; the
// picker stays open until its close button or a tap outside.
class NumberOfImagesPopUpViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr QSize contentSize {316, 152};
    static constexpr double cornerRadius = 15.0;

    explicit NumberOfImagesPopUpViewController(QWidget *keeper = nullptr);

    WeakDelegate<NumberOfImageCountDelegate> delegate;
    const QList<NumberOfOutputImages> numberOfImages = NumberOfOutputImagesCatalogue::allCases();
    NumberOfOutputImages currentNumberOfOutputImages = NumberOfOutputImagesCatalogue::defaultValue;

    QLabel *titleLabel = nullptr;
    // To assistive technology a list of the four counts, the one in force selected.
    ButtonList *numberOfImagesCollectionView = nullptr;
    QPushButton *closeButton = nullptr;

    // One cell per entry of numberOfImages, in that order.
    QList<ImageNumberColleactionCell *> cells() const { return m_cells; }

    void didSelectItem(int index);
    void closeButtonAction();
    void reloadData();

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QList<ImageNumberColleactionCell *> m_cells;
};

BRISMA_STORYBOARD_SCREEN(exportMode, NumberOfImagesPopUpViewController)
