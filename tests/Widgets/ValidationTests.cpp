#include "Widgets/ActionTargets.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/HistorySortOrderMenu.h"
#include "Widgets/KeyModifiers.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStringListModel>

namespace {

// A window's actions: "paste" applies to any selection, "open" only to the row "link"; the submenu of
// "openWith" is made by validation, as the Open With menu is.
class ValidatedWindow {
public:
    ValidatedWindow()
        : m_validation([this](QAction& action) { return validate(action); })
    {
        m_model.setStringList({ QStringLiteral("text"), QStringLiteral("link") });
        for (const char* id : { "paste", "open", "openWith" }) {
            QAction* action = m_menu.addAction(QString::fromLatin1(id));
            setActionIdentifier(*action, QString::fromLatin1(id));
        }
        m_menu.addSeparator();
        m_validation.watchMenu(&m_menu);
    }

    bool validate(QAction& action)
    {
        ++validations;
        const QString id = actionIdentifier(action);
        const QModelIndexList rows = m_selection.selectedIndexes();
        const bool linkSelected = !rows.isEmpty() && rows.front().data().toString() == QStringLiteral("link");
        if (id == QStringLiteral("paste")) {
            action.setVisible(!rows.isEmpty());
        } else if (id == QStringLiteral("open")) {
            action.setVisible(linkSelected);
            action.setText(linkSelected ? QStringLiteral("Open With Browser") : QStringLiteral("Open"));
        } else if (id == QStringLiteral("openWith")) {
            m_openWith = std::make_unique<QMenu>();
            setActionIdentifier(*m_openWith->addAction(QStringLiteral("Editor")), QStringLiteral("application"));
            action.setMenu(m_openWith.get());
        } else if (id == QStringLiteral("application")) {
            ++applicationValidations;
        } else if (id == QStringLiteral("delete")) {
            return !rows.isEmpty();
        }
        return true;
    }

    QAction* item(const char* id) const
    {
        for (QAction* action : m_menu.actions()) {
            if (actionIdentifier(*action) == QLatin1StringView(id)) {
                return action;
            }
        }
        return nullptr;
    }

    void select(int row) { m_selection.select(m_model.index(row), QItemSelectionModel::ClearAndSelect); }

    QStringListModel m_model;
    QItemSelectionModel m_selection{ &m_model };
    QMenu m_menu;
    std::unique_ptr<QMenu> m_openWith;
    ActionValidation m_validation;
    int validations = 0;
    int applicationValidations = 0;
};

} // namespace

TEST(ActionValidation, MenuItemsAreValidatedEachTimeTheMenuShows)
{
    ValidatedWindow window;
    emit window.m_menu.aboutToShow();
    EXPECT_FALSE(window.item("paste")->isVisible());
    EXPECT_FALSE(window.item("open")->isVisible());
    EXPECT_EQ(window.validations, 3); // the separator is not asked about

    window.select(1);
    emit window.m_menu.aboutToShow();
    EXPECT_TRUE(window.item("paste")->isVisible());
    EXPECT_TRUE(window.item("open")->isVisible());
    EXPECT_EQ(window.item("open")->text(), QStringLiteral("Open With Browser"));

    // The submenu the validator gave is validated when it shows.
    ASSERT_TRUE(window.item("openWith")->menu());
    emit window.item("openWith")->menu()->aboutToShow();
    EXPECT_EQ(window.applicationValidations, 1);
}

TEST(ActionValidation, OtherActionsFollowTheSelection)
{
    ValidatedWindow window;
    QAction shortcut;
    setActionIdentifier(shortcut, QStringLiteral("delete"));
    window.m_validation.addActions({ &shortcut });
    window.m_validation.watchSelection(&window.m_selection);
    EXPECT_FALSE(shortcut.isEnabled());
    window.select(0);
    EXPECT_TRUE(shortcut.isEnabled());
    window.m_selection.clearSelection();
    EXPECT_FALSE(shortcut.isEnabled());

    {
        QAction gone;
        window.m_validation.addActions({ &gone });
    }
    window.m_validation.validate(); // a deleted action is passed over
    SUCCEED();
}

TEST(ActionTargets, TheClickedRowAloneUnlessItIsPartOfTheSelection)
{
    struct Case {
        int clicked;
        QList<int> selected;
        QList<int> targets;
    };
    const Case cases[] = {
        { -1, {}, {} },
        { 3, {}, { 3 } },
        { -1, { 4, 1 }, { 1, 4 } },
        { 4, { 4, 1 }, { 1, 4 } },
        { 2, { 4, 1 }, { 2 } },
        { -1, { 2, 2 }, { 2 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clickedOrSelectedRows(c.clicked, c.selected), c.targets) << c.clicked;
    }
}

TEST(HistorySortOrderMenu, ItemsCarryTheRawValuesAndCheckTheCurrentOrder)
{
    QMenu menu;
    std::optional<HistorySortOrder> chosen;
    const QList<QAction*> items = addSortOrderActions(menu, [&](HistorySortOrder order) { chosen = order; });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Date Copied"));
    EXPECT_EQ(actionIdentifier(*items.at(0)), QStringLiteral("dateCopied"));
    EXPECT_EQ(actionIdentifier(*items.at(1)), QStringLiteral("dateCreated"));
    EXPECT_EQ(sortOrderOfAction(*items.at(1)), HistorySortOrder::DateCreated);
    QAction other;
    EXPECT_FALSE(sortOrderOfAction(other));

    items.at(1)->trigger();
    EXPECT_EQ(chosen, HistorySortOrder::DateCreated);
    for (QAction* item : items) {
        checkSortOrderAction(*item, HistorySortOrder::DateCopied);
    }
    EXPECT_TRUE(items.at(0)->isChecked());
    EXPECT_FALSE(items.at(1)->isChecked());

    History history;
    history.createdAt = QDateTime::fromSecsSinceEpoch(100);
    history.copiedAt = QDateTime::fromSecsSinceEpoch(200);
    Snippet snippet;
    snippet.createdAt = QDateTime::fromSecsSinceEpoch(300);
    snippet.lastUsedAt = QDateTime::fromSecsSinceEpoch(400);
    EXPECT_EQ(sortDate(history, HistorySortOrder::DateCopied), history.copiedAt);
    EXPECT_EQ(sortDate(history, HistorySortOrder::DateCreated), history.createdAt);
    EXPECT_EQ(sortDate(snippet, HistorySortOrder::DateCopied), snippet.lastUsedAt);
    EXPECT_EQ(sortDate(snippet, HistorySortOrder::DateCreated), snippet.createdAt);
}

TEST(KeyModifiers, CapsLockAndTheKeypadDoNotCount)
{
    struct Case {
        Qt::KeyboardModifiers held;
        bool onlyControl;
        bool none;
    };
    const Case cases[] = {
        { Qt::ControlModifier, true, false },
        { Qt::ControlModifier | Qt::KeypadModifier, true, false },
        { Qt::ControlModifier | Qt::ShiftModifier, false, false },
        { Qt::NoModifier, false, true },
        { Qt::KeypadModifier, false, true },
        { Qt::AltModifier, false, false },
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_N, c.held);
        EXPECT_EQ(hasOnlyModifiers(event, Qt::ControlModifier), c.onlyControl) << int(c.held);
        EXPECT_EQ(hasNoModifier(event), c.none) << int(c.held);
    }
}
