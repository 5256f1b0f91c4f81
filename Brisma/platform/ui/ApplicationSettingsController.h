#pragma once

#include "platform/ui/PhotoAuthorizationStatus.h"
#include "platform/ui/ViewController.h"

#include <functional>

class QAbstractButton;
class QLabel;

// This application's page of the system settings: what it may do with the user's photos. The
// no-access alerts send the user here; the choice is kept per installation.
class ApplicationSettingsController : public ViewController
{
    Q_OBJECT

public:
    using StatusReader = std::function<PhotoAuthorizationStatus()>;
    using StatusWriter = std::function<void(PhotoAuthorizationStatus)>;

    ApplicationSettingsController(StatusReader read, StatusWriter write, QWidget *keeper = nullptr);

    // The photo-access choice as shown; Restricted cannot be changed here.
    QAbstractButton *photoAccessSwitch() const { return m_switch; }
    QAbstractButton *doneButton() const { return m_done; }

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    StatusReader m_read;
    StatusWriter m_write;
    QAbstractButton *m_switch = nullptr;
    QAbstractButton *m_done = nullptr;
    QLabel *m_detail = nullptr;
};
