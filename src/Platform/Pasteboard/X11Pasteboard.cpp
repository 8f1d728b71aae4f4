#include "Platform/Pasteboard/X11Pasteboard.h"

#include "Core/Logging.h"
#include "Platform/Pasteboard/X11SelectionReader.h"

#include <QColor>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <mutex>

namespace {

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

bool hasX11Display()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection();
}

// application/x-color is four native-endian 16-bit channels (red, green, blue, alpha).
std::optional<QColor> colorFromX11(const QByteArray& bytes)
{
    if (bytes.size() != 4 * qsizetype(sizeof(quint16))) {
        return std::nullopt;
    }
    quint16 channels[4];
    std::memcpy(channels, bytes.constData(), sizeof(channels));
    return QColor::fromRgba64(channels[0], channels[1], channels[2], channels[3]);
}

// Qt offers UTF8_STRING, STRING and TEXT by itself for text/plain, and text/x-moz-url for
// text/uri-list; it renders application/x-color only from a QColor.
std::unique_ptr<QMimeData> mimeDataFor(const QList<PasteboardTypeMap::Target>& targets)
{
    auto mimeData = std::make_unique<QMimeData>();
    for (const auto& target : targets) {
        if (target.name == QLatin1String("UTF8_STRING")) {
            continue;
        }
        if (target.name == QLatin1String("application/x-color")) {
            if (const std::optional<QColor> color = colorFromX11(target.data)) {
                mimeData->setColorData(*color);
            }
            continue;
        }
        mimeData->setData(target.name, target.data);
    }
    return mimeData;
}

// Of the targets another program offers under names of their own, the capture reads this many. Each costs a round
// trip to the owner: a program offering thousands would hold the capture, and the copies made meanwhile, for as
// long as they take. Real programs offer a dozen or two.
constexpr qsizetype maximumOtherTargets = 64;

// Whether the owner offers one of the markers: among the targets read, by the types they give, and in the whole list
// it offers, by their own names, under which markers travel.
bool offersMarker(X11SelectionReader& reader, const QStringList& targets, const QSet<QString>& markers)
{
    return !markers.isEmpty()
        && (PasteboardTypeMap::typesOfTargets(targets).intersects(markers) || reader.offersAnyOf(markers.values()));
}

// A copy is taken whole or not at all: a transfer cut short is not what was copied, and it would be recorded as a
// copy of its own. Another clipboard program is the usual cause, taking the clipboard over or keeping its owner
// busy while it is read; the next change is then read afresh. A type the owner did not answer in time is only left
// out: the rest came whole. Content that offers one of `markers` is not read at all.
QList<PasteboardItemData> readSelection(X11SelectionReader& reader, const QSet<QString>& markers = {})
{
    const QStringList targets = reader.targets();
    if (offersMarker(reader, targets, markers)) {
        qCDebug(lcTrace) << "The clipboard owner marks its content as not to be recorded; none of it is read";
        return {};
    }
    QList<PasteboardItemData> items = PasteboardTypeMap::itemsFromTargets(
        targets, [&reader](const QString& target) { return reader.read(target); }, maximumOtherTargets);
    if (!items.isEmpty() && !reader.readingIsWhole()) {
        qCWarning(lcPasteboard) << "The clipboard's content did not arrive whole and is left unread";
        return {};
    }
    return items;
}

} // namespace

