#include "Core/AppLogger.h"

#include "Core/Logging.h"
#include "Core/SourceLine.h"

#include <QDebug>
#include <QMessageLogger>

namespace {

QtMsgType writtenLevel(QtMsgType level)
{
    return level == QtFatalMsg ? QtCriticalMsg : level;
}

} // namespace

void AppLogger::log(QtMsgType level, const std::function<QString()>& message, std::source_location where)
{
    const QLoggingCategory& category = lcApp();
    const QtMsgType written = writtenLevel(level);
    if (!category.isEnabled(written) || !message) {
        return;
    }
    const QString line = SourceLine::format(where, message());
    const QMessageLogger logger(
        where.file_name(), static_cast<int>(where.line()), where.function_name(), category.categoryName());
    switch (written) {
    case QtDebugMsg:
        logger.debug(category).noquote() << line;
        break;
    case QtInfoMsg:
        logger.info(category).noquote() << line;
        break;
    case QtWarningMsg:
        logger.warning(category).noquote() << line;
        break;
    default:
        logger.critical(category).noquote() << line;
        break;
    }
}
