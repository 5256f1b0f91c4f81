#pragma once

#include "platform/ReviewRequester.h"

#include <QDateTime>
#include <QString>

// The in-app rating request: a rating sheet over the top-most screen. Like the phone, it declines
// to show anything when there is no screen, when it was already shown in this run, or when it was
// shown three times in the past year; the ratings and dates are kept per installation.
class WidgetReviewRequester : public ReviewRequester
{
public:
    static constexpr int maximumPerYear = 3;

    explicit WidgetReviewRequester(const QString &stateFilePath = {});

    void requestReview() override;
    bool wouldShow(const QDateTime &now = QDateTime::currentDateTime()) const;
    int lastRating() const;

private:
    QList<QDateTime> shownDates() const;
    void recordShown(const QDateTime &when);

    QString m_stateFilePath;
    bool m_shownThisRun = false;
};
