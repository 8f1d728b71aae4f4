#include "Store/Snippet/Snippet.h"

#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Database/Row.h"
#include "Store/RecordColumns.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/AbbreviationFormatter.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QHash>

template <>
struct ColumnCoding<SnippetContentType>
    : EnumColumnCoding<SnippetContentType, &SnippetContentTypes::rawValue, &SnippetContentTypes::fromRawValue> {
};

namespace {

using C = Snippet::TableColumns;
using F = SnippetFields;

// Field order, which is not the order of the CREATE TABLE statement.
constexpr RecordTable snippetTable{
    "snippets",
    column<C::id>(&DraftID::id),
    column<C::title>(&F::title, OnNull::Fail),
    column<C::content>(&F::content, OnNull::Fail),
    column<C::rtfData>(&F::rtfData),
    column<C::contentType>(&F::contentType, OnNull::Fail),
    column<C::abbreviation>(&F::abbreviation, OnNull::GiveDefault),
    column<C::folderID>(&F::folderID),
    column<C::usage>(&F::usage, OnNull::GiveDefault),
    column<C::createdAt>(&F::createdAt, OnNull::GiveDefault),
    column<C::updatedAt>(&F::updatedAt, OnNull::GiveDefault),
    column<C::lastUsedAt>(&F::lastUsedAt, OnNull::GiveDefault),
};

} // namespace

QString SnippetContentTypes::title(SnippetContentType type)
{
    return type == SnippetContentType::PlainText ? QCoreApplication::translate("SnippetContentType", "Plain Text")
                                                 : QCoreApplication::translate("SnippetContentType", "Rich Text");
}

const TableDescription& Snippet::table()
{
    static const TableDescription table = snippetTable.description();
    return table;
}

const TableDescription& Snippet::Draft::table()
{
    return Snippet::table();
}

Snippet::Draft Snippet::Draft::from(const Snippet& snippet)
{
    return draftOf<Draft>(snippet);
}

Snippet::Draft Snippet::Draft::decode(const Row& row)
{
    return snippetTable.decode<Draft>(row);
}

QList<SqlValue> Snippet::Draft::encode() const
{
    // Every write of a snippet goes through here: its abbreviation is stored upper-cased, and one the
    // abbreviation rule refuses fails the write.
    Draft stored = *this;
    stored.abbreviation = AbbreviationFormatter::storedForm(abbreviation);
    return snippetTable.encode(stored);
}

Snippet Snippet::decode(const Row& row)
{
    return snippetTable.decodeRecord<Snippet, Draft>(row);
}

QList<SqlValue> Snippet::encode() const
{
    return Draft::from(*this).encode();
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

Request snippetsWithAbbreviation(const QUuid& id, const QString& abbreviation)
{
    return Request(Snippet::table())
        .filter(C::id != SqlValue(UUIDText::lowercase(id)) && C::abbreviation.collatedNoCaseEquals(abbreviation));
}

AbbreviationLookup fetchSnippetWithAbbreviation(Database& db, const QUuid& id, const QString& abbreviation)
{
    // A failed lookup is reported and counts as "not available" for the editor that asked.
    AbbreviationLookup lookup{ std::nullopt, true };
    withErrorReporting([&] {
        lookup = { fetchFirst<Snippet>(db, snippetsWithAbbreviation(id, abbreviation)), false };
    });
    return lookup;
}
