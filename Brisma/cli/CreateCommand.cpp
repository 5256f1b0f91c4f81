/*
 * Makes pictures without a window by filling in the create screen's view model and answering its
 * callbacks. The options are copied first, then the style is looked up; generation starts at once,
 * or waits until the style catalogue arrives or fails to. A successful reply is stored as a
 * project before its picture addresses are printed. Every outcome passes through one function that
 * emits the exit status a single time.
 */
#include "cli/CreateCommand.h"

#include "cli/ExitCode.h"
#include "core/api/ServiceMessages.h"
#include "core/model/RecipeRestorer.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "core/viewmodel/GenerationProgressText.h"
#include "platform/AddressRule.h"
#include "SaveShareMediaViewModel.h"
#include "store/LocalDataManager.h"

CreateCommand::CreateCommand(CreateOptions options, ConsoleOutput &output, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_output(output)
{
}

CreateCommand::~CreateCommand() = default;

void CreateCommand::start()
{
    // Making the view model reads the cached catalogues and asks the backend for fresh ones.
    m_viewModel = std::make_unique<AIArtGeneratorViewModel>();
    // The delegate and signals are connected before generation begins, because an outcome can be
    // reported before generate() returns.
    m_viewModel->delegate = this;
    connect(m_viewModel.get(), &AIArtGeneratorViewModel::styleRequestFailed, this,
        &CreateCommand::styleRequestFailed);
    connect(m_viewModel.get(), &AIArtGeneratorViewModel::generationProgressed, this,
        [this](const GenerationProgress &progress) {
            m_output.printProgress(GenerationProgressText::describe(progress));
        });

    // What the create screen and its expert panel write into the view model.
    StabilityAiData &data = m_viewModel->stabilityAIData;
    QString prompt = m_options.prompt;
    // The recipe has to be applied before the options below, which overwrite it. If it sets 30
    // steps, a given value of 50 replaces them, and with no value given the 30 stay.
    if (m_options.recipe) {
        // As dropping the picture onto the create screen does; the options given beside it win.
        const RecipeRestorer::Outcome restored = RecipeRestorer::apply(*m_options.recipe, data);
        // The recipe's prompt is used only when none was given; if it has none either, the prompt
        // stays empty.
        if (prompt.isEmpty())
            prompt = restored.prompt.value_or(QString());
        if (!restored.leftOut.isEmpty())
            m_output.printError(RecipeRestorer::leftOutMessage(restored.leftOut));
    }
    m_viewModel->promtText = prompt;
    m_viewModel->isShowAdvancedOption = m_options.expert;
    data.isExpertModeOn = m_options.expert;
    // Assigned unconditionally, like expert mode, so a recipe never decides it; the optional
    // settings below are touched only when they hold a value.
    data.numberOfImages = m_options.numberOfImages;
    if (m_options.engine)
        data.inferenceEngineModel = *m_options.engine;
    if (m_options.sampler)
        data.samplingEngine = *m_options.sampler;
    if (m_options.steps)
        data.steps = *m_options.steps;
    if (m_options.cfgScale)
        data.cfgScale = *m_options.cfgScale;
    if (m_options.seed)
        data.seed = *m_options.seed;
    if (m_options.aspectRatio)
        data.setAspectRatio(*m_options.aspectRatio);
    if (m_options.inputImage)
        data.inputImage = m_options.inputImage;

    if (!m_options.styleName) {
        generateWith(StyleDataModel::noneStyle());
        return;
    }
    // The catalogue already at hand is tried first, so a known style does not wait for the request
    // in progress.
    if (const std::optional<StyleDataModel> style = styleNamed(*m_options.styleName)) {
        generateWith(*style);
        return;
    }
    // Returns without an exit status: the flag leaves it to stylesLoaded() or styleRequestFailed()
    // to carry on.
    if (m_viewModel->isLoadingStyles()) {
        m_waitingForStyles = true;
        return;
    }
    m_output.printError(
        QStringLiteral("The style \"%1\" is not in the cached style catalogue, and the catalogue "
                       "cannot be fetched: %2")
            .arg(*m_options.styleName, ServiceMessages::noInternet()));
    finish(ExitCode::failure);
}

void CreateCommand::stylesLoaded()
{
    // Ignored unless start() is waiting; otherwise a catalogue refresh would start a second
    // generation.
    if (!m_waitingForStyles)
        return;
    m_waitingForStyles = false;
    // The style name holds a value here, since start() sets the flag only after checking it.
    if (const std::optional<StyleDataModel> style = styleNamed(*m_options.styleName)) {
        generateWith(*style);
        return;
    }
    QStringList names;
    for (const StyleDataModel &style : m_viewModel->styleDataModel())
        names.append(style.name);
    m_output.printError(QStringLiteral("Unknown style \"%1\". Styles: %2.")
                            .arg(*m_options.styleName, names.join(QStringLiteral(", "))));
    // With the catalogue loaded, an unknown name is a mistake in the arguments, hence usage; a
    // catalogue that cannot be had is a failure instead.
    finish(ExitCode::usage);
}

void CreateCommand::styleRequestFailed(const QString &message)
{
    if (!m_waitingForStyles)
        return;
    m_waitingForStyles = false;
    m_output.printError(QStringLiteral("The style catalogue could not be loaded: %1").arg(message));
    finish(ExitCode::failure);
}

std::optional<StyleDataModel> CreateCommand::styleNamed(const QString &name) const
{
    // The built-in "None" needs no catalogue.
    if (name.compare(StyleDataModel::noneStyle().name, Qt::CaseInsensitive) == 0)
        return StyleDataModel::noneStyle();
    const QList<StyleDataModel> &catalogue = m_viewModel->styleDataModel();
    // An exact match anywhere in the catalogue beats one that differs in case. With "anime" listed
    // before "Anime", the name "Anime" finds the second, while "ANIME" finds the first.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const StyleDataModel &style : catalogue) {
            if (style.name.compare(name, sensitivity) == 0)
                return style;
        }
    }
    return std::nullopt;
}

