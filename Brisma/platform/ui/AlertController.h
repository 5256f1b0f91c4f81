#pragma once

#include "platform/AlertAction.h"
#include "platform/AlertRequest.h"
#include "platform/ui/ViewController.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;
class RoundedPanel;

// An alert (a card in the middle of a dimmed window) or an action sheet (cards at the bottom) with
// a title, a message and buttons in default, cancel and destructive styles. A tapped button
// closes the alert first and then runs its handler.
class AlertController : public ViewController
{
    Q_OBJECT

public:
    enum class Style { Alert, ActionSheet };

    static constexpr int alertWidth = 270;

    AlertController(
        const QString &title, const QString &message, Style style = Style::Alert, QWidget *keeper = nullptr);
    static AlertController *fromRequest(const AlertRequest &request);

    void addAction(const AlertAction &action);
    QList<AlertAction> actions() const { return m_actions; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }
    // The button Return presses; without one, a single button is the preferred one.
    void setPreferredAction(const QString &title) { m_preferredTitle = title; }

    QAbstractButton *buttonForAction(const QString &title) const;
    // Presses the button with that title as the user would; false when there is none.
    bool tapAction(const QString &title);

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void viewDidAppear(bool animated) override;

private:
    void rebuild();
    void trigger(int index);
    void layoutCards();
    QAbstractButton *makeButton(const AlertAction &action, int index, QWidget *parent);
    int cancelIndex() const;

    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    QString m_preferredTitle;
    QList<QAbstractButton *> m_buttons;
    RoundedPanel *m_card = nullptr;
    RoundedPanel *m_cancelCard = nullptr;
    bool m_triggered = false;
};
