#pragma once

#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <optional>

// One application whose copies are not recorded: its application id (the desktop file id the capture
// resolves the active window to) and the name shown for it. Stored in "ignore_apps.json" as
// {"id": ..., "name": ...}.
struct IgnoreApp {
    static constexpr QLatin1StringView fileName{ "ignore_apps.json" }; // in the application data folder

    QString id;
    QString name;

    // None unless the value is an object whose "id" and "name" are both texts; other keys are ignored.
    static std::optional<IgnoreApp> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const IgnoreApp&, const IgnoreApp&) = default;
};
