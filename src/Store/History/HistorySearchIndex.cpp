#include "Store/History/HistorySearchIndex.h"

#include "Database/Database.h"

#include <QList>

namespace HistorySearchIndex {

namespace {

// Three characters that make their row a candidate of every search; they mark a column cut at
// indexedCharacters. (A text that really holds them is a candidate too, which costs nothing but time.)
const QString longTextMarker = QStringLiteral("\x01\x01\x01");

// At most this many pieces of one term go into the query: enough to pick out a handful of rows, few
// enough that a pasted paragraph does not make a query of hundreds of lookups.
constexpr qsizetype piecesPerTerm = 16;

// The indexed value of a column: its first indexedCharacters characters, and the marker when it is longer.
QString indexedValue(const QString& column)
{
    return QStringLiteral("substr(%1, 1, %2) || iif(length(%1) > %2, char(1, 1, 1), '')")
        .arg(column)
        .arg(indexedCharacters);
}

// The values of "historySearch" for a row of "histories": `row` is "new" or "old" in a trigger, or the
// table's own name.
QString indexedValues(const QString& row)
{
    return QStringLiteral("%1.rowid, %2, %3")
        .arg(row, indexedValue(row + QLatin1String(".\"title\"")),
            indexedValue(row + QLatin1String(".\"textContent\"")));
}

QString insertRow()
{
    return QStringLiteral(R"(INSERT INTO "historySearch"(rowid, "title", "textContent") VALUES (%1);)")
        .arg(indexedValues(QStringLiteral("new")));
}

// A contentless index needs the values a row was indexed with to take it out again.
QString deleteRow()
{
    return QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rowid, "title", "textContent") )"
                          R"(VALUES ('delete', %1);)")
        .arg(indexedValues(QStringLiteral("old")));
}

// An FTS5 string: everything between double quotes is literal, a quote is doubled.
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

// The three-character pieces of the term that every text holding it (in LIKE's sense) holds too. LIKE
// reads the term only up to a NUL character; "%" and "_" stand for other characters, so only the runs
// between them count. The term is taken through UTF-8 as it is bound, so the characters are the ones
// SQLite sees. Pieces are taken side by side rather than overlapping, plus the last three characters of
// each run: as selective, with a third of the lookups.
QStringList piecesOf(const QString& term)
{
    QList<uint> characters = QString::fromUtf8(term.toUtf8()).toUcs4();
    const qsizetype nul = characters.indexOf(0u);
    if (nul >= 0) {
        characters.resize(nul);
    }
    QStringList pieces;
    const auto addRun = [&](qsizetype begin, qsizetype end) {
        const auto add = [&](qsizetype at) {
            const QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + at), 3);
            if (!pieces.contains(piece)) {
                pieces.append(piece);
            }
        };
        if (end - begin < 3) {
            return;
        }
        for (qsizetype at = begin; at + 3 <= end; at += 3) {
            add(at);
        }
        add(end - 3);
    };
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= characters.size(); ++i) {
        if (i == characters.size() || characters[i] == u'%' || characters[i] == u'_') {
            addRun(runStart, i);
            runStart = i + 1;
        }
    }
    if (pieces.size() > piecesPerTerm) {
        pieces.resize(piecesPerTerm);
    }
    return pieces;
}

} // namespace

void create(Database& db)
{
    db.execute(QStringLiteral(R"(CREATE VIRTUAL TABLE "historySearch" USING fts5("title", "textContent", )"
                              R"(content='', columnsize=0, detail='none', tokenize='trigram case_sensitive 0'))"));
    db.execute(
        QStringLiteral(R"(INSERT INTO "historySearch"(rowid, "title", "textContent") SELECT %1 FROM "histories")")
            .arg(indexedValues(QStringLiteral("\"histories\""))));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_search_insert" AFTER INSERT ON "histories" BEGIN %1 END)")
                   .arg(insertRow()));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_search_delete" AFTER DELETE ON "histories" BEGIN %1 END)")
                   .arg(deleteRow()));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_search_update" AFTER UPDATE OF "title", "textContent" )"
                              R"(ON "histories" BEGIN %1 %2 END)")
                   .arg(deleteRow(), insertRow()));
}

// Every write transaction leaves the index one small new segment, and FTS5 merges the segments of a level
// into one of the next once enough of them pile up. With its default of four, the large segments a big
// transaction leaves (the index's first filling, many histories stored at once) were merged into one
// another again and again over the thousands of copies after it, each merge rewriting megabytes that the
// next checkpoint writes once more: recording a copy cost twice what it does once they settle. Merging
// sixteen at a time leaves them alone far longer and halves the levels; a search looks each piece up in a
// few more segments, which costs it little. Merging at once only at far more segments leaves the work to
// the small steps FTS5 takes after each write, rather than to one write that stalls on a whole level.
void configureMerging(Database& db)
{
    const QString set = QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rank) VALUES (?, ?))");
    db.execute(set, { QStringLiteral("automerge"), qint64(segmentsMergedTogether) });
    db.execute(set, { QStringLiteral("crisismerge"), qint64(segmentsMergedAtOnce) });
}

QString matchExpression(const QStringList& terms)
{
    QStringList conditions;
    for (const QString& term : terms) {
        const QStringList pieces = piecesOf(term);
        if (pieces.isEmpty()) {
            continue;
        }
        QStringList quotedPieces;
        for (const QString& piece : pieces) {
            quotedPieces.append(quoted(piece));
        }
        conditions.append(
            QStringLiteral("((%1) OR %2)").arg(quotedPieces.join(QLatin1String(" AND ")), quoted(longTextMarker)));
    }
    return conditions.join(QLatin1String(" AND "));
}

SqlExpression candidates(const QStringList& terms)
{
    const QString match = matchExpression(terms);
    if (match.isEmpty()) {
        return SqlExpression::all();
    }
    return { QStringLiteral(R"(rowid IN (SELECT rowid FROM "historySearch" WHERE "historySearch" MATCH ?))"),
        { match } };
}

SqlExpression candidatesTestedInOrder(const QStringList& terms)
{
    SqlExpression condition = candidates(terms);
    if (!condition.isEmpty()) {
        // The unary plus makes the left side an expression, which no index can answer.
        condition.sql.prepend(u'+');
    }
    return condition;
}

SqlStatement candidateCount(const QStringList& terms, qint64 cap)
{
    const QString match = matchExpression(terms);
    if (match.isEmpty()) {
        return {};
    }
    return { QStringLiteral(
                 R"(SELECT count(*) FROM (SELECT rowid FROM "historySearch" WHERE "historySearch" MATCH ? LIMIT ?))"),
        { match, cap } };
}

} // namespace HistorySearchIndex
