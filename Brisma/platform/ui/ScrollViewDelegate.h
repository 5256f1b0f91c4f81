#pragma once

class ScrollView;

// Told how a scroll view moves. Every requirement is optional.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView *scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView *scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
    {
        (void)scrollView;
        (void)willDecelerate;
    }
    // The movement that followed a drag has come to rest.
    virtual void scrollViewDidEndDecelerating(ScrollView *scrollView) { (void)scrollView; }
    // A movement started with setContentOffset(…, animated) has ended.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) { (void)scrollView; }
};
