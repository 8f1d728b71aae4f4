#pragma once

#include <QString>
#include <QValidator>

#include <optional>
#include <stdexcept>

// The rule every stored abbreviation follows, so that it can equal what text expansion compares it with
// (the typed characters, upper-cased): no white space, at most 12 characters, each a printable ASCII
// character other than the space (codes 33 to 126), and upper case. As the validator of the snippet
// editor's abbreviation field it refuses a keystroke or paste that breaks the rule, so the field keeps its
// text, and turns lower-case letters into capitals as they are typed. Whether another snippet uses the
// same abbreviation is not its concern.
class AbbreviationFormatter final : public QValidator {
    Q_OBJECT

public:
    static constexpr int maximumLength = 12;

    using QValidator::QValidator;

    // Acceptable, with `input` upper-cased in place, when the text follows the rule; Invalid otherwise,
    // which makes a line edit keep the text it had before the edit. The empty text is acceptable.
    State validate(QString& input, int& pos) const override;

    // A printable ASCII character other than the space: the only characters an abbreviation holds.
    static bool isAbbreviationCharacter(QChar character);

    // The text as it is stored: upper-cased; none when the rule refuses it.
    static std::optional<QString> formatted(const QString& text);

    // The form of `text` that may be written to the database; throws AbbreviationError when the rule
    // refuses it, so that nothing is written.
    static QString storedForm(const QString& text);
};

// A snippet was to be stored with an abbreviation the rule refuses.
class AbbreviationError : public std::invalid_argument {
public:
    AbbreviationError();
};
