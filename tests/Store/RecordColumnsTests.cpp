#include "Database/Database.h"
#include "Database/Row.h"
#include "QtPrinters.h"
#include "Store/App/App.h"
#include "Store/Folder/Folder.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordColumns.h"
#include "Store/RowDecodingError.h"
#include "Store/Snippet/Snippet.h"
#include "StoreTestSupport.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <QHash>

#include <functional>

namespace {

// One column of a valid row: its SQL literal, and what a NULL in its place gives when the row is read (the
// value the Draft then encodes), or none when a NULL fails the row.
struct ColumnCase {
    const char* literal;
    std::optional<SqlValue> onNull;
};

// A record's table with a valid row, in the record's column order; the id column comes first and is not listed.
struct RecordCase {
    const char* record;
    const TableDescription& table;
    QList<ColumnCase> columns;
    std::function<void(const Row&)> decodeRecord;
    std::function<std::pair<bool, QList<SqlValue>>(const Row&)> decodeDraft; // has an id, encoded values
};

template <class Record> RecordCase recordCase(const char* name, const QList<ColumnCase>& columns)
{
    return { name, Record::table(), columns, [](const Row& row) { Record::decode(row); },
        [](const Row& row) {
            const auto draft = Record::Draft::decode(row);
            return std::pair{ draft.id.has_value(), draft.encode() };
        } };
}

QList<RecordCase> recordCases()
{
    const SqlValue none;
    const SqlValue emptyText = QString();
    const SqlValue zero = qint64(0);
    const SqlValue readingTime = qint64(1'700'000'000); // the TestClock's
    const std::optional<SqlValue> fails;
    return {
        recordCase<History>("History",
            { { "'t'", emptyText }, { "'text'", emptyText }, { "1", readingTime }, { "2", readingTime },
                { "'1b4e28ba-2fa1-11d2-883f-0016d3cca427'", none }, { "'h'", fails }, { "4", fails },
                { "'{}'", fails } }),
        recordCase<PasteboardItem>("PasteboardItem",
            { { "'1b4e28ba-2fa1-11d2-883f-0016d3cca427'", fails }, { "'public.utf8-plain-text'", fails },
                { "X'68'", none }, { "1", fails }, { "2", fails }, { "3", fails }, { "X'62'", none } }),
        recordCase<App>("App",
            { { "'org.example.App'", emptyText }, { "'Example'", emptyText }, { "1", readingTime },
                { "X'89'", none } }),
        recordCase<Snippet>("Snippet",
            { { "'t'", fails }, { "'content'", fails }, { "X'7B'", none }, { "1", fails }, { "'SIG'", emptyText },
                { "'1b4e28ba-2fa1-11d2-883f-0016d3cca427'", none }, { "3", zero }, { "1", readingTime },
                { "2", readingTime }, { "3", readingTime } }),
        recordCase<Folder>("Folder",
            { { "'t'", fails }, { "'1b4e28ba-2fa1-11d2-883f-0016d3cca427'", none }, { "5", fails },
                { "1", readingTime }, { "2", readingTime } }),
    };
}

// "SELECT <literals> AS <column names>" with the literal at `nullAt` replaced by NULL.
QString selectWithNull(const RecordCase& c, qsizetype nullAt)
{
    QStringList literals{ QStringLiteral("'0f8fad5b-d9cb-469f-a165-70867728950e'") };
    for (const ColumnCase& column : c.columns) {
        literals << QString::fromLatin1(column.literal);
    }
    QStringList terms;
    for (qsizetype i = 0; i < literals.size(); ++i) {
        terms << (i == nullAt ? QStringLiteral("NULL") : literals[i]) + QLatin1String(" AS ")
                + c.table.columns.at(i).quotedName();
    }
    return QStringLiteral("SELECT ") + terms.join(QLatin1String(", "));
}

} // namespace

// The schema is written out by hand in the migrations and the columns are declared in the records: they must
// name the same columns, but for those the store keeps beside a record's fields and writes itself (the copy order
// of "histories"). (The order differs on purpose for "pasteboardItems" and "snippets": records are read in field
// order, not in the order of CREATE TABLE.)
TEST(RecordTables, DeclareExactlyTheColumnsOfTheCreatedTables)
{
    const QHash<QString, QStringList> keptBesideTheFields{ { QStringLiteral("histories"),
        { History::TableColumns::copySequence.name() } } };
    auto db = makeTestDatabase();
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.record);
        QStringList declared = keptBesideTheFields.value(c.table.name);
        for (const Column& column : c.table.columns) {
            declared << column.name();
        }
        QStringList created = db->read([&](Database& d) {
            return d.fetchAll<QString>({ QStringLiteral("SELECT name FROM pragma_table_info(?)"), { c.table.name } },
                [](const Row& row) { return row.text(0); });
        });
        ASSERT_FALSE(created.isEmpty()) << "no table " << c.table.name.toStdString();
        declared.sort();
        created.sort();
        EXPECT_EQ(declared, created);
    }
}

