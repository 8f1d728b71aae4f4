#include "Platform/Pasteboard/X11SelectionReader.h"

#include "Core/FreedMemory.h"
#include "Core/Logging.h"

#include <QDeadlineTimer>

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Makes room for `more` bytes after what `bytes` holds, with room to spare: an owner sending a large copy in many
// chunks would otherwise have the whole transfer copied again for each chunk. A large block grows in place (the
// allocator remaps it), so the bytes already read are neither copied nor touched again.
void makeRoomFor(QByteArray& bytes, qsizetype more)
{
    const qsizetype needed = bytes.size() + more;
    if (needed > bytes.capacity()) {
        bytes.reserve(std::max(needed, 2 * bytes.capacity()));
        preferLargePages(bytes);
    }
}

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Properties are read in pieces of this many 32-bit units (128 KiB). Each piece arrives in a reply that the
// connection allocates; kept below the allocator's threshold for blocks of their own (Core/FreedMemory), the
// replies reuse the same few pages of the heap, where larger ones would each be mapped afresh, filled and
// returned to the system: for a 5 MB image, 5 MB more of fresh pages on every copy.
constexpr quint32 propertyPieceUnits = 32u * 1024u;

// What an INCR property announces: a lower bound of the transfer's size (one 32-bit number); 0 when it
// announces none.
quint32 announcedIncrementalSize(const QByteArray& announcement)
{
    if (announcement.size() < qsizetype(sizeof(quint32))) {
        return 0;
    }
    quint32 size = 0;
    std::memcpy(&size, announcement.constData(), sizeof(size));
    return size;
}

int eventType(const xcb_generic_event_t* event)
{
    return event->response_type & ~0x80;
}

// Whether a list of 32-bit atoms holds one of `wanted`.
bool holdsAnyAtom(QByteArrayView atoms, const QList<quint32>& wanted)
{
    if (wanted.isEmpty()) {
        return false;
    }
    const qsizetype count = atoms.size() / qsizetype(sizeof(quint32));
    for (qsizetype i = 0; i < count; ++i) {
        quint32 a = 0;
        std::memcpy(&a, atoms.data() + i * qsizetype(sizeof(quint32)), sizeof(quint32));
        if (a != XCB_NONE && wanted.contains(a)) {
            return true;
        }
    }
    return false;
}

} // namespace

void X11SelectionReader::FreeDeleter::operator()(void* pointer) const
{
    std::free(pointer);
}

X11SelectionReader::X11SelectionReader(
    const QByteArray& displayName, std::chrono::milliseconds timeout, std::chrono::milliseconds readingTimeout)
    : m_timeout(timeout)
    , m_readingTimeout(readingTimeout)
{
    if (!connect(displayName)) {
        qCWarning(lcPasteboard) << "Cannot open a connection to the X display for reading the clipboard";
    }
}

X11SelectionReader::~X11SelectionReader()
{
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

bool X11SelectionReader::connect(const QByteArray& displayName)
{
    int screenNumber = 0;
    m_connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;
    m_window = xcb_generate_id(m_connection);
    const quint32 eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &eventMask);
    m_clipboardAtom = atom(QStringLiteral("CLIPBOARD"));
    m_targetsAtom = atom(QStringLiteral("TARGETS"));
    m_incrAtom = atom(QStringLiteral("INCR"));
    m_timestampAtom = atom(QStringLiteral("QUORVANE_TIMESTAMP"));
    m_propertyAtom = atom(QStringLiteral("QUORVANE_SELECTION_0"));
    watchOwnerChanges();
    return m_clipboardAtom != XCB_NONE && m_propertyAtom != XCB_NONE;
}

// Every new owner of the selection is told to this connection as it happens, so that a reading stops as soon as
// another program copies: what the old owner still sends is no longer the clipboard's content, and the new copy
// would otherwise wait behind it.
void X11SelectionReader::watchOwnerChanges()
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (!extension || !extension->present) {
        return;
    }
    // The extension answers nothing before its version was asked.
    XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(m_connection,
        xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version) {
        return;
    }
    xcb_xfixes_select_selection_input(m_connection, m_window, m_clipboardAtom,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(m_connection);
    m_xfixesFirstEvent = extension->first_event;
}

bool X11SelectionReader::isOwnerChange(const xcb_generic_event_t* event) const
{
    if (m_xfixesFirstEvent == 0 || eventType(event) != m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == m_clipboardAtom;
}

// Drops what came before the reading's owner was asked for: the changes that made it the owner, and late answers
// to readings given up. Only what the connection has received already: a change still on its way is a new one.
void X11SelectionReader::forgetEarlierOwnerChanges()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_queued_event(m_connection)) {
        std::free(raw);
    }
}

