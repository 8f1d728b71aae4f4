// The RTF writer on whatever the reader makes of any bytes: the output is ASCII, and reading it gives the
// same document (runs and their styles, paragraph alignments, default font). A run's font is compared as
// shown: text without a font of its own is in the document's default font, so text named in the default
// font's family may come back without a family, and the other way round.
#include "FuzzSupport.h"
#include "RichText/RtfReader.h"
#include "RichText/RtfWriter.h"
#include "RichTextRuns.h"

#include <QTextDocument>

#include <algorithm>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    return 0;
}

namespace {

std::vector<RichTextRun> shownRuns(const QTextDocument& document)
{
    std::vector<RichTextRun> runs;
    for (RichTextRun run : runsOf(document)) {
        if (run.style.fontFamily.isEmpty()) {
            run.style.fontFamily = document.defaultFont().family();
        }
        if (!runs.empty() && runs.back().style == run.style) {
            runs.back().text += run.text;
        } else {
            runs.push_back(run);
        }
    }
    return runs;
}

QString describe(const std::vector<RichTextRun>& runs)
{
    std::ostringstream out;
    for (const RichTextRun& run : runs) {
        out << run << '\n';
    }
    return QString::fromStdString(out.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto original = RtfReader::read(FuzzSupport::bytes(data, size));
    if (!original) {
        return 0;
    }
    const QByteArray written = RtfWriter::write(*original);
    FuzzSupport::check(std::all_of(written.begin(), written.end(), [](char c) { return uchar(c) < 0x80; }),
        QStringLiteral("the writer wrote bytes outside ASCII"));
    const auto copy = RtfReader::read(written);
    FuzzSupport::check(copy != nullptr, QStringLiteral("the writer's output is not RTF"));
    const auto before = shownRuns(*original);
    const auto after = shownRuns(*copy);
    if (before != after) {
        FuzzSupport::fail(QStringLiteral("runs differ after a write and a read\nbefore:\n%1after:\n%2\nwritten: %3")
                              .arg(describe(before), describe(after), QString::fromLatin1(written)));
    }
    FuzzSupport::check(alignmentsOf(*original) == alignmentsOf(*copy), QStringLiteral("alignments differ"));
    FuzzSupport::check(original->defaultFont().family() == copy->defaultFont().family(),
        QStringLiteral("default font differs: %1 / %2")
            .arg(original->defaultFont().family(), copy->defaultFont().family()));
    return 0;
}
