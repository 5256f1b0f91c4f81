/*
 * Shows the shortcut rows on a centred card over the dimmed current screen. The rows are handed in
 * at construction, viewDidLoad() lays them out as a grid of two columns, paintEvent() draws the
 * dimming behind the card and a mouse press dismisses the whole overlay.
 */
#include "shell/app/ShortcutsViewController.h"

#include "shell/theme/ThemeRoles.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ShortcutsViewController::ShortcutsViewController(QList<QPair<QString, QString>> rows, QWidget *keeper)
    : ViewController(keeper)
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("ShortcutsViewController"));
    // The translucent fill in paintEvent() relies on the screen beneath staying visible.
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void ShortcutsViewController::viewDidLoad()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    // This stretch and its twin after the card share the spare height equally, which centres the
    // card.
    outer->addStretch(1);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("shortcutsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(460);
    // The selector names the card alone, so the labels inside it do not get the background and
    // corners too.
    ThemeRoles::setStyleSheet(card,
        QStringLiteral("#shortcutsCard { background: @appGrayBackground; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *title = new QLabel(tr("Keyboard shortcuts"), card);
    title->setObjectName(QStringLiteral("shortcutsTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    ThemeRoles::setTextColor(title, {AppColor::appTextTitleColor});
    column->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    for (int row = 0; row < m_rows.size(); ++row) {
        auto *keys = new QLabel(m_rows.at(row).first, card);
        QFont keyFont = keys->font();
        keyFont.setBold(true);
        keys->setFont(keyFont);
        auto *what = new QLabel(m_rows.at(row).second, card);
        what->setWordWrap(true);
        ThemeRoles::setTextColor(keys, {AppColor::appTextTitleColor});
        ThemeRoles::setTextColor(what, {AppColor::appTextTitleColor});
        grid->addWidget(keys, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(what, row, 1);
    }
    // Spare width goes to the descriptions, while the keys take only what they need.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

void ShortcutsViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 140 out of 255 is about 55 % black. Child widgets paint after their parent, so
    // the card itself is not dimmed.
    painter.fillRect(rect(), QColor(0, 0, 0, 140));
}

void ShortcutsViewController::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from travelling on to a parent widget. The check keeps a second
    // press during the fade from starting another dismissal.
    event->accept();
    if (!isBeingDismissed())
        dismiss(true);
}
