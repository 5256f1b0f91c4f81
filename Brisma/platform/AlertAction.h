#pragma once

#include <QString>
#include <functional>

// One button of an alert.
struct AlertAction
{
    enum class Style { Default, Cancel, Destructive };

    QString title;
    Style style = Style::Default;
    std::function<void()> handler; // may be empty: the button only closes the alert
};
