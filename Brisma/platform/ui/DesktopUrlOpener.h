#pragma once

#include "platform/ui/UrlOpener.h"

#include <functional>

// Opens addresses with the desktop's default applications.
class DesktopUrlOpener : public UrlOpener
{
public:
    // What openApplicationSettings shows; the application installs its settings page here.
    using SettingsPresenter = std::function<void()>;

    bool canOpenUrl(const QUrl &url) const override;
    void open(const QUrl &url, QObject *context, Completion completion = {}) override;
    void openApplicationSettings() override;

    void setSettingsPresenter(SettingsPresenter presenter) { m_settingsPresenter = std::move(presenter); }

private:
    SettingsPresenter m_settingsPresenter;
};
