#pragma once

class QWidget;

// The alpha of a whole view and its subviews, as the phone toolkit has it. Implemented with an
// opacity effect that is removed again at alpha 1, so opaque views cost nothing. A view carries
// only one graphics effect: a view that has another effect keeps it and ignores its alpha.
class ViewAlpha
{
public:
    static void setAlpha(QWidget *view, double alpha);
    static double alpha(const QWidget *view);
};
