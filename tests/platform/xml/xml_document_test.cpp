// The XML reader on hostile and ordinary input: documents of the ad configuration's shape, parse errors,
// the size limit, and DOCTYPEs that try to expand entities.

#include "platform/xml/xml_document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace steelshift {
namespace {

// The Result must be tested as a bool before value() or error() is read, which is why the tests
// assert on it first.
Result<XmlDocument> parse(std::string_view text) {
    return XmlDocument::parse(text);
}

// Config has four child elements, IDs, Other, IDs and Text, and a third IDs inside Other. The
// nested one separates children(), which looks one level down, from elements(), which searches the
// whole document.
TEST(Xml, ReadsElementsByNameInDocumentOrderAndTellsAbsentFromEmpty) {
    const Result<XmlDocument> doc = parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<Config>
  <IDs AdmobBanner="first" FlurryID="" PackageA="http://example.invalid/a/com.pux.a.png"/>
  <Other><IDs AdmobBanner="nested"/></Other>
  <IDs AdmobBanner="second &amp; last" Note="&#x41;&lt;"/>
  <Text>hello <![CDATA[<raw>]]></Text>
</Config>)");
    ASSERT_TRUE(doc) << doc.error();
    const XmlElement root = doc.value().root();
    EXPECT_EQ(root.name(), "Config");

    const std::vector<XmlElement> ids = root.children("IDs");
    ASSERT_EQ(ids.size(), 2u);  // direct children only
    EXPECT_EQ(ids[0].attribute("AdmobBanner"), "first");
    EXPECT_EQ(ids.back().attribute("AdmobBanner"), "second & last");
    // Character references and the predefined entities are decoded, unlike the entities a DOCTYPE
    // declares, which XmlDoctype expects to stay as written.
    EXPECT_EQ(ids.back().attribute("Note"), "A<");
    // attribute() returns an optional, so comparing with "" also proves the attribute is there: an
    // empty optional never equals a string.
    EXPECT_EQ(ids[0].attribute("FlurryID"), "");            // present, empty
    EXPECT_EQ(ids[0].attribute("flurryid"), std::nullopt);  // names are case-sensitive
    EXPECT_FALSE(ids.back().hasAttribute("FlurryID"));
    EXPECT_EQ(ids[0].attributes().size(), 3u);

    const std::vector<XmlElement> everywhere = doc.value().elements("IDs");
    ASSERT_EQ(everywhere.size(), 3u);
    // The nested element comes second because Other stands between the two direct IDs.
    EXPECT_EQ(everywhere[1].attribute("AdmobBanner"), "nested");
    EXPECT_EQ(root.children().size(), 4u);
    // text() leaves out the CDATA section and keeps the trailing space.
    EXPECT_EQ(root.child("Text").text(), "hello ");
    // A missing child is an element that tests false yet can still be queried, so chained lookups
    // need no check at each step.
    EXPECT_FALSE(root.child("Missing"));
    EXPECT_EQ(root.child("Missing").attribute("x"), std::nullopt);
}

struct BadCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters and
    // digits.
    const char* name;
    std::string text;
    const char* expected;  // part of the message
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class XmlMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(XmlMalformed, IsAClearErrorWithWhereItWentWrong) {
    const Result<XmlDocument> doc = parse(GetParam().text);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find(GetParam().expected), std::string::npos) << doc.error();
}

// In MismatchedTags the stray close tag is on the second line, which the message must say.
// HtmlPage closes body while p is still open.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlMalformed,
    ::testing::Values(BadCase{"MismatchedTags", "<a>\n  <b></a>", "line 2, column"},
                      BadCase{"UnclosedAttribute", "<IDs AdmobBanner=\"x/>", "XML does not parse"},
                      BadCase{"Empty", "", "XML does not parse"},
                      BadCase{"TextOnly", "site-info: no ad file here", "XML does not parse"},
                      BadCase{"HtmlPage", "<html><body><p>placeholder</body></html>", "mismatch"},
                      BadCase{"UnterminatedDoctype", "<!DOCTYPE a [ <!ENTITY x \"y\"> <a/>", "offset"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Xml, InputOverOneMebibyteIsRefusedAndOneMebibyteIsRead) {
    const std::string head = "<a v=\"";
    const std::string tail = "\"/>";
    // Head is 6 bytes and tail 3, so the value takes kMaxXmlBytes - 9 and the whole input lands
    // exactly on the limit, which is inclusive.
    std::string exact = head + std::string(kMaxXmlBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(exact.size(), kMaxXmlBytes);
    const Result<XmlDocument> fits = parse(exact);
    ASSERT_TRUE(fits) << fits.error();
    EXPECT_EQ(fits.value().root().attribute("v")->size(), exact.size() - head.size() - tail.size());

    // The extra byte goes inside the attribute value, so the input stays well formed and only its
    // size can cause the refusal.
    exact.insert(head.size(), "x");
    const Result<XmlDocument> over = parse(exact);
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find("over the limit"), std::string::npos) << over.error();
}

// What an entity reference must read as when nothing is expanded.
struct EntityCase {
    const char* name;
    std::string doctype;
    const char* reference;
    friend void PrintTo(const EntityCase& c, std::ostream* os) { *os << c.name; }
};

class XmlDoctype : public ::testing::TestWithParam<EntityCase> {};

TEST_P(XmlDoctype, ParsesWithNothingExpanded) {
    // The reference appears both as an attribute value and as element text, so leaving it alone in
    // one place but not the other fails.
    const std::string text = "<?xml version=\"1.0\"?>\n" + GetParam().doctype +
                             "\n<Config><IDs AdmobBanner=\"" + GetParam().reference + "\">" +
                             GetParam().reference + "</IDs></Config>";
    const Result<XmlDocument> doc = parse(text);
    ASSERT_TRUE(doc) << doc.error();
    const XmlElement ids = doc.value().root().child("IDs");
    ASSERT_TRUE(ids);
    // The reference is left exactly as written: no file contents, no declared text.
    EXPECT_EQ(ids.attribute("AdmobBanner"), GetParam().reference);
    EXPECT_EQ(ids.text(), GetParam().reference);
}

// Each level holds ten references to the one below: lol1 is "&lol0;" ten times. Fully expanded,
// lol9 would be 3 x 10^9 characters from a DOCTYPE of under a kilobyte, far below the size limit.
std::string billionLaughs() {
    std::string dtd = "<!DOCTYPE Config [\n  <!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "  <!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) dtd += "&lol" + std::to_string(i - 1) + ";";
        dtd += "\">\n";
    }
    return dtd + "]>";
}

// &remote; and &anything; have no general entity declared for them, since parameter entities live
// in a namespace of their own. Such references must still parse and come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlDoctype,
    ::testing::Values(
        EntityCase{"ExternalFile", "<!DOCTYPE Config [ <!ENTITY xxe SYSTEM \"file:///etc/passwd\"> ]>",
                   "&xxe;"},
        EntityCase{"InternalText", "<!DOCTYPE Config [ <!ENTITY greet \"DECLARED-TEXT\"> ]>", "&greet;"},
        EntityCase{"ParameterEntity",
                   "<!DOCTYPE Config [ <!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\"> %remote; ]>",
                   "&remote;"},
        EntityCase{"ExternalSubset", "<!DOCTYPE Config SYSTEM \"file:///etc/passwd\">", "&anything;"},
        EntityCase{"BillionLaughs", billionLaughs(), "&lol9;"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace steelshift
