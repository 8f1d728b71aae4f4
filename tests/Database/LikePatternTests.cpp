// LikePattern answers as SQLite's own LIKE does: every case is asked of both, the text bound with its exact
// bytes (a blob cast to text keeps them).
#include "Database/DatabaseError.h"
#include "Database/DatabaseQueue.h"
#include "Database/LikePattern.h"

#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <random>

namespace {

class LikePatternTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> m_db = DatabaseQueue::openSharedMemory(QUuid::createUuid().toString());

    bool sqliteMatches(const QByteArray& text, const QString& pattern)
    {
        return m_db->read([&](Database& d) {
            return d.fetchOne<bool>(
                { QStringLiteral("SELECT CAST(? AS TEXT) LIKE ?"), { SqlValue(text), SqlValue(pattern) } },
                [](const Row& row) { return row.int64(0) != 0; });
        }) == true;
    }

    // Both answers for one case; a malformed text has no folded form, so there is nothing to compare.
    void expectSameAnswer(const QByteArray& text, const QString& pattern)
    {
        const std::optional<LikePattern> like = LikePattern::make(pattern);
        ASSERT_TRUE(like.has_value());
        const std::optional<QByteArray> folded = foldedLikeText(text);
        if (!folded) {
            return;
        }
        SCOPED_TRACE("text " + text.toHex(' ').toStdString() + " LIKE " + pattern.toStdString());
        EXPECT_EQ(like->matches(*folded), sqliteMatches(text, pattern));
    }
};

} // namespace

TEST_F(LikePatternTest, AnswersAsSQLiteForWildcardsCaseAndCharacters)
{
    const QByteArray texts[] = { "", "a", "A", "ab", "Ab", "aXb", "abab", "Erin", "her INNER", "ERIN", "100% sure",
        "100 sure", "a_b", "a-b", "réserve", "RÉSERVE", "Réserve", "straße", "STRASSE", "😀x", "x😀", "tab\there",
        "line\nbreak", QByteArrayLiteral("ab\0er"), "\xEF\xBF\xBF", "\xEF\xBF\xBD", "\xEF\xBF\xBE", "[a]", "a*b?",
        "\xC3\xA9\xC3\xA9", "ééé", "e\xCC\x81" };
    const QStringList patterns = { "", "%", "%%", "_", "__", "%_%", "%__%", "a", "%a%", "%A%", "a%", "%a", "A_B",
        "%a_b%", "%a%b%", "%b%a%", "%er%in%", "%ER%", "%in%", "%0%%", "%0\\%%", "%é%", "%É%", "%ß%", "%SS%", "%😀%",
        "_x", "x_", "%_😀", "%\t%", "%\n%", "%er%", QStringLiteral("%ab\u0000er%"), "%\uFFFD%", "%\uFFFF%", "%\uFFFE%",
        "%[a]%", "%*%", "%é_%", "%e%", "_é_", "%_%_%_%" };
    for (const QByteArray& text : texts) {
        for (const QString& pattern : patterns) {
            expectSameAnswer(text, pattern);
        }
    }
}

TEST_F(LikePatternTest, AnswersAsSQLiteForRandomTextsAndPatterns)
{
    // Pieces whose mixes stress the cases: ASCII case, wildcards, characters of two to four bytes, what SQLite
    // reads as U+FFFD, the end at NUL.
    const QStringList pieces
        = { "a", "A", "b", "%", "_", "é", "É", "😀", "\uFFFD", "\uFFFF", " ", QString(QChar(u'\0')), "ab", "bA" };
    std::mt19937 random(20261214);
    const auto make = [&](int maximumPieces) {
        QString text;
        for (int i = int(random() % (maximumPieces + 1)); i > 0; --i) {
            text += pieces[random() % pieces.size()];
        }
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        const QString text = make(8);
        const QString pattern = make(5);
        expectSameAnswer(text.toUtf8(), pattern);
        expectSameAnswer(text.toUtf8(), u'%' + pattern + u'%');
    }
}

TEST_F(LikePatternTest, TheStartOfATextDecidesOnlyForAPatternEndingInPercent)
{
    const auto decides = [](const char* start, const QString& pattern) {
        return LikePattern::make(pattern)->matchesEveryTextStartingWith(*foldedLikeText(start));
    };
    EXPECT_TRUE(decides("Her in", "%er%"));
    EXPECT_TRUE(decides("Her in", "h%"));
    EXPECT_FALSE(decides("Her in", "%zq%")); // the rest of the text may hold it
    EXPECT_FALSE(decides("Her in", "%er")); // the rest may end otherwise
    EXPECT_FALSE(decides("Her in", QStringLiteral("%er\u0000%"))); // ends at the NUL: no "%" at its end
}

TEST_F(LikePatternTest, MalformedTextsHaveNoFoldedFormAndTooLongPatternsNoPattern)
{
    const QByteArray malformed[]
        = { "\xC3", "a\x80", "\xE0\x82\xA7", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xFF" };
    for (const QByteArray& text : malformed) {
        EXPECT_FALSE(foldedLikeText(text).has_value()) << text.toHex().toStdString();
    }
    EXPECT_EQ(foldedLikeText(QByteArrayLiteral("AbC\0DEF")), QByteArray("abc"));
    EXPECT_EQ(foldedLikeText("\xEF\xBF\xBF\xC3\x89"), QByteArray("\xEF\xBF\xBD\xC3\x89"));

    EXPECT_TRUE(LikePattern::make(QString(50'000, u'a')).has_value());
    EXPECT_FALSE(LikePattern::make(QString(50'001, u'a')).has_value());
    EXPECT_THROW(sqliteMatches("a", QString(50'001, u'a')), DatabaseError);
}
