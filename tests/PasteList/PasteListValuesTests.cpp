// The paste list's small values: its rows' identity, its actions, and the tables that turn keys into commands.
#include "PasteListTestSupport.h"

#include "PasteList/PasteListAction.h"
#include "PasteList/PasteListItem.h"
#include "PasteList/PasteListKey.h"
#include "PasteList/PasteListKeys.h"
#include "Widgets/SymbolIcon.h"

#include <gtest/gtest.h>

using namespace PasteListTest;
using Kind = PasteListKeyCommand::Kind;

namespace {

History history(const QString& title)
{
    History made;
    made.id = QUuid::createUuid();
    made.title = title;
    return made;
}

PasteListItem itemOf(const History& record, std::optional<int> order, const QDateTime& date)
{
    PasteListItem item;
    item.history = record;
    item.order = order;
    item.date = date;
    return item;
}

PasteListKeyCommand kind(Kind value)
{
    return { .kind = value };
}
PasteListKeyCommand pasteRow(int row)
{
    return { .kind = Kind::PasteRow, .row = row };
}
PasteListKeyCommand pasteSelected(bool plainText)
{
    return { .kind = Kind::PasteSelected, .plainText = plainText };
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 keycode;
    PasteListKeyCommand expected;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;

} // namespace

TEST(PasteListItem, IsTheSameRowWhateverItsNumberOrDate)
{
    const History record = history(QStringLiteral("a"));
    const PasteListItem first = itemOf(record, 1, at(0));
    const PasteListItem renumbered = itemOf(record, std::nullopt, at(50));
    EXPECT_EQ(first, renumbered);
    EXPECT_EQ(qHash(first), qHash(renumbered));

    History changed = record;
    changed.metadata.urlName = QStringLiteral("a page");
    EXPECT_NE(first, itemOf(changed, 1, at(0)));

    PasteListItem snippetRow;
    snippetRow.snippet = Snippet();
    snippetRow.snippet->id = record.id;
    EXPECT_NE(first, snippetRow);
    EXPECT_EQ(snippetRow.id(), record.id);
}

TEST(PasteListAction, RawValuesTitlesAndSymbolsInMenuOrder)
{
    const std::tuple<PasteListAction, const char*, const char*> expected[] = {
        { PasteListAction::Paste, "paste", "Paste" },
        { PasteListAction::PasteAsPlainText, "pasteAsPlainText", "Paste As Plain Text" },
        { PasteListAction::Open, "open", "Open" },
        { PasteListAction::OpenWith, "openWith", "Open With" },
        { PasteListAction::ShowInFinder, "showInFinder", "Show In File Manager" },
        { PasteListAction::QuickLook, "quickLook", "Preview" },
        { PasteListAction::Share, "share", "Share" },
        { PasteListAction::OpenSourceURL, "openSourceURL", "Open Source URL" },
        { PasteListAction::Delete, "deleteFromPasteList", "Delete" },
    };
    int position = 0;
    for (const auto& [action, raw, titleText] : expected) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(allCases<PasteListAction>()[position++], action);
        EXPECT_EQ(rawValue(action), QString::fromUtf8(raw));
        EXPECT_EQ(fromRawValue<PasteListAction>(QString::fromUtf8(raw)), action);
        EXPECT_EQ(historyVerbTitle(historyVerb(action)), QString::fromUtf8(titleText));
        EXPECT_TRUE(themeIconNameForSymbol(historyVerbSymbol(historyVerb(action))).has_value());
    }
    EXPECT_EQ(fromRawValue<PasteListAction>(u"delete"), std::nullopt);
}

TEST(PasteListKey, PositionsAnswerWhateverTheLayoutPrintsOnThem)
{
    const std::pair<quint32, PasteListKey> table[] = { { 10, PasteListKey::One }, { 11, PasteListKey::Two },
        { 12, PasteListKey::Three }, { 13, PasteListKey::Four }, { 14, PasteListKey::Five }, { 15, PasteListKey::Six },
        { 16, PasteListKey::Seven }, { 17, PasteListKey::Eight }, { 18, PasteListKey::Nine },
        { 19, PasteListKey::Zero }, { 33, PasteListKey::P }, { 41, PasteListKey::F }, { 44, PasteListKey::J },
        { 45, PasteListKey::K }, { 57, PasteListKey::N }, { 61, PasteListKey::Slash } };
    for (const auto& [keycode, key] : table) {
        EXPECT_EQ(pasteListKey(keycode), key) << keycode;
    }
    // Escape, the "-" key, keypad 1, keypad Enter, none.
    for (const quint32 other : { 9u, 20u, 87u, 104u, 0u, 300u }) {
        EXPECT_EQ(pasteListKey(other), std::nullopt) << other;
    }

    // A Cyrillic layout prints another letter on the N key; the position still counts.
    EXPECT_EQ(pasteListKey(keyPress(0x0442, ctrl, 57)), PasteListKey::N);
    // Shift+2 prints "@" on a US layout: still the 2 key.
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_At, shift, 11)), PasteListKey::Two);
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_Down, none, 116)), PasteListKey::DownArrow);
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_Return, none, 36)), PasteListKey::Return);
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_Enter, Qt::KeypadModifier, 104)), std::nullopt);
    // Without a keycode (a synthesised event) the key decides, the keypad excepted.
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_K)), PasteListKey::K);
    EXPECT_EQ(pasteListKey(keyPress(Qt::Key_7, Qt::KeypadModifier)), std::nullopt);
}

