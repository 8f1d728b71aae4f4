#include "Platform/Keyboard/KeyboardSimulator.h"

#include "Platform/Keyboard/KeyEventPoster.h"
#include "Platform/Workspace/Workspace.h"

namespace {

constexpr quint32 keysymV = 0x76;
constexpr quint32 keysymBackSpace = 0xff08;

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

bool KeyboardSimulator::simulatePaste()
{
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (isApplicationIn(frontmostApplicationID(), terminalEmulators())) {
        modifiers |= Qt::ShiftModifier;
    }
    return m_poster.postKeyPress(keysymV, modifiers);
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

const QStringList& KeyboardSimulator::terminalEmulators()
{
    static const QStringList ids{
        QStringLiteral("org.gnome.Terminal"),
        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"),
        QStringLiteral("org.gnome.Console"),
        QStringLiteral("kgx"),
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"),
        QStringLiteral("org.xfce.terminal"),
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("kitty"),
        QStringLiteral("alacritty"),
        QStringLiteral("foot"),
        QStringLiteral("footclient"),
        QStringLiteral("tilix"),
        QStringLiteral("com.gexperts.Tilix"),
        QStringLiteral("terminator"),
        QStringLiteral("urxvt"),
        QStringLiteral("rxvt"),
        QStringLiteral("st"),
        QStringLiteral("st-256color"),
        QStringLiteral("wezterm"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("lxterminal"),
        QStringLiteral("mate-terminal"),
        QStringLiteral("qterminal"),
        QStringLiteral("terminology"),
        QStringLiteral("Eterm"),
        QStringLiteral("sakura"),
        QStringLiteral("guake"),
        QStringLiteral("tilda"),
        QStringLiteral("yakuake"),
        QStringLiteral("org.kde.yakuake"),
        QStringLiteral("io.elementary.terminal"),
    };
    return ids;
}

QString KeyboardSimulator::frontmostApplicationID()
{
    const auto front = m_workspace.frontmostApplication();
    return front ? front->bundleIdentifier : QString();
}
