// The main window's rows are painted from what their delegate keeps between repaints (laid-out text, measured
// metadata lines, application icons): whatever changes what a row shows must still show, exactly as a delegate
// that keeps nothing yet paints it.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "HistoryRow/HistoryRowButtonBar.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

using namespace MainWindowTest;
using namespace ActionsTest;

namespace {

class HistoryRowPaintingTest : public MainWindowFixture {
protected:
    // The list's rows as its own delegate paints them, at a device pixel ratio.
    QImage painted(qreal ratio = 1.0)
    {
        QWidget* viewport = list().tableView()->viewport();
        QImage image(viewport->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        viewport->render(&image);
        return image;
    }

    // The same rows painted by a delegate made now, which has kept nothing.
    QImage paintedAfresh(qreal ratio = 1.0)
    {
        HistoryTableView& table = *list().tableView();
        QAbstractItemDelegate* own = table.itemDelegate();
        HistoryListRowDelegate fresh(*list().model());
        fresh.setCoveredFrom([this](int row) { return list().rowButtons().coveredFrom(row); });
        table.setItemDelegate(&fresh);
        QImage image = painted(ratio);
        table.setItemDelegate(own);
        return image;
    }

    // A link's page title arrives, as its page is read after the copy.
    void setPageTitle(const History& link, const QString& title)
    {
        HistoryMetadata metadata;
        metadata.urlName = title;
        db->write([&](Database& d) {
            d.execute(QStringLiteral(R"(UPDATE "histories" SET "metadata" = ? WHERE "id" = ?)"),
                { SqlValue(QString::fromUtf8(metadata.toJson())), SqlValue(UUIDText::lowercase(link.id)) });
        });
    }

    bool waitForPageTitle(const History& link, const QString& title)
    {
        HistoryListModel& model = *list().model();
        return TestSupport::waitUntil([&] {
            const auto content = model.rowContent(model.rowOf(link.id));
            return content && content->linkTitle == title.trimmed();
        });
    }
};

TEST_F(HistoryRowPaintingTest, WhatChangesARowIsPaintedAsAFreshDelegatePaintsIt)
{
    const History link = insertHistory(*db, ContentType::URL, QStringLiteral("https://example.com/page"),
        { { text, "https://example.com/page" } }, QDateTime::fromSecsSinceEpoch(1'000'060, Qt::UTC), std::nullopt, [] {
            HistoryMetadata metadata;
            metadata.urlName = QStringLiteral("A page whose title is long enough to be cut at the end of its row");
            return metadata;
        }());
    const QList<History> texts = addTexts(3, QStringLiteral("a few words that wrap onto a second line, "));
    ASSERT_TRUE(waitForRows(list(), 4));
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(waitForContent(list(), row));
    }
    QCoreApplication::processEvents();

