/*
 * Builds the short status texts for a generation that is under way or has ended. describe collects
 * the parts that apply to the state, adds the remaining time when it is known and joins them with
 * a middle dot.
 */
#include "core/viewmodel/GenerationProgressText.h"

#include <QStringList>
#include <cmath>

QString GenerationProgressText::describe(const GenerationProgress &progress)
{
    QStringList parts;
    switch (progress.state) {
    case GenerationProgress::State::queued:
        parts << (progress.queuePosition > 0
                ? QStringLiteral("Place %1 in the queue").arg(progress.queuePosition)
                : QStringLiteral("Waiting in the queue"));
        break;
    case GenerationProgress::State::running:
        // The count is left out for a single picture and while the picture number is still 0.
        if (progress.pictures > 1 && progress.picture > 0)
            parts << QStringLiteral("Picture %1 of %2").arg(progress.picture).arg(progress.pictures);
        // Rounded down, so that 100% appears only when the fraction reaches 1: 0.999 shows as 99%.
        parts << QStringLiteral("%1%").arg(int(std::floor(progress.fraction * 100.0)));
        break;
    case GenerationProgress::State::over:
        // Returns at once, so a remaining time that is still set is not shown.
        return QStringLiteral("Finishing");
    }
    if (progress.secondsLeft)
        parts << timeLeft(*progress.secondsLeft);
    return parts.join(QStringLiteral(" · "));
}

QString GenerationProgressText::timeLeft(double seconds)
{
    const qint64 whole = qint64(std::ceil(std::max(0.0, seconds)));
    if (whole < 60)
        return QStringLiteral("about %1 s left").arg(std::max<qint64>(1, whole));
    // Rounded up to full minutes: 61 s gives (61 + 59) / 60 = 2 min, and 3900 s gives 65, shown as
    // 1 h 5 min.
    const qint64 minutes = (whole + 59) / 60;
    if (minutes < 60)
        return QStringLiteral("about %1 min left").arg(minutes);
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString GenerationProgressText::finished(int pictures)
{
    return pictures == 1 ? QStringLiteral("1 picture is ready") : QStringLiteral("%1 pictures are ready").arg(pictures);
}

QString GenerationProgressText::cancelled()
{
    return QStringLiteral("The pictures were cancelled");
}