X11SelectionReader::Event X11SelectionReader::waitForEvent(
    std::chrono::milliseconds timeout, const std::function<bool(const xcb_generic_event_t*)>& wanted)
{
    QDeadlineTimer deadline(timeout);
    if (m_readingDeadline.deadlineNSecs() < deadline.deadlineNSecs()) {
        deadline = m_readingDeadline;
    }
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
            Event event(raw);
            if (isOwnerChange(event.get())) {
                m_ownerChanged = true;
                abandonTransferProperty();
                qCDebug(lcTrace) << "The clipboard has a new owner: the reading of the previous one stops";
                return nullptr;
            }
            if (wanted(event.get())) {
                return event;
            }
        }
        if (xcb_connection_has_error(m_connection) || deadline.hasExpired()) {
            return nullptr;
        }
        pollfd descriptor{ xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        ::poll(&descriptor, 1, int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool X11SelectionReader::isConnected() const
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

quint32 X11SelectionReader::atom(const QString& name)
{
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.constEnd()) {
        return *known;
    }
    const QByteArray latin1 = name.toLatin1();
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(latin1.size()), latin1.constData());
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    if (!reply) {
        return XCB_NONE;
    }
    m_atoms.insert(name, reply->atom);
    m_names.insert(reply->atom, name);
    return reply->atom;
}

QList<quint32> X11SelectionReader::existingAtoms(const QStringList& names)
{
    QList<quint32> atoms;
    QList<std::pair<QString, xcb_intern_atom_cookie_t>> pending;
    for (const QString& name : names) {
        if (const auto known = m_atoms.constFind(name); known != m_atoms.constEnd()) {
            atoms.append(*known);
        } else {
            const QByteArray latin1 = name.toLatin1();
            pending.append(
                { name, xcb_intern_atom(m_connection, 1, static_cast<uint16_t>(latin1.size()), latin1.constData()) });
        }
    }
    for (const auto& [name, cookie] : pending) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply && reply->atom != XCB_NONE) {
            m_atoms.insert(name, reply->atom);
            m_names.insert(reply->atom, name);
            atoms.append(reply->atom);
        }
    }
    return atoms;
}

// Asks for every unknown name at once, so a long target list costs one round trip.
QStringList X11SelectionReader::atomNames(const QList<quint32>& atoms)
{
    QList<std::pair<quint32, xcb_get_atom_name_cookie_t>> pending;
    for (const quint32 a : atoms) {
        if (!m_names.contains(a)) {
            pending.append({ a, xcb_get_atom_name(m_connection, a) });
        }
    }
    for (const auto& [a, cookie] : pending) {
        XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (reply) {
            const QString name
                = QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
            m_names.insert(a, name);
            m_atoms.insert(name, a);
        }
    }
    QStringList names;
    for (const quint32 a : atoms) {
        const QString name = m_names.value(a);
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

quint32 X11SelectionReader::owner()
{
    if (!isConnected()) {
        return 0;
    }
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboardAtom), nullptr));
    return reply ? reply->owner : 0;
}

std::optional<qint64> X11SelectionReader::clientProcessID(quint32 window)
{
    if (!isConnected() || window == XCB_NONE) {
        return std::nullopt;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    xcb_res_client_id_spec_t spec{ window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &spec), &error));
    std::free(error); // a window that is gone
    if (!reply) {
        return std::nullopt;
    }
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(ids.data) >= 1) {
            return qint64(*xcb_res_client_id_value_value(ids.data));
        }
    }
    return std::nullopt;
}

QStringList X11SelectionReader::targets()
{
    m_ownerStalled = false;
    m_transferCut = false;
    m_ownerChanged = false;
    m_offered.clear();
    if (!isConnected()) {
        return {};
    }
    m_readingDeadline.setRemainingTime(m_readingTimeout);
    m_readingOwner = owner();
    forgetEarlierOwnerChanges();
    m_requestTime = serverTime();
    quint32 type = XCB_NONE;
    const std::optional<QByteArray> bytes = convert(m_targetsAtom, &type);
    if (!bytes) {
        return {};
    }
    // A list of targets is a list of atoms. Anything else in the property is not the owner's answer but a piece of an
    // earlier transfer its sender still writes there: the owner's list is then unknown.
    if (type != XCB_ATOM_ATOM && type != m_targetsAtom && type != m_incrAtom) {
        qCWarning(lcPasteboard) << "The clipboard owner's list of targets did not arrive; its content is left unread";
        abandonTransferProperty();
        return {};
    }
    m_offered = *bytes;
    QList<quint32> atoms;
    qsizetype offered = 0;
    const qsizetype count = bytes->size() / qsizetype(sizeof(quint32));
    for (qsizetype i = 0; i < count; ++i) {
        quint32 a = 0;
        std::memcpy(&a, bytes->constData() + i * qsizetype(sizeof(quint32)), sizeof(quint32));
        if (a == XCB_NONE) {
            continue;
        }
        if (++offered <= maximumTargets) {
            atoms.append(a);
        }
    }
    if (offered > maximumTargets) {
        // What the owner lists after them, its text too, is not read: the copy may be left out, or recorded without
        // it. One line, however many the owner lists.
        qCWarning(lcPasteboard) << "The clipboard owner offers" << offered << "targets; only the first"
                                << maximumTargets << "are looked at";
    }
    return atomNames(atoms);
}

