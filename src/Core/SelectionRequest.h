#pragma once

#include <QString>
#include <QUuid>

// A request to select one record in one of the main window's lists. `list` names the list as the main window's
// "selectedList" does ("History", "Snippets", a folder's id in upper-case UUID text); the list that shows it
// selects the record `id` once it has rows of that list to look in, so the request can be made right after
// switching the window to that list.
struct SelectionRequest {
    QString list;
    QUuid id;

    friend bool operator==(const SelectionRequest&, const SelectionRequest&) = default;
};
