#pragma once

#include "Core/BackgroundPool.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/TextEditor/HistoryEditorServices.h"
#include "Store/History/HistoryActions.h"
#include "Store/RecordQueries.h"
#include "Store/TemporaryStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace EditorTest {

struct Alert {
    QString message;
    QString informativeText;
};

// A file database of its own with its asset and favicon folders, and the alerts the editors showed.
class EditorFixture : public ::testing::Test, protected TemporaryStore {
protected:
    QList<Alert> alerts;
    // Each save's edited history and the new one that replaced it.
    QList<std::pair<QUuid, QUuid>> replacements;
    // The asset files the editors read and write.
    const Persistence* assets = &persistence;

    // The editors read and write on workers, which must be done before the store goes.
    ~EditorFixture() override { BackgroundPool::shared().waitForDone(); }

    HistoryEditorServices services()
    {
        return HistoryEditorServices{ .database = db,
            .persistence = *assets,
            .favicons = favicons,
            .alert =
                [this](QWidget*, const QString& message, const QString& informative) {
                    alerts.append({ message, informative });
                },
            .replaced =
                [this](const QUuid& edited, const QUuid& replacement) {
                    replacements.append({ edited, replacement });
                } };
    }

    // A history of that type and title with one row of each (type, data).
    History addHistory(ContentType type, const QString& title, const QList<std::pair<QString, QByteArray>>& rows)
    {
        History::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        draft.contentType = type;
        QList<PasteboardItem::Draft> items;
        for (const auto& [itemType, data] : rows) {
            PasteboardItem::Draft item;
            item.id = QUuid::createUuid();
            item.historyID = *draft.id;
            item.type = itemType;
            item.data = data;
            item.index = items.size();
            items.append(item);
        }
        db->write([&](Database& d) {
            insertDrafts(d, QList<History::Draft>{ draft });
            insertDrafts(d, items);
        });
        return *fetchHistory(*db, *draft.id);
    }

    QList<History> histories()
    {
        return db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    }
    QList<PasteboardItem> rowsOf(const QUuid& id)
    {
        return db->read([&](Database& d) { return fetchPasteboardItems(d, id); });
    }

    // Waits until the save started has ended: the sheet closed or the alert shown.
    bool waitForSaveEnd(const QWidget& sheet)
    {
        const qsizetype alertsBefore = alerts.size();
        return TestSupport::waitUntil([&] { return !sheet.isVisible() || alerts.size() > alertsBefore; });
    }

    // Makes every insert of a history fail, so that a save rolls back.
    void failInserts()
    {
        db->write([](Database& d) {
            d.execute(QStringLiteral(
                "CREATE TRIGGER fail BEFORE INSERT ON histories BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        });
    }
};

} // namespace EditorTest
