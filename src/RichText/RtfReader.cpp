#include "RichText/RtfReader.h"
#include "Core/Logging.h"

#include "RichText/RtfParser.h"

#include <QLoggingCategory>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextBlockFormat blockFormat(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    if (alignment != Qt::AlignLeft) {
        format.setAlignment(alignment);
    }
    return format;
}

class DocumentBuilder final : public RtfParser::Sink {
public:
    explicit DocumentBuilder(QTextDocument& document)
        : m_document(document)
        , m_cursor(&document)
    {
        // Inside an edit block the cursor does not lay the paragraph out again after every insertion,
        // which would make building a long paragraph quadratic.
        m_cursor.beginEditBlock();
    }

    void text(const QString& text, const RtfCharStyle& style) override
    {
        // Runs often alternate between a few styles; the format of the last one is kept, not made anew.
        if (!m_lastFormat || !(style == m_lastStyle)) {
            m_lastStyle = style;
            m_lastFormat = style.toFormat();
        }
        m_cursor.insertText(text, *m_lastFormat);
    }

    void paragraphEnd(Qt::Alignment alignment) override
    {
        m_cursor.setBlockFormat(blockFormat(alignment));
        m_cursor.insertBlock();
    }

    void finish(Qt::Alignment alignment, const QString& defaultFontFamily) override
    {
        m_cursor.setBlockFormat(blockFormat(alignment));
        m_cursor.endEditBlock();
        if (!defaultFontFamily.isEmpty()) {
            QFont font = m_document.defaultFont();
            font.setFamilies(QStringList{ defaultFontFamily });
            m_document.setDefaultFont(font);
        }
    }

private:
    QTextDocument& m_document;
    QTextCursor m_cursor;
    RtfCharStyle m_lastStyle;
    std::optional<QTextCharFormat> m_lastFormat;
};

class PlainTextCollector final : public RtfParser::Sink {
public:
    void text(const QString& text, const RtfCharStyle&) override
    {
        const qsizetype start = m_text.size();
        m_text += text;
        for (qsizetype i = start; i < m_text.size(); ++i) {
            if (m_text[i] == QChar::LineSeparator) {
                m_text[i] = u'\n';
            }
        }
    }
    void paragraphEnd(Qt::Alignment) override { m_text += u'\n'; }
    void finish(Qt::Alignment, const QString&) override { }

    const QString& result() const { return m_text; }

private:
    QString m_text;
};

} // namespace

bool RtfReader::isRtf(QByteArrayView bytes)
{
    if (bytes.size() > maxInputBytes) {
        qCWarning(lcRichText) << "RTF of" << bytes.size() << "bytes refused";
        return false;
    }
    return bytes.trimmed().startsWith("{\\rtf");
}

std::unique_ptr<QTextDocument> RtfReader::read(const QByteArray& rtf)
{
    if (!isRtf(rtf)) {
        return nullptr;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false); // building records no history, which would double the memory
    DocumentBuilder builder(*document);
    RtfParser(builder).parse(rtf);
    document->setUndoRedoEnabled(true);
    return document;
}

std::optional<QString> RtfReader::plainText(const QByteArray& rtf)
{
    if (!isRtf(rtf)) {
        return std::nullopt;
    }
    PlainTextCollector collector;
    RtfParser(collector).parse(rtf);
    return collector.result();
}
