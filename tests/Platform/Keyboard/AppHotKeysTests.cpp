/*
 * Tests an AppHotKeys that grabs keys through a FakeHotKeyGrabber and logs its failures under the
 * quorvane.keyboard category. Those lines are collected by a LogCapture installed as the Qt
 * message handler. Handler dispatch, refused grabs, modifiers that do not fit 32 bits and
 * references with a wrong signature or id are each checked against the fake's grab list and the
 * captured lines.
 */
#include "Platform/AppHotKeys.h"
#include "Platform/FakeHotKeyGrabber.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_b = 0x62;

const AppHotKeys::Modifiers command{ AppHotKeys::Modifiers::command };

// Collects what the keyboard area logs while it is alive.
class LogCapture {
public:
    // The lines are static because a Qt message handler is a plain function pointer. Clearing them
    // here keeps an earlier capture's lines out, and the destructor puts the previous handler
    // back.
    LogCapture() { s_lines.clear(), m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Only critical messages of the keyboard category are kept. Every other message is dropped
        // here rather than passed to the previous handler.
        if (type == QtCriticalMsg && QLatin1String(context.category) == QLatin1String("quorvane.keyboard")) {
            s_lines << message;
        }
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class AppHotKeysTest : public ::testing::Test {
protected:
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
};

TEST(AppHotKeysSignature, IsQrvnWithTheFirstCharacterInTheHighByte)
{
    EXPECT_EQ(AppHotKeys::signature, 0x5172766eu);
}

TEST(AppHotKeysModifiers, MapClassicBitsToQtModifiers)
{
    const struct {
        quint64 raw;
        Qt::KeyboardModifiers expected;
    } cases[] = {
        { 0, Qt::NoModifier }, { AppHotKeys::Modifiers::command, Qt::ControlModifier },
        { AppHotKeys::Modifiers::control, Qt::ControlModifier },
        { AppHotKeys::Modifiers::command | AppHotKeys::Modifiers::control, Qt::ControlModifier },
        { AppHotKeys::Modifiers::option, Qt::AltModifier },
        { AppHotKeys::Modifiers::shift | AppHotKeys::Modifiers::command, Qt::ShiftModifier | Qt::ControlModifier },
        { 1024, Qt::NoModifier }, // the CapsLock bit never takes part in a hot key
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(AppHotKeys::Modifiers{ testCase.raw }.toQt(), testCase.expected) << testCase.raw;
    }
}

TEST_F(AppHotKeysTest, CallsTheHandlerOncePerPressAndNotOnRelease)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->signature, AppHotKeys::signature);
    ASSERT_EQ(grabber.grabbed().size(), 1u);
    EXPECT_EQ(grabber.grabbed()[0], (FakeHotKeyGrabber::Key{ XK_v, Qt::ControlModifier }));

    grabber.press({ XK_v, Qt::ControlModifier });
    grabber.release({ XK_v, Qt::ControlModifier });
    // The release between the two presses runs nothing.
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 2);
}

TEST_F(AppHotKeysTest, RegistrationsOfOneKeyKeepTheirOwnHandlers)
{
    int first = 0;
    int second = 0;
    const auto a = hotKeys.registerHotKey(XK_v, command, [&] { ++first; });
    const auto b
        = hotKeys.registerHotKey(XK_v, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::option }, [&] { ++second; });
    ASSERT_TRUE(a && b);

    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // After a is unregistered Ctrl+V reaches nobody, while Alt+V still reaches b.
    hotKeys.unregisterHotKey(*a);
    grabber.press({ XK_v, Qt::ControlModifier });
    grabber.press({ XK_v, Qt::AltModifier });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AppHotKeysTest, ARefusedKeyLogsTheKeyAndModifiersAndGrabsNothing)
{
    LogCapture log;
    grabber.refuse({ XK_v, Qt::ControlModifier });
    EXPECT_FALSE(hotKeys.registerHotKey(XK_v, command, [] {}));
    EXPECT_TRUE(grabber.grabbed().empty());
    ASSERT_EQ(log.lines().size(), 1);
    // The key is logged in decimal, 118 for XK_v's 0x76, followed by command's raw value, 256.
    EXPECT_TRUE(log.lines()[0].endsWith(QLatin1String(" -> Failed to register hotKey: 118, Modifiers(rawValue: 256)")))
        << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].startsWith(QLatin1String("AppHotKeys.cpp:"))) << log.lines()[0].toStdString();
}

TEST_F(AppHotKeysTest, ModifiersBeyond32BitsAreRefusedWithoutGrabbing)
{
    LogCapture log;
    // (1 << 32) | 256 is 4294967552. No refusal is set up, so the failure comes from the width of
    // the modifiers alone.
    EXPECT_FALSE(hotKeys.registerHotKey(XK_b, AppHotKeys::Modifiers{ (quint64(1) << 32) | 256 }, [] {}));
    EXPECT_TRUE(grabber.grabbed().empty());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(
        log.lines()[0].endsWith(QLatin1String("Failed to register hotKey: 98, Modifiers(rawValue: 4294967552)")));
}

TEST_F(AppHotKeysTest, ForeignOrStaleReferencesChangeNothing)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);

    // A foreign signature or an unknown id matches nothing, so the press still reaches the handler
    // once.
    hotKeys.unregisterHotKey(HotKeyReference{ 0x41424344, reference->id });
    hotKeys.suspend(HotKeyReference{ 0x41424344, reference->id });
    EXPECT_FALSE(hotKeys.resume(HotKeyReference{ 0x41424344, reference->id }));
    hotKeys.unregisterHotKey(HotKeyReference{ AppHotKeys::signature, reference->id + 100 });
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 1);
}

TEST_F(AppHotKeysTest, SuspendLetsTheKeyGoAndResumeTakesItBack)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);

    // suspend drops the grab, so the press is ignored; resume returns true and grabs the key
    // again.
    hotKeys.suspend(*reference);
    EXPECT_TRUE(grabber.grabbed().empty());
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(hotKeys.resume(*reference));
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 1);
}

} // namespace
