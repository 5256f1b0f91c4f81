#pragma once

#include <QObject>
#include <QString>

class CreateStyleViewController;

// Opens a picture into the create screen: dropped onto it, or given to the application to open.
// A picture that carries its recipe brings back its prompt and expert settings (the expert panel
// is rebuilt to show them) and the user is told what could not be restored; a picture without
// one becomes the starting image.
class CreatePictureRestore : public QObject
{
    Q_OBJECT

public:
    // Accepts picture files dropped onto the screen from now on.
    explicit CreatePictureRestore(CreateStyleViewController *screen);

    void open(const QString &path);

private:
    CreateStyleViewController *m_screen;
};
