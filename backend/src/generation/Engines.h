/*
 * Holds the fixed tables of engines and samplers together with lookups over them. Each table is a
 * function-local static, built on first use and then shared by reference, so callers need no
 * set-up and no instance. Lookups are linear scans, which suits tables this short.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The engines and samplers a generation request may name, by the identifiers the service uses.
class Engines
{
public:
    struct Engine
    {
        QString id;
        QString displayName;
        // Unavailable engines stay in the table and can still be found by id; only availableIds()
        // leaves them out.
        bool available;
    };

    static const QList<Engine> &all()
    {
        static const QList<Engine> engines = {
            {QStringLiteral("stable-diffusion-v1-4"), QStringLiteral("Stable Diffusion v1.4"), true},
            {QStringLiteral("stable-diffusion-v1-5"), QStringLiteral("Stable Diffusion v1.5"), true},
            {QStringLiteral("stable-diffusion-512-v2-0"), QStringLiteral("Stable Diffusion v2.0"), true},
            {QStringLiteral("stable-diffusion-768-v2-0"), QStringLiteral("Stable Diffusion v2.0-768"), true},
            {QStringLiteral("stable-diffusion-512-v2-1"), QStringLiteral("Stable Diffusion v2.1"), true},
            {QStringLiteral("stable-diffusion-768-v2-1"), QStringLiteral("Stable Diffusion v2.1-768"), true},
            {QStringLiteral("stable-inpainting-v1-0"), QStringLiteral("Stable Inpainting v1.0"), false},
            {QStringLiteral("stable-inpainting-512-v2-0"), QStringLiteral("Stable Inpainting v2.0-512"),
                false},
        };
        return engines;
    }

    // The comparison is exact and case-sensitive, and an unknown id gives null. The pointer leads
    // into the static table, so callers may keep it without owning it.
    static const Engine *find(const QString &id)
    {
        for (const Engine &engine : all()) {
            if (engine.id == id)
                return &engine;
        }
        return nullptr;
    }

    static QStringList availableIds()
    {
        QStringList ids;
        for (const Engine &engine : all()) {
            if (engine.available)
                ids.append(engine.id);
        }
        return ids;
    }

    // DiffusionUpstream::samplerName() has an entry for each of these names. A name added only
    // here would be sent to the diffusion server as an empty sampler name.
    static const QStringList &samplers()
    {
        static const QStringList names = {
            QStringLiteral("Automatic"),
            QStringLiteral("ddim"),
            QStringLiteral("plms"),
            QStringLiteral("k_euler"),
            QStringLiteral("k_euler_ancestral"),
            QStringLiteral("k_heun"),
            QStringLiteral("k_dpm_2"),
            QStringLiteral("k_dpm_2_ancestral"),
            QStringLiteral("k_lms"),
            QStringLiteral("k_dpmpp_2s_ancestral"),
            QStringLiteral("k_dpmpp_2m"),
        };
        return names;
    }
};
