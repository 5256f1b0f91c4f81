#pragma once

#include "core/model/PromptStabilityData.h"
#include "platform/ui/ViewController.h"

class ComparePictureView;
class PictureStepper;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

// Two pictures, from one project or two (each side steps through its project's pictures), side by side or under a slider, with what differs in
// the recipes they were made with listed below (prompt words, seed, steps...).
class CompareViewController : public ViewController
{
    Q_OBJECT

public:
    explicit CompareViewController(QWidget *keeper = nullptr);

    // Set before the screen is shown: each a project with the index of its picture.
    void setPictures(const PromptStabilityData &left, qsizetype leftIndex, const PromptStabilityData &right,
        qsizetype rightIndex);

    QToolButton *closeButton = nullptr;
    QPushButton *sideBySideButton = nullptr;
    QPushButton *sliderButton = nullptr;
    ComparePictureView *pictures = nullptr;
    // Which picture of its project each side shows, when the project has several.
    PictureStepper *leftStepper = nullptr;
    PictureStepper *rightStepper = nullptr;
    QTableWidget *differencesTable = nullptr;
    QLabel *sameLabel = nullptr;

public Q_SLOTS:
    void closeAction();

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;

private:
    void showPictures();
    void showDifferences();
    void loadPictures();
    void applyLook();

    PromptStabilityData m_left;
    PromptStabilityData m_right;
    qsizetype m_leftIndex = 0;
    qsizetype m_rightIndex = 0;
};