TEST(PasteListKey, DigitsStandForTheRowsTheyLabel)
{
    EXPECT_EQ(digitIndex(PasteListKey::One), 0);
    EXPECT_EQ(digitIndex(PasteListKey::Five), 4);
    EXPECT_EQ(digitIndex(PasteListKey::Nine), 8);
    EXPECT_EQ(digitIndex(PasteListKey::Zero), 9);
    EXPECT_EQ(digitIndex(PasteListKey::F), std::nullopt);
    EXPECT_EQ(digitIndex(PasteListKey::Return), std::nullopt);
}

TEST(PasteListKeys, KeysPressedOnTheList)
{
    const KeyCase cases[] = {
        { "3", Qt::Key_3, none, 12, pasteRow(2) },
        { "0 is the tenth row", Qt::Key_0, none, 19, pasteRow(9) },
        { "Shift+2 pastes row 2", Qt::Key_At, shift, 11, pasteRow(1) },
        { "Alt+5", Qt::Key_5, alt, 14, pasteRow(4) },
        { "Ctrl+N", Qt::Key_N, ctrl, 57, kind(Kind::SelectNext) },
        { "N alone", Qt::Key_N, none, 57, kind(Kind::Consume) },
        { "Ctrl+P", Qt::Key_P, ctrl, 33, kind(Kind::SelectPrevious) },
        { "Down", Qt::Key_Down, none, 116, kind(Kind::SelectNext) },
        { "J", Qt::Key_J, none, 44, kind(Kind::SelectNext) },
        { "Up", Qt::Key_Up, none, 111, kind(Kind::SelectPrevious) },
        { "K", Qt::Key_K, none, 45, kind(Kind::SelectPrevious) },
        { "Shift+J", Qt::Key_J, shift, 44, kind(Kind::Consume) },
        { "Alt+K", Qt::Key_K, alt, 45, kind(Kind::Consume) },
        { "Ctrl+J", Qt::Key_J, ctrl, 44, kind(Kind::Consume) },
        { "Shift+Down", Qt::Key_Down, shift, 116, kind(Kind::Consume) },
        { "Return", Qt::Key_Return, none, 36, pasteSelected(false) },
        { "Shift+Return", Qt::Key_Return, shift, 36, pasteSelected(true) },
        { "Alt+Return", Qt::Key_Return, alt, 36, pasteSelected(true) },
        { "Ctrl+Shift+Return", Qt::Key_Return, ctrl | shift, 36, pasteSelected(true) },
        { "Ctrl+Return", Qt::Key_Return, ctrl, 36, kind(Kind::Reveal) },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, kind(Kind::None) },
        { "F", Qt::Key_F, none, 41, kind(Kind::FocusSearch) },
        { "/", Qt::Key_Slash, none, 61, kind(Kind::FocusSearch) },
        { "Shift+F", Qt::Key_F, shift, 41, kind(Kind::Consume) },
        { "Space", Qt::Key_Space, none, 65, kind(Kind::QuickLook) },
        { "Shift+Space", Qt::Key_Space, shift, 65, kind(Kind::None) },
        { "Ctrl+Space", Qt::Key_Space, ctrl, 65, kind(Kind::None) },
        { "Escape", Qt::Key_Escape, none, 9, kind(Kind::Close) },
        { "A", Qt::Key_A, none, 38, kind(Kind::None) },
        { "keypad 1", Qt::Key_1, Qt::KeypadModifier, 87, kind(Kind::None) },
    };
    for (const KeyCase& row : cases) {
        EXPECT_EQ(listKeyCommand(keyPress(row.key, row.modifiers, row.keycode)), row.expected) << row.name;
    }
}

TEST(PasteListKeys, CtrlWithADigitOrReturnActsWhereverTheFocusIs)
{
    const KeyCase cases[] = {
        { "Ctrl+3", Qt::Key_3, ctrl, 12, pasteRow(2) },
        { "Ctrl+0", Qt::Key_0, ctrl, 19, pasteRow(9) },
        { "Ctrl+Return", Qt::Key_Return, ctrl, 36, kind(Kind::Reveal) },
        { "Ctrl+Shift+3", Qt::Key_NumberSign, ctrl | shift, 12, kind(Kind::None) },
        { "3", Qt::Key_3, none, 12, kind(Kind::None) },
        { "Ctrl+N", Qt::Key_N, ctrl, 57, kind(Kind::None) },
    };
    for (const KeyCase& row : cases) {
        EXPECT_EQ(keyEquivalentCommand(keyPress(row.key, row.modifiers, row.keycode)), row.expected) << row.name;
    }
}

TEST(PasteListKeys, KeysPressedInTheSearchField)
{
    const auto command = [](int key, Qt::KeyboardModifiers modifiers, bool empty) {
        return searchFieldKeyCommand(keyPress(key, modifiers), empty);
    };
    EXPECT_EQ(command(Qt::Key_Up, none, false), kind(Kind::SelectPrevious));
    EXPECT_EQ(command(Qt::Key_Down, none, false), kind(Kind::SelectNext));
    EXPECT_EQ(command(Qt::Key_Return, none, false), pasteSelected(false));
    EXPECT_EQ(command(Qt::Key_Return, shift, false), pasteSelected(true));
    EXPECT_EQ(command(Qt::Key_Enter, Qt::KeypadModifier, false), pasteSelected(false));
    EXPECT_EQ(command(Qt::Key_Escape, none, false), kind(Kind::ClearSearch));
    EXPECT_EQ(command(Qt::Key_Escape, none, true), kind(Kind::Close));
    // Typing stays typing, digits and the space between two words included.
    EXPECT_EQ(command(Qt::Key_Space, none, false), kind(Kind::None));
    EXPECT_EQ(command(Qt::Key_2, none, false), kind(Kind::None));
    EXPECT_EQ(command(Qt::Key_F, none, true), kind(Kind::None));
}
