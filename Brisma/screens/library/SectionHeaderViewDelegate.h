#pragma once

// Implemented by the modifier picker: a tap on a category header opens or closes that section.
class SectionHeaderViewDelegate
{
public:
    virtual ~SectionHeaderViewDelegate() = default;

    virtual void sectionHeaderTapped(int section) = 0;
};
