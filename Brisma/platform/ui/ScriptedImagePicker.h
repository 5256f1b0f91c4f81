#pragma once

#include "platform/ui/ImagePicker.h"

#include <QList>
#include <QSet>

// Test double for the pickers: sources can be made unavailable, the next pick is scripted
// (a picture, or a cancel), and every presentation is recorded. Answers come later on the main
// queue.
class ScriptedImagePicker : public ImagePicker
{
public:
    bool isSourceTypeAvailable(ImagePickerSource source) const override
    {
        return !m_unavailable.contains(source);
    }
    void present(
        ViewController *from, ImagePickerSource source, QObject *context, Completion completion) override;

    void setSourceAvailable(ImagePickerSource source, bool available);
    void pickNext(const QImage &image) { m_answers.append({false, image}); }
    void cancelNext() { m_answers.append(ImagePickerResult()); }
    QList<ImagePickerSource> presentedSources() const { return m_presented; }

private:
    QSet<ImagePickerSource> m_unavailable;
    QList<ImagePickerResult> m_answers;
    QList<ImagePickerSource> m_presented;
};
