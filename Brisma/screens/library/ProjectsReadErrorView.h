#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the projects screen shows in place of its grid when the stored projects could not be
// read: that they are not lost, why, and a way to try again.
class ProjectsReadErrorView : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectsReadErrorView(QWidget *parent = nullptr);

    void setReason(const QString &reason);
    void setColours(const QColor &heading, const QColor &hint, const QColor &buttonBackground);

    QLabel *messageLabel = nullptr;
    QPushButton *tryAgainButton = nullptr;

Q_SIGNALS:
    void tryAgain();

private:
    void showText();

    QString m_reason;
    QColor m_heading;
    QColor m_hint;
};
