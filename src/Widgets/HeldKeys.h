#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QSet>

class QKeyEvent;

// Tells a key the user holds down from a key pressed again, as the X server delivers them. The program asks the
// server for detectable auto-repeat (the global shortcuts need it to tell a held key from a pressed one), so a held
// key arrives as presses with no release between them, and Qt marks none of them as repeats: whatever reads
// QKeyEvent::isAutoRepeat() (a list's held Delete, Shift+F10, a menu item that must not repeat) would act on each.
//
// Installed once on the application (QCoreApplication::installEventFilter), it follows the keys that are down by
// their native scan code and marks their repeats where Qt first hands a key to a window: a press of a key already
// down goes on to the window as a repeat in place of the unmarked one, and does not set off a shortcut that does
// not repeat (a QAction or QShortcut whose autoRepeat is off). Keys without a scan code (sent by the program
// itself) are left as Qt marks them. A key let go while another program had the keyboard sends this program no
// release: the keys are forgotten whenever the focus window changes. Main thread only.
class HeldKeys final : public QObject {
    Q_OBJECT

public:
    explicit HeldKeys(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether this press repeats a key held down; the window sees each press twice (its shortcut override, then
    // the key), told apart from the next press by their time.
    bool repeats(const QKeyEvent& key);
    bool keyPressedOnWindow(QObject& window, QKeyEvent& key);
    bool dropsShortcut(QObject& receiver, const QEvent& shortcut) const;

    QSet<quint32> m_down;
    struct Press {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        QKeyCombination keys;
        bool repeats = false;
    };
    Press m_press;
};
