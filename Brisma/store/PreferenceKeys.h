#pragma once

#include <QString>

// Every key the application keeps in the preferences store; no other key is written.
namespace PreferenceKeys {

// Catalogue caches: binary property lists of whole lists, kept as data.
inline const QString styleDataFromAPI = QStringLiteral("StyleDataFromAPI");
inline const QString randomPromptFromAPI = QStringLiteral("randomPromptFromAPI");
inline const QString stabilityIdeasDataFromAPI = QStringLiteral("stabilityIdeasDataFromAPI");
inline const QString enhancerDataFromApi = QStringLiteral("enhancerDataFromApi");
// The prompt history, newest first, in the same form.
inline const QString promptHistoryData = QStringLiteral("promptHistoryData");

inline const QString appTourCompleted = QStringLiteral("AppTourCompleted"); // boolean
inline const QString selectedTheme = QStringLiteral("SelectedTheme"); // integer: 0 dark, 1 light
inline const QString totalAppSessionCount = QStringLiteral("totalAppSessionCount"); // integer
inline const QString isReviewCompleteWithSessionOfApp
    = QStringLiteral("isReviewCompleteWithSessionOfApp"); // boolean
inline const QString showSavedPreview = QStringLiteral("showSavedPreview"); // boolean
// The generations that went on in the background and have not ended yet: a list of
// dictionaries (id, prompt, projectPrompt), oldest first.
inline const QString unfinishedGenerationJobs = QStringLiteral("unfinishedGenerationJobs");

} // namespace PreferenceKeys
