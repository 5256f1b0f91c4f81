/*
 * Builds two bars over one screen and keeps their visibility, stacking and position in step. The
 * bottom bar's place comes from an offset between 0 and 1: showBottomBar animates that number, and
 * place turns it into pixels, together with the lane given to setLane. The keyboard bar has no
 * offset and sits on the edge, so the two overlap and the bottom one is hidden while the other is
 * visible. The image count is kept here as well as in the bars, because the bottom bar may be made
 * later than the count was given.
 */
#include "screens/create/CreateBars.h"

#include "platform/ui/ViewAnimation.h"
#include "screens/create/CreateWithImagesView.h"

#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr double bottomBarSlideSeconds = 0.3;

} // namespace

CreateBars::CreateBars(
    QWidget *screen, CreateWithImageDelegate *delegate, CreateStyleType type, int numberOfImages)
    : m_screen(screen)
    , m_delegate(delegate)
    , m_type(type)
    , m_numberOfImages(numberOfImages)
{
    m_keyboardBar = makeBar(true);
    m_keyboardBar->setObjectName(QStringLiteral("createViewAsInputAccessoryView"));
}

CreateWithImagesView *CreateBars::makeBar(bool keyboardFace) const
{
    auto *bar = new CreateWithImagesView(m_screen);
    bar->delagate = m_delegate;
    bar->createStyleType = m_type;
    // A bar shows the count the request will ask for from the start.
    bar->numberOfImages = m_numberOfImages;
    bar->refreshTitles();
    if (keyboardFace)
        bar->showKeyboardFace();
    else
        bar->showFullFace();
    bar->hide();
    return bar;
}

CreateWithImagesView *CreateBars::bottomBar()
{
    if (!m_bottomBar)
        m_bottomBar = makeBar(false);
    return m_bottomBar;
}

void CreateBars::showBottomBar(bool shown)
{
    // A repeated call with the same value returns here, so a slide in progress is not started
    // again.
    if (shown == m_bottomBarShown)
        return;
    m_bottomBarShown = shown;
    CreateWithImagesView *bar = bottomBar();
    if (shown) {
        // Under the keyboard bar it stays out of sight, as it stays behind the keyboard on a phone.
        bar->setVisible(!m_keyboardBar->isVisible());
        bar->raise();
        if (m_keyboardBar->isVisible())
            m_keyboardBar->raise();
    }
    if (m_bottomBarAnimation)
        m_bottomBarAnimation->stop();
    // The slide starts from wherever the bar is now, so a reversal half way does not jump: hidden
    // at offset 0.4, the bar moves from 0.4 to 1 and is at 0.7 when progress is 0.5.
    const double start = m_bottomBarOffset;
    const double target = shown ? 0.0 : 1.0;
    m_bottomBarAnimation = ViewAnimation::animate(
        m_screen, bottomBarSlideSeconds,
        [this, start, target](double progress) {
            m_bottomBarOffset = start + (target - start) * progress;
            place();
        },
        [this, shown] {
            if (!shown && m_bottomBar)
                m_bottomBar->hide();
        });
}

void CreateBars::showKeyboardBar(bool editing)
{
    // There is no on-screen keyboard here: the keyboard bar takes the keyboard's place at the
    // bottom edge while the prompt field is being edited.
    m_keyboardBar->setVisible(editing);
    if (editing)
        m_keyboardBar->raise();
    if (m_bottomBar && m_bottomBarShown)
        m_bottomBar->setVisible(!editing);
    place();
}

void CreateBars::setKeyboardCreateEnabled(bool enabled)
{
    m_keyboardBar->setKeyboardCreateEnabled(enabled);
}

void CreateBars::place()
{
    const int barHeight = CreateWithImagesView::fixedHeight;
    const int left = m_laneWidth > 0 ? m_laneLeft : 0;
    const int width = m_laneWidth > 0 ? m_laneWidth : m_screen->width();
    const int height = m_screen->height();
    if (m_bottomBar) {
        // With a screen 800 high, a bar of 80 and an offset of 0.25, y is 800 - 80 + 20 = 740, so
        // the lower quarter of the bar lies below the edge.
        const int y = height - barHeight + int(std::lround(m_bottomBarOffset * barHeight));
        m_bottomBar->setGeometry(left, y, width, barHeight);
    }
    m_keyboardBar->setGeometry(left, height - barHeight, width, barHeight);
}

void CreateBars::setLane(int left, int width)
{
    if (left == m_laneLeft && width == m_laneWidth)
        return;
    m_laneLeft = left;
    m_laneWidth = width;
    place();
}

int CreateBars::coveredHeight() const
{
    int covered = 0;
    for (const QWidget *bar :
        {static_cast<const QWidget *>(m_bottomBar), static_cast<const QWidget *>(m_keyboardBar)}) {
        // The bars overlap, so the higher top edge counts rather than the sum; a bar in the middle
        // of its slide counts with just the part that has risen.
        if (bar && bar->isVisible())
            covered = std::max(covered, m_screen->height() - bar->geometry().top());
    }
    return covered;
}

void CreateBars::setNumberOfImages(int count)
{
    m_numberOfImages = count;
    bottomBar()->numberOfImages = count;
    m_keyboardBar->numberOfImages = count;
    refreshTitles();
}

void CreateBars::refreshTitles()
{
    bottomBar()->refreshTitles();
    m_keyboardBar->refreshTitles();
}
