/*
 * Creates the expert panel on demand and animates the height of the container around it. show and
 * showStyle build a missing panel through panel(), while handPrompt and discard do nothing without
 * one. show only returns the height needed; the caller passes a target to animateContainer.
 */
#include "screens/create/ExpertPanelHost.h"

#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/ExpertModeView.h"

#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr double expertLayoutSeconds = 0.2;

} // namespace

ExpertPanelHost::ExpertPanelHost(QWidget *screen, ExpertModeViewDelegate *delegate,
    PopUpDataDelegate *popUpDelegate, ModifierListDelegate *listDelegate, CreateStyleView *view,
    AIArtGeneratorViewModel *viewModel)
    : m_screen(screen)
    , m_delegate(delegate)
    , m_popUpDelegate(popUpDelegate)
    , m_listDelegate(listDelegate)
    , m_view(view)
    , m_viewModel(viewModel)
{
}

ExpertModeView *ExpertPanelHost::panel()
{
    if (!m_panel) {
        m_panel = ExpertModeView::build(m_view->expertModeContainerView, m_delegate, m_popUpDelegate,
            m_viewModel->currentAIStyle, m_viewModel->stabilityAIData);
        // build takes only two of the delegates, so the third is set here, before any caller gets
        // the panel.
        m_panel->modifierDelegate = m_listDelegate;
    }
    return m_panel;
}

int ExpertPanelHost::show()
{
    ExpertModeView *shown = panel();
    shown->setShouldHide(false);
    const QMargins margins = m_view->expertModeContainerView->contentsMargins();
    return shown->height() + margins.top() + margins.bottom();
}

void ExpertPanelHost::discard()
{
    if (!m_panel)
        return;
    ExpertModeView *panel = m_panel;
    // The pointer is cleared first because deleteLater keeps the object alive until the event loop
    // runs; a panel() call before then must build a new one.
    m_panel.clear();
    panel->hide();
    panel->deleteLater();
}

void ExpertPanelHost::handPrompt(const QString &text)
{
    if (m_panel)
        m_panel->currentPromptText = text;
}

void ExpertPanelHost::showStyle(const StyleDataModel &style)
{
    panel()->setCurrentAIStyle(style);
}

void ExpertPanelHost::animateContainer(int targetHeight)
{
    if (m_animation)
        m_animation->stop();
    // Starts from the current height, so an interrupted animation continues without a jump. From 0
    // to 640, progress 0.25 gives 160.
    const int start = m_view->expertModeContainerView->height();
    m_animation
        = ViewAnimation::animate(m_screen, expertLayoutSeconds, [this, start, targetHeight](double progress) {
              m_view->setExpertContainerHeight(int(std::lround(start + (targetHeight - start) * progress)));
          });
}
