#pragma once

#include "Actions/FrontApplicationPaster.h"
#include "Store/History/HistoryActions.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Pasteboard;
class Persistence;

// Every window's paste of stored histories: what goes on the pasteboard (the histories' rows and asset files,
// which may be many megabytes) is read on a worker of the program's thread pool, and the paster is handed a
// write-back that only writes what was read. A paste asked for while the read runs, from any window, replaces
// this one: its read is dropped unused. Main thread only.

// Reads what one paste writes, on a worker; what it gives is written as it stands. It must not refer to a
// window's objects: it runs while they may go.
using PasteboardItemsRead = std::function<QList<HistoryPasteboardItems>(DatabaseWriter&)>;
// How the paste ended and the histories it wrote (none unless something was written).
using HistoriesPasted = std::function<void(PasteOutcome, const QList<History>& written)>;

// Reads, then pastes as FrontApplicationPaster::paste() does into `target`. `pasted` runs once on the main thread:
// with NothingWritten when the read gives nothing (no keystroke follows), with Superseded when a later paste came
// first. The pasteboard must outlive the paster; the database is held by the read.
void pasteHistories(FrontApplicationPaster& paster, AccessibilitySource source, std::optional<WindowID> target,
    std::shared_ptr<DatabaseWriter> database, Pasteboard& pasteboard, PasteboardItemsRead read,
    HistoriesPasted pasted = {});

// The read of these histories' every stored representation, or of only their plain text
// (readPasteboardItems/readPlainTextPasteboardItems). The persistence is the process's: it outlives the pool.
PasteboardItemsRead pasteboardItemsRead(QList<History> histories, bool plainText, const Persistence& persistence);
