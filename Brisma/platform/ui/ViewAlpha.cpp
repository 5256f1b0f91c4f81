/*
 * Fades a widget through a QGraphicsOpacityEffect, told apart from other effects by its object
 * name; setting and reading the alpha both start from that lookup.
 */
#include "platform/ui/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>

namespace {

const char *const alphaEffectName = "brismaViewAlpha";

QGraphicsOpacityEffect *alphaEffect(const QWidget *view)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    return effect && effect->objectName() == QLatin1String(alphaEffectName) ? effect : nullptr;
}

} // namespace

void ViewAlpha::setAlpha(QWidget *view, double alpha)
{
    if (!view)
        return;
    // Out-of-range values are pinned, so 1.4 counts as 1 and takes the effect off.
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto *effect = alphaEffect(view);
    if (alpha >= 1.0) {
        // QWidget deletes the effect it replaces, so nothing is left to free.
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        if (view->graphicsEffect())
            return;
        effect = new QGraphicsOpacityEffect(view);
        effect->setObjectName(QLatin1String(alphaEffectName));
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

double ViewAlpha::alpha(const QWidget *view)
{
    if (!view)
        return 0.0;
    const auto *effect = alphaEffect(view);
    return effect ? effect->opacity() : 1.0;
}
