/*
 * Holds the one shared colour set, overwritten in place so that references from current() stay
 * valid.
 */
#include "platform/ui/ToolkitColors.h"

namespace {

ToolkitColors &storage()
{
    static ToolkitColors colors;
    return colors;
}

} // namespace

const ToolkitColors &ToolkitColors::current()
{
    return storage();
}

void ToolkitColors::setCurrent(const ToolkitColors &colors)
{
    storage() = colors;
}