void CreateCommand::generateWith(const StyleDataModel &style)
{
    m_viewModel->currentAIStyle = style;
    // The create screen records the prompt whatever the outcome; recording it first keeps it
    // recorded when the outcome is reported before generate() returns.
    LocalDataManager::shared().savePromptToHistory(m_viewModel->promptForHistory());
    m_viewModel->generate();
}

void CreateCommand::interrupt()
{
    if (m_finished)
        return;
    // The view model is null until start() has run. Cancelling does not finish the command here;
    // the exit status follows when the outcome is reported. With no generation under way, as while
    // waiting for styles, the command ends directly.
    if (GenerationRun *generation = m_viewModel ? m_viewModel->currentGeneration() : nullptr) {
        m_output.printProgress(QStringLiteral("Cancelling…"));
        generation->cancel();
        return;
    }
    generationCancelled();
}

void CreateCommand::generationCancelled()
{
    m_output.printError(QStringLiteral("Cancelled; nothing was made or stored."));
    finish(ExitCode::interrupted);
}

void CreateCommand::generationFailed(const QString &message)
{
    // An empty message gets a fallback, so that a failure is not printed as a blank line.
    m_output.printError(message.isEmpty()
            ? QStringLiteral("The backend did not make the pictures and gave no reason.")
            : message);
    finish(ExitCode::failure);
}

void CreateCommand::generationFinished(const CutOutModel &reply)
{
    // As the create screen does before it hands the record on: the user's prompt, no style.
    m_viewModel->stabilityAIData.prompt = m_viewModel->promtText;

    SaveShareMediaViewModel result;
    result.stabilityAIData = m_viewModel->stabilityAIData;
    result.currentAIStyle = m_viewModel->currentAIStyle;
    result.stabilityResponseModel = reply;
    // Stored before anything is printed, but the result is examined only after the loop, so the
    // addresses are printed even when storing fails.
    result.storeResultAsProject();

    int printed = 0;
    for (const StabilityImages &image : reply.images.value_or(QList<StabilityImages>())) {
        if (!image.url)
            continue;
        // Only an address the application itself would fetch is offered to the user.
        if (const auto refusal = AddressRule::refusalOf(QUrl(*image.url, QUrl::StrictMode))) {
            m_output.printError(
                QStringLiteral("A picture address from the backend was left out: %1").arg(*refusal));
            continue;
        }
        m_output.print(*image.url);
        ++printed;
    }
    if (printed == 0)
        m_output.printError(QStringLiteral("The backend reported success but sent no pictures."));
    if (!result.artSaved) {
        // The pictures exist, but nothing keeps them: a script must not take this for success.
        m_output.printError(QStringLiteral("Warning: the result could not be kept as a project: %1")
                                .arg(result.storeFailureMessage()));
        finish(ExitCode::failure);
        return;
    }
    finish(ExitCode::success);
}

void CreateCommand::finish(int exitCode)
{
    // The first outcome stands; a later call neither changes the status nor emits the signal
    // again.
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(exitCode);
}