bool X11SelectionReader::offersAnyOf(const QStringList& names)
{
    return isConnected() && !m_offered.isEmpty() && holdsAnyAtom(m_offered, existingAtoms(names));
}

bool X11SelectionReader::dragOffersAnyOf(const QStringList& names)
{
    if (!isConnected()) {
        return false;
    }
    // Every program that drags made these names: without them no drag ever was. A name no program made is offered
    // by none.
    const QList<quint32> selection = existingAtoms({ QStringLiteral("XdndSelection") });
    const QList<quint32> typeList = existingAtoms({ QStringLiteral("XdndTypeList") });
    const QList<quint32> wanted = existingAtoms(names);
    if (selection.isEmpty() || typeList.isEmpty() || wanted.isEmpty()) {
        return false;
    }
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection.first()), nullptr));
    if (!owner || owner->owner == XCB_NONE) {
        return false;
    }
    quint32 offset = 0;
    for (;;) {
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
            xcb_get_property(
                m_connection, 0, owner->owner, typeList.first(), XCB_ATOM_ATOM, offset, propertyPieceUnits),
            nullptr));
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
            return false;
        }
        const int length = xcb_get_property_value_length(reply.get());
        if (holdsAnyAtom(
                QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply.get())), length), wanted)) {
            return true;
        }
        offset += quint32(length) / 4;
        if (reply->bytes_after == 0 || length == 0) {
            return false;
        }
        if (offset >= quint32(maximumDragTypes)) {
            qCWarning(lcPasteboard) << "A drag offers more than" << maximumDragTypes
                                    << "types; it cannot be told whether one of them marks it as not to be recorded";
            return true;
        }
    }
}

std::optional<QByteArray> X11SelectionReader::read(const QString& target)
{
    if (!isConnected() || m_ownerStalled || m_ownerChanged || m_transferCut) {
        return std::nullopt;
    }
    if (m_readingDeadline.hasExpired()) {
        qCWarning(lcPasteboard) << "The clipboard's content took too long to read; the rest of it is left out";
        giveUpOnOwner();
        return std::nullopt;
    }
    const quint32 targetAtom = atom(target);
    return targetAtom == XCB_NONE ? std::nullopt : convert(targetAtom);
}

bool X11SelectionReader::readingIsWhole()
{
    if (!isConnected() || m_transferCut || m_ownerChanged || m_readingOwner == XCB_NONE) {
        return false;
    }
    // Once more, for a change that came after the last wait.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        const Event event(raw);
        if (isOwnerChange(event.get())) {
            m_ownerChanged = true;
            abandonTransferProperty();
            return false;
        }
    }
    return owner() == m_readingOwner;
}

