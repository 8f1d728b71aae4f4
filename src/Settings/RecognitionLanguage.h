#pragma once

#include "Settings/RawValue.h"

#include <set>

// The extra text-recognition languages (English is always used), in the order the Behaviors pane
// lists them. The raw value is the locale identifier stored in "recognition_langs.json"; Vietnamese
// is stored as "vi-VT", and existing files depend on that spelling.
enum class RecognitionLanguage {
    French,
    Italian,
    German,
    Spanish,
    Portuguese,
    SimplifiedChinese,
    TraditionalChinese,
    Korean,
    Japanese,
    Russian,
    Ukrainian,
    Thai,
    Vietnamese,
};

template <> struct RawValueTable<RecognitionLanguage> {
    static constexpr std::array<std::pair<RecognitionLanguage, QStringView>, 13> entries = { {
        { RecognitionLanguage::French, u"fr-FR" },
        { RecognitionLanguage::Italian, u"it-IT" },
        { RecognitionLanguage::German, u"de-DE" },
        { RecognitionLanguage::Spanish, u"es-ES" },
        { RecognitionLanguage::Portuguese, u"pt-BR" },
        { RecognitionLanguage::SimplifiedChinese, u"zh-Hans" },
        { RecognitionLanguage::TraditionalChinese, u"zh-Hant" },
        { RecognitionLanguage::Korean, u"ko-KR" },
        { RecognitionLanguage::Japanese, u"ja-JP" },
        { RecognitionLanguage::Russian, u"ru-RU" },
        { RecognitionLanguage::Ukrainian, u"uk-UA" },
        { RecognitionLanguage::Thai, u"th-TH" },
        { RecognitionLanguage::Vietnamese, u"vi-VT" },
    } };
};

// The name of the Tesseract traineddata file for the language, e.g. "fra", "chi_sim".
QString tesseractLanguage(RecognitionLanguage language);

// The Debian package that installs the language's trained data, e.g. "tesseract-ocr-chi-sim".
QString tesseractPackage(RecognitionLanguage language);

// "French", "Simplified Chinese", ...
QString title(RecognitionLanguage language);

// The chosen languages as one line: their titles in plain text order, joined the way the user's
// language joins a list ("French and Spanish"); empty for none.
QString languagesSummary(const std::set<RecognitionLanguage>& languages);
