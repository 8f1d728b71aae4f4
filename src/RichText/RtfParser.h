#pragma once

#include "RichText/RtfCharStyle.h"
#include "RichText/RtfTables.h"
#include "RichText/RtfTextDecoder.h"
#include "RichText/RtfTokenizer.h"
#include "RichText/RtfWord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Reads RTF and hands what it means to a sink: runs of formatted text and paragraph ends. The input is
// untrusted: groups nest at most maxGroupDepth deep (deeper ones are skipped whole, never recursed into),
// font and colour tables stay small (RtfTables), a field instruction longer than maxFieldInstructionLength
// makes no link (nor does an address longer than RtfCharStyle::maxLinkLength), every count taken from the
// input is bounded by what is left of it, and text that is cut off is read as far as it goes. Work and
// memory grow in proportion to the input, whatever the number of fonts.
class RtfParser final {
public:
    static constexpr int maxGroupDepth = 256;
    static constexpr qsizetype maxFieldInstructionLength = 8192;

    class Sink {
    public:
        virtual ~Sink() = default;
        // Text of the current paragraph. It holds no control characters except tabs, no paragraph
        // separators, and no lone surrogates; a line break within a paragraph is U+2028.
        virtual void text(const QString& text, const RtfCharStyle& style) = 0;
        // The current paragraph ends and a new one starts.
        virtual void paragraphEnd(Qt::Alignment alignment) = 0;
        // The last paragraph ends; called exactly once, last, by every parse. Text without an explicit font
        // is in defaultFontFamily (empty: unknown). Word processors end every paragraph with a mark, the last
        // one too: a mark that nothing but the end of the document follows ends the last paragraph, and comes
        // as this call rather than as a paragraphEnd before an empty paragraph.
        virtual void finish(Qt::Alignment alignment, const QString& defaultFontFamily) = 0;
    };

    explicit RtfParser(Sink& sink);

    // Reads the document; bytes before its first "{" are ignored, and so is anything after the group that
    // the first "{" opens. One parser reads one document.
    void parse(QByteArrayView rtf);

private:
    enum class Destination : quint8 { Body, FontTable, ColorTable, FieldInstruction };

    struct CharProps {
        int font = -1; // -1: the document's default font
        int halfPoints = 0; // 0: not given
        int foreground = 0; // colour table index; 0 is "automatic" in every writer
        int background = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        QString link{};
        bool operator==(const CharProps&) const = default;
    };

    struct GroupState {
        Destination destination = Destination::Body;
        CharProps chars;
        bool hidden = false;
        Qt::Alignment alignment = Qt::AlignLeft;
        int unicodeSkip = 1;
        int field = -1; // index into m_fields of the field this group belongs to
    };

    struct Field {
        qsizetype ownerDepth = 0;
        QString instruction{};
        bool tooLong = false; // an instruction beyond maxFieldInstructionLength makes no link
        std::optional<QString> target{}; // the link, worked out once per change of the instruction
    };

    void handle(const RtfTokenizer::Token& token, bool starred);
    void handleSkipped(const RtfTokenizer::Token& token);
    void handleText(QByteArrayView bytes);
    void handleSymbol(char symbol);
    void handleWord(const RtfTokenizer::Token& token, bool starred);
    bool handleTableWord(RtfWord::Keyword keyword, int parameter);
    bool handleCharacterWord(RtfWord::Keyword keyword, const RtfTokenizer::Token& token);
    bool handleParagraphWord(RtfWord::Keyword keyword, int parameter);
    bool handleFieldWord(RtfWord::Keyword keyword);

    void openGroup();
    void closeGroup();
    void popState();
    void skipCurrentGroup();
    bool consumeFallback();

    void appendUnicode(int value);
    void appendText(QStringView text);
    void appendFieldInstruction(QStringView text);
    QString fieldTarget(Field& field);
    void appendBodyText(QStringView text);
    void flushBytes();
    void flushText();
    void endParagraph();
    void handOverEndedParagraph();

    int currentCodePage() const;
    RtfCharStyle styleOf(const CharProps& props) const;

    GroupState& top() { return m_stack.back(); }
    const GroupState& top() const { return m_stack.back(); }

    Sink& m_sink;
    RtfTokenizer m_tokenizer{ QByteArrayView() };
    RtfTextDecoder m_decoder;

    std::vector<GroupState> m_stack;
    int m_skipNesting = 0; // > 0 while passing over a group that is ignored
    int m_fallbackSkip = 0; // characters still to drop after a \uN
    Qt::Alignment m_lastAlignment = Qt::AlignLeft;
    // A paragraph end read but not handed on yet, with the alignment of the paragraph it ends: it is handed on
    // once anything of another paragraph follows.
    std::optional<Qt::Alignment> m_endedParagraph;

    RtfTables m_tables;
    std::vector<Field> m_fields;

    QByteArray m_pendingBytes;
    QString m_pendingText;
    CharProps m_pendingProps;
};
