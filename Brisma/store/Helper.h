#pragma once

#include "core/model/StyleDataModel.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The run's counters and the preference utilities shared by the screens: the session count,
// the one-time rating request and the one-time saved preview.
class Helper
{
public:
    static Helper &shared();

    // Generations that finished successfully in this run; raised before the result screen opens.
    int imageCreationCountPerAppSession = 0;
    // Set when the review pop-up is dismissed; makes this run count as a session.
    bool isNewSessionComplete = false;

    // Stores value under key (an invalid value removes it) and writes the preferences at once.
    // False when the write failed; the value is still used for the rest of the run.
    static bool setValue(const QVariant &value, const QString &key);
    // The stored value, or an invalid QVariant.
    static QVariant valueForKey(const QString &key);
    // The stored value when it is an integer (not a boolean, real or text).
    static std::optional<qint64> integerForKey(const QString &key);
    // The stored value when it is a boolean; false otherwise.
    static bool boolForKey(const QString &key);

    // Stores the list as binary property-list data under key; removes the key when the list
    // cannot be encoded.
    void saveListToDefaults(const QStringList &list, const QString &key);
    void saveListToDefaults(const QList<StyleDataModel> &list, const QString &key);

    // At termination: counts this run as a session when it qualified.
    void countAppSession();
    // True when "totalAppSessionCount" holds an integer greater than 3.
    bool isSessionCountAboveLimit() const;

    // The rating request rule, run when a result screen has loaded and when a re-created result
    // arrives there: for the first result of a run, while the request was never made and the
    // session count is at most 3, asks the platform for its rating prompt 2.0 s later.
    void requestReviewIfQualified();
    // The saved-preview rule, run after a result was stored: presents the one-time saved
    // preview through present when stored is true and it was never shown before.
    void presentSavedPreviewIfFirst(bool stored, const std::function<void()> &present);

    // Sharing, alerts and links for the result and idea screens (HelperSharing.cpp). They keep
    // no state; call them on the main thread.

    // Opens the share sheet from the top-most screen with, when isImage is set, the picture and
    // then the text unless it is empty; otherwise the text alone.
    static void shareItems(bool isImage, const QString &text, const QImage &image,
        std::function<void(const QString &activityType, bool completed)> completion = {});
    // An alert titled "Error" with the message and one "OK" button that only closes it.
    static void showErrorAlert(const QString &message);
    // Asks the link shortener for a short form of longLink, without blocking the main thread.
    // completion runs on the main thread with the short link, or with longLink after an error
    // alert when the service fails. When the shortener's address is not valid, an alert is
    // shown and completion is never called. Bound to context: once it is destroyed, nothing
    // more happens.
    static void shortenLink(
        const QString &longLink, QObject *context, std::function<void(const QString &)> completion);
    // "Made with Tolvane\n" followed by the link, or by the store page's address without one.
    static QString ideaShareText(const std::optional<QString> &link);

private:
    Helper() = default;

    // Delayed work of the helper lives as long as the process.
    QObject m_queueContext;
};
