#pragma once

#include "Core/Clock.h"
#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Store/RecordID.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class Row;

// The fields of an application row besides its id, shared by the stored record and its Draft.
struct AppFields {
    QString bundleIdentifier;
    QString name;
    QDateTime createdAt = Clock::now();
    std::optional<QByteArray> iconData; // PNG
};

// A source application of recorded copies: a row of "apps". `bundleIdentifier` is the application's
// desktop id (or its WM_CLASS class when it has no desktop entry).
struct App : RecordID, AppFields {
    // The columns, for building queries. Their order, and the field each stores, is the table in App.cpp.
    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column bundleIdentifier{ QStringLiteral("bundleIdentifier") };
        static inline const Column name{ QStringLiteral("name") };
        static inline const Column createdAt{ QStringLiteral("createdAt") };
        static inline const Column iconData{ QStringLiteral("iconData") };
        static inline const Column primaryKey{ QStringLiteral("id") };
    };

    // The insert form: the same fields, the id optional (NULL lets the column default make one).
    struct Draft : DraftID, AppFields {
        static Draft from(const App& app);
        static const TableDescription& table();
        static Draft decode(const Row& row);
        QList<SqlValue> encode() const;
    };

    static const TableDescription& table();
    // The rows of the application with that identifier.
    static Request byBundleIdentifier(const QString& bundleIdentifier);
    static App decode(const Row& row); // throws RowDecodingError
    QList<SqlValue> encode() const;

    bool operator==(const App& other) const { return id == other.id; }
};
