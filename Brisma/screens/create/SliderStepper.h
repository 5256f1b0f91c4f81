#pragma once

#include <cmath>
#include <optional>

// The whole steps of a slider that is read in whole numbers: the step of a value is the value
// truncated towards zero, and a step is new only when it differs from the last one taken. Moving
// within a step therefore reports nothing; every new step is reported exactly once.
class SliderStepper
{
public:
    explicit SliderStepper(double previousStepValue = 0.0)
        : previousStepValue(previousStepValue)
    {
    }

    static int step(double value) { return static_cast<int>(std::trunc(value)); }

    // The step of `value` when it is new, else nothing; either way it becomes the last step.
    std::optional<int> take(double value)
    {
        const int current = step(value);
        const bool isNew = current != previousStepValue;
        previousStepValue = current;
        return isNew ? std::optional<int>(current) : std::nullopt;
    }

    double previousStepValue;
};
