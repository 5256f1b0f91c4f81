#pragma once

#include "platform/ui/ImagePicker.h"
#include "platform/ui/ViewController.h"

class CameraSession;
class QLabel;
class QPushButton;
class VideoSurfaceView;

// The camera: a live preview filling the screen, a shutter button and Cancel. Taking a picture or
// cancelling closes the screen and then hands over the result.
class CameraCaptureController : public ViewController
{
    Q_OBJECT

public:
    explicit CameraCaptureController(ImagePicker::Completion completion, QWidget *keeper = nullptr);
    ~CameraCaptureController() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish(const ImagePickerResult &result);
    void layoutControls();

    ImagePicker::Completion m_completion;
    CameraSession *m_camera = nullptr;
    VideoSurfaceView *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_shutter = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_finished = false;
};
