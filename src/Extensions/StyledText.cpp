#include "Extensions/StyledText.h"

#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>

StyledText::StyledText(const QString& plainText)
    : StyledText(StyledRun{ plainText, {}, {}, {}, {} })
{
}

StyledText::StyledText(StyledRun run)
{
    append(std::move(run));
}

QString StyledText::plainText() const
{
    QString text;
    for (const StyledRun& run : m_runs) {
        text += run.text;
    }
    return text;
}

bool StyledText::isEmpty() const
{
    for (const StyledRun& run : m_runs) {
        if (!run.text.isEmpty()) {
            return false;
        }
    }
    return true;
}

StyledText& StyledText::append(const StyledText& other)
{
    m_runs.append(other.m_runs);
    return *this;
}

StyledText& StyledText::append(StyledRun run)
{
    m_runs.append(std::move(run));
    return *this;
}

QFont StyledText::fontOf(const StyledRun& run, const QFont& base)
{
    QFont font = base;
    if (run.pixelSize) {
        font.setPixelSize(*run.pixelSize);
    }
    if (run.weight) {
        font.setWeight(*run.weight);
    }
    return font;
}

void StyledText::insertInto(QTextCursor& cursor, const QFont& base, const QPalette& palette) const
{
    for (const StyledRun& run : m_runs) {
        QTextCharFormat format;
        format.setFont(fontOf(run, base));
        if (run.color) {
            format.setForeground(namedColor(*run.color, palette));
        }
        if (run.link) {
            format.setAnchor(true);
            format.setAnchorHref(run.link->toString(QUrl::FullyEncoded));
        }
        // insertText takes the text literally; each line break starts a new paragraph.
        cursor.insertText(run.text, format);
    }
}

std::unique_ptr<QTextDocument> StyledText::toDocument(const QFont& base, const QPalette& palette) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(base);
    QTextCursor cursor(document.get());
    insertInto(cursor, base, palette);
    return document;
}
