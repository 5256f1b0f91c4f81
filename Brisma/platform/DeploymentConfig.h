#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

// Values that belong to a build and not to a user. Read from an INI file with an environment
// override for every value; the asynchronous service's key and client flag and the SMTP password
// have no value in code and are never logged.
class DeploymentConfig
{
public:
    QUrl backendBaseUrl; // [backend] baseUrl,           BRISMA_BACKEND_URL
    QUrl asyncServiceBaseUrl; // [asyncService] baseUrl,      BRISMA_ASYNC_SERVICE_URL
    QString asyncServiceApiKey; // [asyncService] apiKey,       BRISMA_ASYNC_API_KEY (secret)
    QString asyncServiceClientFlag; // [asyncService] clientFlag,  BRISMA_ASYNC_CLIENT_FLAG (secret)
    QUrl linkShortenerUrl; // [links] shortener,           BRISMA_LINK_SHORTENER_URL
    QUrl storePageUrl; // [links] storePage,           BRISMA_STORE_PAGE_URL
    QUrl writeReviewUrl; // [links] writeReview,         BRISMA_WRITE_REVIEW_URL
    QString supportEmail; // [support] email,             BRISMA_SUPPORT_EMAIL
    QString pushAppId; // [push] appId,                BRISMA_PUSH_APP_ID
    QUrl smtpUrl; // [mail] smtpUrl,              BRISMA_SMTP_URL (empty: no mail)
    QString smtpUser; // [mail] user,                 BRISMA_SMTP_USER
    QString smtpPassword; // [mail] password,             BRISMA_SMTP_PASSWORD (secret)
    QString mailFrom; // [mail] from,                 BRISMA_MAIL_FROM
    QString dataDir; // [storage] dataDir,           BRISMA_DATA_DIR (empty: platform default)

    // The file named by BRISMA_CONFIG, else brisma.conf in the user's configuration folder.
    static QString defaultFilePath(const QProcessEnvironment &environment);
    // Built-in defaults, then the file (missing is fine), then the environment.
    static DeploymentConfig load(const QString &filePath, const QProcessEnvironment &environment);

    // The configuration of this process, loaded on first use from the default file and the
    // process environment. Tests replace it with setCurrent.
    static const DeploymentConfig &current();
    static void setCurrent(const DeploymentConfig &config);
};
