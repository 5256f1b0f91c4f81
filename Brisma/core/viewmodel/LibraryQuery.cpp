/*
 * Filters a list of projects and puts those that remain in the chosen order. apply is the way in:
 * it asks matches about each project when a filter is set, and matches turns to madeAt for the
 * date bounds. Filters add up, so a project must pass all that are set. The caller's list is left
 * as it was.
 */
#include "core/viewmodel/LibraryQuery.h"

#include <QCollator>
#include <algorithm>

namespace {

// Below this a date value can only be seconds: in milliseconds it would be early 1973.
constexpr qint64 smallestMilliseconds = 100'000'000'000;

} // namespace

std::optional<QDateTime> LibraryQuery::madeAt(const PromptStabilityData &project)
{
    if (project.resultImages.isEmpty() || !project.resultImages.first().date)
        return std::nullopt;
    const qint64 value = *project.resultImages.first().date;
    // 1,700,000,000 is below the limit, so it is read as seconds and becomes 1,700,000,000,000
    // milliseconds, in November 2023.
    return QDateTime::fromMSecsSinceEpoch(value < smallestMilliseconds ? value * 1000 : value);
}

bool LibraryQuery::matches(const PromptStabilityData &project) const
{
    if (favouritesOnly) {
        const bool starred = project.isFavourite
            || std::any_of(project.resultImages.cbegin(), project.resultImages.cend(),
                [](const ResultImage &image) { return image.isFavourite; });
        if (!starred)
            return false;
    }
    if (!engine.isEmpty() && project.egine != engine)
        return false;
    if (!styleText.isEmpty() && !project.propmt.value_or(QString()).contains(styleText, Qt::CaseInsensitive))
        return false;
    if (from || to) {
        const auto made = madeAt(project);
        if (!made)
            return false;
        // Days are compared in local time and both bounds are included; a project without a date
        // fails as soon as one bound is set.
        const QDate day = made->toLocalTime().date();
        if ((from && day < *from) || (to && day > *to))
            return false;
    }
    return true;
}

QList<PromptStabilityData> LibraryQuery::apply(const QList<PromptStabilityData> &projects) const
{
    QList<PromptStabilityData> found;
    if (favouritesOnly || !engine.isEmpty() || !styleText.isEmpty() || from || to) {
        for (const PromptStabilityData &project : projects) {
            if (matches(project))
                found.append(project);
        }
    } else {
        found = projects;
    }
    switch (order) {
    case Order::oldestFirst:
        break;
    case Order::newestFirst:
        // The given order is taken as oldest first, so reversing is enough and no date is read.
        std::reverse(found.begin(), found.end());
        break;
    case Order::byPrompt: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        // Projects without a prompt go last. Numeric mode puts "cat 2" before "cat 10", and the
        // stable sort leaves equal prompts in their given order.
        std::stable_sort(found.begin(), found.end(), [&](const auto &a, const auto &b) {
            if (!a.propmt || !b.propmt)
                return a.propmt.has_value() && !b.propmt.has_value();
            return collator.compare(*a.propmt, *b.propmt) < 0;
        });
        break;
    }
    }
    return found;
}
