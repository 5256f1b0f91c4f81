#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The bar on top of a navigation stack: a back button (while there is a page to go back to)
// and the title of the top page.
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 44;

    explicit NavigationBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // An empty back title shows "Back".
    void setBackButton(bool visible, const QString &backTitle = {});
    QToolButton *backButton() const { return m_back; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_back;
    QLabel *m_title;
};
