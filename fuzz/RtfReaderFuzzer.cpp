// The RTF reader on any bytes: it must not crash, and the plain text it gives must be the document's text.
#include "FuzzSupport.h"
#include "RichText/RtfReader.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf = FuzzSupport::bytes(data, size);
    const auto document = RtfReader::read(rtf);
    const auto text = RtfReader::plainText(rtf);
    FuzzSupport::check((document != nullptr) == text.has_value(), QStringLiteral("read and plainText disagree on RTF"));
    if (!document) {
        return 0;
    }
    QString documentText = document->toRawText();
    documentText.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    FuzzSupport::check(documentText == *text, QStringLiteral("plainText differs from the document's text"));
    return 0;
}
