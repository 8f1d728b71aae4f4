#pragma once

#include "Store/History/History.h"

#include <QMimeData>

#include <memory>

class DatabaseWriter;
class Persistence;

// What dragging a recent history out to another program carries: its one pasteboard item with every stored
// representation, naming the program it was copied from, not marked transient (the receiver keeps it). A
// history of several items, or one whose rows cannot be read, gives nothing: it cannot be dragged.
std::unique_ptr<QMimeData> recentHistoryDragData(
    DatabaseWriter& reader, const Persistence& persistence, const History& history);
