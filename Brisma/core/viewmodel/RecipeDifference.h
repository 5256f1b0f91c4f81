#pragma once

#include "core/model/PictureRecipe.h"

#include <QList>
#include <QString>
#include <QStringList>

// What differs between the recipes of two pictures, as the compare view lists it: one row per
// setting that differs, and for the prompt the words each one has that the other lacks.
class RecipeDifference
{
public:
    struct Row
    {
        QString setting; // "Prompt words", "Seed", "Steps", ...
        QString left; // the first picture's value ("—" when it has none)
        QString right;
        bool operator==(const Row &) const = default;
    };

    RecipeDifference(const PictureRecipe &left, const PictureRecipe &right);

    const QList<Row> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The prompt words only the first (second) prompt has, in its order, compared ignoring
    // case and accents.
    const QStringList &wordsOnlyLeft() const { return m_onlyLeft; }
    const QStringList &wordsOnlyRight() const { return m_onlyRight; }

private:
    QList<Row> m_rows;
    QStringList m_onlyLeft;
    QStringList m_onlyRight;
};
