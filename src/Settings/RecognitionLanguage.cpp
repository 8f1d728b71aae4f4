#include "Settings/RecognitionLanguage.h"

QString tesseractLanguage(RecognitionLanguage language)
{
    switch (language) {
    case RecognitionLanguage::French:
        return QStringLiteral("fra");
    case RecognitionLanguage::Italian:
        return QStringLiteral("ita");
    case RecognitionLanguage::German:
        return QStringLiteral("deu");
    case RecognitionLanguage::Spanish:
        return QStringLiteral("spa");
    case RecognitionLanguage::Portuguese:
        return QStringLiteral("por");
    case RecognitionLanguage::SimplifiedChinese:
        return QStringLiteral("chi_sim");
    case RecognitionLanguage::TraditionalChinese:
        return QStringLiteral("chi_tra");
    case RecognitionLanguage::Korean:
        return QStringLiteral("kor");
    case RecognitionLanguage::Japanese:
        return QStringLiteral("jpn");
    case RecognitionLanguage::Russian:
        return QStringLiteral("rus");
    case RecognitionLanguage::Ukrainian:
        return QStringLiteral("ukr");
    case RecognitionLanguage::Thai:
        return QStringLiteral("tha");
    case RecognitionLanguage::Vietnamese:
        return QStringLiteral("vie");
    }
    return {};
}
