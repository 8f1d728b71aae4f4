#include "Platform/HotKeys/X11HotKeyGrabber.h"

#include "Core/Logging.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

constexpr quint16 keyModifierBits = 0xff;

// How long at most the keys typed after a holding grab's press wait for one of our windows to take or leave the
// focus: long enough for a window being mapped on a busy machine, short enough that typing is not lost in a wait.
constexpr std::chrono::milliseconds heldKeysLimit(2000);

// The four combinations of CapsLock and NumLock that a grab must cover, so that either lock
// being on does not silence the hot key.
std::vector<quint16> lockVariants(quint16 lockMask)
{
    const quint16 numLock = lockMask & ~XCB_MOD_MASK_LOCK;
    return { 0, XCB_MOD_MASK_LOCK, numLock, static_cast<quint16>(XCB_MOD_MASK_LOCK | numLock) };
}

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber()
    : m_connection(KeyboardXcb::qtConnection())
    , m_root(KeyboardXcb::rootWindow(m_connection))
    , m_lockMask(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)
{
    if (!m_connection) {
        return;
    }
    // Without detectable autorepeat a held key arrives as release/press pairs that cannot be told
    // from real ones; with it, only the presses repeat and the held state below drops them.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_connection, &xcb_xkb_id);
    if (xkb && xkb->present) {
        const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        const KeyboardXcb::Reply<xcb_xkb_per_client_flags_reply_t> reply(xcb_xkb_per_client_flags_reply(m_connection,
            xcb_xkb_per_client_flags(m_connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    }
    m_holdLimit.setSingleShot(true);
    m_holdLimit.setInterval(heldKeysLimit);
    QObject::connect(&m_holdLimit, &QTimer::timeout, [this] { releaseHeldKeys(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    if (!m_connection) {
        return;
    }
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    releaseHeldKeys();
    for (const auto& [combination, serverGrab] : m_serverGrabs) {
        ungrabWithLockVariants(combination, serverGrab.lockMask);
    }
    xcb_flush(m_connection);
}

std::optional<HotKeyGrabber::Id> X11HotKeyGrabber::grab(
    quint32 keysym, Qt::KeyboardModifiers modifiers, Handler onPress, Handler onRelease)
{
    if (!m_connection) {
        return std::nullopt;
    }
    const X11KeyboardMap map(m_connection);
    const std::optional<xcb_keycode_t> keycode = map.keycodeFor(keysym);
    if (!keycode) {
        qCWarning(lcKeyboard) << "No key makes keysym" << Qt::hex << keysym;
        return std::nullopt;
    }
    m_lockMask = map.lockMask();
    const Combination combination{ *keycode, map.modifierMask(modifiers) };
    if (!acquire(combination)) {
        return std::nullopt;
    }
    const Id id = m_nextId++;
    m_registrations.emplace(id, Registration{ combination, std::move(onPress), std::move(onRelease) });
    return id;
}

void X11HotKeyGrabber::ungrab(Id id)
{
    const auto it = m_registrations.find(id);
    if (it == m_registrations.end()) {
        return;
    }
    if (!it->second.suspended) {
        release(it->second.combination);
    }
    m_registrations.erase(it);
}

void X11HotKeyGrabber::suspend(Id id)
{
    const auto it = m_registrations.find(id);
    if (it == m_registrations.end() || it->second.suspended) {
        return;
    }
    it->second.suspended = true;
    releaseHeldKeys();
    release(it->second.combination);
    // The press of a grabbed key turned the passive grab into a grab of the whole keyboard, which lasts
    // until the key comes up: a hand holding Ctrl+V for a tenth of a second would still have every key we
    // post now (XTerm's Shift+Insert) delivered to us instead of to the focused window.
    if (std::exchange(it->second.down, false)) {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
}

bool X11HotKeyGrabber::resume(Id id)
{
    const auto it = m_registrations.find(id);
    if (it == m_registrations.end()) {
        return false;
    }
    if (!it->second.suspended) {
        return true;
    }
    if (!acquire(it->second.combination)) {
        return false;
    }
    it->second.suspended = false;
    return true;
}

void X11HotKeyGrabber::holdKeysAfterPress(Id id)
{
    const auto it = m_registrations.find(id);
    if (it == m_registrations.end() || it->second.holdsKeys) {
        return;
    }
    it->second.holdsKeys = true;
    const auto serverGrab = m_serverGrabs.find(it->second.combination);
    if (serverGrab == m_serverGrabs.end() || serverGrab->second.freezes) {
        return; // suspended: taken again freezing on resume
    }
    // The grab is made again, freezing; we held it a moment ago, so nobody else can have taken it.
    ungrabWithLockVariants(serverGrab->first, serverGrab->second.lockMask);
    serverGrab->second.freezes = grabWithLockVariants(serverGrab->first, serverGrab->second.lockMask, true);
    if (!serverGrab->second.freezes) {
        grabWithLockVariants(serverGrab->first, serverGrab->second.lockMask, false);
    }
}

void X11HotKeyGrabber::releaseHeldKeys()
{
    if (m_hold == Hold::None) {
        return;
    }
    if (m_hold == Hold::UntilKeyUp) {
        // Its release now goes to the focused window: the next press is a new one.
        for (auto& [id, registration] : m_registrations) {
            if (registration.combination.keycode == m_heldKey) {
                registration.down = false;
            }
        }
    }
    m_hold = Hold::None;
    m_holdLimit.stop();
    // Ends the freeze: the keys kept meanwhile go, in order, to the window that has the focus now.
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;
    if ((type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) && m_hold == Hold::UntilFocus) {
        // One of our windows took or left the focus (not a grab's passing change): the keys go to it, or to the
        // window the focus went back to.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        const bool byGrab = focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
        if (focus->event != m_root && !byGrab && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
            releaseHeldKeys();
        }
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root) {
        return false;
    }
    if (m_hold == Hold::UntilKeyUp) {
        return continueHold(key->detail, type == XCB_KEY_PRESS);
    }
    return dispatch(key->detail, key->state, type == XCB_KEY_PRESS, key->time);
}

// While the grab key is down, every key event comes to us, one at a time; the grab key's release runs its handlers
// and leaves the keyboard frozen for the window they bring up.
bool X11HotKeyGrabber::continueHold(xcb_keycode_t keycode, bool press)
{
    if (!press && keycode == m_heldKey) {
        m_hold = Hold::UntilFocus;
        dispatch(keycode, 0, false, XCB_CURRENT_TIME);
        return true;
    }
    xcb_allow_events(m_connection, XCB_ALLOW_SYNC_KEYBOARD, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    return true;
}

bool X11HotKeyGrabber::dispatch(xcb_keycode_t keycode, quint16 state, bool press, xcb_timestamp_t time)
{
    // A press must carry the grab's modifiers; a release only has to follow a press, because the
    // user may let go of the modifiers before the key.
    const quint16 modifiers = state & keyModifierBits & ~m_lockMask;
    std::vector<Id> matching;
    for (const auto& [id, registration] : m_registrations) {
        const bool sameKey = registration.combination.keycode == keycode && !registration.suspended;
        if (sameKey && (press ? registration.combination.modifiers == modifiers : registration.down)) {
            matching.push_back(id);
        }
    }
    if (press) {
        const bool holds = std::any_of(matching.cbegin(), matching.cend(), [this](Id id) {
            const Registration& registration = m_registrations.at(id);
            return registration.holdsKeys && !registration.down;
        });
        if (holds) {
            // The freeze of the passive grab ends with the key's release; an active grab of the keyboard, frozen,
            // outlasts it. Each event up to that release is then let through to us alone.
            const KeyboardXcb::Reply<xcb_grab_keyboard_reply_t> grabbed(xcb_grab_keyboard_reply(m_connection,
                xcb_grab_keyboard(m_connection, 0, m_root, time, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC), nullptr));
            if (grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS) {
                m_hold = Hold::UntilKeyUp;
                m_heldKey = keycode;
                m_holdLimit.start();
                xcb_allow_events(m_connection, XCB_ALLOW_SYNC_KEYBOARD, XCB_CURRENT_TIME);
            } else {
                xcb_allow_events(m_connection, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
            }
        } else {
            // A freezing grab whose press holds nothing (or no grab of ours at all: a no-op) lets the keyboard go
            // on before any handler posts keys of its own, which a frozen keyboard would keep.
            xcb_allow_events(m_connection, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
        }
        xcb_flush(m_connection);
    }
    // Handlers may grab or ungrab, so each registration is looked up again before it is used.
    for (const Id id : matching) {
        const auto it = m_registrations.find(id);
        if (it == m_registrations.end() || it->second.down == press) {
            continue;
        }
        it->second.down = press;
        const Handler handler = press ? it->second.onPress : it->second.onRelease;
        if (handler) {
            handler();
        }
    }
    return !matching.empty();
}

bool X11HotKeyGrabber::acquire(Combination combination)
{
    const bool freezes = wantsFreeze(combination);
    ServerGrab& serverGrab = m_serverGrabs[combination];
    if (serverGrab.users == 0) {
        if (!grabWithLockVariants(combination, m_lockMask, freezes)) {
            m_serverGrabs.erase(combination);
            return false;
        }
        serverGrab.lockMask = m_lockMask;
        serverGrab.freezes = freezes;
    }
    ++serverGrab.users;
    return true;
}

void X11HotKeyGrabber::release(Combination combination)
{
    const auto it = m_serverGrabs.find(combination);
    if (it == m_serverGrabs.end() || --it->second.users > 0) {
        return;
    }
    ungrabWithLockVariants(combination, it->second.lockMask);
    xcb_flush(m_connection);
    m_serverGrabs.erase(it);
}

bool X11HotKeyGrabber::wantsFreeze(Combination combination) const
{
    return std::any_of(m_registrations.cbegin(), m_registrations.cend(),
        [&](const auto& entry) { return entry.second.combination == combination && entry.second.holdsKeys; });
}

bool X11HotKeyGrabber::grabWithLockVariants(Combination combination, quint16 lockMask, bool freezes)
{
    const quint8 keyboardMode = freezes ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC;
    std::vector<quint16> grabbed;
    for (const quint16 variant : lockVariants(lockMask)) {
        // Not owner_events: the events come to the root window even when one of our own windows
        // has the focus, so the filter sees every press.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 0, m_root, combination.modifiers | variant,
            combination.keycode, XCB_GRAB_MODE_ASYNC, keyboardMode);
        const KeyboardXcb::Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error) {
            qCWarning(lcKeyboard) << "The display refused the key grab (error" << error->error_code
                                  << "): another program holds keycode" << combination.keycode << "with modifiers"
                                  << Qt::hex << (combination.modifiers | variant);
            for (const quint16 done : grabbed) {
                xcb_ungrab_key(m_connection, combination.keycode, m_root, combination.modifiers | done);
            }
            xcb_flush(m_connection);
            return false;
        }
        grabbed.push_back(variant);
    }
    return true;
}

void X11HotKeyGrabber::ungrabWithLockVariants(Combination combination, quint16 lockMask)
{
    for (const quint16 variant : lockVariants(lockMask)) {
        xcb_ungrab_key(m_connection, combination.keycode, m_root, combination.modifiers | variant);
    }
}
