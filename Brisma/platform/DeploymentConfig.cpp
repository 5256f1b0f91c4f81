/*
 * Collects the deployment's settings from three layers: environment, INI file and built-in
 * default, the first that has the key winning. A table of entries names the key in each layer,
 * load() resolves them into a plain DeploymentConfig, and current() keeps one such object for the
 * process. load() itself does not touch that shared object, so it can be called with other files
 * and environments.
 */
#include "platform/DeploymentConfig.h"

#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace {

// One setting's name in each layer. A new setting needs an entry here, a member in
// DeploymentConfig and a line in load().
struct Entry
{
    const char *settingsKey;
    const char *environmentKey;
    const char *defaultValue; // nullptr: no value in code
};

// The reference backend on its default loopback port answers every endpoint, so a fresh
// checkout runs end to end without any configuration.
constexpr Entry backendBaseUrlEntry {"backend/baseUrl", "BRISMA_BACKEND_URL", "http://127.0.0.1:8787/"};
constexpr Entry asyncBaseUrlEntry {
    "asyncService/baseUrl", "BRISMA_ASYNC_SERVICE_URL", "http://127.0.0.1:8787/"};
// With nullptr the value is empty until the file or the environment supplies it.
constexpr Entry asyncKeyEntry {"asyncService/apiKey", "BRISMA_ASYNC_API_KEY", nullptr};
constexpr Entry asyncFlagEntry {"asyncService/clientFlag", "BRISMA_ASYNC_CLIENT_FLAG", nullptr};
constexpr Entry shortenerEntry {
    "links/shortener", "BRISMA_LINK_SHORTENER_URL", "http://127.0.0.1:8787/api-create.php"};
constexpr Entry storePageEntry {"links/storePage", "BRISMA_STORE_PAGE_URL", "https://tolvane.ai/app"};
constexpr Entry writeReviewEntry {
    "links/writeReview", "BRISMA_WRITE_REVIEW_URL", "https://tolvane.ai/app/review"};
constexpr Entry supportEmailEntry {"support/email", "BRISMA_SUPPORT_EMAIL", "support@tolvane.ai"};
constexpr Entry pushAppIdEntry {"push/appId", "BRISMA_PUSH_APP_ID", ""};
constexpr Entry smtpUrlEntry {"mail/smtpUrl", "BRISMA_SMTP_URL", ""};
constexpr Entry smtpUserEntry {"mail/user", "BRISMA_SMTP_USER", ""};
constexpr Entry smtpPasswordEntry {"mail/password", "BRISMA_SMTP_PASSWORD", nullptr};
constexpr Entry mailFromEntry {"mail/from", "BRISMA_MAIL_FROM", ""};
constexpr Entry dataDirEntry {"storage/dataDir", "BRISMA_DATA_DIR", ""};

// Presence decides, not content: BRISMA_SMTP_USER set to an empty string still overrides `user` in
// the file, which is a way to blank a value.
QString resolve(const Entry &entry, const QSettings &file, const QProcessEnvironment &environment)
{
    if (environment.contains(QLatin1String(entry.environmentKey)))
        return environment.value(QLatin1String(entry.environmentKey));
    const QString key = QLatin1String(entry.settingsKey);
    if (file.contains(key))
        return file.value(key).toString();
    return entry.defaultValue ? QString::fromUtf8(entry.defaultValue) : QString();
}

// Being a function's static, the storage is created on first use, whatever the order in which
// other globals are initialised.
std::optional<DeploymentConfig> &currentStorage()
{
    static std::optional<DeploymentConfig> config;
    return config;
}

} // namespace

QString DeploymentConfig::defaultFilePath(const QProcessEnvironment &environment)
{
    // An empty BRISMA_CONFIG counts as unset, unlike the overrides in resolve(). A path given here
    // is used as it stands, without checking that the file exists.
    const QString explicitPath = environment.value(QStringLiteral("BRISMA_CONFIG"));
    if (!explicitPath.isEmpty())
        return explicitPath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/brisma/brisma.conf");
}

DeploymentConfig DeploymentConfig::load(const QString &filePath, const QProcessEnvironment &environment)
{
    // A missing file simply holds no keys, so each lookup falls through to its default.
    const QSettings file(filePath, QSettings::IniFormat);
    const auto text = [&](const Entry &entry) { return resolve(entry, file, environment); };
    // Nothing is validated here: malformed text becomes an invalid QUrl, which the user of the
    // value has to notice.
    const auto url = [&](const Entry &entry) { return QUrl(text(entry)); };

    DeploymentConfig config;
    config.backendBaseUrl = url(backendBaseUrlEntry);
    config.asyncServiceBaseUrl = url(asyncBaseUrlEntry);
    config.asyncServiceApiKey = text(asyncKeyEntry);
    config.asyncServiceClientFlag = text(asyncFlagEntry);
    config.linkShortenerUrl = url(shortenerEntry);
    config.storePageUrl = url(storePageEntry);
    config.writeReviewUrl = url(writeReviewEntry);
    config.supportEmail = text(supportEmailEntry);
    config.pushAppId = text(pushAppIdEntry);
    config.smtpUrl = url(smtpUrlEntry);
    config.smtpUser = text(smtpUserEntry);
    config.smtpPassword = text(smtpPasswordEntry);
    config.mailFrom = text(mailFromEntry);
    config.dataDir = text(dataDirEntry);
    return config;
}

const DeploymentConfig &DeploymentConfig::current()
{
    auto &config = currentStorage();
    if (!config) {
        // One snapshot of the environment serves both the choice of file and the overrides, so the
        // two cannot disagree.
        const auto environment = QProcessEnvironment::systemEnvironment();
        config = load(defaultFilePath(environment), environment);
    }
    return *config;
}

// Called before the first current(), this keeps the default file from being read at all. Called
// later, it assigns into the same object, so references already obtained from current() see the
// new values.
void DeploymentConfig::setCurrent(const DeploymentConfig &config)
{
    currentStorage() = config;
}