// Another program's content read over a connection of its own, one reading at a time, on whatever
// thread calls it. The connection is opened by the first reading, so the thread that takes a reader
// never waits for it.
class X11Pasteboard::BackgroundReader {
public:
    QList<PasteboardItemData> read(const QSet<QString>& markers)
    {
        std::lock_guard lock(m_mutex);
        if (!m_reader || !m_reader->isConnected()) {
            m_reader = std::make_unique<X11SelectionReader>();
        }
        return m_reader->isConnected() ? readSelection(*m_reader, markers) : QList<PasteboardItemData>();
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<X11SelectionReader> m_reader;
};

X11Pasteboard::X11Pasteboard(QObject* parent)
    : Pasteboard(parent)
{
    connect(clipboard(), &QClipboard::changed, this, &X11Pasteboard::handleClipboardChange);
    // What another program put on the clipboard before this one started is a change nobody has seen yet:
    // a monitor starting from 0 examines it on its first tick.
    if (currentOwner() == Owner::AnotherProgram) {
        m_changeCount = 1;
    }
}

X11Pasteboard::~X11Pasteboard() = default;

void X11Pasteboard::handleClipboardChange(QClipboard::Mode mode)
{
    if (mode != QClipboard::Clipboard || m_writing) {
        return;
    }
    forgetOwnContent();
    raiseChangeCount();
}

void X11Pasteboard::raiseChangeCount()
{
    ++m_changeCount;
    emit changed();
}

void X11Pasteboard::raiseOwnChangeCount()
{
    m_ownChangeCount = m_changeCount + 1;
    raiseChangeCount();
}

void X11Pasteboard::forgetOwnContent()
{
    m_ownMimeData = nullptr;
    m_ownTargets.clear();
}

X11SelectionReader* X11Pasteboard::selectionReader()
{
    if (!m_readerTried) {
        m_readerTried = true;
        if (hasX11Display()) {
            auto reader = std::make_unique<X11SelectionReader>();
            if (reader->isConnected()) {
                m_reader = std::move(reader);
            }
        }
    }
    return m_reader && m_reader->isConnected() ? m_reader.get() : nullptr;
}

X11Pasteboard::Owner X11Pasteboard::currentOwner(quint32* window)
{
    X11SelectionReader* reader = selectionReader();
    if (!reader) {
        return Owner::ThisProcess; // without a display QClipboard is a clipboard within this process
    }
    const quint32 owner = reader->owner();
    if (window) {
        *window = owner;
    }
    if (owner == 0) {
        return Owner::Nobody;
    }
    if (owner == m_ownWindow || clipboard()->ownsClipboard()) {
        return Owner::ThisProcess;
    }
    return Owner::AnotherProgram;
}

QList<PasteboardItemData> X11Pasteboard::items()
{
    switch (currentOwner()) {
    case Owner::Nobody:
        return {};
    case Owner::ThisProcess:
        return readOwnProcess();
    case Owner::AnotherProgram:
        return readSelection(*m_reader);
    }
    return {};
}

Pasteboard::ItemsReader X11Pasteboard::itemsReader()
{
    return itemsReaderUnlessOffered({});
}

Pasteboard::ItemsReader X11Pasteboard::itemsReaderUnlessOffered(const QSet<QString>& markers)
{
    const Owner owner = currentOwner();
    if (owner == Owner::ThisProcess) {
        // What this process offered was written from items: their types are all it offers.
        return readerUnlessOffered(readOwnProcess(), markers);
    }
    if (owner == Owner::Nobody) {
        return [] { return QList<PasteboardItemData>(); };
    }
    if (!m_backgroundReader) {
        m_backgroundReader = std::make_shared<BackgroundReader>();
    }
    return [background = m_backgroundReader, markers] { return background->read(markers); };
}

bool X11Pasteboard::dragOffersAnyOf(const QSet<QString>& types)
{
    X11SelectionReader* reader = selectionReader();
    return reader && reader->dragOffersAnyOf(types.values());
}

std::optional<qint64> X11Pasteboard::ownerProcessID()
{
    quint32 window = 0;
    switch (currentOwner(&window)) {
    case Owner::Nobody:
        return std::nullopt;
    case Owner::ThisProcess:
        return QCoreApplication::applicationPid();
    case Owner::AnotherProgram:
        return m_reader->clientProcessID(window);
    }
    return std::nullopt;
}

QList<PasteboardItemData> X11Pasteboard::readOwnProcess()
{
    const QMimeData* current = clipboard()->mimeData(QClipboard::Clipboard);
    if (!current) {
        return {};
    }
    if (current == m_ownMimeData) {
        return PasteboardTypeMap::itemsFromTargets(m_ownTargets);
    }
    return PasteboardTypeMap::itemsFromMimeData(*current);
}

void X11Pasteboard::clearContents()
{
    m_writing = true;
    clipboard()->clear(QClipboard::Clipboard);
    m_writing = false;
    forgetOwnContent();
    raiseOwnChangeCount();
}

bool X11Pasteboard::writeItems(const QList<PasteboardItemData>& items)
{
    const QList<PasteboardTypeMap::Target> targets = PasteboardTypeMap::targetsForItems(items);
    if (targets.isEmpty()) {
        return false;
    }
    std::unique_ptr<QMimeData> mimeData = mimeDataFor(targets);
    const QMimeData* handedOver = mimeData.get();
    m_writing = true;
    clipboard()->setMimeData(mimeData.release(), QClipboard::Clipboard);
    m_writing = false;

    // QClipboard reports no failure; the selection owner does. Qt's mimeData() asks the X server who
    // owns the selection and gives back our object only when the ownership was taken.
    if (clipboard()->mimeData(QClipboard::Clipboard) != handedOver) {
        qCWarning(lcPasteboard) << "The clipboard could not be taken over";
        forgetOwnContent();
        return false;
    }
    m_ownMimeData = handedOver;
    m_ownTargets = targets;
    if (X11SelectionReader* reader = selectionReader()) {
        m_ownWindow = reader->owner();
    }
    raiseOwnChangeCount();
    return true;
}

bool X11Pasteboard::offerOnPrimarySelection()
{
    if (!m_ownMimeData || !clipboard()->supportsSelection()
        || clipboard()->mimeData(QClipboard::Clipboard) != m_ownMimeData) {
        return false;
    }
    std::unique_ptr<QMimeData> mimeData = mimeDataFor(m_ownTargets);
    const QMimeData* handedOver = mimeData.get();
    clipboard()->setMimeData(mimeData.release(), QClipboard::Selection);
    if (clipboard()->mimeData(QClipboard::Selection) != handedOver) {
        qCWarning(lcPasteboard) << "The primary selection could not be taken over";
        return false;
    }
    return true;
}
