#pragma once

#include "platform/ShareRequest.h"
#include "platform/ui/ViewController.h"

#include <functional>

class QAbstractButton;
class RoundedPanel;

// The share sheet: a preview of the items (a picture and/or a text) and what can be done with
// them here: copy them to the clipboard, save them to a file, or open them with the desktop's
// default application. Activity types the caller excluded are not offered.
class ShareSheetController : public ViewController
{
    Q_OBJECT

public:
    static const QString copyToPasteboard;
    static const QString saveToFile;
    static const QString openInDefaultApp;

    // Called once the sheet has gone: the activity chosen (empty when cancelled) and whether it
    // was carried out. Saving completes only after the user chose where.
    using CompletionHandler = std::function<void(const QString &activityType, bool completed)>;

    explicit ShareSheetController(const ShareRequest &request, QWidget *keeper = nullptr);

    ShareRequest request() const { return m_request; }
    QStringList excludedActivityTypes() const { return m_request.excludedActivityTypes; }
    QStringList availableActivityTypes() const;
    void setCompletionWithItemsHandler(CompletionHandler handler) { m_completion = std::move(handler); }

    // Chooses an activity as a tap on its row would; false when it is not offered.
    bool perform(const QString &activityType);
    void cancel();
    QAbstractButton *buttonForActivity(const QString &activityType) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutCards(double slide = 0.0);
    QWidget *makeHeader();
    static void carryOut(
        const QString &activityType, const ShareRequest &request, CompletionHandler completion);

    ShareRequest m_request;
    CompletionHandler m_completion;
    QList<QPair<QString, QAbstractButton *>> m_rows;
    RoundedPanel *m_header = nullptr;
    RoundedPanel *m_actions = nullptr;
    RoundedPanel *m_cancelCard = nullptr;
    QAbstractButton *m_cancelButton = nullptr;
    double m_slide = 0.0;
    bool m_chosen = false;
};
