#pragma once

#include "core/model/CreateStyleType.h"

#include <QPointer>

class CreateWithImageDelegate;
class CreateWithImagesView;
class QVariantAnimation;
class QWidget;

// The create screen's two create bars. The keyboard bar takes the keyboard's place at the
// bottom edge while the prompt is being edited; the bottom bar slides in from below the bottom
// edge while there is a prompt. Both show the same number of images.
class CreateBars
{
public:
    CreateBars(QWidget *screen, CreateWithImageDelegate *delegate, CreateStyleType type, int numberOfImages);

    CreateWithImagesView *keyboardBar() const { return m_keyboardBar; }
    // Made the first time it is needed.
    CreateWithImagesView *bottomBar();
    bool isBottomBarShown() const { return m_bottomBarShown; }

    void showBottomBar(bool shown);
    void showKeyboardBar(bool editing);
    void setKeyboardCreateEnabled(bool enabled);
    void setNumberOfImages(int count);
    // Both bars along the screen's bottom edge; called whenever the screen is laid out.
    void place();
    // How far up from the screen's bottom edge the bars that show reach, in pixels.
    int coveredHeight() const;
    // The stretch of the bottom edge the bars take: under the controls they act on, not across a
    // wide window. A width of 0 takes the whole edge.
    void setLane(int left, int width);

private:
    CreateWithImagesView *makeBar(bool keyboardFace) const;
    void refreshTitles();

    QWidget *m_screen;
    CreateWithImageDelegate *m_delegate;
    CreateStyleType m_type;
    int m_numberOfImages;
    CreateWithImagesView *m_keyboardBar = nullptr;
    CreateWithImagesView *m_bottomBar = nullptr;
    bool m_bottomBarShown = false;
    int m_laneLeft = 0;
    int m_laneWidth = 0;
    double m_bottomBarOffset = 1.0; // 0 resting on the bottom edge, 1 fully below it
    QPointer<QVariantAnimation> m_bottomBarAnimation;
};
