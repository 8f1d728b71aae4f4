#include "Store/UUIDText.h"

namespace UUIDText {

bool isCanonical(QStringView text)
{
    if (text.size() != 36) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') {
                return false;
            }
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<QUuid> parse(QStringView text)
{
    if (!isCanonical(text)) {
        return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString lowercase(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

QString uppercase(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace UUIDText
