#pragma once

#include "shell/BaseViewController.h"

class QLabel;
class CustomSwitch;

// Stands at the root of the navigation stack until the create screen is part of the package: the
// application's name, a short line about what it does, and the theme applied on each appearance.
class CreatePlaceholderViewController : public BaseViewController
{
    Q_OBJECT

public:
    using BaseViewController::BaseViewController;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();

    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_expertCaption = nullptr;
    CustomSwitch *m_expertSwitch = nullptr;
};
