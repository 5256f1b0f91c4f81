/*
 * Builds a row of buttons and turns clicks on them into one LibraryQuery, m_query, which goes out
 * whole through queryChanged. A click on a menu entry runs a setter, which stops early if the
 * value is already in place, and otherwise stores it, brings the button or menu in line and calls
 * changed(). The filter menu is cleared and filled again from m_engines, m_styles, m_query and
 * m_days after such a change, so its check marks follow from that state. Select, Export and Trash
 * leave the query alone and are passed on as signals.
 */
#include "screens/library/ProjectsToolbar.h"

#include "platform/ui/WrappingRowLayout.h"

#include <QActionGroup>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Pairs an order with its label. QT_TRANSLATE_NOOP marks the text for translators but leaves it
// untranslated, and tr() looks it up at the point of use. The context given to the macro has to
// stay the class's name, or that lookup finds nothing.
struct OrderName
{
    LibraryQuery::Order order;
    const char *name;
};

// A place in this table is also a place in the sort menu: setOrder() matches menu action i with
// orders[i], so the menu has to be filled from here, in this order, and hold nothing else.
const OrderName orders[] = {
    {LibraryQuery::Order::newestFirst, QT_TRANSLATE_NOOP("ProjectsToolbar", "Newest first")},
    {LibraryQuery::Order::oldestFirst, QT_TRANSLATE_NOOP("ProjectsToolbar", "Oldest first")},
    {LibraryQuery::Order::byPrompt, QT_TRANSLATE_NOOP("ProjectsToolbar", "By prompt")},
};

// Lengths in days with today counted in; 0 stands for no limit. A -1 must not be added, since
// m_days uses it for a range between two dates.
const int dayRanges[] = {0, 1, 7, 30, 365};

QString rangeName(int days)
{
    switch (days) {
    case 0:
        return ProjectsToolbar::tr("Any time");
    case 1:
        return ProjectsToolbar::tr("Today");
    default:
        return ProjectsToolbar::tr("Last %1 days").arg(days);
    }
}

// Needs at least one of the two ends: when from is missing, to is read without a check. The
// two-date setDateRange() hands the case of no ends to setDateRange(0) before it would set m_days
// to -1.
QString rangeName(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    const auto day = [](const QDate &date) { return date.toString(Qt::ISODate); };
    if (from && to)
        return ProjectsToolbar::tr("%1 to %2").arg(day(*from), day(*to));
    if (from)
        return ProjectsToolbar::tr("From %1").arg(day(*from));
    return ProjectsToolbar::tr("Until %1").arg(day(*to));
}

} // namespace

ProjectsToolbar::ProjectsToolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsToolbar"));
    // On a phone's width the buttons take two rows rather than squeezing their labels.
    auto *row = new WrappingRowLayout(this, 6);
    row->setContentsMargins(10, 0, 10, 0);
    // Adds the button at the end of the row, so the order of the calls below is the order on
    // screen. The accessible name is separate because the visible text can hold a star, or a word
    // that says too little when read aloud alone.
    const auto button = [this, row](const QString &name, const QString &text, const QString &accessible) {
        auto *made = new QToolButton(this);
        made->setObjectName(name);
        made->setText(text);
        made->setAccessibleName(accessible);
        made->setCursor(Qt::PointingHandCursor);
        made->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(made);
        return made;
    };
    selectButton = button(QStringLiteral("selectButton"), tr("Select"), tr("Select projects"));
    selectButton->setCheckable(true);
    favouritesButton = button(QStringLiteral("favouritesButton"), tr("\u2605 Favourites"), tr("Show favourites only"));
    favouritesButton->setCheckable(true);
    sortButton = button(QStringLiteral("sortButton"), tr("Oldest first"), tr("Order"));
    filterButton = button(QStringLiteral("filterButton"), tr("Filter"), tr("Filter by engine, style and date"));
    exportButton = button(QStringLiteral("exportButton"), tr("Export"), tr("Export the projects shown"));
    trashButton = button(QStringLiteral("trashButton"), tr("Trash"), tr("Open the Trash"));

    connect(selectButton, &QToolButton::toggled, this, &ProjectsToolbar::selectingToggled);
    // This filter has a button of its own that shows its state, so the filter menu and the dot on
    // its button are not touched.
    connect(favouritesButton, &QToolButton::toggled, this, [this](bool on) {
        m_query.favouritesOnly = on;
        changed();
    });
    connect(exportButton, &QToolButton::clicked, this, &ProjectsToolbar::exportRequested);
    connect(trashButton, &QToolButton::clicked, this, &ProjectsToolbar::trashRequested);

    m_sortMenu = new QMenu(this);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    // An action group is exclusive by default, so checking one order unchecks the previous one.
    auto *sortGroup = new QActionGroup(m_sortMenu);
    for (const OrderName &entry : orders) {
        QAction *action = m_sortMenu->addAction(tr(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.order == m_query.order);
        sortGroup->addAction(action);
        const LibraryQuery::Order order = entry.order;
        connect(action, &QAction::triggered, this, [this, order] { setOrder(order); });
    }
    sortButton->setMenu(m_sortMenu);
    sortButton->setPopupMode(QToolButton::InstantPopup);

    m_filterMenu = new QMenu(this);
    m_filterMenu->setObjectName(QStringLiteral("filterMenu"));
    filterButton->setMenu(m_filterMenu);
    filterButton->setPopupMode(QToolButton::InstantPopup);
    rebuildFilterMenu();
}

