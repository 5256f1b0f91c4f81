/*
 * Shows how many projects are picked and offers the actions for them. The bar holds no selection:
 * its owner passes in the count and whether comparing is possible, and each button only emits a
 * signal for the owner to act on. After an action the bar stays as it is until the owner calls
 * setCount or setCompareEnabled again.
 */
#include "screens/library/ProjectsSelectionBar.h"

#include "platform/ui/WrappingRowLayout.h"

#include <QLabel>
#include <QPushButton>

ProjectsSelectionBar::ProjectsSelectionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsSelectionBar"));
    // A QWidget subclass needs this to paint the background its style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    // On a phone's width the actions take two rows rather than squeezing their labels.
    auto *row = new WrappingRowLayout(this, 6);
    row->setContentsMargins(10, 6, 10, 6);
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("selectionCountLabel"));
    countLabel->setMinimumHeight(28);
    countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(countLabel);
    // Buttons join the row as they are made, so the order of the calls below is the order on
    // screen. The object name also matters for styling: applyColours finds the Delete button by
    // it.
    const auto button = [this, row](const QString &name, const QString &text, const QString &accessible) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setAccessibleName(accessible);
        made->setCursor(Qt::PointingHandCursor);
        row->addWidget(made);
        return made;
    };
    starButton = button(QStringLiteral("starSelectedButton"), tr("\u2605 Star"), tr("Star the selected projects"));
    unstarButton = button(QStringLiteral("unstarSelectedButton"), tr("\u2606 Unstar"), tr("Unstar the selected projects"));
    exportButton = button(QStringLiteral("exportSelectedButton"), tr("Export"), tr("Export the selected projects"));
    compareButton = button(QStringLiteral("compareButton"), tr("Compare"), tr("Compare two pictures of the selected projects"));
    deleteButton = button(QStringLiteral("deleteSelectedButton"), tr("Delete"), tr("Move the selected projects to the Trash"));
    doneButton = button(QStringLiteral("selectionDoneButton"), tr("Done"), tr("Clear the selection"));
    // Star and Unstar share one signal, and the flag tells them apart.
    connect(starButton, &QPushButton::clicked, this, [this] { Q_EMIT starRequested(true); });
    connect(unstarButton, &QPushButton::clicked, this, [this] { Q_EMIT starRequested(false); });
    connect(deleteButton, &QPushButton::clicked, this, &ProjectsSelectionBar::deleteRequested);
    connect(exportButton, &QPushButton::clicked, this, &ProjectsSelectionBar::exportRequested);
    connect(compareButton, &QPushButton::clicked, this, &ProjectsSelectionBar::compareRequested);
    connect(doneButton, &QPushButton::clicked, this, &ProjectsSelectionBar::doneRequested);
    // Starts with nothing picked, so the actions that need a project begin disabled.
    setCount(0);
}

void ProjectsSelectionBar::setCount(qsizetype count)
{
    countLabel->setText(count == 1 ? tr("1 selected") : tr("%1 selected").arg(count));
    // Compare is left out because a count cannot tell whether there are two pictures to compare;
    // setCompareEnabled decides that. Done is left out too and stays usable at zero.
    for (QPushButton *action : {starButton, unstarButton, deleteButton, exportButton})
        action->setEnabled(count > 0);
}

void ProjectsSelectionBar::setCompareEnabled(bool enabled)
{
    compareButton->setEnabled(enabled);
}

void ProjectsSelectionBar::applyColours(
    const QColor &text, const QColor &background, const QColor &accent, const QColor &danger)
{
    // The background rule names the bar's class, so it does not spread to the label and buttons
    // inside. The rule for Delete is limited to the enabled state because a rule with an object
    // name outranks the general one, and a disabled Delete would otherwise keep the danger colour
    // instead of turning gray.
    setStyleSheet(QStringLiteral("ProjectsSelectionBar { background: %2; border-radius: 12px; }"
                                 "QLabel { color: %1; background: transparent; font-weight: 600; }"
                                 "QPushButton { color: %1; background: transparent; border: 1px solid %3; "
                                 "border-radius: 12px; padding: 5px 10px; }"
                                 "QPushButton:disabled { color: gray; border-color: gray; }"
                                 "QPushButton:focus { border: 2px solid %3; }"
                                 "QPushButton#deleteSelectedButton:enabled { color: %4; border-color: %4; }")
                      .arg(text.name(), background.name(), accent.name(), danger.name()));
}
