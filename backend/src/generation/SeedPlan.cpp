/*
 * Turns a requested seed, or a random one, into a run of consecutive nonzero seeds.
 */
#include "generation/SeedPlan.h"

#include <QRandomGenerator>

qint64 SeedPlan::pick()
{
    return qint64(QRandomGenerator::global()->bounded(quint64(1), quint64(4294967296ull)));
}

QList<qint64> SeedPlan::seeds(qint64 requested, int count)
{
    QList<qint64> seeds;
    quint64 next = quint64(requested == 0 ? pick() : requested);
    while (seeds.size() < count) {
        // Requested -1 with two pictures gives -1, then 1.
        if (next != 0)
            seeds.append(qint64(next)); // two's complement wrap past the largest seed
        ++next;
    }
    return seeds;
}
