#pragma once

#include "core/model/PromptStabilityData.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// How the projects screen orders and narrows its projects, on top of the search: a sort order
// and filters that all have to hold.
struct LibraryQuery
{
    enum class Order {
        oldestFirst, // the store's own order: the order the projects were made in
        newestFirst,
        byPrompt, // alphabetical, ignoring case; projects without a prompt last
    };

    Order order = Order::oldestFirst;
    bool favouritesOnly = false;
    // The engine's display name (`egine`), exactly; empty: any.
    QString engine;
    // Words a style adds to the prompt (its prompt text); empty: any. A project keeps no style
    // of its own, only the prompt the style was added to.
    QString styleText;
    // Inclusive, in local dates, of the project's date (its first picture's).
    std::optional<QDate> from;
    std::optional<QDate> to;

    bool isDefault() const { return *this == LibraryQuery(); }
    bool matches(const PromptStabilityData &project) const;
    // The projects that match, in the order asked for.
    QList<PromptStabilityData> apply(const QList<PromptStabilityData> &projects) const;

    // When the project was made, from its first picture's service date (milliseconds since
    // 1970; older replies gave seconds); absent when it has none.
    static std::optional<QDateTime> madeAt(const PromptStabilityData &project);

    bool operator==(const LibraryQuery &) const = default;
};
