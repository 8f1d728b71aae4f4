#include "Extensions/LineBreaks.h"

bool isLineBreak(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= 0x0A && code <= 0x0D) || code == 0x85 || code == 0x2028 || code == 0x2029;
}

namespace {

// Whether the break at `position` is the CR of a CR LF, which ends its line together with the LF after it.
bool startsCrLf(const QString& text, qsizetype position)
{
    return text.at(position) == u'\r' && position + 1 < text.size() && text.at(position + 1) == u'\n';
}

} // namespace

qsizetype lineBreakCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (isLineBreak(text.at(position)) && !startsCrLf(text, position)) {
            ++count;
        }
    }
    return count;
}

QString withLineBreaksAs(const QString& text, QChar separator)
{
    QString replaced;
    replaced.reserve(text.size());
    for (qsizetype position = 0; position < text.size(); ++position) {
        const QChar character = text.at(position);
        if (!isLineBreak(character)) {
            replaced.append(character);
        } else if (!startsCrLf(text, position)) {
            replaced.append(separator);
        }
    }
    return replaced;
}