// A new list changes what is offered, not what is chosen: m_query keeps its engine and
// queryChanged is not sent.
void ProjectsToolbar::setEngines(const QStringList &engines)
{
    if (engines == m_engines)
        return;
    m_engines = engines;
    rebuildFilterMenu();
}

void ProjectsToolbar::setStyles(const QList<StyleDataModel> &styles)
{
    QList<StyleDataModel> offered;
    for (const StyleDataModel &style : styles) {
        // A style with a blank prompt is left out along with the none style, because
        // setStyleText() takes an empty text to mean any style.
        if (style != StyleDataModel::noneStyle() && !style.prompt.trimmed().isEmpty())
            offered.append(style);
    }
    // Compared after the filtering, since m_styles holds the filtered list.
    if (offered == m_styles)
        return;
    m_styles = offered;
    rebuildFilterMenu();
}

// The label and the check marks are set before the test for an unchanged order, so they come out
// right even when the query already has it and no signal is sent.
void ProjectsToolbar::setOrder(LibraryQuery::Order order)
{
    for (const OrderName &entry : orders) {
        if (entry.order == order)
            sortButton->setText(tr(entry.name));
    }
    const QList<QAction *> actions = m_sortMenu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions.at(i)->setChecked(orders[i].order == order);
    if (m_query.order == order)
        return;
    m_query.order = order;
    changed();
}

void ProjectsToolbar::setEngine(const QString &engine)
{
    if (m_query.engine == engine)
        return;
    m_query.engine = engine;
    // Rebuilt before the signal goes out, so a listener finds the menu and the button already
    // matching the query it receives.
    rebuildFilterMenu();
    changed();
}

void ProjectsToolbar::setStyleText(const QString &text)
{
    if (m_query.styleText == text)
        return;
    m_query.styleText = text;
    rebuildFilterMenu();
    changed();
}

void ProjectsToolbar::setDateRange(int days)
{
    if (m_days == days)
        return;
    m_days = days;
    if (days <= 0) {
        m_query.from.reset();
    } else {
        // Today is one of the days counted: 1 gives addDays(0), today itself, and 7 gives
        // addDays(-6), which makes seven days with today.
        m_query.from = QDate::currentDate().addDays(1 - days);
    }
    // A range of days has no upper end. Without this, the end of an earlier range between two
    // dates would go on limiting the query.
    m_query.to.reset();
    rebuildFilterMenu();
    changed();
}

void ProjectsToolbar::setDateRange(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    if (!from && !to) {
        // No ends at all means any time, so it is stored as 0 and not as a -1 with no date to
        // name.
        setDateRange(0);
        return;
    }
    // Ends given the wrong way round still mean the days between them.
    std::optional<QDate> first = from;
    std::optional<QDate> last = to;
    if (first && last && *last < *first)
        std::swap(first, last);
    // The dates are compared as well as m_days, because going from one range of dates to another
    // leaves m_days at -1. It comes after the swap, so the same two dates given in reverse also
    // count as no change.
    if (m_days == -1 && m_query.from == first && m_query.to == last)
        return;
    m_days = -1;
    m_query.from = first;
    m_query.to = last;
    rebuildFilterMenu();
    changed();
}

