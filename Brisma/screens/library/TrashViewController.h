#pragma once

#include "platform/ui/ViewController.h"
#include "store/TrashContents.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The Trash: the projects and pictures deleted in the last 30 days, most recent first, each
// with the days it has left. The picked ones can be restored to their place in the library;
// emptying removes everything for good, after one question.
class TrashViewController : public ViewController
{
    Q_OBJECT

public:
    explicit TrashViewController(QWidget *keeper = nullptr);

    QToolButton *backButton = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *noteLabel = nullptr;
    QListWidget *trashList = nullptr;
    QPushButton *restoreButton = nullptr;
    QPushButton *emptyButton = nullptr;

    const TrashContents &contents() const { return m_contents; }

public Q_SLOTS:
    void restoreAction();
    void emptyAction();
    void backAction();

Q_SIGNALS:
    // Something came back to the library or left the Trash: the projects screen reads again.
    void libraryChanged();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange() override;

private:
    void reload();
    void applyLook();
    void updateButtons();

    TrashContents m_contents;
};
