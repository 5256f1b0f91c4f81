/*
 * Keeps a stack of pages in one container below a bar and shows the last one. Push, pop and
 * replace follow one pattern: end a running slide, change the stack, update the bar, then let
 * transition() move the pages. The stack is already in its new state while the old page is still
 * sliding, so pages taken off it are carried along separately and released when the slide is done.
 * Showing or hiding the bar is a second, independent animation, and both meet in layoutPages().
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/FocusChain.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewAnimation.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcPresentation)

namespace {

// How far the page underneath moves while the new one slides over it, as a share of the width.
constexpr double underlapShift = 0.3;
// The widget that had the focus on a page when another was pushed over it.
constexpr const char *focusBeforeCoveredKey = "_focusBeforeCovered";

} // namespace

NavigationController::NavigationController(ViewController *rootViewController, QWidget *keeper)
    : ViewController(keeper)
    , m_bar(new NavigationBar(this))
    , m_pages(new QWidget(this))
{
    m_pages->setObjectName(QStringLiteral("navigationPages"));
    connect(m_bar, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    if (rootViewController)
        setViewControllers({rootViewController}, false);
}

NavigationController::~NavigationController()
{
    // Stopped before pages are handed back, because its closing step works on this controller's
    // stack.
    if (m_animation)
        m_animation->stop();
    // Pages kept by someone else go back to their keeper instead of dying with the stack.
    for (const auto &page : m_stack) {
        if (page && page->m_keeper)
            page->releaseFromHost();
    }
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> result;
    for (const auto &page : m_stack) {
        // Null entries are skipped here and in topViewController(), so callers can use the pages
        // without checking them.
        if (page)
            result.append(page);
    }
    return result;
}

ViewController *NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

ViewController *NavigationController::visibleViewController() const
{
    // A controller presented over the stack counts as the visible one, whatever page is on top.
    if (presentedViewController())
        return presentedViewController();
    return topViewController();
}

QList<ViewController *> NavigationController::appearanceChildren() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::adopt(ViewController *controller)
{
    controller->setParentViewController(this);
    controller->hostIn(m_pages);
    controller->setGeometry(m_pages->rect());
    // A page can be popped and pushed again; the unique connection keeps updateBar() from running
    // twice per change. Covered pages stay connected too, since the back button shows the title of
    // the page below the top.
    connect(controller, &ViewController::titleChanged, this, &NavigationController::updateBar,
        Qt::UniqueConnection);
    // Loaded after hosting and sizing, so the page has its parent and its size by then.
    controller->loadViewIfNeeded();
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    if (!controller || m_stack.contains(controller))
        return;
    // A page belongs to one container or presenter at a time. The push is refused before anything
    // has changed.
    if (controller->parentViewController() || controller->presentingViewController()) {
        qCWarning(lcPresentation) << "Cannot push" << controller->metaObject()->className()
                                  << "which is already on screen";
        return;
    }
    if (m_animation)
        ViewAnimation::finish(m_animation);
    ViewController *from = topViewController();
    // Kept for the way back: the page gets its focus again when it is uncovered.
    if (QWidget *focus = FocusChain::focusOf(this); from && focus && from->isAncestorOf(focus))
        from->setProperty(focusBeforeCoveredKey, QVariant::fromValue(QPointer<QObject>(focus)));
    m_stack.append(controller);
    adopt(controller);
    updateBar();
    // The first page has nothing to slide over, so it appears in place and no focus is moved.
    transition(from, controller, from ? Direction::Forward : Direction::None, animated, {});
}

bool NavigationController::popViewController(bool animated)
{
    const auto pages = viewControllers();
    if (pages.size() < 2)
        return false;
    popToViewController(pages.at(pages.size() - 2), animated);
    return true;
}

void NavigationController::popToRootViewController(bool animated)
{
    const auto pages = viewControllers();
    if (!pages.isEmpty())
        popToViewController(pages.first(), animated);
}

void NavigationController::popToViewController(ViewController *controller, bool animated)
{
    const auto pages = viewControllers();
    const qsizetype index = pages.indexOf(controller);
    // A page that is not in the stack, or is already on top, leaves everything as it is.
    if (index < 0 || index == pages.size() - 1)
        return;
    if (m_animation)
        ViewAnimation::finish(m_animation);
    ViewController *from = pages.last();
    // With A B C D and a pop to B, the index is 1: C and D are released, A and B stay, and D is
    // the page that slides away. C goes without being seen.
    const QList<ViewController *> released = pages.mid(index + 1);
    m_stack.clear();
    for (ViewController *page : pages.mid(0, index + 1))
        m_stack.append(page);
    updateBar();
    transition(from, controller, Direction::Backward, animated, released);
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    if (m_animation)
        ViewAnimation::finish(m_animation);
    const auto before = viewControllers();
    ViewController *from = topViewController();
    QList<ViewController *> released;
    for (ViewController *page : before) {
        if (!controllers.contains(page))
            released.append(page);
    }
    m_stack.clear();
    for (ViewController *page : controllers) {
        // Nulls and repeats are dropped; the first occurrence sets a page's place.
        if (!page || m_stack.contains(page))
            continue;
        m_stack.append(page);
        if (!before.contains(page))
            adopt(page);
    }
    updateBar();
    ViewController *to = topViewController();
    // The same page stays on top, so nothing slides and no appearance calls are made. Pages
    // removed below it are released at once.
    if (to == from) {
        for (ViewController *page : released)
            page->releaseFromHost();
        layoutPages();
        return;
    }
    // A new top that was already in the stack counts as going back: A B to A slides backward, A B
    // to A C forward.
    const Direction direction = !from ? Direction::None
        : before.contains(to)         ? Direction::Backward
                                      : Direction::Forward;
    transition(from, to, direction, animated, released);
}

void NavigationController::transition(ViewController *from, ViewController *to, Direction direction,
    bool animated, QList<ViewController *> released)
{
    // Remembered for the closing step, so that each begin gets its matching end even if this
    // controller's own state changes during the slide.
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (to) {
        to->setGeometry(m_pages->rect());
        to->show();
        // Going back, the leaving page stays in front and uncovers the other as it moves off.
        if (direction == Direction::Backward && from)
            from->raise();
        else
            to->raise();
    }

    // Pages can be deleted while the slide runs, so the steps hold guarded pointers and check them
    // each time.
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QList<QPointer<ViewController>> releasedGuards;
    for (ViewController *page : released)
        releasedGuards.append(page);
    const int width = m_pages->width();
    auto step = [fromGuard, toGuard, direction, width](double p) {
        // At width 400 and p = 0.5, the new page is at 200 and the old one at -60, on its way to
        // -120. Going back runs the same path in reverse.
        if (direction == Direction::Forward) {
            if (toGuard)
                toGuard->move(static_cast<int>(width * (1.0 - p)), 0);
            if (fromGuard)
                fromGuard->move(static_cast<int>(-width * underlapShift * p), 0);
        } else if (direction == Direction::Backward) {
            if (fromGuard)
                fromGuard->move(static_cast<int>(width * p), 0);
            if (toGuard)
                toGuard->move(static_cast<int>(-width * underlapShift * (1.0 - p)), 0);
        }
    };
    auto done = [this, fromGuard, toGuard, releasedGuards, onScreen, direction] {
        // Read when the slide ends, so released pages are not among these.
        for (const auto &page : viewControllers()) {
            page->move(0, 0);
            page->setVisible(page == toGuard);
        }
        if (toGuard)
            toGuard->layoutIfNeeded();
        if (onScreen) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        // Released after their appearance transition has ended, while they still had their host.
        for (const auto &page : releasedGuards) {
            if (page)
                page->releaseFromHost();
        }
        if (toGuard && direction != Direction::None)
            handFocusTo(toGuard, direction);
    };
    // Without movement the duration is 0, but the closing work still goes through the same
    // function.
    const bool moves = animated && direction != Direction::None;
    m_animation = ViewAnimation::animate(this, moves ? ViewAnimation::defaultDuration : 0.0, step, done);
}

void NavigationController::handFocusTo(ViewController *page, Direction direction)
{
    // Only a focus that was on the pages moves: one in a sheet above stays where it is.
    QWidget *focus = FocusChain::focusOf(this);
    if (focus && !isAncestorOf(focus))
        return;
    const auto kept = page->property(focusBeforeCoveredKey).value<QPointer<QObject>>();
    // Cleared in both directions, so a remembered widget is used at most once.
    page->setProperty(focusBeforeCoveredKey, QVariant());
    auto *restored = qobject_cast<QWidget *>(kept.data());
    // The widget may have been deleted, moved, hidden or disabled since; then the focus is chosen
    // as for a new page.
    if (direction == Direction::Backward && restored && page->isAncestorOf(restored) && restored->isVisible()
        && restored->isEnabled()) {
        restored->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (focus && focus->isVisible() && page->isAncestorOf(focus))
        return; // the page chose its own, or the focus already fell into it
    FocusChain::moveInto(page);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    if (m_barAnimation)
        m_barAnimation->stop();
    // Starts from where the bar is now. A hide interrupted at 0.6 and reversed runs from 0.6 to
    // 1.0 without a jump.
    const double start = m_barProgress;
    const double end = hidden ? 0.0 : 1.0;
    m_bar->show();
    m_barAnimation = ViewAnimation::animate(
        this, animated ? ViewAnimation::defaultDuration : 0.0,
        [this, start, end](double p) {
            m_barProgress = start + (end - start) * p;
            // Read at the end rather than captured, so the bar's visibility follows the latest
            // request.
            layoutPages();
        },
        [this] { m_bar->setVisible(!m_barHidden); });
}

QRect NavigationController::pageRect() const
{
    // At progress 0.5 the bar's top is at -22 and the pages begin at 22, so they follow its lower
    // edge.
    const int barBottom = static_cast<int>(NavigationBar::barHeight * m_barProgress);
    return QRect(0, barBottom, width(), std::max(0, height() - barBottom));
}

void NavigationController::layoutPages()
{
    const int barTop = static_cast<int>(-NavigationBar::barHeight * (1.0 - m_barProgress));
    m_bar->setGeometry(0, barTop, width(), NavigationBar::barHeight);
    m_bar->raise();
    m_pages->setGeometry(pageRect());
    const bool animating = m_animation && m_animation->state() == QAbstractAnimation::Running;
    for (ViewController *page : viewControllers()) {
        // During a slide the positions belong to the animation; setting the full geometry would
        // throw both pages back to 0.
        if (animating)
            page->resize(m_pages->size());
        else
            page->setGeometry(m_pages->rect());
    }
}

void NavigationController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutPages();
}

void NavigationController::updateBar()
{
    const auto pages = viewControllers();
    ViewController *top = pages.isEmpty() ? nullptr : pages.last();
    m_bar->setTitle(top ? top->title() : QString());
    // The root page has no back button. An untitled page below still gets one, labelled by the
    // bar's default.
    const bool canGoBack = pages.size() > 1;
    m_bar->setBackButton(canGoBack, canGoBack ? pages.at(pages.size() - 2)->title() : QString());
}
