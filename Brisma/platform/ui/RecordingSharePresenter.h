#pragma once

#include "platform/SharePresenter.h"

#include <QList>
#include <QObject>

// Test double for the share sheet: records every request it is asked to show.
class RecordingSharePresenter : public QObject, public SharePresenter
{
    Q_OBJECT

public:
    void present(const ShareRequest &request) override
    {
        m_requests.append(request);
        Q_EMIT sharePresented();
    }

    QList<ShareRequest> requests() const { return m_requests; }
    ShareRequest lastRequest() const { return m_requests.isEmpty() ? ShareRequest() : m_requests.last(); }

Q_SIGNALS:
    void sharePresented();

private:
    QList<ShareRequest> m_requests;
};
