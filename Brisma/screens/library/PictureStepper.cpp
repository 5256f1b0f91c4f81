/*
 * Steps one side of a comparison through a project's pictures, holding only a count and an index.
 * The owner sets both through setPictures; after that the buttons call step, which refreshes the
 * label and buttons and then emits indexChanged. The picture itself is not touched here, so a
 * listener has to show it.
 */
#include "screens/library/PictureStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

PictureStepper::PictureStepper(const QString &side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto button = [this, row](const QString &text, const QString &name) {
        auto *made = new QToolButton(this);
        made->setText(text);
        made->setAccessibleName(name);
        made->setCursor(Qt::PointingHandCursor);
        made->setAutoRaise(true);
        row->addWidget(made);
        return made;
    };
    previousButton = button(QStringLiteral("\u2039"), tr("%1 side, previous picture").arg(side));
    positionLabel = new QLabel(this);
    positionLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(positionLabel, 1);
    nextButton = button(QStringLiteral("\u203a"), tr("%1 side, next picture").arg(side));
    connect(previousButton, &QToolButton::clicked, this, [this] { step(-1); });
    connect(nextButton, &QToolButton::clicked, this, [this] { step(1); });
    update();
}

// Brings the index into range: index 7 of 3 pictures becomes 2, and an empty list gives 0. It
// emits nothing, so the caller already has to know the index it set.
void PictureStepper::setPictures(qsizetype count, qsizetype index)
{
    m_count = count;
    m_index = qBound<qsizetype>(0, index, qMax<qsizetype>(0, count - 1));
    update();
}

void PictureStepper::step(int by)
{
    const qsizetype next = m_index + by;
    // Stops at both ends instead of wrapping round, and emits no signal when nothing moved.
    if (next < 0 || next >= m_count)
        return;
    m_index = next;
    update();
    Q_EMIT indexChanged(m_index);
}

void PictureStepper::update()
{
    // Short enough for half a phone's width; the side is said to screen readers.
    positionLabel->setText(tr("%1 of %2").arg(m_index + 1).arg(m_count));
    positionLabel->setAccessibleName(tr("%1 picture, %2 of %3").arg(m_side).arg(m_index + 1).arg(m_count));
    previousButton->setEnabled(m_index > 0);
    nextButton->setEnabled(m_index + 1 < m_count);
    // Keeps its room when hidden, so the two sides stay level.
    QSizePolicy policy = sizePolicy();
    // A changed policy has to be set back on the widget, since sizePolicy() returns a copy.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setVisible(m_count > 1);
}

void PictureStepper::applyColours(const QColor &text, const QColor &background, const QColor &accent)
{
    // All the arguments go in at once, so %1 colours both the label and the buttons.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }"
                                 "QToolButton { color: %1; background: %2; border: none; border-radius: 14px; "
                                 "min-width: 28px; min-height: 28px; font-size: 18px; }"
                                 "QToolButton:disabled { color: gray; }"
                                 "QToolButton:focus { border: 2px solid %3; }")
                      .arg(text.name(), background.name(), accent.name()));
}
