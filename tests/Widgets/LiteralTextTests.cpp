#include "LiteralTextChecks.h"
#include "Widgets/LiteralText.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

using namespace LiteralTextChecks;

namespace {

const QString texts[] = {
    markupTitle,
    QStringLiteral("Work & Home"),
    QStringLiteral("&lt;b&gt; is how a page writes <b>"),
    QStringLiteral("first line\n<i>second</i> line"),
    QStringLiteral("[*] draft"),
};

// What the alert's labels show of a text: the label holding it, as its format renders it.
QString shownInAlert(const QMessageBox& box, const QString& text)
{
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == text) {
            EXPECT_FALSE(label->openExternalLinks());
            return label->textFormat() == Qt::PlainText ? text : shownAsAutoText(text);
        }
    }
    return QStringLiteral("(not shown)");
}

} // namespace

TEST(LiteralText, EveryPlaceQtReadsMarkupShowsTheTextAsWritten)
{
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(shownInMenu(literalMenuText(text)), text);
        EXPECT_EQ(shownAsAutoText(literalToolTip(text)), text);
        QMessageBox box;
        box.setText(QStringLiteral("Abbreviation Not Available"));
        setLiteralInformativeText(box, text);
        EXPECT_EQ(shownInAlert(box, text), text);
    }
    // Text that looks like none keeps its plain form, and with it the plain tooltip's look.
    EXPECT_EQ(literalToolTip(QStringLiteral("Work & Home")), QStringLiteral("Work & Home"));
}
