#include "BenchHistories.h"

#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "Store/App/App.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>
#include <random>

namespace {

constexpr qsizetype batchSize = 10'000;

// Syllables of a consonant and a vowel, two to five of them: tens of thousands of distinct words, none
// of them real, so no word is more common than chance makes it.
QStringList makeWords(std::mt19937& random)
{
    const QLatin1StringView consonants("bcdfghjklmnprstvwz");
    const QLatin1StringView vowels("aeiou");
    QSet<QString> words;
    std::uniform_int_distribution<int> syllableCount(2, 5);
    while (words.size() < 30'000) {
        QString word;
        for (int i = syllableCount(random); i > 0; --i) {
            word += consonants[random() % consonants.size()];
            word += vowels[random() % vowels.size()];
        }
        words.insert(word);
    }
    QStringList sorted = words.values();
    sorted.sort();
    return sorted;
}

QString makeText(std::mt19937& random, const QStringList& words, qsizetype characters)
{
    QString text;
    while (text.size() < characters) {
        if (!text.isEmpty()) {
            text += u' ';
        }
        text += words[random() % words.size()];
    }
    return text.left(characters);
}

History::Draft historyFor(const QString& text, const QUuid& appID, const QDateTime& copiedAt)
{
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), text);
    const QList<PasteboardItemData> items{ item };
    History::Draft history;
    history.id = QUuid::createUuid();
    history.title = text;
    history.appID = appID;
    history.hash = contentHash(items);
    history.contentType = ContentType::PlainText;
    history.metadata = historyMetadata(items, history.contentType);
    history.createdAt = copiedAt;
    history.copiedAt = copiedAt;
    return history;
}

History::Draft imageHistoryFor(const QByteArray& png, const QUuid& appID, const QDateTime& copiedAt)
{
    PasteboardItemData item;
    item.setData(QString(PasteboardType::png), png);
    const QList<PasteboardItemData> items{ item };
    History::Draft history;
    history.id = QUuid::createUuid();
    history.appID = appID;
    history.hash = contentHash(items) + QString::number(copiedAt.toSecsSinceEpoch());
    history.contentType = ContentType::Image;
    history.metadata = historyMetadata(items, history.contentType);
    history.createdAt = copiedAt;
    history.copiedAt = copiedAt;
    return history;
}

PasteboardItem::Draft itemFor(const History::Draft& history, const QByteArray& data)
{
    PasteboardItem::Draft item;
    item.id = QUuid::createUuid();
    item.historyID = *history.id;
    item.type
        = history.contentType == ContentType::Image ? QString(PasteboardType::png) : QString(PasteboardType::string);
    item.data = data;
    return item;
}

// Two long words that occur together in one to three texts, or none.
std::optional<std::pair<QString, QString>> rareWordPair(
    std::mt19937& random, const QStringList& texts, const QStringList& words)
{
    QHash<QString, QList<qsizetype>> textsOfWord;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (const QString& word : texts[i].split(u' ')) {
            if (word.size() >= 8) {
                auto& list = textsOfWord[word];
                if (list.isEmpty() || list.last() != i) {
                    list.append(i);
                }
            }
        }
    }
    QStringList candidates;
    for (const QString& word : words) {
        if (word.size() >= 8 && textsOfWord.contains(word)) {
            candidates.append(word);
        }
    }
    for (int attempt = 0; attempt < 200'000 && candidates.size() > 1; ++attempt) {
        const QString& first = candidates[random() % candidates.size()];
        for (const qsizetype text : textsOfWord[first]) {
            for (const QString& second : texts[text].split(u' ')) {
                if (second.size() < 8 || second == first) {
                    continue;
                }
                qsizetype both = 0;
                for (const qsizetype other : textsOfWord[first]) {
                    both += texts[other].contains(second) ? 1 : 0;
                }
                if (both >= 1 && both <= 3) {
                    return std::make_pair(first, second);
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace

QStringList benchTexts(qsizetype count, qsizetype characters, quint32 seed)
{
    std::mt19937 random(1);
    const QStringList words = makeWords(random);
    random.seed(seed);
    QStringList texts;
    for (qsizetype i = 0; i < count; ++i) {
        texts.append(makeText(random, words, characters));
    }
    return texts;
}

BenchSearches populateHistories(DatabaseWriter& db, const BenchHistoryOptions& options)
{
    std::mt19937 random(options.seed);
    const QStringList words = makeWords(random);
    QStringList texts;
    texts.reserve(options.count);
    for (qsizetype i = 0; i < options.count; ++i) {
        texts.append(makeText(random, words, options.textCharacters));
    }
    App::Draft editor;
    editor.id = QUuid::createUuid();
    editor.bundleIdentifier = QStringLiteral("org.example.Editor");
    editor.name = QStringLiteral("Editor");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    db.write([&](Database& d) {
        insertDrafts(d, QList<App::Draft>{ editor });
        QList<History::Draft> histories;
        QList<PasteboardItem::Draft> items;
        for (qsizetype i = 0; i < options.count; ++i) {
            const bool image = options.imageEvery > 0 && i % options.imageEvery == 0;
            const QDateTime copiedAt = now.addSecs(i - options.count);
            histories.append(image ? imageHistoryFor(options.image, *editor.id, copiedAt)
                                   : historyFor(texts[i], *editor.id, copiedAt));
            items.append(itemFor(histories.last(), image ? options.image : texts[i].toUtf8()));
            if (histories.size() == batchSize || i == options.count - 1) {
                insertDrafts(d, histories);
                insertDrafts(d, items);
                histories.clear();
                items.clear();
            }
        }
    });
    BenchSearches searches;
    if (const auto pair = rareWordPair(random, texts, words)) {
        searches.few = pair->first + u' ' + pair->second;
    }
    searches.many = QStringLiteral("er in");
    return searches;
}
