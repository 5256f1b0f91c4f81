#pragma once

#include <QList>

// How many pictures one request asks for, as the create screen offers it.
enum class NumberOfOutputImages { one = 1, two = 2, four = 4, eight = 8 };

namespace NumberOfOutputImagesCatalogue {

inline constexpr NumberOfOutputImages defaultValue = NumberOfOutputImages::two;

inline QList<NumberOfOutputImages> allCases()
{
    return {NumberOfOutputImages::one, NumberOfOutputImages::two, NumberOfOutputImages::four,
        NumberOfOutputImages::eight};
}

inline constexpr int count(NumberOfOutputImages value)
{
    return static_cast<int>(value);
}

} // namespace NumberOfOutputImagesCatalogue