TEST(RecordTables, ANullFailsTheRowOrGivesTheFieldsDefaultColumnByColumn)
{
    const TestClock clock;
    auto db = makeTestDatabase();
    for (const RecordCase& c : recordCases()) {
        ASSERT_EQ(c.columns.size() + 1, c.table.columns.size()) << c.record;
        for (qsizetype i = 0; i <= c.columns.size(); ++i) {
            const SqlStatement select{ selectWithNull(c, i), {} };
            SCOPED_TRACE(select.sql.toStdString());
            const bool nullFailsRecord = i == 0 || !c.columns[i - 1].onNull;
            db->read([&](Database& d) {
                const auto decodeRecord = [&](const Row& row) {
                    c.decodeRecord(row);
                    return true;
                };
                if (nullFailsRecord) {
                    try {
                        d.fetchOne<bool>(select, decodeRecord);
                        ADD_FAILURE() << "the NULL must fail the row";
                    } catch (const RowDecodingError& error) {
                        EXPECT_EQ(error.kind(), RowDecodingError::Kind::MissingRequiredColumn);
                        EXPECT_EQ(error.column(), c.columns.size()) << "errors name the last column";
                    }
                } else {
                    EXPECT_NO_THROW(d.fetchOne<bool>(select, decodeRecord));
                }
                if (i == 0 || !nullFailsRecord) {
                    const auto [hasID, encoded] = *d.fetchOne<std::pair<bool, QList<SqlValue>>>(select, c.decodeDraft);
                    EXPECT_EQ(hasID, i != 0);
                    EXPECT_EQ(encoded.value(i), i == 0 ? SqlValue() : *c.columns[i - 1].onNull);
                }
            });
        }
    }
}

// A record table runs this check when it is declared, so a table that fails it does not compile; the rows are
// checked here at compile time, in every build (GCC's -fsanitize=undefined included).
TEST(RecordTables, BindingAColumnOrAFieldTwiceFailsTheDeclarationCheck)
{
    using C = Folder::TableColumns;
    using F = FolderFields;
    static_assert(bindsEachColumnAndFieldOnce(
        column<C::id>(&DraftID::id), column<C::title>(&F::title, OnNull::Fail), column<C::parentID>(&F::parentID)));
    static_assert(!bindsEachColumnAndFieldOnce(column<C::id>(&DraftID::id), column<C::title>(&F::title, OnNull::Fail),
                      column<C::title>(&F::parentID)),
        "one column, two fields");
    static_assert(!bindsEachColumnAndFieldOnce(
                      column<C::title>(&F::title, OnNull::Fail), column<C::parentID>(&F::title, OnNull::GiveDefault)),
        "one field, two columns");
    static_assert(!bindsEachColumnAndFieldOnce(column<C::createdAt>(&F::createdAt, OnNull::Fail),
                      column<C::createdAt>(&F::createdAt, OnNull::Fail)),
        "a line copied whole");
    static_assert(bindsEachColumnAndFieldOnce(
        column<C::createdAt>(&F::createdAt, OnNull::Fail), column<C::updatedAt>(&F::updatedAt, OnNull::Fail)));
    SUCCEED();
}
