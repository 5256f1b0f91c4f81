#pragma once

#include "cli/ConsoleOutput.h"
#include "cli/CreateOptions.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"

#include <QObject>
#include <memory>
#include <optional>

class AIArtGeneratorViewModel;
struct StyleDataModel;

// `brisma create`: fills a create screen's view model from the options, as the screen would,
// waits for the style catalogue when the style is not cached, generates, records the prompt in
// the history, stores the result as a project and prints the picture addresses. The store and
// the preferences must be open (data folder chosen) before start().
class CreateCommand : public QObject, public AIArtGeneratorDelegate
{
    Q_OBJECT

public:
    CreateCommand(CreateOptions options, ConsoleOutput &output, QObject *parent = nullptr);
    ~CreateCommand() override;

    // finished may be emitted before start returns (a usage error, no network).
    void start();
    // Ctrl-C: cancels the generation at the backend (storing nothing), then finishes.
    void interrupt();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void generationFailed(const QString &message) override;
    void generationFinished(const CutOutModel &reply) override;
    void generationCancelled() override;
    void stylesLoaded() override;

    void styleRequestFailed(const QString &message);
    std::optional<StyleDataModel> styleNamed(const QString &name) const;
    void generateWith(const StyleDataModel &style);
    void finish(int exitCode);

    CreateOptions m_options;
    ConsoleOutput &m_output;
    std::unique_ptr<AIArtGeneratorViewModel> m_viewModel;
    bool m_waitingForStyles = false;
    bool m_finished = false;
};
