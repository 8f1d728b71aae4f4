#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class DatabaseWriter;

// The histories the benchmarks measure against: texts of pseudo-words stored the way the capture stores them
// (one history, one pasteboard item, one source application), optionally one in N an image.

struct BenchHistoryOptions {
    qsizetype count = 100'000;
    qsizetype textCharacters = 200;
    int imageEvery = 0; // every Nth history is an image with `image` as its PNG; 0 for none
    QByteArray image;
    quint32 seed = 1;
};

// Two-term searches found in the histories written.
struct BenchSearches {
    QString few; // two long words that occur together in one to three histories
    QString many; // two two-letter terms that occur in a large share of them
};

// `count` texts of pseudo-words, `characters` long each, from another stream of the same words than the
// histories'.
QStringList benchTexts(qsizetype count, qsizetype characters, quint32 seed);

// Writes the histories in one transaction, the latest copied last (one second apart, ending now).
BenchSearches populateHistories(DatabaseWriter& db, const BenchHistoryOptions& options);
