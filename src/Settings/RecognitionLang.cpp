#include "Settings/RecognitionLang.h"

#include <QJsonObject>

std::optional<RecognitionLang> RecognitionLang::fromJson(const QJsonValue& value)
{
    const QJsonValue id = value.toObject().value(QLatin1StringView("id"));
    if (!value.isObject() || !id.isString()) {
        return std::nullopt;
    }
    const auto language = fromRawValue<RecognitionLanguage>(id.toString());
    if (!language) {
        return std::nullopt;
    }
    return RecognitionLang{ *language };
}

QJsonValue RecognitionLang::toJson() const
{
    return QJsonObject{ { QStringLiteral("id"), rawValue(id) } };
}
