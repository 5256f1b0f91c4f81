#pragma once

#include "shell/widgets/PickerType.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class ViewController;
struct ImagePickerResult;

// Picks a picture for a screen: asks for photo-library permission when it was never asked,
// explains how to allow access when it was refused, and opens the camera or the library.
// One handler per screen that picks pictures.
class ImagePickerHandler : public QObject
{
    Q_OBJECT

public:
    explicit ImagePickerHandler(QObject *parent = nullptr);

    QPointer<ViewController> currentVC;
    std::function<void(const QImage &image)> imagePickedHandler;

    void present(PickerType type, ViewController *from);

    static QString noAccessMessage(PickerType type);

    // The picker's answers.
    void didFinishPicking(const QImage &image);
    void didCancel();

private:
    void openSource(PickerType type);
    void showNoAccessAlert(PickerType type);
    void handlePickerResult(const ImagePickerResult &result);
};
