/*
 * Decides whether a rating sheet may appear, shows it and remembers the outcome. The dates it was
 * shown and the last rating live in an INI file and so survive restarts, while a flag in memory
 * limits it to once per run.
 */
#include "platform/ui/WidgetReviewRequester.h"

#include "platform/ui/PicturesPhotoLibrary.h"
#include "platform/ui/RatingSheetController.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString shownKey = QStringLiteral("review/shownAt");
const QString ratingKey = QStringLiteral("review/lastRating");

} // namespace

WidgetReviewRequester::WidgetReviewRequester(const QString &stateFilePath)
    : m_stateFilePath(stateFilePath.isEmpty() ? PicturesPhotoLibrary::defaultStateFilePath() : stateFilePath)
{
}

QList<QDateTime> WidgetReviewRequester::shownDates() const
{
    const QSettings settings(m_stateFilePath, QSettings::IniFormat);
    QList<QDateTime> dates;
    for (const QString &text : settings.value(shownKey).toStringList()) {
        const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
        if (date.isValid())
            dates.append(date);
    }
    return dates;
}

// A showing exactly 365 days old no longer counts, one a second younger does. Stored texts that
// are not valid dates are left out by shownDates.
bool WidgetReviewRequester::wouldShow(const QDateTime &now) const
{
    if (m_shownThisRun)
        return false;
    int recent = 0;
    for (const QDateTime &date : shownDates()) {
        if (date.secsTo(now) < 365LL * 24 * 3600)
            ++recent;
    }
    return recent < maximumPerYear;
}

int WidgetReviewRequester::lastRating() const
{
    return QSettings(m_stateFilePath, QSettings::IniFormat).value(ratingKey, 0).toInt();
}

void WidgetReviewRequester::recordShown(const QDateTime &when)
{
    QDir().mkpath(QFileInfo(m_stateFilePath).absolutePath());
    QSettings settings(m_stateFilePath, QSettings::IniFormat);
    QStringList dates = settings.value(shownKey).toStringList();
    dates.append(when.toString(Qt::ISODate));
    // The newest maximumPerYear dates are enough, since wouldShow only asks whether that many are
    // recent.
    while (dates.size() > maximumPerYear)
        dates.removeFirst();
    settings.setValue(shownKey, dates);
}

void WidgetReviewRequester::requestReview()
{
    ViewController *top = Window::topMostViewController();
    const QDateTime now = QDateTime::currentDateTime();
    if (!top || !wouldShow(now))
        return;
    // Recorded before the sheet opens, so closing it without a rating still uses up a showing.
    m_shownThisRun = true;
    recordShown(now);
    const QString stateFile = m_stateFilePath;
    // The callback holds a copy of the path, not this object, so it does not depend on the
    // requester's lifetime. Zero stars leaves an earlier rating in place.
    top->present(new RatingSheetController([stateFile](int stars) {
        if (stars > 0)
            QSettings(stateFile, QSettings::IniFormat).setValue(ratingKey, stars);
    }),
        true);
}
