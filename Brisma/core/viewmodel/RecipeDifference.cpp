/*
 * Works out all the rows in the constructor; afterwards the object is only read. Prompts are split
 * into distinct words with a comparison key, and each list is checked against the other's keys.
 * The remaining settings are compared as whole strings, sampler and size after being put into a
 * common form. Rows follow the order of the checks.
 */
#include "core/viewmodel/RecipeDifference.h"

#include "core/model/CommonRecipeFormat.h"
#include "core/model/PromptSearchQuery.h"

#include <QSet>

namespace {

const QString none = QStringLiteral("\u2014");

// The words of a prompt, each once, in order, with the key they are compared by.
QList<std::pair<QString, QString>> wordsOf(const std::optional<QString> &prompt)
{
    QList<std::pair<QString, QString>> words;
    if (!prompt)
        return words;
    // The first spelling wins: if "Fox" comes before "fox" and both have the same key, only "Fox"
    // is listed.
    QSet<QString> seen;
    for (const PromptSearchQuery::Span &span : PromptSearchQuery::wordsOf(*prompt)) {
        const QStringView word = QStringView(*prompt).mid(span.start, span.length);
        const QString key = PromptSearchQuery::comparisonKey(word);
        if (!seen.contains(key)) {
            seen.insert(key);
            words.append({word.toString(), key});
        }
    }
    return words;
}

// Matches by key but returns the spelling, in the order of `words`. With "red fox" and "Red fox
// running", one direction gives nothing and the other gives "running".
QStringList missingFrom(
    const QList<std::pair<QString, QString>> &words, const QList<std::pair<QString, QString>> &other)
{
    QSet<QString> keys;
    for (const auto &word : other)
        keys.insert(word.second);
    QStringList missing;
    for (const auto &word : words) {
        if (!keys.contains(word.second))
            missing.append(word.first);
    }
    return missing;
}

// Sampler names written by other tools ("Euler a") and ours ("k_euler_ancestral") are one.
std::optional<QString> samplerOf(const PictureRecipe &recipe)
{
    if (!recipe.sampler)
        return std::nullopt;
    // A name that ourSamplerName() does not know is compared as it was written.
    return CommonRecipeFormat::ourSamplerName(*recipe.sampler).value_or(*recipe.sampler);
}

std::optional<QString> sizeOf(const PictureRecipe &recipe)
{
    if (!recipe.width && !recipe.height)
        return std::nullopt;
    // One known side is enough: a width of 512 without a height gives "512x?".
    return recipe.width.value_or(QStringLiteral("?")) + u'x' + recipe.height.value_or(QStringLiteral("?"));
}

} // namespace

RecipeDifference::RecipeDifference(const PictureRecipe &left, const PictureRecipe &right)
{
    const auto leftWords = wordsOf(left.prompt);
    const auto rightWords = wordsOf(right.prompt);
    m_onlyLeft = missingFrom(leftWords, rightWords);
    m_onlyRight = missingFrom(rightWords, leftWords);
    // One side with words of its own is enough for this row. Only when neither has any are the
    // full texts compared, and there an absent prompt equals an empty one.
    if (!m_onlyLeft.isEmpty() || !m_onlyRight.isEmpty()) {
        m_rows.append({QStringLiteral("Prompt words"),
            m_onlyLeft.isEmpty() ? none : m_onlyLeft.join(u' '),
            m_onlyRight.isEmpty() ? none : m_onlyRight.join(u' ')});
    } else if (left.prompt.value_or(QString()) != right.prompt.value_or(QString())) {
        // The same words in another order, or other punctuation.
        m_rows.append({QStringLiteral("Prompt"), left.prompt.value_or(none), right.prompt.value_or(none)});
    }

    // Here an absent value differs from an empty one, and text is compared rather than numbers:
    // "7" and "7.0" make a row.
    const auto compare = [&](const QString &setting, const std::optional<QString> &a,
                             const std::optional<QString> &b) {
        if (a != b)
            m_rows.append({setting, a.value_or(none), b.value_or(none)});
    };
    compare(QStringLiteral("Negative prompt"), left.negativePrompt, right.negativePrompt);
    compare(QStringLiteral("Seed"), left.seed, right.seed);
    compare(QStringLiteral("Steps"), left.steps, right.steps);
    compare(QStringLiteral("Sampler"), samplerOf(left), samplerOf(right));
    compare(QStringLiteral("CFG scale"), left.cfgScale, right.cfgScale);
    compare(QStringLiteral("Size"), sizeOf(left), sizeOf(right));
    compare(QStringLiteral("Engine"), left.model, right.model);
}
