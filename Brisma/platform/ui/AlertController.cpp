/*
 * Builds and lays out the cards of an alert or action sheet and turns clicks, keys and taps into a
 * single answer. Loading the view, or adding an action after that, runs rebuild(), which recreates
 * the cards and ends in layoutCards(); resizing runs only the layout. Buttons, keyboard and
 * outside taps all end in trigger(), which accepts the first answer and ignores later ones. An
 * action's index in m_actions ties it to its button in m_buttons, whatever order the buttons are
 * shown in.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/RoundedPanel.h"
#include "platform/ui/ToolkitColors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int cornerRadius = 14;
constexpr int alertButtonHeight = 44;
constexpr int sheetButtonHeight = 57;
constexpr int sheetMargin = 8;

QWidget *separator(QWidget *parent, Qt::Orientation orientation)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    // HexArgb keeps the alpha of the color, which the default form of name() drops.
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(ToolkitColors::current().separator.name(QColor::HexArgb)));
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QLabel *textLabel(const QString &text, int pixelSize, bool bold, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Titles and messages are shown literally, so a "<b>" in them is not taken as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QWidget *keeper)
    : ViewController(keeper)
    , m_message(message)
    , m_style(style)
{
    setObjectName(QStringLiteral("alertController"));
    // Read out by a screen reader as it appears, title and message, wherever the focus is.
    AccessibleMarks::setRole(this, QAccessible::AlertMessage);
    // Without a title the message becomes the name, and the description stays empty so that the
    // same words are not given twice.
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(title.isEmpty() ? QString() : message);
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    setFocusPolicy(Qt::StrongFocus);
}

AlertController *AlertController::fromRequest(const AlertRequest &request)
{
    auto *alert = new AlertController(request.title, request.message);
    for (const AlertAction &action : request.actions)
        alert->addAction(action);
    return alert;
}

void AlertController::addAction(const AlertAction &action)
{
    // Before the view is loaded the action is just stored, and viewDidLoad() builds all buttons at
    // once. Afterwards each addition rebuilds the cards.
    m_actions.append(action);
    if (isViewLoaded())
        rebuild();
}

int AlertController::cancelIndex() const
{
    // The first cancel action counts; a further one is placed like an ordinary button, though
    // still drawn bold.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i).style == AlertAction::Style::Cancel)
            return i;
    }
    return -1;
}

void AlertController::viewDidLoad()
{
    rebuild();
}

QAbstractButton *AlertController::makeButton(const AlertAction &action, int index, QWidget *parent)
{
    const auto &colors = ToolkitColors::current();
    auto *button = new QPushButton(action.title, parent);
    button->setObjectName(QStringLiteral("alertAction"));
    button->setProperty("actionTitle", action.title);
    button->setCursor(Qt::PointingHandCursor);
    // Buttons take no focus, so the keys stay with the alert and keyPressEvent() decides what
    // Return and Escape do.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(m_style == Style::Alert ? alertButtonHeight : sheetButtonHeight);
    const QColor text = action.style == AlertAction::Style::Destructive ? colors.destructive : colors.accent;
    const bool bold = action.style == AlertAction::Style::Cancel;
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                         "font-size: %2px; font-weight: %3; padding: 0 12px; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(text.name(), QString::number(m_style == Style::Alert ? 17 : 20),
                                  bold ? QStringLiteral("600") : QStringLiteral("400"),
                                  colors.pressedSurface.name(QColor::HexArgb)));
    // The index is captured, not the action. It stays right because actions are only appended,
    // never reordered or removed.
    connect(button, &QPushButton::clicked, this, [this, index] { trigger(index); });
    return button;
}

void AlertController::rebuild()
{
    // The buttons are children of the cards and die with them, so the old pointers in m_buttons
    // are dangling until the list is replaced below.
    delete m_card;
    delete m_cancelCard;
    m_card = nullptr;
    m_cancelCard = nullptr;
    // One slot for each action, filled by action index and not by screen position, which lets
    // buttonForAction() use the same index for both lists.
    m_buttons = QList<QAbstractButton *>(m_actions.size(), nullptr);
    const auto &colors = ToolkitColors::current();
    const bool sheet = m_style == Style::ActionSheet;

    m_card = new RoundedPanel(colors.elevatedSurface, cornerRadius, this);
    m_card->setObjectName(QStringLiteral("alertCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!title().isEmpty() || !m_message.isEmpty()) {
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(16, sheet ? 14 : 19, 16, sheet ? 14 : 18);
        texts->setSpacing(4);
        if (!title().isEmpty()) {
            auto *heading = textLabel(
                title(), sheet ? 13 : 17, true, sheet ? colors.textSecondary : colors.textPrimary, m_card);
            heading->setObjectName(QStringLiteral("alertTitle"));
            texts->addWidget(heading);
        }
        if (!m_message.isEmpty()) {
            auto *body
                = textLabel(m_message, 13, false, sheet ? colors.textSecondary : colors.textPrimary, m_card);
            body->setObjectName(QStringLiteral("alertMessage"));
            texts->addWidget(body);
        }
        column->addLayout(texts);
    }

    // Order of the buttons: an alert with two puts cancel on the left; otherwise cancel comes
    // last, and an action sheet gives it a card of its own.
    const int cancel = cancelIndex();
    // Holds action indexes in display order. For an alert with Delete (0) and Cancel (1) it starts
    // as [0] and becomes [1, 0]. With a third action Archive (2) it is [0, 2] and then [0, 2, 1],
    // stacked. In a sheet cancel stays out of it.
    QList<int> order;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (i != cancel)
            order.append(i);
    }
    const bool sideBySide = !sheet && m_actions.size() == 2;
    if (cancel >= 0) {
        if (sideBySide)
            order.prepend(cancel);
        else if (!sheet)
            order.append(cancel);
    }

    // Must be read before any button or separator joins the column, since those would count as
    // well.
    const bool hasTexts = column->count() > 0;
    if (sideBySide) {
        column->addWidget(separator(m_card, Qt::Horizontal));
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int position = 0; position < order.size(); ++position) {
            if (position > 0)
                row->addWidget(separator(m_card, Qt::Vertical));
            const int index = order.at(position);
            m_buttons[index] = makeButton(m_actions.at(index), index, m_card);
            // The pressed background would otherwise paint square corners over the rounded card.
            // The left button rounds the bottom left corner and the right one the bottom right.
            m_buttons[index]->setStyleSheet(m_buttons[index]->styleSheet()
                + QStringLiteral("QPushButton { border-bottom-%1-radius: %2px; }")
                      .arg(position == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                      .arg(cornerRadius));
            row->addWidget(m_buttons[index], 1);
        }
        column->addLayout(row);
    } else {
        for (int position = 0; position < order.size(); ++position) {
            // A separator goes above each button except one that opens the card, where there is
            // nothing to divide it from.
            if (hasTexts || position > 0)
                column->addWidget(separator(m_card, Qt::Horizontal));
            const int index = order.at(position);
            m_buttons[index] = makeButton(m_actions.at(index), index, m_card);
            QString corners;
            // Only a button that touches an edge of the card rounds its corners there: the first
            // when no text is above it, and the last. A lone button without texts gets all four.
            if (position == 0 && !hasTexts)
                corners += QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %1px; ");
            if (position == order.size() - 1)
                corners
                    += QStringLiteral("border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; ");
            // A single arg() call replaces every %1 in the collected rules, so both the top and
            // bottom corners receive the radius.
            if (!corners.isEmpty())
                m_buttons[index]->setStyleSheet(m_buttons[index]->styleSheet()
                    + QStringLiteral("QPushButton { %1}").arg(corners.arg(cornerRadius)));
            column->addWidget(m_buttons[index]);
        }
    }

    if (sheet && cancel >= 0) {
        m_cancelCard = new RoundedPanel(colors.elevatedSurface, cornerRadius, this);
        m_cancelCard->setObjectName(QStringLiteral("alertCancelCard"));
        auto *cancelColumn = new QVBoxLayout(m_cancelCard);
        cancelColumn->setContentsMargins(0, 0, 0, 0);
        // The loop above left this slot null, because order has no cancel for a sheet.
        m_buttons[cancel] = makeButton(m_actions.at(cancel), cancel, m_cancelCard);
        m_buttons[cancel]->setStyleSheet(m_buttons[cancel]->styleSheet()
            + QStringLiteral("QPushButton { border-radius: %1px; }").arg(cornerRadius));
        cancelColumn->addWidget(m_buttons[cancel]);
        m_cancelCard->show();
    }
    // A child created after its parent became visible stays hidden until shown, which is the case
    // when an action is added to an alert already on screen.
    m_card->show();
    layoutCards();
}

void AlertController::layoutCards()
{
    // A resize can arrive before the view is loaded, when there are no cards yet.
    if (!m_card)
        return;
    if (m_style == Style::Alert) {
        // A window 400 wide gives a card of 270 at x = 65; one 200 wide gives 184, keeping the
        // margin of 8 on both sides.
        const int cardWidth = std::min(alertWidth, width() - 2 * sheetMargin);
        const int cardHeight = std::min(m_card->heightForWidth(cardWidth), height() - 2 * sheetMargin);
        m_card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
        return;
    }
    const int cardWidth = std::max(0, width() - 2 * sheetMargin);
    // The sheet is stacked upward from the bottom. At height 800 the cancel card spans 735 to 792,
    // and the main card then ends at 727, leaving a gap of 8 between them.
    int bottom = height() - sheetMargin;
    if (m_cancelCard) {
        m_cancelCard->setGeometry(sheetMargin, bottom - sheetButtonHeight, cardWidth, sheetButtonHeight);
        bottom -= sheetButtonHeight + sheetMargin;
    }
    const int cardHeight = m_card->heightForWidth(cardWidth);
    m_card->setGeometry(sheetMargin, bottom - cardHeight, cardWidth, cardHeight);
}

void AlertController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutCards();
}

void AlertController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToolkitColors::current().dimming);
}

void AlertController::viewDidAppear(bool)
{
    // Without the focus, Return and Escape would not reach keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

QAbstractButton *AlertController::buttonForAction(const QString &title) const
{
    for (int i = 0; i < m_actions.size(); ++i) {
        // With duplicate titles the first action wins. Before the view is loaded m_buttons is
        // empty, so the result is null even for a known title.
        if (m_actions.at(i).title == title)
            return i < m_buttons.size() ? m_buttons.at(i) : nullptr;
    }
    return nullptr;
}

bool AlertController::tapAction(const QString &title)
{
    // Buttons exist only once the view is loaded, so this has to come before the lookup.
    loadViewIfNeeded();
    QAbstractButton *button = buttonForAction(title);
    if (!button)
        return false;
    button->click();
    return true;
}

void AlertController::trigger(int index)
{
    // The closing is animated, and a second click or key press during it must not run another
    // handler.
    if (m_triggered || index < 0 || index >= m_actions.size())
        return;
    m_triggered = true;
    // Copied so that the closure below holds the handler itself and does not reach into this alert
    // after it has closed.
    const auto handler = m_actions.at(index).handler;
    if (presentingViewController()) {
        dismiss(true, [handler] {
            if (handler)
                handler();
        });
    } else if (handler) {
        // Without a presenter there is nothing to close, so the handler runs at once.
        handler();
    }
}

void AlertController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        const int cancel = cancelIndex();
        // Escape answers with cancel, or with the single action when that is the only choice. With
        // several actions and no cancel it does nothing, but the key is still consumed.
        if (cancel >= 0)
            trigger(cancel);
        else if (m_actions.size() == 1)
            trigger(0);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (int i = 0; i < m_actions.size(); ++i) {
            // The empty check keeps an unset preference from matching an action with an empty
            // title. A preference that matches no action falls through to the single action rule.
            if (!m_preferredTitle.isEmpty() && m_actions.at(i).title == m_preferredTitle) {
                trigger(i);
                return;
            }
        }
        if (m_actions.size() == 1)
            trigger(0);
        return;
    }
    ViewController::keyPressEvent(event);
}

void AlertController::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from travelling on to the parent widget.
    event->accept();
    // A tap beside an action sheet is its cancel button, as on the phone; an alert must be answered.
    if (m_style == Style::ActionSheet && cancelIndex() >= 0)
        trigger(cancelIndex());
}
