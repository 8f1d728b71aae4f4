#pragma once

#include "Core/Clock.h"
#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Store/RecordID.h"
#include "Store/Snippet/SnippetContentType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

class Database;
class Row;

// The fields of a snippet besides its id, shared by the stored record and its Draft.
struct SnippetFields {
    QString title;
    QString content;
    std::optional<QByteArray> rtfData;
    SnippetContentType contentType = SnippetContentType::PlainText;
    QString abbreviation;
    std::optional<QUuid> folderID;
    qint64 usage = 0;
    QDateTime createdAt = Clock::now();
    QDateTime updatedAt = Clock::now();
    QDateTime lastUsedAt = Clock::now();
};

// A stored piece of text for reuse: a row of "snippets". A rich-text snippet keeps its plain text in
// `content` and its formatting as RTF in `rtfData`.
struct Snippet : RecordID, SnippetFields {
    // The columns, for building queries. Their order, and the field each stores, is the table in Snippet.cpp.
    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column title{ QStringLiteral("title") };
        static inline const Column content{ QStringLiteral("content") };
        static inline const Column rtfData{ QStringLiteral("rtfData") };
        static inline const Column contentType{ QStringLiteral("contentType") };
        static inline const Column abbreviation{ QStringLiteral("abbreviation") };
        static inline const Column folderID{ QStringLiteral("folderID") };
        static inline const Column usage{ QStringLiteral("usage") };
        static inline const Column createdAt{ QStringLiteral("createdAt") };
        static inline const Column updatedAt{ QStringLiteral("updatedAt") };
        static inline const Column lastUsedAt{ QStringLiteral("lastUsedAt") };
        static inline const Column primaryKey{ QStringLiteral("id") };
    };

    // The insert form: the same fields, the id optional (NULL lets the column default make one).
    struct Draft : DraftID, SnippetFields {
        static Draft from(const Snippet& snippet);
        static const TableDescription& table();
        static Draft decode(const Row& row);
        QList<SqlValue> encode() const;
    };

    static const TableDescription& table();
    static Snippet decode(const Row& row); // throws RowDecodingError
    QList<SqlValue> encode() const;

    // "quorvane://snippet/<ID in upper case>"
    QUrl deepLink() const;

    bool operator==(const Snippet& other) const { return id == other.id; }
};

size_t qHash(const Snippet& snippet, size_t seed = 0);

// Query pieces.
SqlExpression snippetsInFolder(const QUuid& folderID);
SqlExpression snippetsWithoutFolder();
// Every term must occur (case-insensitively for ASCII) in the title, the content or the abbreviation.
// Terms are bound as LIKE patterns unchanged, so "%" and "_" inside a term act as wildcards.
SqlExpression snippetSearchFilter(const QStringList& terms);
enum class SnippetOrderingKey { UpdatedAt, LastUsedAt };
Ordering snippetOrdering(SnippetOrderingKey key);

// The first other snippet whose abbreviation equals the given one (ASCII case-insensitively); none when
// there is none or the lookup fails (the failure is reported, and then counts as "not available" to the
// caller through the second member).
struct AbbreviationLookup {
    std::optional<Snippet> snippet;
    bool failed = false;
};
AbbreviationLookup fetchSnippetWithAbbreviation(Database& db, const QUuid& id, const QString& abbreviation);
// The snippets other than `id` whose abbreviation equals `abbreviation`, compared without case.
Request snippetsWithAbbreviation(const QUuid& id, const QString& abbreviation);
