#pragma once

#include <QPointer>

class CreateStyleViewController;
class NumberOfImagesPopUpViewController;
class QAbstractButton;
class QString;
struct CutOutModel;

// The screens and pop-ups the create screen opens, each set up with the create screen as the
// receiver of its choice.
class CreateScreenRoutes
{
public:
    explicit CreateScreenRoutes(CreateStyleViewController *screen);

    // The number-of-images picker, made the first time a create bar opens it and kept by the
    // screen, so that it survives being dismissed and keeps its current entry.
    NumberOfImagesPopUpViewController *numberOfImagesPicker();
    void openNumberOfImagesPicker(QAbstractButton *sender);
    void presentCustomAspectSheet();

    void presentResult(const CutOutModel &reply);
    void presentIdea(int index);
    void presentWelcomeTour();
    void presentPromptHistory();
    void pushMyProjects();
    void presentModifiers(const QString &prompt);
    void presentStyleList();
    // The jobs list; a finished job's Open shows its project over the create screen.
    void presentJobs();

private:
    CreateStyleViewController *m_screen;
    QPointer<NumberOfImagesPopUpViewController> m_numberOfImagesPicker;
};
