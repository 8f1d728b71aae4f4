#pragma once

#include <QWidget>

class QLabel;

// Stands in for a window whose content is not built yet: a heading and one line of text.
class PlaceholderWindow final : public QWidget {
    Q_OBJECT

public:
    PlaceholderWindow(const QString& title, const QString& text, Qt::WindowFlags flags = Qt::Window);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_text;
};
