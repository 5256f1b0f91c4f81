/*
 * Paints a flat bar with a separator line and places a back button at the left and a title in the
 * centre. The button's text and visibility decide how much room the title gets, so changing them
 * lays the bar out again. A click on the button is only passed on as backTapped; the bar itself
 * changes no pages.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/ToolkitColors.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    const auto &colors = ToolkitColors::current();
    m_back->setObjectName(QStringLiteral("navigationBackButton"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setAutoRaise(true);
    m_back->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; border: none; font-size: 17px; padding: 0 8px; }"
                       "QToolButton:pressed { color: %2; }")
            .arg(colors.accent.name(), colors.accent.darker(140).name()));
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backTapped);

    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, colors.textPrimary);
    m_title->setPalette(palette);
}

void NavigationBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString NavigationBar::title() const
{
    return m_title->text();
}

void NavigationBar::setBackButton(bool visible, const QString &backTitle)
{
    m_back->setText(QStringLiteral("\u2039 ") + (backTitle.isEmpty() ? QStringLiteral("Back") : backTitle));
    m_back->setVisible(visible);
    // A new text changes the button's width without resizing the bar, so the layout is run by
    // hand. The handler ignores its event, which makes null fine here.
    resizeEvent(nullptr);
}

QSize NavigationBar::sizeHint() const
{
    return {320, barHeight};
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto &colors = ToolkitColors::current();
    painter.fillRect(rect(), colors.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.separator);
}

void NavigationBar::resizeEvent(QResizeEvent *)
{
    // The button gets at most a third of the bar. At width 320 a button wanting 120 gets 106, and
    // the title gets 320 - 2 * 106 = 108; without a button the margins are 16 and the title gets
    // 288.
    const int backWidth = m_back->isVisible() ? std::min(m_back->sizeHint().width(), width() / 3) : 0;
    m_back->setGeometry(0, 0, backWidth, height());
    // The title stays centred on the bar, clear of the back button on both sides.
    const int side = std::max(backWidth, 16);
    m_title->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
}
