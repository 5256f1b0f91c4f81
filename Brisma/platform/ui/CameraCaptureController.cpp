/*
 * Runs the camera screen from live preview to a single handed-over result. Loading builds the
 * controls and asks the media plug-in for a session, whose handlers feed the preview, the status
 * text and the shutter. The session starts when the screen appears and stops when it disappears. A
 * picture taken and a press on Cancel both end in finish, which closes the screen before the
 * completion runs.
 */
#include "platform/ui/CameraCaptureController.h"

#include "platform/ui/MediaPlugin.h"
#include "platform/ui/MediaPluginLoader.h"
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/VideoSurfaceView.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int barHeight = 120;
constexpr int shutterSide = 70;

} // namespace

CameraCaptureController::CameraCaptureController(ImagePicker::Completion completion, QWidget *keeper)
    : ViewController(keeper)
    , m_completion(std::move(completion))
{
    setObjectName(QStringLiteral("cameraCapture"));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // A child widget does not paint its palette's window colour unless auto-fill is on, so the
    // black background needs both settings.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
}

CameraCaptureController::~CameraCaptureController()
{
    if (m_camera)
        m_camera->stop();
}

void CameraCaptureController::viewDidLoad()
{
    m_preview = new VideoSurfaceView(this);
    m_preview->setContentMode(VideoSurfaceView::ContentMode::AspectFill);

    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;")
                                .arg(ToolkitColors::current().textSecondary.name(QColor::HexArgb)));

    m_shutter = new QPushButton(this);
    m_shutter->setObjectName(QStringLiteral("cameraShutter"));
    m_shutter->setFixedSize(shutterSide, shutterSide);
    m_shutter->setCursor(Qt::PointingHandCursor);
    // The radius of 35 is half of shutterSide, which makes the button round; change the two
    // together.
    m_shutter->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: 4px solid #8e8e93; border-radius: 35px; }"
                       "QPushButton:pressed { background: #d1d1d6; }"
                       "QPushButton:disabled { background: #3a3a3c; }"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cameraCancel"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; color: white; font-size: 17px; }"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish({}); });

    // Disabled until the session reports that it is ready. Without a plug-in it stays disabled, so
    // the click handler never meets a null session.
    m_shutter->setEnabled(false);
    connect(m_shutter, &QPushButton::clicked, this, [this] {
        // Disabled before the request, so a second click cannot ask for another picture until a
        // handler enables the button again.
        m_shutter->setEnabled(false);
        m_camera->capture();
    });
    MediaPlugin *media = MediaPluginLoader::plugin();
    if (!media) {
        m_status->setText(
            QStringLiteral("The camera is not available: %1").arg(MediaPluginLoader::errorString()));
        // This early return skips the layout at the end, and Cancel must still be placed and
        // usable.
        layoutControls();
        return;
    }
    CameraSession::Handlers handlers;
    handlers.frame = [this](const QImage &frame) { m_preview->setFrame(frame); };
    handlers.readyForCapture = [this](bool ready) { m_shutter->setEnabled(ready); };
    handlers.captured = [this](const QImage &image) { finish({false, image}); };
    handlers.captureFailed = [this](const QString &message) {
        m_status->setText(QStringLiteral("The picture could not be taken: %1").arg(message));
        // The click disabled the shutter, so a failed picture must give it back, but only if the
        // session can take another.
        m_shutter->setEnabled(m_camera->isReadyForCapture());
    };
    handlers.cameraFailed = [this](const QString &message) {
        m_status->setText(QStringLiteral("The camera is not available: %1").arg(message));
        m_shutter->setEnabled(false);
    };
    m_camera = media->createCameraSession(std::move(handlers), this);
    layoutControls();
}

void CameraCaptureController::viewDidAppear(bool)
{
    // A screen that has already handed over its result does not start the camera again.
    if (m_camera && !m_finished)
        m_camera->start();
}

void CameraCaptureController::viewWillDisappear(bool)
{
    if (m_camera)
        m_camera->stop();
}

void CameraCaptureController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutControls();
}

void CameraCaptureController::layoutControls()
{
    // A resize can arrive before viewDidLoad has made the controls.
    if (!m_preview)
        return;
    m_preview->setGeometry(0, 0, width(), std::max(0, height() - barHeight));
    m_status->setGeometry(24, height() / 2 - 60, std::max(0, width() - 48), 120);
    // With a height of 800 the bar starts at 680, the shutter's top is at 680 + 25 = 705 and that
    // of Cancel at 680 + 38 = 718.
    const int barTop = height() - barHeight;
    m_shutter->move((width() - shutterSide) / 2, barTop + (barHeight - shutterSide) / 2);
    m_cancel->setGeometry(16, barTop + (barHeight - 44) / 2, 90, 44);
}

void CameraCaptureController::finish(const ImagePickerResult &result)
{
    // The first result wins; a later picture or Cancel is ignored, so the completion runs at most
    // once.
    if (m_finished)
        return;
    m_finished = true;
    if (m_camera)
        m_camera->stop();
    // Copied so that handOver does not touch this controller, which may be gone by the time the
    // dismissal ends.
    const auto completion = m_completion;
    auto handOver = [completion, result] {
        if (completion)
            completion(result);
    };
    if (presentingViewController())
        dismiss(true, handOver);
    else
        handOver();
}
