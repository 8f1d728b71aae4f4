#include "Store/History/HistoryMetadata.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// One JSON value as compact text (QJsonDocument only serialises arrays and objects).
QByteArray compactValue(const QJsonValue& value)
{
    QByteArray wrapped = QJsonDocument(QJsonArray{ value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Members are written in a fixed order; QJsonObject would sort them.
class OrderedWriter {
public:
    void add(const char* key, const QJsonValue& value)
    {
        if (!m_text.isEmpty()) {
            m_text += ',';
        }
        m_text += compactValue(QString::fromLatin1(key)) + ':' + compactValue(value);
    }
    QByteArray finish() const { return '{' + m_text + '}'; }

private:
    QByteArray m_text;
};

QJsonArray toArray(const QList<qint64>& values)
{
    QJsonArray array;
    for (qint64 v : values) {
        array.append(v);
    }
    return array;
}

std::optional<qint64> readInteger(const QJsonValue& value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.007199254740992e15) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

std::optional<QString> readString(const QJsonValue& value)
{
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QList<qint64>> readIntegers(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    QList<qint64> result;
    for (const QJsonValue& element : value.toArray()) {
        const auto number = readInteger(element);
        if (!number) {
            return std::nullopt;
        }
        result.append(*number);
    }
    return result;
}

std::optional<QStringList> readStrings(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

// An absent member hashes apart from every present value.
template <typename T> size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

} // namespace

QByteArray HistoryMetadata::toJson() const
{
    OrderedWriter writer;
    if (urlName) {
        writer.add("urlName", *urlName);
    }
    if (faviconUrl) {
        writer.add("faviconUrl", *faviconUrl);
    }
    if (sourceURL) {
        writer.add("sourceURL", *sourceURL);
    }
    if (width) {
        writer.add("width", *width);
    }
    if (height) {
        writer.add("height", *height);
    }
    if (files) {
        writer.add("files", QJsonArray::fromStringList(*files));
    }
    if (color) {
        writer.add("color", *color);
    }
    if (fileSizes) {
        writer.add("fileSizes", toArray(*fileSizes));
    }
    if (uti) {
        writer.add("uti", *uti);
    }
    writer.add("itemCount", itemCount);
    writer.add("itemSizes", toArray(itemSizes));
    return writer.finish();
}

std::optional<HistoryMetadata> HistoryMetadata::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    HistoryMetadata metadata;
    metadata.urlName = readString(object.value(QLatin1String("urlName")));
    metadata.faviconUrl = readString(object.value(QLatin1String("faviconUrl")));
    metadata.sourceURL = readString(object.value(QLatin1String("sourceURL")));
    metadata.width = readInteger(object.value(QLatin1String("width")));
    metadata.height = readInteger(object.value(QLatin1String("height")));
    metadata.files = readStrings(object.value(QLatin1String("files")));
    metadata.fileSizes = readIntegers(object.value(QLatin1String("fileSizes")));
    metadata.uti = readString(object.value(QLatin1String("uti")));
    metadata.color = readString(object.value(QLatin1String("color")));
    metadata.itemCount = readInteger(object.value(QLatin1String("itemCount"))).value_or(1);
    metadata.itemSizes = readIntegers(object.value(QLatin1String("itemSizes"))).value_or(QList<qint64>{});
    return metadata;
}

// Member by member, as operator== compares: lists compare their rows every time they are applied, so this
// is on their path.
size_t qHash(const HistoryMetadata& metadata, size_t seed)
{
    seed = hashOptional(metadata.urlName, seed);
    seed = hashOptional(metadata.faviconUrl, seed);
    seed = hashOptional(metadata.sourceURL, seed);
    seed = hashOptional(metadata.width, seed);
    seed = hashOptional(metadata.height, seed);
    seed = hashOptional(metadata.files, seed);
    seed = hashOptional(metadata.fileSizes, seed);
    seed = hashOptional(metadata.uti, seed);
    seed = hashOptional(metadata.color, seed);
    return qHashMulti(seed, metadata.itemCount, metadata.itemSizes);
}
