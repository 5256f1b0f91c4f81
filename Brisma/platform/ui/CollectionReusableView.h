#pragma once

#include "platform/ui/IndexPath.h"

#include <QWidget>

// A view a collection or table keeps for reuse: when it scrolls out of sight it waits in a pool
// under its reuse identifier and comes back for another index path.
class CollectionReusableView : public QWidget
{
    Q_OBJECT

public:
    explicit CollectionReusableView(QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath &path) { m_indexPath = path; }

    // Called before the view is handed out again: clear what belonged to the last index path.
    virtual void prepareForReuse() { }

private:
    QString m_reuseIdentifier;
    IndexPath m_indexPath;
};
