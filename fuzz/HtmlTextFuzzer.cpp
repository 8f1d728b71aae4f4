// The text of copied HTML on any bytes: no crash, no more characters than the markup had bytes (nothing it writes
// is longer than what it stands for), and no white space around the text.
#include "FuzzSupport.h"
#include "Web/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray html = FuzzSupport::bytes(data, size);
    const QString text = HtmlText::plainText(html);
    FuzzSupport::check(text.size() <= html.size(),
        QStringLiteral("%1 characters of text from %2 bytes of markup").arg(text.size()).arg(html.size()));
    FuzzSupport::check(text == text.trimmed(), QStringLiteral("white space around the text"));
    return 0;
}
