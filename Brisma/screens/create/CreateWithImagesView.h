#pragma once

#include "core/model/CreateStyleType.h"
#include "platform/WeakDelegate.h"
#include "screens/create/CreateWithImageDelegate.h"

#include <QWidget>

class BlurView;
class QLabel;
class QPushButton;

// The create bar: the number-of-images button and the Create button. It has two faces: the
// full bar on a frosted background at the bottom of the screen, and a compact row shown on top
// of the keyboard. A screen uses one instance per face.
class CreateWithImagesView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedHeight = 84;

    explicit CreateWithImagesView(QWidget *parent = nullptr);

    WeakDelegate<CreateWithImageDelegate> delagate;
    CreateStyleType createStyleType = CreateStyleType::new_;
    int numberOfImages = 1;

    // Which face is visible: the full bar or the keyboard row.
    void showFullFace();
    void showKeyboardFace();
    bool showsKeyboardFace() const;

    // Number-of-images and Create titles from `numberOfImages` and `createStyleType`.
    void refreshTitles();

    // The keyboard face's Create button is offered only while there is a prompt.
    void setKeyboardCreateEnabled(bool enabled);

    QWidget *blurContainerView = nullptr;
    QWidget *imagesButtonContainerView = nullptr;
    QPushButton *imagesButton = nullptr;
    QWidget *createButtonContainerView = nullptr;
    QPushButton *createButton = nullptr;
    QLabel *createButtonTitleLabel = nullptr;

    QWidget *customInputAccessoryView = nullptr;
    QWidget *numberOfImagesAccessoryView = nullptr;
    QPushButton *numberOfImagesAccessoryButton = nullptr;
    QWidget *createButtonAccessoryView = nullptr;
    QPushButton *createAccessoryButton = nullptr;

    // Restyles both faces in the colours of the interface style in force.
    void applyLook();
    // What scrolls under the bar moved: its frost is captured again once it rests.
    void backdropChanged();

    static QString numberOfImagesTitle(int numberOfImages);
    static QString createTitle(CreateStyleType type);

protected:
private:
    void buildFullFace();
    void buildKeyboardFace();
    void imageCountTapped(QPushButton *sender);
    void createTapped(QPushButton *sender);

    bool m_keyboardCreateEnabled = true;
    BlurView *m_blur = nullptr;
};
