/*
 * Plays back scripted picks in order, one for each presentation, and delivers them on the main
 * queue.
 */
#include "platform/ui/ScriptedImagePicker.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

void ScriptedImagePicker::setSourceAvailable(ImagePickerSource source, bool available)
{
    if (available)
        m_unavailable.remove(source);
    else
        m_unavailable.insert(source);
}

void ScriptedImagePicker::present(
    ViewController *, ImagePickerSource source, QObject *context, Completion completion)
{
    // An unavailable source leaves no trace: nothing is recorded, no scripted pick is used up and
    // the completion is not called.
    if (!isSourceTypeAvailable(source))
        return;
    m_presented.append(source);
    // Without a scripted pick the user cancels.
    const ImagePickerResult result = m_answers.isEmpty() ? ImagePickerResult() : m_answers.takeFirst();
    MainQueue::shared().async(context ? context : QCoreApplication::instance(), [completion, result] {
        if (completion)
            completion(result);
    });
}
