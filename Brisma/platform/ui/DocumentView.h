#pragma once

#include <QWidget>

class DocumentPages;
class QLabel;

// Shows a local PDF document, its pages one under the other, fitted to the view's width. A file
// that is missing or unreadable shows an empty page. The pages come from the media plug-in,
// loaded when the first document view is made; without it the view says so.
class DocumentView : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentView(QWidget *parent = nullptr);

    // False (and an empty page) when the file cannot be shown.
    bool loadFile(const QString &path);
    void clear();
    int pageCount() const;
    QString filePath() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *content() const;

    DocumentPages *m_pages = nullptr;
    QLabel *m_unavailable = nullptr;
    QString m_path;
};
