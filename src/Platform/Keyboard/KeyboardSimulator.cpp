#include "Platform/Keyboard/KeyboardSimulator.h"

#include "Platform/Keyboard/KeyEventPoster.h"
#include "Platform/Workspace/Workspace.h"

namespace {

constexpr quint32 keysymV = 0x76;
constexpr quint32 keysymBackSpace = 0xff08;
constexpr quint32 keysymInsert = 0xff63;

QString withoutDesktopSuffix(const QString& id)
{
    static const QString suffix = QStringLiteral(".desktop");
    return id.endsWith(suffix, Qt::CaseInsensitive) ? id.chopped(suffix.size()) : id;
}

} // namespace

KeyboardSimulator::KeyboardSimulator(KeyEventPoster& poster, Workspace& workspace)
    : m_poster(poster)
    , m_workspace(workspace)
{
}

PasteKeystroke KeyboardSimulator::pasteKeystroke()
{
    return pasteKeystrokeFor(frontmostApplicationID());
}

bool KeyboardSimulator::simulatePaste(PasteKeystroke keystroke)
{
    switch (keystroke) {
    case PasteKeystroke::ControlV:
        return m_poster.postKeyPress(keysymV, Qt::ControlModifier);
    case PasteKeystroke::ControlShiftV:
        return m_poster.postKeyPress(keysymV, Qt::ControlModifier | Qt::ShiftModifier);
    case PasteKeystroke::ShiftInsert:
        return m_poster.postKeyPress(keysymInsert, Qt::ShiftModifier);
    }
    return false;
}

bool KeyboardSimulator::simulateCtrlV()
{
    return m_poster.postKeyPress(keysymV, Qt::ControlModifier);
}

bool KeyboardSimulator::simulateDelete()
{
    return m_poster.postKeyPress(keysymBackSpace, Qt::NoModifier);
}

bool KeyboardSimulator::isApplicationIn(const QString& bundleIdentifier, const QStringList& applicationIDs)
{
    const QString id = withoutDesktopSuffix(bundleIdentifier);
    return !id.isEmpty() && applicationIDs.contains(id, Qt::CaseInsensitive);
}

PasteKeystroke KeyboardSimulator::pasteKeystrokeFor(const QString& bundleIdentifier)
{
    // Their Ctrl+V is the terminal's literal-next key or the program's own: Ctrl+Shift+V pastes CLIPBOARD.
    static const QStringList controlShiftV{
        QStringLiteral("org.gnome.Terminal"),
        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"),
        QStringLiteral("org.gnome.Console"),
        QStringLiteral("kgx"),
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"),
        QStringLiteral("org.xfce.terminal"),
        QStringLiteral("kitty"),
        QStringLiteral("alacritty"),
        QStringLiteral("foot"),
        QStringLiteral("footclient"),
        QStringLiteral("org.codeberg.dnkl.foot"),
        QStringLiteral("tilix"),
        QStringLiteral("com.gexperts.Tilix"),
        QStringLiteral("terminator"),
        QStringLiteral("st"),
        QStringLiteral("st-256color"),
        QStringLiteral("wezterm"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("lxterminal"),
        QStringLiteral("mate-terminal"),
        QStringLiteral("qterminal"),
        QStringLiteral("terminology"),
        QStringLiteral("sakura"),
        QStringLiteral("guake"),
        QStringLiteral("tilda"),
        QStringLiteral("yakuake"),
        QStringLiteral("org.kde.yakuake"),
        QStringLiteral("io.elementary.terminal"),
    };
    // With their default resources these bind no key to CLIPBOARD; Shift+Insert inserts PRIMARY.
    static const QStringList shiftInsert{
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("debian-xterm"),
        QStringLiteral("debian-uxterm"),
        QStringLiteral("rxvt-unicode"),
        QStringLiteral("urxvt"),
        QStringLiteral("urxvtc"),
        QStringLiteral("rxvt"),
        QStringLiteral("Eterm"),
    };
    if (isApplicationIn(bundleIdentifier, shiftInsert)) {
        return PasteKeystroke::ShiftInsert;
    }
    if (isApplicationIn(bundleIdentifier, controlShiftV)) {
        return PasteKeystroke::ControlShiftV;
    }
    return PasteKeystroke::ControlV;
}

QString KeyboardSimulator::frontmostApplicationID()
{
    const auto front = m_workspace.frontmostApplication();
    return front ? front->bundleIdentifier : QString();
}
