#pragma once

#include "platform/ui/TableViewCell.h"

class QLabel;

// A row of the modifier picker: a radio mark and the modifier's name. A ticked row shows the
// filled mark and its name in the accent colour.
class ModifiersTableCell : public TableViewCell
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 32;

    explicit ModifiersTableCell(QWidget *parent = nullptr);

    QLabel *radioIconImageView = nullptr;
    QLabel *titleLabel = nullptr;

    void configure(const QString &title, bool ticked);
    // Restyles the row for a tick or untick without touching its title.
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    QString title() const { return m_title; }

    void prepareForReuse() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QString m_title;
    bool m_ticked = false;
};
