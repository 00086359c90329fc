// The JSON of dump and cells is written as it goes; it must stay the bytes
// QJsonDocument made of the same document.
#include "clirun.h"
#include "testsupport.h"

#include "cli/jsonwriter.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Qt's own indented serialisation, the reference that the streamed bytes must equal.
QByteArray Indented(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

struct TextCase {
    const char *name;
    QString text;
};

void PrintTo(const TextCase &Case, std::ostream *Out) { *Out << Case.name; }

class JsonWriterTextTest : public ::testing::TestWithParam<TextCase> { };

// Writes the text once as a field and once as an array element through the writer's calls, then
// compares the result with what QJsonDocument makes of the same object. The keys are written in
// sorted order, a then b, the order in which QJsonObject emits them.
TEST_P(JsonWriterTextTest, EscapesAsQt)
{
    const QString text = GetParam().text;
    TJsonWriter json;
    json.BeginObject();
    json.Field("a", text);
    json.Key("b");
    json.BeginArray();
    json.Value(text);
    json.EndArray();
    json.EndObject();
    EXPECT_EQ(json.Text(), Indented({{"a", text}, {"b", QJsonArray{text}}}));
}

// Besides quotes, backslashes, control characters and non-ASCII text, the cases include a
// character outside the basic plane and unpaired surrogates, for which the writer must give the
// same bytes as Qt.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWriterTextTest,
    ::testing::Values(TextCase{"Empty", QString()}, TextCase{"Plain", QStringLiteral("ICE 571")},
                      TextCase{"Markup", QStringLiteral("<font face=\"Arial\" size=\"8pt\">a&nbsp;b</font>\r\n")},
                      TextCase{"QuoteAndBackslash", QStringLiteral("\"C:\\x\"")},
                      TextCase{"ControlCharacters", QString::fromUtf16(u"\b\f\n\r\t\x01\x1f\x7f")},
                      TextCase{"Umlauts", QStringLiteral("Kassel-Wilhelmshöhe – Zürich")},
                      TextCase{"OutsideTheBasicPlane", QString::fromUtf16(u"\U0001F686")},
                      TextCase{"LoneSurrogates",
                               QString::fromUtf16(u"a\xd800"
                                                  "b\xdc01")},
                      TextCase{"HighSurrogateAtTheEnd", QString::fromUtf16(u"x\xdbff")}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Every container kind, numbers, flags and null go through the writer in the key order Qt emits:
// empty, ints, mm, nested, and inside nested: no, none, object, yes.
TEST(JsonWriter, NumbersFlagsNullAndEmptyContainersAsQt)
{
    TJsonWriter json;
    json.BeginObject();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.Key("ints");
    json.BeginArray();
    // -2147483647 - 1 is the smallest int written without an overflowing literal; together with
    // 2147483647 it covers both ends of the int range.
    for (int n : {0, -1, 7, 100, 1000000, 123456789, 2147483647, -2147483647 - 1})
        json.Value(n);
    json.EndArray();
    json.Key("mm");
    json.BeginArray();
    // Negative fractions, 1e21 and 1/3 check that the writer formats doubles exactly as Qt does.
    for (double d : {0.0, 29.7, 210.0, -0.5, 1e21, 1.0 / 3})
        json.Value(d);
    json.EndArray();
    json.Key("nested");
    json.BeginObject();
    json.Field("no", false);
    json.Key("none");
    json.Null();
    json.Key("object");
    json.BeginObject();
    json.EndObject();
    json.Field("yes", true);
    json.EndObject();
    json.EndObject();

    const QJsonObject expected{
        {"empty", QJsonArray()},
        {"ints", QJsonArray{0, -1, 7, 100, 1000000, 123456789, 2147483647, -2147483647 - 1}},
        {"mm", QJsonArray{0.0, 29.7, 210.0, -0.5, 1e21, 1.0 / 3}},
        {"nested", QJsonObject{{"no", false}, {"none", QJsonValue()}, {"object", QJsonObject()}, {"yes", true}}},
    };
    EXPECT_EQ(json.Text(), Indented(expected));
}

// The commands' output on the samples, by the SHA-256 of what they printed
// when they still built the whole document with QJsonDocument.
struct SampleCase {
    // The subcommand that is run, dump or cells.
    const char *command;
    const char *file; // below the examples folder, or a transfer file of the tests
    // The hex digest that the whole stdout must hash to.
    const char *sha256;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const SampleCase &Case, std::ostream *Out) { *Out << Case.command << " " << Case.file; }

class JsonBytesTest : public ::testing::TestWithParam<SampleCase> { };

TEST_P(JsonBytesTest, SameBytesAsTheWholeDocument)
{
    const SampleCase c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    // Files ending in .xml are transfer files from the fuzz seed folder next to the test data;
    // every other file is a sample export.
    const QString path = file.endsWith(QLatin1String(".xml"))
        ? TestDataPath(QStringLiteral("../fuzz/transferxml-seeds/") + file)
        : ExamplePath(file);
    const TCliRun run = RunCli({QString::fromLatin1(c.command), path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Compares the lowercase hex SHA-256 of all stdout bytes.
    EXPECT_EQ(QCryptographicHash::hash(run.Out, QCryptographicHash::Sha256).toHex(), QByteArray(c.sha256));
    // Read back and written by Qt, the document gives the same bytes again.
    EXPECT_EQ(QJsonDocument::fromJson(run.Out).toJson(QJsonDocument::Indented), run.Out);
}

// missing-end, trailing-empty-lines and truncated are hashed for cells only; the other samples are
// hashed for both commands, apart from the two transfer files, which run dump only.
INSTANTIATE_TEST_SUITE_P(
    Samples, JsonBytesTest,
    ::testing::Values(
        SampleCase{"dump", "karlsruhe-hbf.csv", "1e1973d8dfe53ede089f37db0cb4ad45c00105440ecc9b1c4bbaf49320e47702"},
        SampleCase{"cells", "karlsruhe-hbf.csv", "a4dd9de10ef734dc5acd5c0d1480ebf80cbd544fa51d8dad6ed8da381c1eb5c3"},
        SampleCase{"dump", "musterstadt-regio.csv", "f8f066e8214d26649a4600e75a3940241d83c45e234b6ee671b0d08c00c1e1f3"},
        SampleCase{"cells", "musterstadt-regio.csv",
                   "2a1534b897672bd72352256d32388f3003dabafbb4528a6a7903b6451e2fdd28"},
        SampleCase{"dump", "edge/end-word-cell.csv",
                   "fe40418c4db02eafd39b06b8a1da26a2315a03e21bb844a0d615971f4e01b056"},
        SampleCase{"cells", "edge/end-word-cell.csv",
                   "28241ab330249d863d2baf4a592bb3230e22f8f6aa92dbb4211999bf9c24db21"},
        SampleCase{"dump", "edge/few-cells.csv", "fe4981317f7910d9dc1050656aee52d2d5541ee1eb9316c817861b6679c2df29"},
        SampleCase{"cells", "edge/few-cells.csv", "23faf5e2eed47b2cbb41c9cbcadc069a1194a9d4f097f9dd63d9ebd4c7369f05"},
        SampleCase{"dump", "edge/lf-line-ends.csv", "eaf33289f0b707653fc343c88314362a5b0491bc60d0e82c3606d6caa46b8031"},
        SampleCase{"cells", "edge/lf-line-ends.csv",
                   "ade50834a838a8815ee89d24416274bb3788e8bdedb13674f07980d18032d663"},
        SampleCase{"cells", "edge/missing-end.csv", "b9bdf54169e97941ea7cb9360cf07e7d1226a90743519c02c8c5fa32b73d2049"},
        SampleCase{"cells", "edge/trailing-empty-lines.csv",
                   "cbebb9eee2085544aaced038ce8b5c3cd6f1481854443d2440d5c0669f1aeebb"},
        SampleCase{"cells", "edge/truncated.csv", "62a303e5cadc5cc469e819c9ea10fc81b86e4069e13d536340bf4bd4fb1ea0c0"},
        SampleCase{"dump", "edge/unquoted-locos.csv",
                   "023b5926ac965bc12205ee4406b70e2a3b82b3bef9f17ef600958c320fd90656"},
        SampleCase{"cells", "edge/unquoted-locos.csv",
                   "c2d7e8625956203751d616777ec5d1c5147685bd7d04493c71a3fd346a7f5321"},
        SampleCase{"dump", "small.xml", "f564ccd889ba73ee079c38f36c23b49bbed0fa29111eafc815df66caf7a325f9"},
        SampleCase{"dump", "legacy.xml", "ce14a7907653a4d0ae194b70f5ac44da64a4c868805696351eef4a06c25052bc"}),
    [](const ::testing::TestParamInfo<SampleCase> &info) {
        // Joins command and file, so dump and cells of one sample get different test names.
        return std::string(info.param.command) + "_" + CaseName(info.param.file);
    });

} // namespace
