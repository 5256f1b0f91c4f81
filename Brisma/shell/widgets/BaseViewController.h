#pragma once

#include "platform/ui/ViewController.h"

// The base of the create, settings and ideas screens: full-bleed screens without a status bar.
class BaseViewController : public ViewController
{
    Q_OBJECT

public:
    using ViewController::ViewController;

    virtual bool prefersStatusBarHidden() const { return true; }
};
