#pragma once

#include "platform/ui/CameraSession.h"
#include "platform/ui/DocumentPages.h"
#include "platform/ui/VideoPlayback.h"

#include <QtPlugin>

class QObject;
class QWidget;

// What the media plug-in offers: video, PDF pages and the camera. It carries the multimedia and
// PDF libraries, so that a start that shows none of them does not load them.
class MediaPlugin
{
public:
    virtual ~MediaPlugin() = default;

    // Plays the file at once, without sound output if muted; the playback is a child of parent.
    virtual VideoPlayback *playVideo(
        const QString &path, bool muted, VideoPlayback::Handlers handlers, QObject *parent)
        = 0;
    // The pages' widget is a child of parent.
    virtual DocumentPages *createDocumentPages(QWidget *parent) = 0;
    virtual bool hasCamera() = 0;
    // The session is a child of parent.
    virtual CameraSession *createCameraSession(CameraSession::Handlers handlers, QObject *parent) = 0;
};

#define MediaPlugin_iid "ai.tolvane.Brisma.MediaPlugin/1.0"
Q_DECLARE_INTERFACE(MediaPlugin, MediaPlugin_iid)
