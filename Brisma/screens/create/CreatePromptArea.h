#pragma once

#include "shell/theme/AppColor.h"

#include <QPointer>

class CreateStyleView;
class QVariantAnimation;
class QWidget;

// The prompt field of the create screen as it is drawn: the placeholder with its icon, the text
// colour in force (kept so that a theme change repaints it) and the field's height, which follows
// the text and moves the prompt area up as the field grows.
class CreatePromptArea
{
public:
    CreatePromptArea(QWidget *screen, CreateStyleView *view);

    void showPlaceholder();
    // Empties a field that shows the placeholder, ready for typing; whether it did.
    bool clearPlaceholderForTyping();
    AppColor::Name textColour() const { return m_textColour; }
    void setTextColour(AppColor::Name colour);
    // The field's height from its text; animated as the text changes, at once when the field
    // only got its width.
    void fitHeightToText(bool animated = true);
    // The height of an empty field, animated.
    void restHeight();

private:
    void setGeometry(double fieldHeight, double topDistance, bool animated = true);

    QWidget *m_screen;
    CreateStyleView *m_view;
    AppColor::Name m_textColour = AppColor::appTextPlaceholder;
    QPointer<QVariantAnimation> m_animation;
};
