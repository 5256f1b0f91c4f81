#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// "Picture 2 of 4" between a previous and a next button: which of a project's pictures one side
// of a comparison shows. Hidden while the project has a single picture.
class PictureStepper : public QWidget
{
    Q_OBJECT

public:
    explicit PictureStepper(const QString &side, QWidget *parent = nullptr);

    void setPictures(qsizetype count, qsizetype index);
    qsizetype index() const { return m_index; }
    void step(int by);
    void applyColours(const QColor &text, const QColor &background, const QColor &accent);

    QToolButton *previousButton = nullptr;
    QToolButton *nextButton = nullptr;
    QLabel *positionLabel = nullptr;

Q_SIGNALS:
    void indexChanged(qsizetype index);

private:
    void update();

    const QString m_side;
    qsizetype m_count = 0;
    qsizetype m_index = 0;
};