// open() does not block, so the answer arrives through the dialog's signals. The dialog deletes
// itself once closed; the date fields are its children and are still there when the accepted
// handler reads them.
void ProjectsToolbar::chooseDateRange()
{
    auto *dialog = new QDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("dateRangeDialog"));
    dialog->setWindowTitle(tr("Projects made between"));
    auto *form = new QFormLayout(dialog);
    const QDate today = QDate::currentDate();
    const auto dateField = [dialog](const QDate &date, const QString &name) {
        auto *field = new QDateEdit(date, dialog);
        field->setCalendarPopup(true);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        field->setAccessibleName(name);
        return field;
    };
    // Starts from the range in force. After "Last 7 days" it shows six days back, and the open end
    // below falls back to today; with no range set it proposes thirty days back up to today.
    QDateEdit *from = dateField(m_query.from.value_or(today.addDays(-30)), tr("From"));
    QDateEdit *to = dateField(m_query.to.value_or(today), tr("To"));
    form->addRow(tr("From"), from);
    form->addRow(tr("To"), to);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
    connect(dialog, &QDialog::accepted, this, [this, from, to] { setDateRange(from->date(), to->date()); });
    // A cancelled choice leaves the filter as it was, and the menu shows it so again.
    connect(dialog, &QDialog::rejected, this, &ProjectsToolbar::rebuildFilterMenu);
    dialog->open();
}

// Each entry captures its own value by copy and calls the matching setter, which leads back here
// when the value is new. The check marks are worked out by comparing each value with the query, or
// with m_days for dates.
void ProjectsToolbar::rebuildFilterMenu()
{
    m_filterMenu->clear();
    QMenu *engines = m_filterMenu->addMenu(tr("Engine"));
    auto *engineGroup = new QActionGroup(engines);
    // The empty string stands for any engine. It equals the engine of an unfiltered query, so the
    // comparison below checks it with no special case.
    QStringList choices {QString()};
    choices.append(m_engines);
    for (const QString &engine : choices) {
        QAction *action = engines->addAction(engine.isEmpty() ? tr("Any engine") : engine);
        action->setCheckable(true);
        action->setChecked(engine == m_query.engine);
        engineGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, engine] { setEngine(engine); });
    }
    if (!m_styles.isEmpty()) {
        QMenu *styles = m_filterMenu->addMenu(tr("Style"));
        auto *styleGroup = new QActionGroup(styles);
        QAction *any = styles->addAction(tr("Any style"));
        any->setCheckable(true);
        any->setChecked(m_query.styleText.isEmpty());
        styleGroup->addAction(any);
        connect(any, &QAction::triggered, this, [this] { setStyleText(QString()); });
        for (const StyleDataModel &style : std::as_const(m_styles)) {
            // A project keeps the words its style added to the prompt, not the style itself.
            const QString text = style.prompt.trimmed();
            QAction *action = styles->addAction(style.name);
            action->setCheckable(true);
            // Compared by trimmed prompt text, the same form that setStyleText() stores from this
            // menu; the style's name is just the label.
            action->setChecked(text == m_query.styleText);
            styleGroup->addAction(action);
            connect(action, &QAction::triggered, this, [this, text] { setStyleText(text); });
        }
    }
    QMenu *dates = m_filterMenu->addMenu(tr("Date"));
    auto *dateGroup = new QActionGroup(dates);
    for (int days : dayRanges) {
        QAction *action = dates->addAction(rangeName(days));
        action->setCheckable(true);
        action->setChecked(days == m_days);
        dateGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, days] { setDateRange(days); });
    }
    // A range between two dates has no fixed entry, so this one takes the dates as its label while
    // such a range is in force.
    QAction *custom = dates->addAction(m_days == -1 ? rangeName(m_query.from, m_query.to) : tr("Between two dates\u2026"));
    custom->setCheckable(true);
    custom->setChecked(m_days == -1);
    dateGroup->addAction(custom);
    // Queued so that the dialog opens from the event loop, after the menu has finished handling
    // the click.
    connect(custom, &QAction::triggered, this, &ProjectsToolbar::chooseDateRange, Qt::QueuedConnection);
    // Tests m_days and not the dates, so a range between two dates, -1, marks the button just as 7
    // does.
    const bool filtering = !m_query.engine.isEmpty() || !m_query.styleText.isEmpty() || m_days != 0;
    filterButton->setText(filtering ? tr("Filter \u2022") : tr("Filter"));
}

void ProjectsToolbar::changed()
{
    Q_EMIT queryChanged(m_query);
}

void ProjectsToolbar::applyColours(const QColor &text, const QColor &background, const QColor &accent)
{
    // QColor::name() gives #rrggbb, so any transparency in the colours passed in is dropped. The
    // accent fills a checked button and also draws the focus border.
    setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: none; border-radius: 14px; "
                                 "padding: 5px 12px; }"
                                 "QToolButton:checked { background: %3; color: white; }"
                                 "QToolButton:focus { border: 2px solid %3; }"
                                 "QToolButton::menu-indicator { image: none; }")
                      .arg(text.name(), background.name(), accent.name()));
}
