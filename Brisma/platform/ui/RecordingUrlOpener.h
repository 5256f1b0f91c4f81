#pragma once

#include "platform/ui/UrlOpener.h"

#include <QList>
#include <QSet>

// Test double: records what was opened; addresses open unless marked as unopenable.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool canOpenUrl(const QUrl &url) const override
    {
        return url.isValid() && !m_refusesAll && !m_refused.contains(url);
    }
    void open(const QUrl &url, QObject *context, Completion completion = {}) override;
    void openApplicationSettings() override { ++m_settingsOpened; }

    void refuse(const QUrl &url) { m_refused.insert(url); }
    // As a desktop with nothing to open any address with.
    void refuseEverything() { m_refusesAll = true; }
    QList<QUrl> opened() const { return m_opened; }
    int settingsOpenedCount() const { return m_settingsOpened; }

private:
    QSet<QUrl> m_refused;
    QList<QUrl> m_opened;
    int m_settingsOpened = 0;
    bool m_refusesAll = false;
};
