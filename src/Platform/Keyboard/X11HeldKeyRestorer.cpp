#include "Platform/Keyboard/X11HeldKeyRestorer.h"

#include <xcb/xinput.h>

namespace {

// How many times at most a key is set right after its press again, when the user's hand crosses our requests more
// than once.
constexpr int maxCorrections = 3;

} // namespace

// What one key went through since the watch began, told by its raw events in the order the display made them. The
// display ignores a press of a modifier its keyboard holds already and lets every release through, so the last event
// tells whether the keyboard holds the key; the last of the user's own tells whether the user does. Ours are told
// apart by their sequence number: an event made while the display ran one of our requests carries that request's
// number and comes before any the hand made until our next request.
class X11HeldKeyRestorer::KeyStory {
public:
    explicit KeyStory(DeviceKey key)
        : m_key(key)
    {
    }

    bool isOf(quint16 device, quint32 keycode) const { return m_key.device == device && m_key.keycode == keycode; }
    bool needsPress() const { return m_userHolds && !m_deviceHolds; }
    bool needsRelease() const { return !m_userHolds && m_deviceHolds; }

    xcb_void_cookie_t send(xcb_connection_t* connection, bool press)
    {
        const xcb_void_cookie_t cookie = KeyboardXcb::sendDeviceKey(connection, m_key.device, press, m_key.keycode);
        m_sent.push_back({ cookie.sequence, press });
        return cookie;
    }

    void record(quint32 sequence, bool press)
    {
        m_deviceHolds = press;
        for (Sent& request : m_sent) {
            if (!request.settled && request.sequence == sequence) {
                request.settled = true;
                // A press of ours the display ignored made no event: the first event of its number is the hand's.
                if (request.press == press) {
                    return;
                }
                break;
            }
        }
        m_userHolds = press;
    }

private:
    struct Sent {
        quint32 sequence;
        bool press;
        bool settled = false;
    };

    DeviceKey m_key;
    std::vector<Sent> m_sent;
    // Both held the key when it was read, after the watch began.
    bool m_userHolds = true;
    bool m_deviceHolds = true;
};

bool X11HeldKeyRestorer::watch()
{
    m_connection = KeyboardXcb::openPrivateConnection();
    xcb_connection_t* connection = m_connection.get();
    if (!connection || !KeyboardXcb::announceXInput22(connection)) {
        m_connection.reset();
        return false;
    }
    m_xinputOpcode = xcb_get_extension_data(connection, &xcb_input_id)->major_opcode;
    // Each keyboard's own raw events (a master's would name the keyboard only as their source).
    if (!KeyboardXcb::selectRawKeyEvents(connection, XCB_INPUT_DEVICE_ALL)) {
        m_connection.reset();
        return false;
    }
    return true;
}

bool X11HeldKeyRestorer::pressAgain(const std::vector<DeviceKey>& keys)
{
    xcb_connection_t* connection = m_connection.get();
    if (keys.empty() || !connection) {
        return true;
    }
    std::vector<KeyStory> stories(keys.cbegin(), keys.cend());
    std::vector<xcb_void_cookie_t> cookies;
    // Let go first: the keyboard holds the key still, and the display would refuse to press it again.
    for (KeyStory& story : stories) {
        cookies.push_back(story.send(connection, false));
        cookies.push_back(story.send(connection, true));
    }
    bool accepted = KeyboardXcb::allAccepted(connection, cookies);
    for (int round = 0; round < maxCorrections; ++round) {
        // The answers waited for above came after every event made until then.
        readEvents(stories);
        cookies.clear();
        for (KeyStory& story : stories) {
            if (story.needsPress() || story.needsRelease()) {
                cookies.push_back(story.send(connection, story.needsPress()));
            }
        }
        if (cookies.empty()) {
            break;
        }
        accepted = KeyboardXcb::allAccepted(connection, cookies) && accepted;
    }
    return accepted;
}

void X11HeldKeyRestorer::readEvents(std::vector<KeyStory>& stories)
{
    while (const KeyboardXcb::Reply<xcb_generic_event_t> event{ xcb_poll_for_event(m_connection.get()) }) {
        if ((event->response_type & ~0x80) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        const bool press = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
        if (generic->extension != m_xinputOpcode || (!press && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE)) {
            continue;
        }
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
        for (KeyStory& story : stories) {
            if (story.isOf(raw->deviceid, raw->detail)) {
                story.record(raw->full_sequence, press);
            }
        }
    }
}
