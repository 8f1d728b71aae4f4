#include "Store/Snippet/AbbreviationFormatter.h"

#include "Extensions/GraphemeCount.h"

#include <algorithm>

bool AbbreviationFormatter::isAbbreviationCharacter(QChar character)
{
    return character.unicode() >= 33 && character.unicode() <= 126;
}

std::optional<QString> AbbreviationFormatter::formatted(const QString& text)
{
    // In this order, so that a text is refused for white space before its length is counted.
    if (std::any_of(text.begin(), text.end(), [](QChar character) { return character.isSpace(); })) {
        return std::nullopt;
    }
    if (graphemeCount(text) > maximumLength) {
        return std::nullopt;
    }
    if (!std::all_of(text.begin(), text.end(), isAbbreviationCharacter)) {
        return std::nullopt;
    }
    return text.toUpper();
}

QValidator::State AbbreviationFormatter::validate(QString& input, int& pos) const
{
    const std::optional<QString> upper = formatted(input);
    if (!upper) {
        return Invalid;
    }
    // Upper-casing ASCII keeps the length, so the cursor stays where it was.
    input = *upper;
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

QString AbbreviationFormatter::storedForm(const QString& text)
{
    const std::optional<QString> upper = formatted(text);
    if (!upper) {
        throw AbbreviationError();
    }
    return *upper;
}

AbbreviationError::AbbreviationError()
    : std::invalid_argument("An abbreviation holds at most 12 printable ASCII characters and no white space")
{
}
