#include "Platform/Desktop/DesktopExecLine.h"

#include <algorithm>

namespace {

// One piece of an argument: literal text, or a field code still to be expanded.
struct Piece {
    QString text;
    QChar code;
};
using Word = QList<Piece>;

bool isSingleFileCode(QChar code)
{
    return code == u'f' || code == u'u';
}

bool isListWord(const Word& word)
{
    return word.size() == 1 && (word.first().code == u'F' || word.first().code == u'U');
}

// Splits on unquoted blanks. Inside double quotes a backslash escapes only " ` $ and itself; outside
// them it escapes any character. A '%' outside quotes starts a field code.
std::optional<QList<Word>> splitWords(const QString& exec)
{
    QList<Word> words;
    Word word;
    QString literal;
    bool inWord = false;
    bool quoted = false;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            word.append(Piece{ literal, QChar() });
            literal.clear();
        }
    };
    const auto endWord = [&] {
        flushLiteral();
        if (inWord) {
            words.append(word);
        }
        word.clear();
        inWord = false;
    };
    const QStringView escapableInQuotes(u"\"`$\\");
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        const bool hasNext = i + 1 < exec.size();
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && hasNext && escapableInQuotes.contains(exec.at(i + 1))) {
                literal += exec.at(++i);
            } else {
                literal += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            endWord();
        } else {
            inWord = true;
            if (c == u'"') {
                quoted = true;
            } else if (c == u'\\' && hasNext) {
                literal += exec.at(++i);
            } else if (c == u'%' && hasNext && exec.at(i + 1) == u'%') {
                literal += exec.at(++i);
            } else if (c == u'%' && hasNext) {
                flushLiteral();
                word.append(Piece{ QString(), exec.at(++i) });
            } else {
                literal += c;
            }
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    endWord();
    return words;
}

QString fileArgument(QChar code, const QUrl& file)
{
    return code.toLower() == u'f' ? file.toLocalFile() : QString::fromUtf8(file.toEncoded());
}

// One argument per word; %F and %U standing alone give one argument per file. A word made only of codes
// that expand to nothing disappears rather than becoming an empty argument.
QStringList expandWords(const QList<Word>& words, const QList<QUrl>& files, const QUrl* file)
{
    QStringList arguments;
    for (const Word& word : words) {
        if (isListWord(word)) {
            for (const QUrl& each : files) {
                arguments.append(fileArgument(word.first().code, each));
            }
            continue;
        }
        QString text;
        bool keep = word.isEmpty();
        for (const Piece& piece : word) {
            if (piece.code.isNull()) {
                text += piece.text;
                keep = true;
            } else if (isSingleFileCode(piece.code) && file) {
                text += fileArgument(piece.code, *file);
                keep = true;
            }
        }
        if (keep) {
            arguments.append(text);
        }
    }
    return arguments;
}

bool hasCode(const QList<Word>& words, bool (*matches)(QChar))
{
    for (const Word& word : words) {
        for (const Piece& piece : word) {
            if (!piece.code.isNull() && matches(piece.code)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

namespace DesktopExecLine {

std::optional<QList<QStringList>> commandsForFiles(const QString& exec, const QList<QUrl>& files)
{
    std::optional<QList<Word>> words = splitWords(exec);
    // The program has to be written out: a code there would make a file name, or nothing, the program.
    const auto isCode = [](const Piece& piece) { return !piece.code.isNull(); };
    if (!words || words->isEmpty() || std::any_of(words->first().cbegin(), words->first().cend(), isCode)) {
        return std::nullopt;
    }
    bool oneFileEach = hasCode(*words, isSingleFileCode);
    const bool takesList = std::any_of(words->cbegin(), words->cend(), isListWord);
    if (!oneFileEach && !takesList && !files.isEmpty()) {
        // An entry that names no file still gets it, as other launchers do.
        words->append(Word{ Piece{ QString(), u'f' } });
        oneFileEach = true;
    }

    QList<QStringList> commands;
    if (oneFileEach && !files.isEmpty()) {
        for (const QUrl& file : files) {
            commands.append(expandWords(*words, files, &file));
        }
    } else {
        commands.append(expandWords(*words, files, nullptr));
    }
    for (const QStringList& command : commands) {
        if (command.isEmpty() || command.first().isEmpty()) {
            return std::nullopt;
        }
    }
    return commands;
}

} // namespace DesktopExecLine
