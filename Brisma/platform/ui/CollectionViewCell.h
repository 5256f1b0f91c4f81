#pragma once

#include "platform/ui/CollectionReusableView.h"

// A cell of a collection: taps on it select its item (controls inside it keep their own clicks),
// and so do Enter and Space while it has the keyboard focus.
class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT

public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selected = false;
    bool m_highlighted = false;
};
