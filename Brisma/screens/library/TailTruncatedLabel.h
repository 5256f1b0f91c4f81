#pragma once

#include <QString>
#include <QWidget>

// A label of a few lines that cuts its text at the tail with an ellipsis when it does not fit;
// text() keeps the whole text. It draws in its palette's WindowText colour.
class TailTruncatedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TailTruncatedLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setMaximumLines(int lines);
    // The lines as drawn for the current width.
    QStringList displayedLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    int m_maximumLines = 3;
};
