#pragma once

#include "platform/ui/PhotoLibrary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

// The photo library of the desktop: pictures are saved into the "Tolvane.Ai" folder of the user's
// Pictures folder. The permission is kept per installation in a small settings file; the
// permission prompt is an alert. The settings page changes it with setAuthorizationStatus.
class PicturesPhotoLibrary : public QObject, public PhotoLibrary
{
    Q_OBJECT

public:
    static constexpr const char *albumName = "Tolvane.Ai";

    // Empty paths take the defaults: the state file in the data folder, the album in Pictures.
    explicit PicturesPhotoLibrary(const QString &stateFilePath = {}, const QString &albumFolder = {});
    ~PicturesPhotoLibrary() override;

    PhotoAuthorizationStatus authorizationStatus() const override;
    void requestAuthorization(QObject *context, AuthorizationHandler handler) override;
    void saveImage(const QImage &image, QObject *context, SaveCompletion completion) override;

    void setAuthorizationStatus(PhotoAuthorizationStatus status);
    QString albumFolder() const { return m_albumFolder; }
    QString savedMessage() const override;

    static QString defaultStateFilePath();
    static QString defaultAlbumFolder();
    static QString noAccessMessage();

private:
    void write(const QImage &image, QObject *context, SaveCompletion completion);
    void finishPrompt(PhotoAuthorizationStatus answer);

    QString m_stateFilePath;
    QString m_albumFolder;
    QThreadPool m_writer;
    bool m_prompting = false;
    QList<std::function<void(PhotoAuthorizationStatus)>> m_waiting;
};
