#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// A link without its page: the favicon, the page title as it was recorded (else the address's host) and the
// address, all as plain text, and a button that opens the address in the browser. Main thread only.
class LinkPreviewView final : public QWidget {
    Q_OBJECT

public:
    LinkPreviewView(const QUrl& url, const std::optional<QString>& pageTitle, const std::optional<QImage>& favicon,
        QWidget* parent = nullptr);

    QString titleText() const;
    QString addressText() const;

signals:
    void openRequested(const QUrl& url);

private:
    QLabel* m_title;
    QLabel* m_address;
    QPushButton* m_open;
};
