#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "screens/library/SectionHeaderViewDelegate.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QVariantAnimation;

// The header of one modifier category: its title and an arrow that points right while the
// category is closed and down while it is open. A tap anywhere on it tells the delegate.
class ModifierCategoryHeaderView : public TableViewHeaderFooterView
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 40;
    // The arrow's turn, in radians, of an open category.
    static constexpr double openArrowAngle = 1.57;
    static constexpr double animatedOpenArrowAngle = 1.56;
    static constexpr double arrowAnimationSeconds = 0.5;

    explicit ModifierCategoryHeaderView(QWidget *parent = nullptr);

    QLabel *titleLabel = nullptr;
    QLabel *downArrowImageView = nullptr;
    // Covers the whole header; its tag (the "section" property) is the section index.
    QPushButton *headerViewButton = nullptr;
    WeakDelegate<SectionHeaderViewDelegate> delegate;

    void configure(const QString &title, int section, bool open);
    int section() const;
    double arrowAngle() const { return m_arrowAngle; }
    void setArrowAngle(double radians);
    // Turns the arrow to the angle over the arrow animation's duration.
    void animateArrow(double radians);

    void prepareForReuse() override;

public Q_SLOTS:
    void headerViewTapAction();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QString m_title;
    double m_arrowAngle = 0.0;
    QPointer<QVariantAnimation> m_arrowAnimation;
};
