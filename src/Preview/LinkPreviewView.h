#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

class PreviewTextView;
class QPushButton;

// A link without its page: the favicon when one was recorded (else a globe), the link's text (the page title
// when it was recorded, above the address, all as plain text, the address a link) and a button that opens the
// address in the browser. Main thread only.
class LinkPreviewView final : public QWidget {
    Q_OBJECT

public:
    // address: the link as it was copied; url: what it reads as.
    LinkPreviewView(const QString& address, const QUrl& url, const std::optional<QString>& pageTitle,
        const std::optional<QImage>& favicon, QWidget* parent = nullptr);

    // The link's text as shown: "<page title>\n<address>", or the address alone.
    QString text() const;
    PreviewTextView* textView() const { return m_text; }

signals:
    void openRequested(const QUrl& url);

private:
    PreviewTextView* m_text;
    QPushButton* m_open;
};
