#pragma once

#include "platform/ui/ViewController.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The minimal create screen: one prompt field, a style button, a picture and save. It sends the
// prompt to the asynchronous text-to-image service and shows nothing of the reply. No other
// screen opens it.
class HomeViewController : public ViewController
{
    Q_OBJECT

public:
    explicit HomeViewController(QWidget *keeper = nullptr);

    QPlainTextEdit *textView = nullptr;
    QPushButton *selectedStyleBtn = nullptr;
    QLabel *imgView = nullptr;
    QPushButton *createButton = nullptr;
    QPushButton *saveButton = nullptr;
    const QString placeholder = QStringLiteral("Describe the image you want:");

    void brnCrateAiImageAction();
    void btnSaveAiImage();
    void styleBtnAction() { }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPlaceholder();
    void textViewDidBeginEditing();
    void textViewDidEndEditing();
    void setTextColor(const QColor &color);
    static void showAlert(const QString &title, const QString &message);
};
