#pragma once

#include "generation/GenerationOutcome.h"
#include "generation/GenerationRequest.h"
#include "generation/PictureMaker.h"
#include "paint/StyleLooks.h"

#include <functional>

// Paints the pictures of a request here, in parallel on the available cores.
class LocalGenerator : public PictureMaker
{
public:
    // `pictureDone` is told the number of pictures finished so far, from the painting threads;
    // `stop` is asked before each picture and skips the rest once it answers yes.
    static GenerationOutcome generate(const GenerationRequest &request, const QList<qint64> &seeds,
        const std::function<void(int done)> &pictureDone = {}, const std::function<bool()> &stop = {},
        const StyleLooks &looks = {});

    explicit LocalGenerator(StyleLooks looks = {})
        : m_looks(std::move(looks))
    {
    }

    GenerationOutcome make(GenerationJob &job) override;
    QString name() const override { return QStringLiteral("this server's painter"); }

private:
    StyleLooks m_looks;
};
