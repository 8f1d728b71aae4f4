#pragma once

#include <QUuid>

#include <optional>

// The id of a record, its first field and the first column of its table. A record is its id followed by
// the fields it shares with its Draft (`struct History : RecordID, HistoryFields`), so both spell each
// field once and `History{ id, title, ... }` still lists the fields in column order.
struct RecordID {
    QUuid id;
};

// The id of a Draft: none lets the column default of the table make one.
struct DraftID {
    std::optional<QUuid> id;
};
