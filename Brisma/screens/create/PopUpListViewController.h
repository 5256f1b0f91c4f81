#pragma once

#include "core/viewmodel/PopUpDataViewModel.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/create/ImageSelectionPopUpDelegate.h"
#include "screens/create/PopUpDataDelegate.h"
#include "screens/create/SliderStepper.h"
#include "shell/widgets/AppStoryboard.h"

#include <QList>

class ButtonList;
class PopUpListRow;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class TrackSlider;

// The expert-mode pop-ups, one class with a face per PopUpListType: the engine and sampler lists,
// the steps and CFG-scale sliders, and the input-image actions (replace, remove). The panel sets
// the type and the starting value before the pop-up first loads; the face is chosen then, and the
// pop-up keeps its current entry or value for as long as the panel keeps it.
class PopUpListViewController : public ViewController
{
    Q_OBJECT

public:
    // The engines that are listed but cannot be chosen yet.
    static bool isComingSoon(AIArtDataModel::AIStabileEngine engine);
    // The popover size of each face, in points.
    static QSize preferredSize(PopUpListType type);

    explicit PopUpListViewController(QWidget *keeper = nullptr);

    WeakDelegate<PopUpDataDelegate> delegate;
    WeakDelegate<ImageSelectionPopUpDelegate> imageDelegate;
    PopUpDataViewModel popUpDataVM;

    // List face
    QScrollArea *popUpListTableView = nullptr;
    QPushButton *crosePopUpListButton = nullptr;
    // Slider face
    QWidget *sliderPopUpContainerView = nullptr;
    QLabel *sliderPopUpTitleLabel = nullptr;
    QPushButton *sliderPopUpCancelButton = nullptr;
    QLabel *sliderPopUpDescription = nullptr;
    TrackSlider *expertModelSlider = nullptr;
    // Input-image face
    QWidget *selectImagePopUpContainerView = nullptr;
    QPushButton *replaceImageButton = nullptr;
    QPushButton *removeImageButton = nullptr;

    // The last reported slider step; 0 at creation, so a first move to step 0 reports nothing.
    double previousStepValue() const { return m_stepper.previousStepValue; }
    // Slider steps give a light haptic tick (the CFG scale).
    bool enableStep = false;

    // The rows of the list face, in list order.
    QList<PopUpListRow *> listRows() const { return m_rows; }

    // Actions
    void didSelectRow(int index);
    void sliderValueChanged(double value, TouchPhase event);
    void sliderPopUpCrossAction();
    void replaceImageAction();
    void removeImageAction();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListFace();
    void buildSliderFace();
    void buildImageSelectionFace();
    void showFace();
    void reloadList();
    void configureSlider();
    void showSliderTitle(int value);
    void placeCfgTickMarks();
    void placeCloseButton();
    void applyLook();
    const ExpertModeAttributeModel &sliderModel() const;
    int currentSliderValue() const;
    void closeAndReportDismissal();

    QStackedLayout *m_faces = nullptr;
    QWidget *m_listFace = nullptr;
    ButtonList *m_listContent = nullptr;
    QList<PopUpListRow *> m_rows;
    SliderStepper m_stepper;
};

BRISMA_STORYBOARD_SCREEN(exportMode, PopUpListViewController)
