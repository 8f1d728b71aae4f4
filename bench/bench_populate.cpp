// Fills a data folder's database with N text histories the way the capture stores them (one history, one
// plain-text pasteboard item, one source application), each about 200 bytes of pseudo-words, and prints
// two search cases found in them as "key: value" lines:
//   search_few: two words of eight letters or more that occur together in one to three histories
//   search_many: two two-letter terms that occur in a large share of them
//
//   bench_populate <data folder> <count> [seed]
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/App/App.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"
#include "Store/StoreInstances.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <random>

namespace {

constexpr qsizetype textBytes = 200;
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

QString makeText(std::mt19937& random, const QStringList& words)
{
    QString text;
    while (text.size() < textBytes) {
        if (!text.isEmpty()) {
            text += u' ';
        }
        text += words[random() % words.size()];
    }
    return text.left(textBytes);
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
    history.metadata = historyMetadata(items);
    history.createdAt = copiedAt;
    history.copiedAt = copiedAt;
    return history;
}

PasteboardItem::Draft itemFor(const History::Draft& history)
{
    PasteboardItem::Draft item;
    item.id = QUuid::createUuid();
    item.historyID = *history.id;
    item.type = QString(PasteboardType::string);
    item.data = history.title.toUtf8();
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_populate <data folder> <count> [seed]\n");
        return 2;
    }
    const QString dataDirectory = QString::fromLocal8Bit(argv[1]);
    const qsizetype count = QByteArray(argv[2]).toLongLong();
    std::mt19937 random(argc > 3 ? QByteArray(argv[3]).toUInt() : 1u);

    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(dataDirectory);
    auto db = store.persistence().openDatabase();

    const QStringList words = makeWords(random);
    QStringList texts;
    texts.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        texts.append(makeText(random, words));
    }

    QElapsedTimer timer;
    timer.start();
    App::Draft editor;
    editor.id = QUuid::createUuid();
    editor.bundleIdentifier = QStringLiteral("org.example.Editor");
    editor.name = QStringLiteral("Editor");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    db->write([&](Database& d) {
        insertDrafts(d, QList<App::Draft>{ editor });
        QList<History::Draft> histories;
        QList<PasteboardItem::Draft> items;
        for (qsizetype i = 0; i < count; ++i) {
            histories.append(historyFor(texts[i], *editor.id, now.addSecs(i - count)));
            items.append(itemFor(histories.last()));
            if (histories.size() == batchSize || i == count - 1) {
                insertDrafts(d, histories);
                insertDrafts(d, items);
                histories.clear();
                items.clear();
            }
        }
    });
    std::printf("populated: %lld\n", static_cast<long long>(count));
    std::printf("populate_s: %.1f\n", double(timer.elapsed()) / 1000.0);

    if (const auto pair = rareWordPair(random, texts, words)) {
        std::printf("search_few: %s %s\n", qUtf8Printable(pair->first), qUtf8Printable(pair->second));
    }
    std::printf("search_many: er in\n");
    return 0;
}
