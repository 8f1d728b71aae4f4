#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Collects every log line written while it exists, with its category and level.
class MessageCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QList<Line> inCategory(const char* category) const
    {
        QList<Line> found;
        for (const Line& line : lines()) {
            if (line.category == QLatin1String(category)) {
                found.append(line);
            }
        }
        return found;
    }

private:
    static QList<Line>& lines()
    {
        static QList<Line> collected;
        return collected;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        lines().append({ type, QString::fromUtf8(context.category ? context.category : ""), text });
    }

    QtMessageHandler m_previous = nullptr;
};
