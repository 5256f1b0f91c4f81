/*
 * Builds a small prompt form in code and hands its input to shared services. Creating sends the
 * prompt and the style button's caption to the API manager; saving passes the shown picture to the
 * photo library and reports the outcome in an alert. The prompt field imitates a placeholder with
 * real text, so its text colour doubles as state: light grey means that no prompt has been
 * entered. An event filter on the field swaps that text in and out as focus comes and goes.
 */
#include "screens/create/HomeViewController.h"

#include "core/api/APIManager.h"
#include "platform/AlertPresenter.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/UiServices.h"
#include "shell/widgets/SaveFailureAlert.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This exact value marks the placeholder: textViewDidBeginEditing compares the field's colour with
// it for equality, so showPlaceholder has to paint with the same constant.
const QColor lightGray(170, 170, 170);

} // namespace

HomeViewController::HomeViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("HomeViewController"));
}

void HomeViewController::viewDidLoad()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("HomeViewController { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 40, 20, 24);
    layout->setSpacing(14);

    textView = new QPlainTextEdit(this);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setFixedHeight(120);
    textView->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; border: 1px solid gray; border-radius: 5px; padding: 4px; }"));
    // Focus changes of the field reach eventFilter through this, with no need to subclass the text
    // edit.
    textView->installEventFilter(this);
    layout->addWidget(textView);

    selectedStyleBtn = new QPushButton(QStringLiteral("Fantasy"), this);
    selectedStyleBtn->setObjectName(QStringLiteral("selectedStyleBtn"));
    connect(selectedStyleBtn, &QPushButton::clicked, this, [this] { styleBtnAction(); });
    layout->addWidget(selectedStyleBtn);

    createButton = new QPushButton(QStringLiteral("Create"), this);
    createButton->setObjectName(QStringLiteral("createButton"));
    connect(createButton, &QPushButton::clicked, this, [this] { brnCrateAiImageAction(); });
    layout->addWidget(createButton);

    imgView = new QLabel(this);
    imgView->setObjectName(QStringLiteral("imgView"));
    imgView->setAlignment(Qt::AlignCenter);
    imgView->setMinimumHeight(240);
    imgView->setScaledContents(false);
    layout->addWidget(imgView, 1);

    saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(saveButton, &QPushButton::clicked, this, [this] { btnSaveAiImage(); });
    layout->addWidget(saveButton);

    // Comes last because it writes to textView, which has to exist by then.
    showPlaceholder();
}

void HomeViewController::setTextColor(const QColor &color)
{
    QPalette palette = textView->palette();
    palette.setColor(QPalette::Text, color);
    textView->setPalette(palette);
}

void HomeViewController::showPlaceholder()
{
    textView->setPlainText(placeholder);
    setTextColor(lightGray);
}

bool HomeViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textView) {
        if (event->type() == QEvent::FocusIn)
            textViewDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            textViewDidEndEditing();
    }
    // The event is only observed, so the field still gets its focus events and shows its cursor as
    // usual.
    return ViewController::eventFilter(watched, event);
}

// The colour decides, not the text, so a prompt already typed in black survives when the field
// regains focus.
void HomeViewController::textViewDidBeginEditing()
{
    if (textView->palette().color(QPalette::Text) == lightGray) {
        textView->clear();
        setTextColor(Qt::black);
    }
}

void HomeViewController::textViewDidEndEditing()
{
    if (textView->toPlainText().isEmpty())
        showPlaceholder();
}

void HomeViewController::brnCrateAiImageAction()
{
    const QString text = textView->toPlainText();
    // The placeholder is real content of the field, so it is compared too; a prompt typed with
    // exactly those words is refused as well.
    if (text.isEmpty() || text == placeholder) {
        showAlert(QStringLiteral("Alert"), QStringLiteral("please enter text to draw image"));
        return;
    }
    // Dropping focus runs textViewDidEndEditing through the event filter. The text is not empty
    // here, so the prompt stays in the field.
    if (textView->hasFocus())
        textView->clearFocus();
    const QString style = selectedStyleBtn->text();
    // The lambda holds copies of the prompt and style read at the tap, so edits made during the
    // 0.1 second wait do not change the request.
    MainQueue::shared().asyncAfter(
        0.1, this, [text, style] { APIManager::shared().submitTextToImage(text, style); });
}

void HomeViewController::btnSaveAiImage()
{
    const QPixmap picture = imgView->pixmap();
    if (picture.isNull()) {
        showAlert(QStringLiteral("Save error"), QStringLiteral("No image to save"));
        return;
    }
    // The callback captures nothing from the screen. An engaged optional means the save failed and
    // carries the message to show; an empty one means success.
    UiServices::photoLibrary().saveImage(picture.toImage(), this, [](const std::optional<QString> &error) {
        if (error)
            PlatformServices::alerts().present(
                SaveFailureAlert::request(QStringLiteral("Save error"), *error));
        else
            showAlert(
                QStringLiteral("Saved!"), QStringLiteral("Your AI image has been saved to your photos."));
    });
}

void HomeViewController::showAlert(const QString &title, const QString &message)
{
    PlatformServices::alerts().present(
        AlertRequest {title, message, {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
}
