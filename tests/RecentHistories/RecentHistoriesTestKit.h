/*
 * Gives each panel test a fresh start. SetUp resets the user folders and shared values and opens a
 * new test database. makeController then builds the recent-histories controller over that
 * database, the asset files and the fakes. database and assets are read only when makeController
 * runs, so a subclass may replace them in its own SetUp first. TearDown destroys the controller
 * before it resets the shared values again.
 */
#pragma once

// A recent-histories controller over fakes and a database of its own, for the panel's tests.
#include "PasteStack/PanelTestKit.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/StoreTestSupport.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class RecentHistoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        database = makeTestDatabase();
    }
    void TearDown() override
    {
        // The controller goes first, while the shared values it was built with still hold.
        controller.reset();
        SharedValueStore::shared().reset();
    }

    RecentHistoriesWindowController& makeController()
    {
        controller = std::make_unique<RecentHistoriesWindowController>(RecentHistoriesServices{ .database = database,
            .persistence = *assets,
            .favicons = FaviconFiles::shared(),
            .pasteboard = fakes.pasteboard,
            .workspace = fakes.workspace,
            .desktop = fakes.desktop,
            .paster = fakes.paster });
        return *controller;
    }

    // Histories "h0" (the oldest copy) to "h<count - 1>", one second apart.
    QList<History> storeHistories(int count, ContentType type = ContentType::PlainText)
    {
        QList<History> stored;
        for (int i = 0; i < count; ++i) {
            stored.append(PanelTestKit::storeHistory(*database, QStringLiteral("h%1").arg(i), type,
                QDateTime::fromSecsSinceEpoch(1'600'000'000 + i, Qt::UTC)));
        }
        return stored;
    }

    int rows() const;
    QStringList shownTitles() const;

    TestClock clock;
    PanelTestKit::PanelFakes fakes;
    std::shared_ptr<DatabaseWriter> database;
    // The asset files the panel reads.
    const Persistence* assets = &Persistence::shared();
    // Null until makeController runs; TearDown resets it either way.
    std::unique_ptr<RecentHistoriesWindowController> controller;
};
