#include "SharedValues/SharedValueTraits.h"

namespace SharedValueText {

std::optional<bool> toBool(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Bool) {
        return stored.toBool();
    }
    const auto text = toText(stored);
    if (!text) {
        return std::nullopt;
    }
    const QString word = text->trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("1")) {
        return true;
    }
    if (word == QLatin1String("false") || word == QLatin1String("0")) {
        return false;
    }
    return std::nullopt;
}

std::optional<qint64> toInteger(const QVariant& stored)
{
    bool ok = false;
    const qint64 number
        = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toLongLong(&ok) : stored.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> toDouble(const QVariant& stored)
{
    bool ok = false;
    const double number
        = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toDouble(&ok) : stored.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<QString> toText(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QString) {
        return stored.toString();
    }
    // Numbers and flags written by this program come back as text; anything else (a list, an
    // invalid entry) is not text.
    if (stored.typeId() == QMetaType::Bool || stored.typeId() == QMetaType::Int
        || stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double) {
        return stored.toString();
    }
    return std::nullopt;
}

} // namespace SharedValueText
