#pragma once

#include "shell/theme/StandardSize.h"

#include <variant>

// A text size: one of the shared standard sizes, or a size of its own in points.
class FontSize
{
public:
    static FontSize standard(StandardSize size) { return FontSize(size); }
    static FontSize custom(double points) { return FontSize(points); }

    double points() const
    {
        if (const auto *size = std::get_if<StandardSize>(&m_value))
            return standardSizePoints(*size);
        return std::get<double>(m_value);
    }

private:
    explicit FontSize(std::variant<StandardSize, double> value)
        : m_value(value)
    {
    }

    std::variant<StandardSize, double> m_value;
};
