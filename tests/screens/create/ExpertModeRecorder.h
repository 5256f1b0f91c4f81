/*
 * Gathers the delegate calls of the panel and its pop-ups in one ordered list of strings, so a
 * test can check what was reported, how often and in which order by comparing text. An override
 * turns its arguments into text and appends an entry, with typeName() and phaseName() spelling out
 * the enums. An image can't be written as text, so the latest one is also kept in lastInputImage.
 * adaptivePresentationStyle() answers a question rather than reporting an event and leaves no
 * entry.
 */
#pragma once

#include "platform/ui/AdaptivePresentationControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "screens/create/CustomAspectRatioDelegate.h"
#include "screens/create/ExpertModeViewDelegate.h"
#include "screens/create/ImageSelectionPopUpDelegate.h"
#include "screens/create/NumberOfImageCountDelegate.h"
#include "screens/create/PopUpDataDelegate.h"
#include "screens/library/ModifierListDelegate.h"

#include <QStringList>

// Stands in for the create screen in the expert panel's tests: a screen that receives every
// call of the panel, its pop-ups and sheets, and writes each one into `calls` as a short text
// ("engine:diffusion_v1", "steps:steps:31:moved", "dismiss", "aspect:custom:512x512", ...).
// Like the create screen and the panel, it keeps its popovers as popovers on a phone-sized window.
class ExpertModeRecorder : public ViewController,
                           public AdaptivePresentationControllerDelegate,
                           public ExpertModeViewDelegate,
                           public PopUpDataDelegate,
                           public CustomAspectRatioDelegate,
                           public NumberOfImageCountDelegate,
                           public ImageSelectionPopUpDelegate,
                           public ModifierListDelegate
{
public:
    QStringList calls;
    // Empty both before the first call and after the image was removed; `calls` tells the two
    // apart, since a removal adds "image:none".
    std::optional<QImage> lastInputImage;

    void didSelectAspectSize(const AIArtDataModel::AspectRatio &aspectSize) override
    {
        using Kind = AIArtDataModel::AspectRatio::Kind;
        // Only a custom ratio carries its pixel size into the text; the fixed ones are told by
        // name alone. There is no default case, so a kind without a case of its own would add no
        // entry.
        switch (aspectSize.kind()) {
        case Kind::square:
            calls << QStringLiteral("aspect:square");
            break;
        case Kind::ratio2_3:
            calls << QStringLiteral("aspect:ratio2_3");
            break;
        case Kind::ratio3_2:
            calls << QStringLiteral("aspect:ratio3_2");
            break;
        case Kind::custom:
            calls << QStringLiteral("aspect:custom:%1x%2")
                         .arg(aspectSize.pixelSize().width())
                         .arg(aspectSize.pixelSize().height());
            break;
        }
    }
    void didEnterSeedValue(qint64 seed) override { calls << QStringLiteral("seed:%1").arg(seed); }
    void didSelectInputImage(const std::optional<QImage> &image) override
    {
        // The optional alone decides the text: a filled one reads "image:set" even if the QImage
        // in it is null.
        lastInputImage = image;
        calls << (image ? QStringLiteral("image:set") : QStringLiteral("image:none"));
    }

    void didSelectStableEngine(AIArtDataModel::AIStabileEngine engine) override
    {
        calls << QStringLiteral("engine:") + engine.rawValue();
    }
    void didChangeSteps(PopUpListType type, int steps, TouchPhase event) override
    {
        // The list's name leads the entry, so a steps list dragged to 31 reads "steps:31:moved",
        // while the scale list starts with "cfgScale:".
        calls << QStringLiteral("%1:%2:%3").arg(typeName(type)).arg(steps).arg(phaseName(event));
    }
    void didSelectSamplerEngine(AIArtDataModel::SamplerEngine sampler) override
    {
        calls << QStringLiteral("sampler:") + sampler.rawValue();
    }
    void didDismissPopUp() override { calls << QStringLiteral("dismiss"); }

    void didChangeCustomAspectSize(const QSizeF &size) override
    {
        // Whole floating-point values are written without decimals, so 512 by 768 reads
        // "customSize:512x768". The prefix differs from "aspect:custom:", which keeps the two
        // calls apart in the list.
        calls << QStringLiteral("customSize:%1x%2").arg(size.width()).arg(size.height());
    }

    void didSelectNumberOfImagesForOutput(NumberOfOutputImages numberOfImage) override
    {
        // Writes the number the catalogue gives for the value, not the enum's underlying integer.
        calls << QStringLiteral("count:%1").arg(NumberOfOutputImagesCatalogue::count(numberOfImage));
    }

    ViewController::ModalPresentationStyle adaptivePresentationStyle(
        PopoverPresentationController *controller) override
    {
        Q_UNUSED(controller);
        return ViewController::ModalPresentationStyle::None;
    }

    void didSelectStyle(const StyleDataModel &style) override
    {
        calls << QStringLiteral("style:") + style.name;
    }
    void applyPromptText(const QString &text) override { calls << QStringLiteral("prompt:") + text; }

    void didChooseReplaceImage() override { calls << QStringLiteral("replace"); }
    void didChooseRemoveImage() override { calls << QStringLiteral("remove"); }

    // A value outside the named ones ends in an empty string, and its didChangeSteps() entry would
    // then begin with a colon.
    static QString typeName(PopUpListType type)
    {
        switch (type) {
        case PopUpListType::engine:
            return QStringLiteral("engine");
        case PopUpListType::sampler:
            return QStringLiteral("sampler");
        case PopUpListType::steps:
            return QStringLiteral("steps");
        case PopUpListType::cfgScale:
            return QStringLiteral("cfgScale");
        case PopUpListType::imageSelection:
            return QStringLiteral("imageSelection");
        }
        return {};
    }
    // Gives the last part of a didChangeSteps() entry, which lets a test tell values passed during
    // a drag ("moved") from the one it finished on ("ended").
    static QString phaseName(TouchPhase phase)
    {
        switch (phase) {
        case TouchPhase::began:
            return QStringLiteral("began");
        case TouchPhase::moved:
            return QStringLiteral("moved");
        case TouchPhase::stationary:
            return QStringLiteral("stationary");
        case TouchPhase::ended:
            return QStringLiteral("ended");
        case TouchPhase::cancelled:
            return QStringLiteral("cancelled");
        }
        return {};
    }
};
