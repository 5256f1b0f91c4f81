#pragma once

#include "platform/ui/ViewController.h"

#include <functional>

class QAbstractButton;
class QLabel;

// The in-app rating sheet: the application's icon, five stars, "Not Now", and "Submit" once a
// star is chosen. The chosen rating goes to the completion (0 when the user declined).
class RatingSheetController : public ViewController
{
    Q_OBJECT

public:
    using Completion = std::function<void(int stars)>;

    explicit RatingSheetController(Completion completion, QWidget *keeper = nullptr);

    int rating() const { return m_rating; }
    void setRating(int stars);
    QAbstractButton *starButton(int stars) const; // 1 to 5
    QAbstractButton *notNowButton() const { return m_notNow; }
    QAbstractButton *submitButton() const { return m_submit; }

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish(int stars);

    Completion m_completion;
    QWidget *m_card = nullptr;
    QList<QAbstractButton *> m_stars;
    QAbstractButton *m_notNow = nullptr;
    QAbstractButton *m_submit = nullptr;
    int m_rating = 0;
    bool m_finished = false;
};
