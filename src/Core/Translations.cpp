#include "Core/Translations.h"

#include "Core/Logging.h"

#include <QCoreApplication>
#include <QTranslator>

bool installTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/quorvane_en.qm"))
        || !QCoreApplication::installTranslator(translator)) {
        qCWarning(lcApp) << "The English translation could not be loaded; counts of one read as plurals";
        delete translator;
        return false;
    }
    return true;
}
