#pragma once

#include "Database/LikePattern.h"
#include "Database/SqlStatement.h"
#include "Store/History/HistorySearchTexts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class Database;

// The main window's search: what it holds of every history's texts and the ids a search matches. Any thread,
// except where it says otherwise.

// The start of every history's searched texts (HistorySearchTexts::statement()), for the searches that match
// them in memory. Throws DatabaseError.
std::shared_ptr<const HistorySearchTexts> fetchHistorySearchTexts(Database& db, const SqlStatement& statement);

// The main window's search of one text: the ids of the histories matching it (historySearchFilter). When the
// search index narrows it, they are read through the index; otherwise (no term holds three characters free of
// "%" and "_") the terms are matched against the held start of the histories' texts, and only the histories
// that start cannot decide are read.
class HistoryListSearch final {
public:
    // None without search terms: every history matches. Reads the setting "extractTextFromImages" now, so it is
    // made on the main thread (inside an observation, the setting's changes make it again).
    static std::optional<HistoryListSearch> make(const QString& text);
    static std::optional<HistoryListSearch> make(const QString& text, bool extractTextFromImages);

    // Whether it searches the held texts given to fetchIDs() (which then must be searched again when they
    // change); otherwise it searches the database and ignores them.
    bool searchesHeldTexts() const { return m_terms.has_value(); }
    // The ids of the matching histories (among the held texts' when it searches them). Throws DatabaseError.
    QSet<QUuid> fetchIDs(Database& db, const HistorySearchTexts* texts) const;

    // The same terms and setting.
    bool operator==(const HistoryListSearch& other) const
    {
        return m_tokens == other.m_tokens && m_extractTextFromImages == other.m_extractTextFromImages;
    }

private:
    HistoryListSearch() = default;
    QSet<QUuid> fetchIDs(Database& db, const std::optional<QList<QUuid>>& among) const;

    QString m_text;
    QStringList m_tokens;
    bool m_extractTextFromImages = false;
    std::optional<QList<LikePattern>> m_terms;
};
