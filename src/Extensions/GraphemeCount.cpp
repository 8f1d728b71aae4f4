#include "Extensions/GraphemeCount.h"

#include <QTextBoundaryFinder>

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

QString graphemePrefix(const QString& text, qsizetype count)
{
    if (count <= 0) {
        return QString();
    }
    // Boundaries within a window that starts where the text starts are those of the whole text, except the
    // window's own end: the window grows until the count's boundary falls inside it.
    for (qsizetype window = count * 4;; window *= 2) {
        const QString head = text.left(window);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
        qsizetype found = 0;
        qsizetype boundary = 0;
        while (found < count && (boundary = finder.toNextBoundary()) != -1) {
            ++found;
        }
        const bool complete = head.size() == text.size();
        if (found == count && (boundary < head.size() || complete)) {
            return text.left(boundary);
        }
        if (complete) {
            return text;
        }
    }
}
