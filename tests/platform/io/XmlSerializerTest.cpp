// Field-ordered XML of reflected records: the exact byte shape, round trips, files written by
// other programs, and clear errors for text that is not of the shape.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/io/XmlSerializer.h"

namespace {

// Pins down cab::XmlSerializer from both sides: the exact text it writes for reflected records,
// and what it accepts or refuses when reading. Part covers an enum, text, numbers, a flag and two
// lists, and Crate nests a list of Parts inside a record. Values go through Serialize into a
// string and come back through Deserialize into an existing object, while hand-written texts stand
// in for other writers. Text that does not fit must raise cab::XmlError, whose message the tests
// search for the place and the reason.
enum class Shade { Light, Dark };
CAB_ENUM(Shade, Light, Dark)

struct Part {
    std::vector<int> ids;
    Shade shade = Shade::Light;
    std::string label;
    int count = 0;
    float weight = 0;
    bool fragile = false;
    double precise = 0;
    std::vector<std::string> tags;

    // The order of these calls is the order of the elements in the expected text of
    // WritesTheExactShape, and each quoted name is the element name. Moving or renaming one
    // changes the file shape.
    CAB_RECORD(Part) {
        t.Field("ids", &Part::ids);
        t.Field("shade", &Part::shade);
        t.Field("label", &Part::label);
        t.Field("count", &Part::count);
        t.Field("weight", &Part::weight);
        t.Field("fragile", &Part::fragile);
        t.Field("precise", &Part::precise);
        t.Field("tags", &Part::tags);
    }
};

struct Crate {
    std::string name;
    std::vector<Part> parts;
    CAB_RECORD(Crate) {
        t.Field("name", &Crate::name);
        t.Field("parts", &Crate::parts);
    }
};

const std::string kBom = "\xEF\xBB\xBF";
// Starts with a space because it is appended straight after the root name. The order, xsi before
// xsd, counts when writing; the hand-written file further down has them the other way round and
// must still load.
const std::string kRootAttrs =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

TEST(XmlSerializerTest, WritesTheExactShape) {
    Part a;
    a.ids = {3, 7};
    a.shade = Shade::Dark;
    a.label = "Tea & <milk>";
    a.count = -4;
    // Must come out as 0.1, the short form that reads back to the same float, and not as the
    // longer digits a widening to double would show (0.10000000149...).
    a.weight = 0.1f;
    a.fragile = true;
    a.precise = 2.5;
    Part b;  // empty list and empty text: an empty element and no element
    std::vector<Part> parts{a, b};

    std::string expected = kBom +
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<ArrayOfPart" +
                           kRootAttrs +
                           ">\n"
                           "  <Part>\n"
                           "    <ids>\n"
                           "      <int>3</int>\n"
                           "      <int>7</int>\n"
                           "    </ids>\n"
                           "    <shade>Dark</shade>\n"
                           "    <label>Tea &amp; &lt;milk&gt;</label>\n"
                           "    <count>-4</count>\n"
                           "    <weight>0.1</weight>\n"
                           "    <fragile>true</fragile>\n"
                           "    <precise>2.5</precise>\n"
                           "    <tags />\n"
                           "  </Part>\n"
                           "  <Part>\n"
                           "    <ids />\n"
                           "    <shade>Light</shade>\n"
                           "    <count>0</count>\n"
                           "    <weight>0</weight>\n"
                           "    <fragile>false</fragile>\n"
                           "    <precise>0</precise>\n"
                           "    <tags />\n"
                           "  </Part>\n"
                           "</ArrayOfPart>\n";
    // Compares the whole string, so the mark, the two-space indentation, the "\n" line ends and
    // the final newline are all part of the promise. The second Part shows the difference between
    // empties: a list leaves "<ids />", an empty label leaves nothing.
    EXPECT_EQ(cab::XmlSerializer::Serialize(parts), expected);
}

TEST(XmlSerializerTest, EmptyListIsTheDeclarationAndAnEmptyRoot) {
    EXPECT_EQ(cab::XmlSerializer::Serialize(std::vector<Part>{}),
              kBom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfPart" + kRootAttrs + " />\n");
}

TEST(XmlSerializerTest, RoundTripKeepsEveryValueBitForBit) {
    Crate c;
    c.name = "Galley \xE2\x98\x95 cart";  // non-ASCII text stays UTF-8
    // Each value strains a different spot: 0.1 and 1/3 have no exact binary form, 1e-30 and 3.4e38
    // need exponents, -0.0 has a sign that is easily lost, the denormal is the smallest positive
    // float, and infinity has no digits at all.
    for (float w : {0.1f, 1.0f / 3.0f, 1e-30f, 3.4e38f, -0.0f, std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::infinity()}) {
        Part p;
        p.weight = w;
        // Dividing as double fills digits a float cannot hold, so writing this field with float
        // precision would fail the comparison below.
        p.precise = static_cast<double>(w) / 7.0;
        // The lowest int has no positive counterpart in int, so a reader that parses the digits as
        // int and then negates would overflow here.
        p.count = std::numeric_limits<int>::min();
        // An empty entry in a list must keep its place, unlike an empty text field, which is left
        // out. The padding must not be trimmed as numbers are.
        p.tags = {"", "  padded  "};
        p.ids = {std::numeric_limits<int>::max()};
        c.parts.push_back(p);
    }
    Crate back;
    cab::XmlSerializer::Deserialize(back, cab::XmlSerializer::Serialize(c));
    EXPECT_EQ(back.name, c.name);
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(back.parts.size(), c.parts.size());
    for (size_t i = 0; i < c.parts.size(); ++i) {
        // -0.0f == 0.0f is true, so the equality check alone would not notice a lost sign.
        EXPECT_EQ(std::signbit(back.parts[i].weight), std::signbit(c.parts[i].weight));
        EXPECT_EQ(back.parts[i].weight, c.parts[i].weight) << i;
        EXPECT_EQ(back.parts[i].precise, c.parts[i].precise) << i;
        EXPECT_EQ(back.parts[i].count, c.parts[i].count);
        EXPECT_EQ(back.parts[i].ids, c.parts[i].ids);
        EXPECT_EQ(back.parts[i].tags, c.parts[i].tags);
    }
}

// What another writer may produce: no byte-order mark, CRLF lines, other indentation, elements
// out of order or missing, unknown elements, xsi:nil, a '+' sign, exponent forms.
TEST(XmlSerializerTest, ReadsFilesOfTheShapeWrittenElsewhere) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<ArrayOfPart xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "\t<Part>\r\n"
        "\t\t<count> +12 </count>\r\n"
        "\t\t<shade>Dark</shade>\r\n"
        "\t\t<colour>red</colour>\r\n"
        "\t\t<weight>1E+10</weight>\r\n"
        "\t\t<label xsi:nil=\"true\" />\r\n"
        "\t\t<ids><int>1</int><long>9</long><int>2</int></ids>\r\n"
        "\t</Part>\r\n"
        "\t<Part><fragile>1</fragile><weight>INF</weight></Part>\r\n"
        "</ArrayOfPart>\r\n";
    std::vector<Part> parts;
    cab::XmlSerializer::Deserialize(parts, text);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].count, 12);
    EXPECT_EQ(parts[0].shade, Shade::Dark);
    EXPECT_EQ(parts[0].weight, 1e10f);
    EXPECT_EQ(parts[0].label, "");
    // The <long> entry between the two ints is passed over: it is neither converted to 9 nor
    // treated as an error.
    EXPECT_EQ(parts[0].ids, (std::vector<int>{1, 2}));
    EXPECT_FALSE(parts[0].fragile);
    EXPECT_TRUE(parts[1].fragile);
    EXPECT_TRUE(std::isinf(parts[1].weight));
    // The second Part has no shade element, so the member keeps the default from its initializer.
    EXPECT_EQ(parts[1].shade, Shade::Light);
}

