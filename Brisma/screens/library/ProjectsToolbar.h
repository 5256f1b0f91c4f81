#pragma once

#include "core/model/StyleDataModel.h"
#include "core/viewmodel/LibraryQuery.h"

#include <QStringList>
#include <QWidget>

class QMenu;
class QToolButton;

// The row under the projects screen's search field: Select (tap to pick, for touch), the
// Favourites filter, the order, the engine, style and date filters, Export of what is shown, and the
// Trash. It keeps the order and filters chosen and says when they change.
class ProjectsToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectsToolbar(QWidget *parent = nullptr);

    QToolButton *selectButton = nullptr;
    QToolButton *favouritesButton = nullptr;
    QToolButton *sortButton = nullptr;
    QToolButton *filterButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *trashButton = nullptr;

    const LibraryQuery &query() const { return m_query; }
    // The engines the filter offers: those of the projects in the library.
    void setEngines(const QStringList &engines);
    // The styles the filter offers: the catalogue's, without the one that stands for no style.
    void setStyles(const QList<StyleDataModel> &styles);
    // Chooses, as a click on the matching menu entry would (keyboard users and tests).
    void setOrder(LibraryQuery::Order order);
    void setEngine(const QString &engine);
    // A style's prompt text; empty for any style.
    void setStyleText(const QString &text);
    // Days back from today, 0 for any time.
    void setDateRange(int days);
    // Any range of days, both ends included; an end left out is open.
    void setDateRange(const std::optional<QDate> &from, const std::optional<QDate> &to);
    void applyColours(const QColor &text, const QColor &background, const QColor &accent);

Q_SIGNALS:
    void queryChanged(const LibraryQuery &query);
    void selectingToggled(bool selecting);
    void exportRequested();
    void trashRequested();

private:
    void rebuildFilterMenu();
    void chooseDateRange();
    void changed();

    LibraryQuery m_query;
    QStringList m_engines;
    QList<StyleDataModel> m_styles;
    int m_days = 0; // -1: a range of the user's own
    QMenu *m_sortMenu = nullptr;
    QMenu *m_filterMenu = nullptr;
};
