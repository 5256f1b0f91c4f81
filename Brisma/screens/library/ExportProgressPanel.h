#pragma once

#include "core/model/PromptStabilityData.h"
#include "core/viewmodel/LibraryExport.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// The export of projects under way, at the bottom of a screen: how many pictures are done, and
// Cancel. When it ends it says how it went (a toast, or an alert for a failure) and goes.
class ExportProgressPanel : public QFrame
{
    Q_OBJECT

public:
    // Starts exporting `projects` to `target` (a .zip file or a folder) from `screen`.
    static ExportProgressPanel *start(QWidget *screen, const QList<PromptStabilityData> &projects, const QString &target);

    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *cancelButton = nullptr;
    LibraryExport *exporter() const { return m_export; }

Q_SIGNALS:
    void finished(bool ok, const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExportProgressPanel(QWidget *screen, const QList<PromptStabilityData> &projects, const QString &target);
    void place();

    QPointer<LibraryExport> m_export;
};