// Owners answer with the time of the request, so a late answer to an abandoned request (same target,
// earlier reading) is not taken for the current one. Getting a server time costs one round trip.
quint32 X11SelectionReader::serverTime()
{
    xcb_change_property(
        m_connection, XCB_PROP_MODE_APPEND, m_window, m_timestampAtom, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(m_connection);
    const auto event = waitForEvent(m_timeout, [&](const xcb_generic_event_t* e) {
        const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return eventType(e) == XCB_PROPERTY_NOTIFY && n->window == m_window && n->atom == m_timestampAtom;
    });
    return event ? reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time : XCB_CURRENT_TIME;
}

void X11SelectionReader::giveUpOnOwner()
{
    m_ownerStalled = true;
    abandonTransferProperty();
}

// An owner that stopped answering, or whose transfer was abandoned part way, may still write into the transfer
// property later: a sender of pieces writes the next one whenever the property is deleted, which every request on it
// does, and some wait for that as long as they run (xclip). The next reading uses another property, and one is used
// again only after as many transfers were abandoned as there are properties.
void X11SelectionReader::abandonTransferProperty()
{
    m_propertyIndex = (m_propertyIndex + 1) % transferProperties;
    m_propertyAtom = atom(QStringLiteral("QUORVANE_SELECTION_%1").arg(m_propertyIndex));
}

std::optional<QByteArray> X11SelectionReader::convert(quint32 target, quint32* type)
{
    xcb_delete_property(m_connection, m_window, m_propertyAtom);
    xcb_convert_selection(m_connection, m_window, m_clipboardAtom, target, m_propertyAtom, m_requestTime);
    xcb_flush(m_connection);

    const auto event = waitForEvent(m_timeout, [&](const xcb_generic_event_t* e) {
        if (eventType(e) != XCB_SELECTION_NOTIFY) {
            return false;
        }
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        return n->requestor == m_window && n->selection == m_clipboardAtom && n->target == target
            && (m_requestTime == XCB_CURRENT_TIME || n->time == m_requestTime);
    });
    if (!event) {
        if (m_ownerChanged) {
            return std::nullopt;
        }
        // A slow answer is left out, not waited for: what the owner answered in time is whole without it. The
        // owner may still answer it late, into the property it was given: the types after it are asked for on
        // another one, so that a slow type the owner lists first costs neither the text nor the others it offers.
        // The reading's own time and the next owner still end the asking.
        abandonTransferProperty();
        qCWarning(lcPasteboard) << "The clipboard owner did not answer a request for"
                                << m_names.value(target, QString::number(target)) << "in time; it is left out";
        return std::nullopt;
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE) {
        return std::nullopt;
    }
    QByteArray bytes;
    const std::optional<quint32> propertyType = takeProperty(bytes);
    if (!propertyType) {
        return std::nullopt;
    }
    if (type) {
        *type = *propertyType;
    }
    if (*propertyType == m_incrAtom) {
        return readIncrementally(announcedIncrementalSize(bytes));
    }
    return bytes;
}

// Appends the transfer property whole to `bytes` and deletes it; the deletion also tells an incremental
// sender to go on with the next chunk. Gives the property's type, none when there was no property.
std::optional<quint32> X11SelectionReader::takeProperty(QByteArray& bytes)
{
    std::optional<quint32> type;
    const qsizetype start = bytes.size();
    quint32 offset = 0;
    for (;;) {
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            m_connection, 0, m_window, m_propertyAtom, XCB_GET_PROPERTY_TYPE_ANY, offset, propertyPieceUnits);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
        if (!reply || reply->type == XCB_NONE) {
            bytes.truncate(start);
            return std::nullopt;
        }
        type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        if (offset == 0) {
            // The first piece tells the size of the whole property: its bytes then land in place.
            makeRoomFor(bytes, qsizetype(length) + qsizetype(reply->bytes_after));
        }
        bytes.append(QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply.get())), length));
        if (reply->bytes_after == 0 || length == 0) {
            break;
        }
        offset += quint32(length) / 4;
    }
    xcb_delete_property(m_connection, m_window, m_propertyAtom);
    xcb_flush(m_connection);
    return type;
}

// The INCR protocol (ICCCM 2.7.2): the owner writes one chunk at a time, each after we deleted the
// previous one, and ends with an empty chunk. An owner that gives up part way (it lost the clipboard, or its
// own time-out ran out while another program kept it busy) may send that empty chunk early: a transfer shorter
// than the size announced is cut, not whole.
std::optional<QByteArray> X11SelectionReader::readIncrementally(quint32 announcedSize)
{
    // Room for the size announced, so the pieces land in place, each copied once, instead of the whole growing
    // again and again; never more than a large copy could plausibly need, so a wrong announcement costs
    // nothing but memory that is given back. An owner that announces nothing (xclip sends an empty INCR
    // property) gets room for a large screenshot: room never written to is address space, not memory, and the
    // pieces then land in place without the buffer being remapped each time it doubles.
    constexpr quint32 largestReservation = 256u * 1024u * 1024u;
    constexpr quint32 unannouncedReservation = 8u * 1024u * 1024u;
    QByteArray bytes;
    bytes.reserve(qsizetype(announcedSize == 0 ? unannouncedReservation : std::min(announcedSize, largestReservation)));
    preferLargePages(bytes);
    for (;;) {
        const auto arrived = waitForEvent(m_timeout, [&](const xcb_generic_event_t* e) {
            if (eventType(e) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return n->window == m_window && n->atom == m_propertyAtom && n->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!arrived) {
            if (m_ownerChanged) {
                return std::nullopt;
            }
            // Half a transfer is not what was copied: the reading is cut, whether the owner stopped sending or
            // the reading's time ran out.
            m_transferCut = true;
            giveUpOnOwner();
            qCWarning(lcPasteboard) << "The clipboard owner stopped in the middle of a transfer, or sent it too slowly";
            return std::nullopt;
        }
        const qsizetype before = bytes.size();
        if (!takeProperty(bytes)) {
            continue;
        }
        if (bytes.size() == before) {
            if (bytes.size() < qsizetype(announcedSize)) {
                m_transferCut = true;
                qCWarning(lcPasteboard) << "The clipboard owner ended a transfer after" << bytes.size() << "of the"
                                        << announcedSize << "bytes it announced";
                return std::nullopt;
            }
            qCDebug(lcTrace) << "Received" << bytes.size() << "bytes in pieces";
            return bytes;
        }
    }
}
