#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One item of a pasteboard: its representations as (type identifier, bytes) pairs in the order the item
// lists them, each type at most once. Type identifiers are the stored ones ("public.utf8-plain-text",
// "public.png", "public.file-url", marker types by their own names), never X11 targets or MIME names;
// PasteboardTypeMap translates at the clipboard boundary.
class PasteboardItemData final {
public:
    QStringList types() const;
    bool hasType(const QString& type) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The bytes stored for the type; none when the item does not carry it (an empty value is a value).
    std::optional<QByteArray> data(const QString& type) const;

    // The type's bytes read as UTF-8; none when the type is absent or its bytes are not valid UTF-8.
    std::optional<QString> string(const QString& type) const;

    // Replaces the bytes of a type the item already carries, keeping its position, or appends the type.
    void setData(const QString& type, const QByteArray& bytes);
    void setString(const QString& type, const QString& text);

    bool operator==(const PasteboardItemData& other) const = default;

private:
    QList<std::pair<QString, QByteArray>> m_entries;
};

// Whether one of the items carries one of the types.
bool containsAnyType(const QList<PasteboardItemData>& items, const QSet<QString>& types);
