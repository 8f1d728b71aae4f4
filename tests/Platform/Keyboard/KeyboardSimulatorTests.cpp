// The paste and erase keystrokes, with the rule of each application's paste key, over the fake key poster.
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Workspace/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Press = FakeKeyEventPoster::Press;

constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_BackSpace = 0xff08;
constexpr quint32 XK_Insert = 0xff63;

const Press backSpace{ XK_BackSpace, Qt::NoModifier };

struct PasteKeyCase {
    const char* name;
    std::optional<QString> frontApplication;
    Press paste;
};

void PrintTo(const PasteKeyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class PasteKey : public ::testing::TestWithParam<PasteKeyCase> { };

TEST_P(PasteKey, EachApplicationGetsTheKeyItPastesWith)
{
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    if (GetParam().frontApplication) {
        workspace.setFrontmostApplication(RunningApplication{ *GetParam().frontApplication, {}, {}, 0 });
    }
    KeyboardSimulator keyboard(poster, workspace);
    EXPECT_TRUE(keyboard.simulatePaste(keyboard.pasteKeystroke()));
    EXPECT_TRUE(keyboard.simulateDelete());
    EXPECT_EQ(poster.posted(), (std::vector{ GetParam().paste, backSpace }));
}

const Press ctrlV{ XK_v, Qt::ControlModifier };
const Press ctrlShiftV{ XK_v, Qt::ControlModifier | Qt::ShiftModifier };
const Press shiftInsert{ XK_Insert, Qt::ShiftModifier };

INSTANTIATE_TEST_SUITE_P(Cases, PasteKey,
    ::testing::Values(PasteKeyCase{ "Editor", QStringLiteral("org.gnome.TextEditor"), ctrlV },
        PasteKeyCase{ "NoFrontApplication", std::nullopt, ctrlV },
        PasteKeyCase{ "GnomeTerminal", QStringLiteral("org.gnome.Terminal"), ctrlShiftV },
        PasteKeyCase{ "KonsoleDesktopFile", QStringLiteral("org.kde.konsole.desktop"), ctrlShiftV },
        PasteKeyCase{ "AlacrittyWindowClass", QStringLiteral("Alacritty"), ctrlShiftV },
        PasteKeyCase{ "XTermWindowClass", QStringLiteral("XTerm"), shiftInsert },
        PasteKeyCase{ "XTermDebianDesktopFile", QStringLiteral("debian-xterm.desktop"), shiftInsert },
        PasteKeyCase{ "UXTermWindowClass", QStringLiteral("UXTerm"), shiftInsert },
        PasteKeyCase{ "RxvtUnicodeWindowClass", QStringLiteral("URxvt"), shiftInsert },
        PasteKeyCase{ "RxvtUnicodeDesktopId", QStringLiteral("rxvt-unicode"), shiftInsert },
        PasteKeyCase{ "NameThatOnlyStartsLikeATerminal", QStringLiteral("stellarium"), ctrlV }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(KeyboardSimulator, ReportsKeysThatCouldNotBePosted)
{
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    poster.setFailing(true);
    KeyboardSimulator keyboard(poster, workspace);
    EXPECT_FALSE(keyboard.simulatePaste(PasteKeystroke::ControlV));
    EXPECT_FALSE(keyboard.simulateCtrlV());
    EXPECT_FALSE(keyboard.simulateDelete());
}

} // namespace