TEST(XmlSerializerTest, BadTextIsRefusedWithPlaceAndReasonAndChangesNothing) {
    struct Case {
        const char* name;
        std::string text;
        // Pieces that must all occur somewhere in the message; their order is not checked.
        std::vector<std::string> mentions;
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<ArrayOfPart>\n<Part>\n";
    // Paths in the messages count from zero: "/0/ids/1" is the second id of the first Part. The
    // binary case passes its length, 10, because a plain literal would end at its leading zero
    // byte. 2147483648 is one more than the largest 32-bit int.
    const std::vector<Case> cases = {
        {"truncated", head + "<count>3</count>\n", {"save.xml:", "not well-formed"}},
        {"empty", "", {"save.xml", "empty"}},
        {"only a mark", "\xEF\xBB\xBF", {"save.xml", "empty"}},
        {"binary", std::string("\x00\x01\x02garbage", 10), {"save.xml"}},
        {"wrong root", "<ArrayOfItem/>", {"save.xml:1", "<ArrayOfPart>", "<ArrayOfItem>"}},
        {"bad int",
         head + "<count>twelve</count></Part></ArrayOfPart>",
         {"save.xml:4", "/0/count", "twelve"}},
        {"int too big", head + "<count>2147483648</count></Part></ArrayOfPart>", {"/0/count", "32-bit"}},
        {"bad enum", head + "<shade>Grey</shade></Part></ArrayOfPart>", {"/0/shade", "Grey", "Light, Dark"}},
        {"bad bool", head + "<fragile>yes</fragile></Part></ArrayOfPart>", {"/0/fragile", "yes"}},
        {"bad float", head + "<weight>1,5</weight></Part></ArrayOfPart>", {"/0/weight", "1,5"}},
        {"bad list entry", head + "<ids><int>1</int><int>x</int></ids></Part></ArrayOfPart>", {"/0/ids/1"}},
    };
    for (const Case& c : cases) {
        // One Part with a count of 77 serves as a witness: a reader that cleared the list or
        // filled it in place before failing would be caught by the two checks after the catch.
        std::vector<Part> parts(1);
        parts[0].count = 77;
        try {
            cab::XmlSerializer::Deserialize(parts, c.text, "save.xml");
            // ADD_FAILURE rather than FAIL, so one wrongly accepted text does not hide the results
            // of the remaining cases.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const cab::XmlError& e) {
            for (const std::string& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.name << ": " << e.what();
        }
        ASSERT_EQ(parts.size(), 1u) << c.name;
        EXPECT_EQ(parts[0].count, 77) << c.name;
    }
}

}  // namespace

namespace {

TEST(XmlSerializerTest, TextOfOnlySpacesAndTextAroundACommentReadBackWhole) {
    Crate spaces;
    // Three spaces look just like indentation between elements, so a reader that drops blank text
    // would return an empty name.
    spaces.name = "   ";
    Crate back;
    cab::XmlSerializer::Deserialize(back, cab::XmlSerializer::Serialize(spaces));
    EXPECT_EQ(back.name, "   ");

    Crate split;
    // The name arrives in pieces, "Gal", "ley ", "&" from the CDATA section and " Cart", which
    // must be joined. The count is "1" and "2" around a comment and must read as 12; taking just
    // the first piece would give 1.
    cab::XmlSerializer::Deserialize(
        split, kBom +
                   "<?xml version=\"1.0\"?><Crate><name>Gal<!-- a note -->ley <![CDATA[&]]> Cart</name>"
                   "<parts><Part><count>1<!-- x -->2</count></Part></parts></Crate>");
    EXPECT_EQ(split.name, "Galley & Cart");
    ASSERT_EQ(split.parts.size(), 1u);
    EXPECT_EQ(split.parts[0].count, 12);
}

TEST(XmlSerializerTest, AHugeBadValueIsCutInTheMessage) {
    Crate c;
    try {
        cab::XmlSerializer::Deserialize(
            c, "<Crate><parts><Part><count>" + std::string(200000, '9') + "</count></Part></parts></Crate>");
        FAIL() << "read";
    } catch (const cab::XmlError& e) {
        // The message has to stay short although the value has 200000 digits, yet still state its
        // full size.
        EXPECT_LT(std::string(e.what()).size(), 1000u);
        EXPECT_NE(std::string(e.what()).find("(200000 bytes)"), std::string::npos) << e.what();
    }
}

}  // namespace
