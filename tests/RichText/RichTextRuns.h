#pragma once

#include "RichText/RtfCharStyle.h"

#include <QTextBlock>
#include <QTextDocument>

#include <ostream>
#include <vector>

// A document as a list of runs, adjacent fragments of equal style merged, so that two documents compare by
// what they show rather than by how Qt happened to split them.
struct RichTextRun {
    QString text;
    RtfCharStyle style;
    bool operator==(const RichTextRun&) const = default;
};

inline std::vector<RichTextRun> runsOf(const QTextDocument& document)
{
    std::vector<RichTextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const RtfCharStyle style = RtfCharStyle::fromFormat(it.fragment().charFormat());
            if (!runs.empty() && runs.back().style == style) {
                runs.back().text += it.fragment().text();
            } else {
                runs.push_back({ it.fragment().text(), style });
            }
        }
    }
    return runs;
}

inline std::vector<Qt::Alignment> alignmentsOf(const QTextDocument& document)
{
    std::vector<Qt::Alignment> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        alignments.push_back(block.blockFormat().alignment());
    }
    return alignments;
}

inline std::ostream& operator<<(std::ostream& out, const RichTextRun& run)
{
    const RtfCharStyle& s = run.style;
    return out << '"' << run.text.toStdString() << "\" family=" << s.fontFamily.toStdString() << " size=" << s.pointSize
               << " b=" << s.bold << " i=" << s.italic << " u=" << s.underline << " s=" << s.strike
               << " fg=" << s.foreground.name().toStdString() << (s.foreground.isValid() ? "" : "(none)")
               << " bg=" << s.background.name().toStdString() << (s.background.isValid() ? "" : "(none)")
               << " link=" << s.linkHref.toStdString();
}
