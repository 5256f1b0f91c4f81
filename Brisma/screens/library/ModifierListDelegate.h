#pragma once

#include "core/model/StyleDataModel.h"

#include <QString>

// Implemented by the create screen: the style picker hands back the confirmed style, the
// modifier picker the whole text of its prompt preview.
class ModifierListDelegate
{
public:
    virtual ~ModifierListDelegate() = default;

    virtual void didSelectStyle(const StyleDataModel &style) = 0;
    virtual void applyPromptText(const QString &text) = 0;
};
