#include "Settings/RecognitionLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>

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

QString tesseractPackage(RecognitionLanguage language)
{
    return QStringLiteral("tesseract-ocr-") + tesseractLanguage(language).replace(u'_', u'-');
}

QString title(RecognitionLanguage language)
{
    switch (language) {
    case RecognitionLanguage::French:
        return QCoreApplication::translate("RecognitionLanguage", "French");
    case RecognitionLanguage::Italian:
        return QCoreApplication::translate("RecognitionLanguage", "Italian");
    case RecognitionLanguage::German:
        return QCoreApplication::translate("RecognitionLanguage", "German");
    case RecognitionLanguage::Spanish:
        return QCoreApplication::translate("RecognitionLanguage", "Spanish");
    case RecognitionLanguage::Portuguese:
        return QCoreApplication::translate("RecognitionLanguage", "Portuguese");
    case RecognitionLanguage::SimplifiedChinese:
        return QCoreApplication::translate("RecognitionLanguage", "Simplified Chinese");
    case RecognitionLanguage::TraditionalChinese:
        return QCoreApplication::translate("RecognitionLanguage", "Traditional Chinese");
    case RecognitionLanguage::Korean:
        return QCoreApplication::translate("RecognitionLanguage", "Korean");
    case RecognitionLanguage::Japanese:
        return QCoreApplication::translate("RecognitionLanguage", "Japanese");
    case RecognitionLanguage::Russian:
        return QCoreApplication::translate("RecognitionLanguage", "Russian");
    case RecognitionLanguage::Ukrainian:
        return QCoreApplication::translate("RecognitionLanguage", "Ukrainian");
    case RecognitionLanguage::Thai:
        return QCoreApplication::translate("RecognitionLanguage", "Thai");
    case RecognitionLanguage::Vietnamese:
        return QCoreApplication::translate("RecognitionLanguage", "Vietnamese");
    }
    return {};
}

QString languagesSummary(const std::set<RecognitionLanguage>& languages)
{
    QStringList titles;
    for (const RecognitionLanguage language : languages) {
        titles.append(title(language));
    }
    // Plain code-point order, not the locale's collation.
    std::sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return QLocale().createSeparatedList(titles);
}
