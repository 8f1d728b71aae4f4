// The paste and erase keystrokes, with the terminal rule, over the fake key poster.
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Workspace/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Press = FakeKeyEventPoster::Press;

constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_BackSpace = 0xff08;

const Press backSpace{ XK_BackSpace, Qt::NoModifier };

struct PasteKeyCase {
    const char* name;
    std::optional<QString> frontApplication;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const PasteKeyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class PasteKey : public ::testing::TestWithParam<PasteKeyCase> { };

TEST_P(PasteKey, TerminalsGetCtrlShiftV)
{
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    if (GetParam().frontApplication) {
        workspace.setFrontmostApplication(RunningApplication{ *GetParam().frontApplication, {}, {}, 0 });
    }
    KeyboardSimulator keyboard(poster, workspace);
    EXPECT_TRUE(keyboard.simulatePaste());
    EXPECT_TRUE(keyboard.simulateDelete());
    EXPECT_EQ(poster.posted(), (std::vector{ Press{ XK_v, GetParam().modifiers }, backSpace }));
}

const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(Cases, PasteKey,
    ::testing::Values(PasteKeyCase{ "Editor", QStringLiteral("org.gnome.TextEditor"), Qt::ControlModifier },
        PasteKeyCase{ "NoFrontApplication", std::nullopt, Qt::ControlModifier },
        PasteKeyCase{ "GnomeTerminal", QStringLiteral("org.gnome.Terminal"), ctrlShift },
        PasteKeyCase{ "KonsoleDesktopFile", QStringLiteral("org.kde.konsole.desktop"), ctrlShift },
        PasteKeyCase{ "XtermWindowClass", QStringLiteral("XTerm"), ctrlShift },
        PasteKeyCase{ "AlacrittyWindowClass", QStringLiteral("Alacritty"), ctrlShift },
        PasteKeyCase{ "NameThatOnlyStartsLikeATerminal", QStringLiteral("stellarium"), Qt::ControlModifier }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(KeyboardSimulator, ReportsKeysThatCouldNotBePosted)
{
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    poster.setFailing(true);
    KeyboardSimulator keyboard(poster, workspace);
    EXPECT_FALSE(keyboard.simulatePaste());
    EXPECT_FALSE(keyboard.simulateCtrlV());
    EXPECT_FALSE(keyboard.simulateDelete());
}

} // namespace
