#pragma once

#include <QTextBrowser>

// The read-only text of a preview. It shows a copy of the document it is given, loads nothing (no image,
// style sheet or page, from a file or the network) and follows no link by itself: clicks on links are
// reported through linkClicked for the preview to decide. Main thread only.
class PreviewTextView final : public QTextBrowser {
    Q_OBJECT

public:
    explicit PreviewTextView(const QTextDocument& document, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void linkClicked(const QUrl& url);
};
