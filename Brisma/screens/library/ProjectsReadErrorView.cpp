/*
 * Shows a centred message with a button to try again. The reason and the colours arrive separately
 * and in either order; each setter stores its part, and showText then builds the whole message
 * anew. The button only emits tryAgain, so the reading itself is left to whoever listens.
 */
#include "screens/library/ProjectsReadErrorView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProjectsReadErrorView::ProjectsReadErrorView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsReadErrorView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // Equal stretches above and below keep the message and button in the middle.
    layout->addStretch(1);
    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("readErrorLabel"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    // The message is HTML, so text from outside has to be escaped in showText.
    messageLabel->setTextFormat(Qt::RichText);
    layout->addWidget(messageLabel);
    tryAgainButton = new QPushButton(tr("Try again"), this);
    tryAgainButton->setObjectName(QStringLiteral("tryAgainButton"));
    tryAgainButton->setCursor(Qt::PointingHandCursor);
    tryAgainButton->setMinimumHeight(44);
    layout->addWidget(tryAgainButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(tryAgainButton, &QPushButton::clicked, this, &ProjectsReadErrorView::tryAgain);
    showText();
}

void ProjectsReadErrorView::setReason(const QString &reason)
{
    m_reason = reason;
    showText();
}

void ProjectsReadErrorView::setColours(
    const QColor &heading, const QColor &hint, const QColor &buttonBackground)
{
    m_heading = heading;
    m_hint = hint;
    // The radius of 22 is half the minimum height of 44, which gives round ends. The background
    // keeps its alpha; the text colour does not.
    tryAgainButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 22px; "
                       "padding: 0 28px; font-size: 15px; font-weight: 600; }")
            .arg(buttonBackground.name(QColor::HexArgb), heading.name()));
    showText();
}

void ProjectsReadErrorView::showText()
{
    // The arguments are filled in together, so a reason containing "%1" stays as written. Escaping
    // it shows a "<" as a character instead of starting a tag.
    messageLabel->setText(
        QStringLiteral("<div style='font-size:18px; font-weight:600; color:%1;'>%2</div>"
                       "<div style='font-size:14px; color:%3; margin-top:8px;'>%4</div>")
            .arg(m_heading.name(), tr("Your projects could not be read"), m_hint.name(),
                (tr("They are still kept; nothing was deleted.") + QLatin1Char(' ') + m_reason)
                    .toHtmlEscaped()));
}
