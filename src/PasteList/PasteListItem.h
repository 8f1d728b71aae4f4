#pragma once

#include "Store/History/History.h"
#include "Store/Snippet/Snippet.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// One row of the paste list: a history or a snippet (exactly one of them), its number, and the date that
// places it among the others. A row is the same row whatever its number or date: equality and hashing
// look at the record only (a history by id and metadata, a snippet by id), so renumbering moves nothing.
struct PasteListItem {
    std::optional<History> history;
    std::optional<Snippet> snippet;
    // 1 to 9 for the first nine rows, 0 for the tenth, none for the later ones: the digit that pastes it.
    std::optional<int> order;
    QDateTime date;

    // The id of the record shown; a null id for an item without one.
    QUuid id() const;

    bool operator==(const PasteListItem& other) const;
};

size_t qHash(const PasteListItem& item, size_t seed = 0);
