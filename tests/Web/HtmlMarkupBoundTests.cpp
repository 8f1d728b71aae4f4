#include "Web/HtmlMarkupBound.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

struct Case {
    const char* name;
    QByteArray kept; // the bounded beginning
    QByteArray rest; // what is cut off
};

class HtmlMarkupBoundTest : public ::testing::TestWithParam<Case> { };

// Small limits so that each case shows its bound in a few tags.
constexpr HtmlMarkupBound::Limits limits{ .maxDepth = 3, .maxElements = 6, .maxAttributes = 2 };

TEST_P(HtmlMarkupBoundTest, KeepsTheBeginningWithinTheLimits)
{
    const QByteArray html = GetParam().kept + GetParam().rest;
    EXPECT_EQ(HtmlMarkupBound::boundedLength(html, limits), GetParam().kept.size()) << html.constData();
}

// What the scan passes over as text must be text to the parser too, or markup past the bounds would reach
// it unseen: these cases put the bounds to the test behind comments, raw text and foreign content.
INSTANTIATE_TEST_SUITE_P(Markup, HtmlMarkupBoundTest,
    ::testing::Values(Case{ "WithinBounds", "<html><head><title>t</title></head>", "" },
        Case{ "TooDeep", "<div><div><div>", "<div>x" },
        Case{ "EndTagsClose", "<div></div><DIV></div><div></div><div></div>", "" },
        Case{ "TooManyElements", "<meta><meta><meta><meta><meta><meta>", "<meta>" },
        Case{ "VoidElementsDoNotNest", "<link><link><img><br><hr>", "" },
        Case{ "TooManyAttributes", "<link a b='>' >", "<link a b c>" },
        Case{ "TooManyAttributesOnAnEndTag", "<div>", "</div a b c>" },
        Case{ "TooManyAttributesWhereTheInputEnds", "", "<link a b c" },
        Case{ "FormattingElement", "<div>", "<b>bold</b>" }, Case{ "Anchor", "<p>", "<A href=x>" },
        Case{ "EndTagOfADeeperElementClosesNothing", "<span><div></span><div>", "<div>" },
        Case{ "ScriptIsText", "<script><div><div><div><div><b></ScRiPt><div>", "" },
        Case{ "TitleAndTextareaAreText", "<title><div><div><div><div></title><textarea><b></textarea>", "" },
        Case{ "StyleInASelectIsMarkup", "<select><style><div>", "<div></select>" },
        Case{ "StyleInADrawingIsMarkup", "<svg><style><g>", "<g>" },
        Case{ "VoidElementsNestInADrawing", "<svg><link><link>", "<link>" },
        Case{ "CommentsAreText", "<!-- <div><div><div><div> -->", "" },
        Case{ "AbruptCommentEnd", "<!--><div><div><div>", "<div>" },
        Case{ "CommentEndedWithBang", "<!-- x --!><div><div><div>", "<div>" },
        Case{ "CommentToTheEnd", "<!-- <div><div><div><div>", "" },
        Case{ "Doctype", "<!doctype html><div><div><div>", "<div>" },
        Case{ "QuotedAttributeIsText", "<meta content='<div><div><div><div>'><p>", "" },
        Case{ "PlaintextIsTextToTheEnd", "<plaintext><div><div><div><div>", "" }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
