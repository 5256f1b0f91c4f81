/*
 * Shows one queued job as a row of prompt, status and two buttons. The row does not listen to the
 * job: refresh reads everything anew from it, and whoever holds the row calls that when the job
 * changes. Cancel acts on the job directly, while Open is only passed on as openRequested. The job
 * is held through a QPointer, so each use first checks that it still exists.
 */
#include "screens/library/GenerationJobRow.h"

#include "core/viewmodel/QueuedGeneration.h"
#include "core/viewmodel/QueuedGenerationText.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GenerationJobRow::GenerationJobRow(QueuedGeneration *job, QWidget *parent)
    : QFrame(parent)
    , m_job(job)
    , m_prompt(new QLabel(this))
    , m_status(new QLabel(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_open(new QPushButton(tr("Open"), this))
{
    setObjectName(QStringLiteral("generationJobRow"));
    setAttribute(Qt::WA_StyledBackground);
    ThemeRoles::setStyleSheet(this,
        QStringLiteral("QFrame#generationJobRow { background: @appGrayBackground; border-radius: 14px; }"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_prompt->setObjectName(QStringLiteral("jobPrompt"));
    m_prompt->setWordWrap(true);
    // Plain text keeps a prompt that contains markup from being rendered as rich text.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setFont(ResultScreenTheme::font(StandardSize::h3, true));
    ThemeRoles::setTextColor(m_prompt, {AppColor::appTextTitleColor});
    m_status->setObjectName(QStringLiteral("jobStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(ResultScreenTheme::font(StandardSize::h4));
    texts->addWidget(m_prompt);
    texts->addWidget(m_status);
    // The texts take the spare width and the buttons keep their own.
    row->addLayout(texts, 1);

    const QString pill = QStringLiteral(
        "QPushButton { color: @appTextTitleColor; background: transparent; border: 1px solid @appGray;"
        " border-radius: 16px; padding: 0 14px; }"
        " QPushButton:pressed { background: @appGray; }");
    for (QPushButton *button : {m_open, m_cancel}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(32);
        button->setFont(ResultScreenTheme::font(StandardSize::h4, true));
        ThemeRoles::setStyleSheet(button, pill);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    m_open->setObjectName(QStringLiteral("jobOpen"));
    m_cancel->setObjectName(QStringLiteral("jobCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_job)
            m_job->cancel();
        // Nothing in this class enables the button again, so a row asks for cancelling once;
        // refresh only shows or hides it.
        m_cancel->setEnabled(false);
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_job)
            Q_EMIT openRequested(m_job);
    });
    // Fills the row at once, without waiting for the job's next change.
    refresh();
}

void GenerationJobRow::refresh()
{
    // When the job is gone the row keeps what it last showed.
    if (!m_job)
        return;
    // A long prompt is cut to a few lines; the whole of it is in the tooltip.
    constexpr qsizetype shownCharacters = 160;
    // simplified() trims the ends and turns line breaks and runs of spaces into single spaces, so
    // a prompt of blanks counts as empty.
    const QString prompt = m_job->prompt().simplified();
    // The ellipsis takes the place of the last character allowed: 161 characters become 159 and
    // the ellipsis, 160 in all, while a prompt of exactly 160 is shown whole.
    m_prompt->setText(prompt.isEmpty() ? tr("(no prompt)")
            : prompt.size() > shownCharacters ? prompt.left(shownCharacters - 1) + QStringLiteral("…")
                                              : prompt);
    // An empty tooltip clears one set by an earlier refresh.
    m_prompt->setToolTip(prompt.size() > shownCharacters ? prompt : QString());
    const QString status = QueuedGenerationText::status(*m_job);
    m_status->setText(status);
    const bool failed = m_job->state() == QueuedGeneration::State::failed;
    ThemeRoles::setTextColor(m_status, {failed ? AppColor::appRed : AppColor::appTextGray});
    m_cancel->setVisible(!m_job->isOver());
    // Being finished is not enough: without a project id there is nothing to open, and the button
    // stays hidden.
    m_open->setVisible(m_job->state() == QueuedGeneration::State::finished && m_job->projectId().has_value());
    // Both values go into one arg() call, so a "%2" typed in the prompt is not taken for a place
    // marker.
    setAccessibleName(tr("%1, %2").arg(m_prompt->text(), status));
}
