#include "Settings/IgnoreApp.h"

#include <QJsonObject>

std::optional<IgnoreApp> IgnoreApp::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1StringView("id"));
    const QJsonValue name = object.value(QLatin1StringView("name"));
    if (!value.isObject() || !id.isString() || !name.isString()) {
        return std::nullopt;
    }
    return IgnoreApp{ id.toString(), name.toString() };
}

QJsonValue IgnoreApp::toJson() const
{
    // QJsonObject writes its keys sorted, which keeps "id" before "name" as the file has them.
    return QJsonObject{ { QStringLiteral("id"), id }, { QStringLiteral("name"), name } };
}
