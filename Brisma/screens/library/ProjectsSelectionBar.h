#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shown while projects are picked: how many, and what can be done to all of them at once.
class ProjectsSelectionBar : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectsSelectionBar(QWidget *parent = nullptr);

    QLabel *countLabel = nullptr;
    QPushButton *starButton = nullptr;
    QPushButton *unstarButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *compareButton = nullptr;
    QPushButton *doneButton = nullptr;

    // Compare takes exactly two.
    void setCount(qsizetype count);
    // Two projects are picked, or one with several pictures.
    void setCompareEnabled(bool enabled);
    void applyColours(const QColor &text, const QColor &background, const QColor &accent, const QColor &danger);

Q_SIGNALS:
    void starRequested(bool starred);
    void deleteRequested();
    void exportRequested();
    void compareRequested();
    void doneRequested();
};
