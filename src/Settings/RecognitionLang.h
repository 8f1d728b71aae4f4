#pragma once

#include "Settings/RecognitionLanguage.h"

#include <QJsonValue>
#include <QLatin1StringView>

#include <optional>

// One chosen extra text-recognition language, stored in "recognition_langs.json" as {"id": "<raw value>"}.
struct RecognitionLang {
    static constexpr QLatin1StringView fileName{ "recognition_langs.json" }; // in the application data folder

    RecognitionLanguage id;

    // None unless the value is an object whose "id" is the raw value of a known language.
    static std::optional<RecognitionLang> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const RecognitionLang&, const RecognitionLang&) = default;
};
