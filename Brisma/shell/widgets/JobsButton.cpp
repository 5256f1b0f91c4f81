/*
 * Shows job progress as a pill-shaped button whose text, accessible name and visibility all come
 * from the two numbers given to setCounts().
 */
#include "shell/widgets/JobsButton.h"

#include "shell/theme/ThemeRoles.h"

#include <QAccessible>

JobsButton::JobsButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("jobsButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The style sheet's 20px radius is half this height, which makes the ends round; change the
    // two together.
    setFixedHeight(40);
    setToolTip(QStringLiteral("Jobs"));
    ThemeRoles::setStyleSheet(this,
        QStringLiteral("QPushButton#jobsButton { color: @appTextTitleColor; background: @appGrayBackground;"
                       " border: none; border-radius: 20px; padding: 0 14px; font-size: 15px; font-weight: bold; }"
                       " QPushButton#jobsButton:pressed { background: @appGray; }"));
    // Starts explicitly hidden, so showing the parent does not reveal it before real counts
    // arrive.
    setCounts(0, 0);
}

void JobsButton::setCounts(int unfinished, int total)
{
    m_unfinished = unfinished;
    // Visibility follows the total: 0 of 3 shows the check, 0 of 0 hides the button.
    setVisible(total > 0);
    setText(unfinished > 0 ? QStringLiteral("Jobs · %1").arg(unfinished) : QStringLiteral("Jobs ✓"));
    setAccessibleName(unfinished > 0 ? QStringLiteral("Jobs, %1 on their way").arg(unfinished)
                                     : QStringLiteral("Jobs, all ended"));
}
