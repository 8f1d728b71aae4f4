#pragma once

#include "PasteList/PasteListItem.h"
#include "PasteList/PasteRowArtwork.h"
#include "Widgets/ItemListModel.h"

#include <QHash>
#include <QIcon>
#include <QImage>

#include <functional>
#include <optional>

// The paste list's rows: the records in memory, what each row shows prepared once per record (its text, its
// kind icon) and the images made from files loaded off the main thread (PasteRowArtwork). Nothing here reads
// the database or a file on the main thread. Main thread only.
class PasteListModel final : public ItemListModel<PasteListItem> {
public:
    // The row's number (an int) or nothing for an unnumbered row.
    static constexpr int OrderRole = IDRole + 1;
    // Whether the row stands for a history without a title (it shows "No Preview").
    static constexpr int TitleEmptyRole = IDRole + 2;

    // The icon of the application a copy came from; none when it has none (yet).
    using AppIconLookup = std::function<std::optional<QIcon>(const QUuid& appID)>;

    PasteListModel(PasteRowArtwork::Sources sources, AppIconLookup appIcon, QObject* parent = nullptr);

    // Applies the rows by identity; kept rows whose number changed are repainted too.
    SnapshotChanges applyRows(const QList<PasteListItem>& items);

    // The text a row shows: a history's title or a snippet's text (see historyRowText), or
    // "No Preview" for a history without a title.
    struct CellText {
        QString text;
        bool isTitleEmpty = false;
    };
    CellText cellText(const PasteListItem& item) const;

    // The kind of the content: the file kind's icon for files, a star in the colour for colours; a snippet's
    // is the rich-text or plain-text icon.
    QIcon contentTypeIcon(const PasteListItem& item) const;
    // The source application's icon; none for a snippet or a copy without a known application.
    std::optional<QIcon> appIcon(const PasteListItem& item) const;
    // What is made from files for a history's row (an image history's thumbnail, a media file's thumbnail, a
    // link's favicon, a file's kind) once it has been made; none before, and for rows that need none. Asking
    // starts making it.
    std::optional<RowArtwork> artwork(const PasteListItem& item) const;

    // The width of the rows' content; thumbnails are made for it.
    void setContentWidth(int width);
    int contentWidth() const { return m_contentWidth; }

    // What a screen reader says of a row: its number, its kind and its text.
    static QString accessibleText(const PasteListItem& item, const CellText& text);

private:
    QVariant present(const PasteListItem& item, int role) const;
    void forget(const QList<QUuid>& ids);

    AppIconLookup m_appIcon;
    mutable PasteRowArtwork m_artwork;
    mutable QHash<QUuid, CellText> m_texts;
    mutable QHash<QUuid, QIcon> m_icons;
    int m_contentWidth = 0;
};
