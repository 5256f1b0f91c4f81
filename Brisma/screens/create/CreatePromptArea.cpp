/*
 * Switches the prompt field between placeholder and typed text, and moves it between heights. The
 * placeholder is real text in the field, so the field's content decides which of the two it shows.
 * Height changes from fitHeightToText and restHeight meet in setGeometry, which drives height and
 * top distance together and stops the animation before it when a new change comes.
 */
#include "screens/create/CreatePromptArea.h"

#include "platform/ui/ViewAnimation.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/NamedImage.h"

#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr double promptLayoutSeconds = 0.5;

} // namespace

CreatePromptArea::CreatePromptArea(QWidget *screen, CreateStyleView *view)
    : m_screen(screen)
    , m_view(view)
{
}

void CreatePromptArea::showPlaceholder()
{
    m_textColour = AppColor::appTextPlaceholder;
    m_view->prompTextView->showPlaceholder(AppColor::color(m_textColour, m_screen),
        QPixmap::fromImage(NamedImage::named(QStringLiteral("smile"))));
    ThemeRoles::setColor(m_view->prompTextView, QPalette::Text, {m_textColour});
}

bool CreatePromptArea::clearPlaceholderForTyping()
{
    PromptTextView *field = m_view->prompTextView;
    // Text that differs from the placeholder is a prompt already and is left as it is.
    if (field->promptText() != PromptFieldRules::placeholder())
        return false;
    field->setPromptText({});
    setTextColour(AppColor::txtViewTitleColor);
    field->removePlaceholderIcon();
    return true;
}

void CreatePromptArea::setTextColour(AppColor::Name colour)
{
    m_textColour = colour;
    // Bound, not set: restyling the screen around the field must not take it back to black.
    ThemeRoles::setColor(m_view->prompTextView, QPalette::Text, {colour});
}

void CreatePromptArea::fitHeightToText(bool animated)
{
    const double height = PromptFieldRules::clampedHeight(m_view->prompTextView->measuredTextHeight());
    // Differences of half a unit or less are ignored: from 120 to 120.4 nothing moves, while 121
    // starts a change.
    if (std::abs(height - m_view->promptFieldHeight()) > 0.5)
        setGeometry(height, PromptFieldRules::topDistanceForHeight(height), animated);
}

void CreatePromptArea::restHeight()
{
    setGeometry(PromptFieldRules::minimumHeight, PromptFieldRules::restingTopDistance);
}

void CreatePromptArea::setGeometry(double fieldHeight, double topDistance, bool animated)
{
    // A running animation would go on writing its own heights against the new ones, so it stops
    // first; the next one starts from the geometry reached so far.
    if (m_animation)
        m_animation->stop();
    if (!animated) {
        m_view->setPromptGeometry(fieldHeight, topDistance);
        return;
    }
    const double startHeight = m_view->promptFieldHeight();
    const double startDistance = m_view->promptTopDistance();
    m_animation = ViewAnimation::animate(m_screen, promptLayoutSeconds,
        [this, startHeight, startDistance, fieldHeight, topDistance](double progress) {
            m_view->setPromptGeometry(startHeight + (fieldHeight - startHeight) * progress,
                startDistance + (topDistance - startDistance) * progress);
        });
}
