#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// Finds the objects a person names on the command line: by the whole id `brisma projects` shows,
// or by its start when no other id begins the same way (as short as one likes to type).
class IdResolver
{
public:
    explicit IdResolver(QList<QUuid> known);

    // The ids named, in the order given, each once; empty, with error set, when one of them
    // names nothing or more than one.
    QList<QUuid> resolve(const QStringList &typed, QString &error) const;

    // The shortest start the resolver accepts: fewer characters would name too many.
    static constexpr int shortestPrefix = 4;

private:
    QList<QUuid> m_known;
    QStringList m_texts;
};
