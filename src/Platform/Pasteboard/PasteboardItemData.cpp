#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QStringDecoder>

#include <algorithm>

QStringList PasteboardItemData::types() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        result.append(entry.first);
    }
    return result;
}

bool PasteboardItemData::hasType(const QString& type) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const auto& entry) { return entry.first == type; });
}

std::optional<QByteArray> PasteboardItemData::data(const QString& type) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == type) {
            return entry.second;
        }
    }
    return std::nullopt;
}

std::optional<QString> PasteboardItemData::string(const QString& type) const
{
    const std::optional<QByteArray> bytes = data(type);
    if (!bytes) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

void PasteboardItemData::setData(const QString& type, const QByteArray& bytes)
{
    for (auto& entry : m_entries) {
        if (entry.first == type) {
            entry.second = bytes;
            return;
        }
    }
    m_entries.append({ type, bytes });
}

void PasteboardItemData::setString(const QString& type, const QString& text)
{
    setData(type, text.toUtf8());
}

bool containsAnyType(const QList<PasteboardItemData>& items, const QSet<QString>& types)
{
    return std::any_of(items.begin(), items.end(), [&](const PasteboardItemData& item) {
        const QStringList carried = item.types();
        return std::any_of(carried.begin(), carried.end(), [&](const QString& type) { return types.contains(type); });
    });
}
