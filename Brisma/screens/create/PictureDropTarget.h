#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// Lets the user drop a picture file onto a widget: a drag that carries a local picture file is
// accepted, and dropping it hands the file's path on. Anything else is refused at the border.
class PictureDropTarget : public QObject
{
    Q_OBJECT

public:
    using Dropped = std::function<void(const QString &path)>;

    PictureDropTarget(QWidget *target, Dropped dropped);

    // The first local file of the drag whose format Qt can read as a picture.
    static std::optional<QString> pictureFileIn(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Dropped m_dropped;
};
