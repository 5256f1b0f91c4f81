#pragma once

#include "core/model/CreateStyleType.h"
#include "core/model/GenerationProgress.h"
#include "core/model/ListPreview.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QueuedGeneration;

// The logic behind the create screen: the prompt, style and parameters the user set up, the
// catalogues the screen shows, and the generation itself. Made by the screen, which sets
// `delegate` right after; making it loads the catalogues (cache first, then the backend).
// Every member is used on the main thread.
class AIArtGeneratorViewModel : public QObject
{
    Q_OBJECT

public:
    explicit AIArtGeneratorViewModel(QObject *parent = nullptr);

    WeakDelegate<AIArtGeneratorDelegate> delegate;
    std::optional<StyleDataModel> currentAIStyle = StyleDataModel::noneStyle();
    ListPreview currentListPreview = ListPreview::grid;
    bool isShowAdvancedOption = false;
    QString promtText; // as the user typed it
    StabilityAiData stabilityAIData;
    CreateStyleType createStyleType = CreateStyleType::new_;

    // The style catalogue, "None" first once it has been fetched.
    const QList<StyleDataModel> &styleDataModel() const { return m_styleDataModel; }
    // The example ideas, in shuffled order.
    const QList<PromptStabilityData> &promtIdeasData() const { return m_promtIdeasData; }

    // Sends the prompt, the style's prompt and the parameters; the outcome reaches `delegate`.
    // Each call is a request of its own.
    void generate();
    // The same, as a job of the shared jobs queue: the delegate hears its outcome until the user
    // lets it go on by itself (QueuedGeneration::keepWorking), and it survives the application.
    // Null when it could not start, which the delegate heard.
    QueuedGeneration *queueGeneration();
    // The latest generation while it is on its way; null once it ended.
    GenerationRun *currentGeneration() const { return m_currentGeneration; }
    // Stops the latest generation: the delegate hears generationCancelled, and nothing else.
    void cancelGeneration();
    // What the prompt history records for this request.
    QString promptForHistory() const;
    // The prompt and the style prompt as one text of at most 501 characters.
    QString promptWithStyle() const;
    // Whether the style at index has the current style's prompt; false out of range.
    bool isStyleSelected(qsizetype index) const;

    // Whether the style catalogue is being fetched now: after it ends, either stylesLoaded
    // reaches the delegate or styleRequestFailed is emitted.
    bool isLoadingStyles() const { return m_loadingStyles; }

Q_SIGNALS:
    // The backend did not give a style catalogue; the one shown stays. The screens need not
    // listen (nothing changes for them); headless callers waiting for a style do.
    void styleRequestFailed(const QString &message);
    // How far the latest generation is, each time the backend tells.
    void generationProgressed(const GenerationProgress &progress);

private:
    void loadStyles();
    void loadRandomPrompts();
    void loadIdeas();
    // The catalogue requests: sent once the first frame is on screen.
    void requestStyles();
    void requestRandomPrompts();
    void requestIdeas();

    QList<StyleDataModel> m_styleDataModel;
    QList<PromptStabilityData> m_promtIdeasData;
    bool m_loadingStyles = false;
    QPointer<GenerationRun> m_currentGeneration;
};
