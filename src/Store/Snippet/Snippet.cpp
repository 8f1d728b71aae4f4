#include "Store/Snippet/Snippet.h"
#include "Core/Clock.h"

#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Database/Row.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QHash>

namespace {

Snippet::Draft decodeColumns(const Row& row)
{
    RowDecoder decoder(row);
    auto id = decoder.uuid();
    auto title = decoder.text();
    auto content = decoder.text();
    auto rtfData = decoder.bytes();
    auto contentType = decoder.enumeration(&SnippetContentTypes::fromRawValue);
    auto abbreviation = decoder.text();
    auto folderID = decoder.uuid();
    auto usage = decoder.integer();
    auto createdAt = decoder.date();
    auto updatedAt = decoder.date();
    auto lastUsedAt = decoder.date();

    const auto now = Clock::now();
    Snippet::Draft d;
    d.id = id;
    d.title = decoder.required(std::move(title));
    d.content = decoder.required(std::move(content));
    d.rtfData = std::move(rtfData);
    d.contentType = decoder.required(contentType);
    d.abbreviation = abbreviation.value_or(QString());
    d.folderID = folderID;
    d.usage = usage.value_or(0);
    d.createdAt = createdAt.value_or(now);
    d.updatedAt = updatedAt.value_or(now);
    d.lastUsedAt = lastUsedAt.value_or(now);
    return d;
}

QList<SqlValue> encodeColumns(const Snippet::Draft& d)
{
    return { RowEncoding::uuid(d.id), RowEncoding::text(d.title), RowEncoding::text(d.content),
        RowEncoding::bytes(d.rtfData), RowEncoding::integer(SnippetContentTypes::rawValue(d.contentType)),
        RowEncoding::text(d.abbreviation), RowEncoding::uuid(d.folderID), RowEncoding::integer(d.usage),
        RowEncoding::date(d.createdAt), RowEncoding::date(d.updatedAt), RowEncoding::date(d.lastUsedAt) };
}

} // namespace

QString SnippetContentTypes::title(SnippetContentType type)
{
    return type == SnippetContentType::PlainText ? QCoreApplication::translate("SnippetContentType", "Plain Text")
                                                 : QCoreApplication::translate("SnippetContentType", "Rich Text");
}

const TableDescription& Snippet::table()
{
    using C = TableColumns;
    static const TableDescription table{ QStringLiteral("snippets"),
        { C::id, C::title, C::content, C::rtfData, C::contentType, C::abbreviation, C::folderID, C::usage, C::createdAt,
            C::updatedAt, C::lastUsedAt } };
    return table;
}

const TableDescription& Snippet::Draft::table()
{
    return Snippet::table();
}

Snippet::Draft Snippet::Draft::from(const Snippet& s)
{
    return Draft{ s.id, s.title, s.content, s.rtfData, s.contentType, s.abbreviation, s.folderID, s.usage, s.createdAt,
        s.updatedAt, s.lastUsedAt };
}

Snippet::Draft Snippet::Draft::decode(const Row& row)
{
    return decodeColumns(row);
}

QList<SqlValue> Snippet::Draft::encode() const
{
    return encodeColumns(*this);
}

Snippet Snippet::decode(const Row& row)
{
    Draft d = decodeColumns(row);
    if (!d.id) {
        throw missingIdError(row);
    }
    return Snippet{ *d.id, d.title, d.content, d.rtfData, d.contentType, d.abbreviation, d.folderID, d.usage,
        d.createdAt, d.updatedAt, d.lastUsedAt };
}

QList<SqlValue> Snippet::encode() const
{
    return encodeColumns(Draft::from(*this));
}

QUrl Snippet::deepLink() const
{
    return QUrl(QStringLiteral("quorvane://snippet/") + UUIDText::uppercase(id));
}

size_t qHash(const Snippet& snippet, size_t seed)
{
    return qHash(snippet.id, seed);
}

SqlExpression snippetsInFolder(const QUuid& folderID)
{
    return Snippet::TableColumns::folderID.is(UUIDText::lowercase(folderID));
}

SqlExpression snippetsWithoutFolder()
{
    return Snippet::TableColumns::folderID.isNull();
}

SqlExpression snippetSearchFilter(const QStringList& terms)
{
    using C = Snippet::TableColumns;
    SqlExpression filter = SqlExpression::all();
    for (const QString& term : terms) {
        const QString pattern = QLatin1Char('%') + term + QLatin1Char('%');
        const SqlExpression condition
            = C::title.like(pattern) || C::content.like(pattern) || C::abbreviation.like(pattern);
        filter = filter.isEmpty() ? condition : (filter && condition);
    }
    return filter;
}

Ordering snippetOrdering(SnippetOrderingKey key)
{
    return key == SnippetOrderingKey::UpdatedAt ? Snippet::TableColumns::updatedAt.desc()
                                                : Snippet::TableColumns::lastUsedAt.desc();
}

AbbreviationLookup fetchSnippetWithAbbreviation(Database& db, const QUuid& id, const QString& abbreviation)
{
    using C = Snippet::TableColumns;
    // A failed lookup is reported and counts as "not available" for the editor that asked.
    AbbreviationLookup lookup{ std::nullopt, true };
    withErrorReporting([&] {
        const Request request = Request(Snippet::table())
                                    .filter(C::id != SqlValue(UUIDText::lowercase(id))
                                        && C::abbreviation.collatedNoCaseEquals(abbreviation));
        lookup = { fetchFirst<Snippet>(db, request), false };
    });
    return lookup;
}
