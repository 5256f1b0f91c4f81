#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;

// Shows a local PDF document, its pages one under the other, fitted to the view's width. A file
// that is missing or unreadable shows an empty page.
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
    QPdfDocument *m_document;
    QPdfView *m_view;
    QString m_path;
};
