#include "Core/SourceLine.h"

namespace SourceLine {

QString format(const std::source_location& where, const QString& message)
{
    QString file = QString::fromUtf8(where.file_name());
    file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    return QStringLiteral("%1:%2, %3 -> %4")
        .arg(file)
        .arg(static_cast<qulonglong>(where.line()))
        .arg(QString::fromUtf8(where.function_name()), message);
}

} // namespace SourceLine