    struct Case {
        const char* change;
        std::function<void()> apply;
        qreal ratio = 1.0;
    };
    const QString title = QStringLiteral("Another title, ") + QStringLiteral("and more ").repeated(20);
    const Case cases[] = {
        { "a link's page title changes",
            [&] {
                setPageTitle(link, title);
                ASSERT_TRUE(waitForPageTitle(link, title));
            } },
        { "the list gets narrower",
            [&] {
                list().resize(420, 400);
                QCoreApplication::processEvents();
            } },
        { "the list gets wider",
            [&] {
                list().resize(760, 400);
                QCoreApplication::processEvents();
            } },
        { "the palette turns dark",
            [&] {
                QPalette dark = list().tableView()->palette();
                dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
                dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
                dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
                list().tableView()->setPalette(dark);
                QCoreApplication::processEvents();
            } },
        { "the font grows",
            [&] {
                QFont font = list().tableView()->font();
                font.setPointSizeF(font.pointSizeF() * 1.5);
                list().tableView()->setFont(font);
                QCoreApplication::processEvents();
            } },
        { "a row is selected",
            [&] {
                HistoryTableView& table = *list().tableView();
                const QRect row = table.visualRect(list().model()->indexOf(texts[0].id));
                QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, row.center());
                QCoreApplication::processEvents();
            } },
        { "the screen is twice as dense", [] {}, 2.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QImage before = painted();
        c.apply();
        const QImage after = painted(c.ratio);
        EXPECT_TRUE(after == paintedAfresh(c.ratio)) << "a kept piece shows what the row showed before";
        if (c.ratio == 1.0) {
            EXPECT_FALSE(after == before) << "the change shows";
        }
    }
}

// A copy that comes while the list is shown moves the rows shown below it rather than painting them again: the
// screen still shows what painting the whole list now gives, with a row selected by a click and the buttons of the
// row under the pointer over the rows. Rows long enough to reach the buttons end before them in "…" on the row
// that comes under the still pointer, and run on again on the row that moved from under it.
TEST_F(HistoryRowPaintingTest, ACopyThatComesShowsAsTheWholeListPaintedAfresh)
{
    const QString texts[] = {
        QStringLiteral("a few words that wrap onto a second line, "),
        QStringLiteral("a text long enough to run across the whole row and on ").repeated(8),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        db->write([](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); });
        ASSERT_TRUE(waitForRows(list(), 0));
        addTexts(6, text);
        ASSERT_TRUE(waitForRows(list(), 6));
        HistoryTableView& table = *list().tableView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(list().model()->index(2)).center());
        table.clearFocus(); // the focus ring is painted at the edges: a focused list is painted whole
        const QRect pointed = table.visualRect(list().model()->index(1));
        QTest::mouseMove(table.viewport(), QPoint(pointed.center().x() - 100, pointed.center().y()));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
        for (int row = 0; row < 6; ++row) {
            ASSERT_TRUE(waitForContent(list(), row));
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::showsAsPaintedAfresh(*table.viewport()); }));

        for (const int copies : { 7, 8 }) {
            SCOPED_TRACE(copies);
            ActionsTest::insertHistory(*db, ContentType::PlainText, QStringLiteral("new"),
                { { ActionsTest::text, (text + QString::number(copies)).toUtf8() } },
                QDateTime::fromSecsSinceEpoch(2'000'000 + copies, Qt::UTC));
            ASSERT_TRUE(waitForRows(list(), copies));
            ASSERT_TRUE(waitForContent(list(), 0));
            // The new row comes with its content, and the buttons go to the row now under the pointer on a later
            // turn of the event loop: what is shown once that has been painted must be what painting the whole
            // list gives.
            EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::showsAsPaintedAfresh(*table.viewport()); }));
        }
        QTest::mouseMove(table.viewport(), QPoint(-50, -50));
    }
}

// The buttons of the row under the pointer stand over its right end: the row's text ends, in "…", before them,
// where it ran on when the pointer was elsewhere. Its lines stay where they were: a copy brings another row under
// a still pointer, and laying its text out again for a narrower width on every copy would cost the most of it.
TEST_F(HistoryRowPaintingTest, ALongRowTextEndsBeforeTheButtonsOfTheRowUnderThePointer)
{
    const QString longText = QStringLiteral("a text long enough to run across the whole row and on ").repeated(8);
    addTexts(2, longText);
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(waitForContent(list(), 1));
    HistoryTableView& table = *list().tableView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
    const QRect row = table.visualRect(list().model()->index(1));
    // Dark pixels the row's own painting puts in a band of the row, the buttons left out.
    const auto rendered = [&] {
        QImage image(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        table.viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const QImage unpointed = rendered();
    const auto inkIn = [&](int left, int right) {
        const QImage image = rendered();
        int ink = 0;
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
            for (int x = left; x < right; ++x) {
                ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            }
        }
        return ink;
    };

    QTest::mouseMove(table.viewport(), QPoint(row.left() + 150, row.center().y()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
    const std::optional<int> covered = list().rowButtons().coveredFrom(1);
    ASSERT_TRUE(covered);
    EXPECT_EQ(*covered, list().rowButtons().geometry().left());
    QCoreApplication::processEvents();
    EXPECT_EQ(inkIn(*covered, row.right() - 10), 0) << "text under the buttons";
    EXPECT_GT(inkIn(*covered - 60, *covered), 0) << "the text ends just before them";
    const QRect kept(row.left(), row.top(), *covered - 60 - row.left(), row.height());
    EXPECT_EQ(rendered().copy(kept), unpointed.copy(kept)) << "the text was laid out again";

    QTest::mouseMove(
        table.viewport(), QPoint(row.left() + 150, table.visualRect(list().model()->index(0)).center().y()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_GT(inkIn(*covered, row.right() - 10), 0) << "without its buttons, the row's text runs on";
}

} // namespace
