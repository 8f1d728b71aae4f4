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

    // The text's height laid out at that width, its insets included: shown that tall, it needs no scroll bar.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The text's own width (its longest line, wrapped at 450 pixels, with its insets) and its height there.
    QSize sizeHint() const override;

signals:
    void linkClicked(const QUrl& url);

protected:
    bool event(QEvent* event) override;
};
