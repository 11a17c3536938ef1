// The Word report: templates built here around the behaviour under test
// (placeholders split over runs, repeated rows and blocks, charts, a
// laboratory's header and footer kept as they are) and a table of broken
// templates with the errors they give.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "cli_support.h"
#include "docx_fixtures.h"
#include "report/docx_report.h"
#include "report/png_encoder.h"
#include "evaluation/spare_texts.h"
#include "report/laboratory_fields.h"
#include "report/report_feed.h"
#include "report_fixtures.h"

namespace rebound::report {
namespace {

using test::DocxParts;
using test::make_docx;
using test::para;
using test::table;
using test::unpack;

[[maybe_unused]] auto* const kGui = ::testing::AddGlobalTestEnvironment(new test::GuiEnvironment);

class DocxReportTest : public ::testing::Test {
protected:
    // The filled document's parts, or a failure with the error's message.
    static std::map<QString, QByteArray> filled(const QByteArray& docx, const ReboundFile& project,
                                                const ComponentSelection& only = {}) {
        Result<DocxTemplate> t = DocxTemplate::read(docx, "t.docx");
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error().message);
        if (!t) return {};
        Result<QByteArray> bytes = fill_docx_report(*t, project, test::fixed_clock(), only);
        EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().message);
        return bytes ? unpack(*bytes) : std::map<QString, QByteArray>{};
    }

    static QString document(const std::map<QString, QByteArray>& parts) {
        const auto it = parts.find(QStringLiteral("word/document.xml"));
        return it == parts.end() ? QString() : QString::fromUtf8(it->second);
    }
};

// The texts of the paragraphs of a part, the runs joined, in order.
QStringList paragraph_texts(const QString& xml) {
    QStringList texts;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"p") {
            if (depth++ == 0) texts << QString();
        } else if (r.isEndElement() && r.name() == u"p") {
            --depth;
        } else if (r.isStartElement() && r.name() == u"t" && depth > 0) {
            texts.back() += r.readElementText();
        } else if (r.isStartElement() && r.name() == u"br" && depth > 0) {
            texts.back() += u'\n';
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return texts;
}

TEST_F(DocxReportTest, PlaceholdersSplitOverRunsAreFilledInTheRunWhereTheyStart) {
    DocxParts d;
    // As Word saves what was typed: a spelling mark, a bookmark, a change of
    // font and a revision id inside the name.
    d.body = QStringLiteral(
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>工程：{{pro</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
        "<w:bookmarkStart w:id=\"0\" w:name=\"mark\"/><w:r><w:rPr><w:i/></w:rPr><w:t>ject_</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"0\"/><w:r w:rsidR=\"00AB12CD\"><w:t xml:space=\"preserve\">name}} 与 {</w:t></w:r>"
        "<w:r><w:t>{report_serial}}</w:t></w:r></w:p>");
    const QString xml = document(filled(make_docx(d), test::sample_project(1)));
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">工程：滨江花园三号楼主体结构</w:t></w:r>"
        "<w:proofErr w:type=\"spellStart\"/><w:bookmarkStart w:id=\"0\" w:name=\"mark\"/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:r w:rsidR=\"00AB12CD\"><w:t xml:space=\"preserve\"> 与 HT-2026-0317</w:t></w:r>")))
        << xml.toStdString();
    EXPECT_EQ(paragraph_texts(xml), QStringList{QStringLiteral("工程：滨江花园三号楼主体结构 与 HT-2026-0317")});
}

TEST_F(DocxReportTest, ALaboratoryTemplateKeepsItsLogoHeaderAndFooter) {
    DocxParts d;
    const QString page_fields = QStringLiteral(
        "<w:p><w:r><w:t xml:space=\"preserve\">第 </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t>"
        "</w:r></w:fldSimple><w:r><w:t xml:space=\"preserve\"> 页 共 </w:t></w:r><w:r><w:fldChar "
        "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> NUMPAGES </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> 页</w:t></w:r></w:p>");
    d.header = QStringLiteral("<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/"
                              "2006/wordprocessingDrawing\"><wp:extent cx=\"900000\" cy=\"300000\"/></wp:inline>"
                              "</w:drawing></w:r><w:r><w:t xml:space=\"preserve\">  报告编号：{{report_serial}}</w:t>"
                              "</w:r></w:p>");
    d.footer = page_fields;
    d.logo = QByteArray("\xFF\xD8\xFF\xE0 a laboratory's logo \xFF\xD9", 26);
    d.body = para(QStringLiteral("{{project_name}}"));
    const QByteArray docx = make_docx(d);
    const std::map<QString, QByteArray> before = unpack(docx);
    const std::map<QString, QByteArray> after = filled(docx, test::sample_project(2));
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name == QLatin1String("word/document.xml") || name == QLatin1String("word/header1.xml")) continue;
        EXPECT_EQ(after.at(name), bytes) << name.toStdString();
    }
    QByteArray header = before.at(QStringLiteral("word/header1.xml"));
    header.replace("<w:t xml:space=\"preserve\">  报告编号：{{report_serial}}</w:t>",
                   "<w:t xml:space=\"preserve\">  报告编号：HT-2026-0317</w:t>");
    EXPECT_EQ(QString::fromUtf8(after.at(QStringLiteral("word/header1.xml"))), QString::fromUtf8(header));
}

TEST_F(DocxReportTest, ARowWithAComponentsFieldIsRepeatedOncePerComponent) {
    DocxParts d;
    d.body = table({{QStringLiteral("序号"), QStringLiteral("构件"), QStringLiteral("推定值")},
                    {QStringLiteral("{{data_id}}"), QStringLiteral("{{component_name}}"),
                     QStringLiteral("{{strength_estimate}}")},
                    {QStringLiteral("合计"), QStringLiteral("{{project_name}}"), QString()}});
    const ReboundFile project = test::sample_project(3);
    const QStringList texts = paragraph_texts(document(filled(make_docx(d), project)));
    const QStringList expected = {
        QStringLiteral("序号"), QStringLiteral("构件"), QStringLiteral("推定值"),
        QStringLiteral("1"), QStringLiteral("构件-1"), ReportFeed::strength_text(project.components[0].strength_estimate),
        QStringLiteral("2"), QStringLiteral("构件-2"), ReportFeed::strength_text(project.components[1].strength_estimate),
        QStringLiteral("3"), QStringLiteral("构件-3"), ReportFeed::strength_text(project.components[2].strength_estimate),
        QStringLiteral("合计"), QStringLiteral("滨江花园三号楼主体结构"), QString()};
    EXPECT_EQ(texts, expected);

    // Only the chosen components; none at all leaves the title row.
    EXPECT_EQ(paragraph_texts(document(filled(make_docx(d), project, std::vector<std::size_t>{2}))).mid(3, 3),
              (QStringList{QStringLiteral("3"), QStringLiteral("构件-3"),
                           ReportFeed::strength_text(project.components[2].strength_estimate)}));
    EXPECT_EQ(paragraph_texts(document(filled(make_docx(d), test::sample_project(0)))).size(), 6);
}

TEST_F(DocxReportTest, AnEachBlockRepeatsPerComponentWithItsAreaRowsAndChart) {
    DocxParts d;
    d.landscape = true;
    d.body = para(QStringLiteral("{{project_name}}")) + para(QStringLiteral("{{#each component}}")) +
             para(QStringLiteral("构件 {{data_id}}：{{component_name}}")) +
             table({{QStringLiteral("测区"), QStringLiteral("R1"), QStringLiteral("强度")},
                    {QStringLiteral("{{area_no}}"), QStringLiteral("{{reading_1}}"), QStringLiteral("{{area_strength}}")}}) +
             para(QStringLiteral("{{chart}}")) + para(QStringLiteral("{{/each}}")) + para(QStringLiteral("（以下空白）"));
    const std::map<QString, QByteArray> parts = filled(make_docx(d), test::record_project());
    const QStringList texts = paragraph_texts(document(parts));
    const QStringList expected = {
        QStringLiteral("滨江花园三号楼主体结构"),
        QStringLiteral("构件 1：梁-1"), QStringLiteral("测区"), QStringLiteral("R1"), QStringLiteral("强度"),
        QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("33.6"),
        QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("35.9"),
        QStringLiteral("3"), QStringLiteral("60"), QStringLiteral("30.3"),
        QString(),  // the chart
        QStringLiteral("构件 2：柱-2"), QStringLiteral("测区"), QStringLiteral("R1"), QStringLiteral("强度"),
        QStringLiteral("1"), QStringLiteral("90"), QStringLiteral("24.6"),
        QStringLiteral("2"), QStringLiteral("110"), QStringLiteral("26.1"),
        QString(),
        QStringLiteral("（以下空白）")};
    EXPECT_EQ(texts, expected);

    // Two pictures at 300 dpi, as wide as the text column, with their
    // relationships and their content type.
    ASSERT_EQ(parts.count(QStringLiteral("word/media/rebound_chart1.png")), 1u);
    ASSERT_EQ(parts.count(QStringLiteral("word/media/rebound_chart2.png")), 1u);
    QImage chart;
    ASSERT_TRUE(chart.loadFromData(parts.at(QStringLiteral("word/media/rebound_chart1.png")), "PNG"));
    const double column_mm = (16838 - 1134 - 850) / 1440.0 * 25.4;
    EXPECT_NEAR(chart.width(), column_mm / 25.4 * 300, 2);
    EXPECT_NEAR(chart.dotsPerMeterX() * 0.0254, 300, 1);
    const QString rels = QString::fromUtf8(parts.at(QStringLiteral("word/_rels/document.xml.rels")));
    EXPECT_TRUE(rels.contains(QStringLiteral("Target=\"media/rebound_chart2.png\"")));
    EXPECT_TRUE(QString::fromUtf8(parts.at(QStringLiteral("[Content_Types].xml")))
                    .contains(QStringLiteral("Extension=\"png\"")));
    EXPECT_EQ(document(parts).count(QStringLiteral("<w:drawing>")), 2);
}

TEST_F(DocxReportTest, TheLaboratoryIsAFieldOfEveryFeed) {
    Laboratory lab;
    lab.name = "江南建设工程质量检测有限公司";
    lab.statements = {"1. 本报告无检测单位盖章无效。", "2. 复制报告未重新加盖印章无效。"};
    lab.tester = "张工";
    set_report_laboratory(lab);
    DocxParts d;
    d.header = para(QStringLiteral("{{laboratory_name}}"));
    d.body = para(QStringLiteral("{{laboratory_statements}}")) + para(QStringLiteral("检测：{{tester}}"));
    for (bool areas : {false, true}) {
        SCOPED_TRACE(areas ? "test areas" : "components");
        DocxParts t = d;
        if (areas) t.body += para(QStringLiteral("{{#each component}}")) + para(QStringLiteral("{{area_count}}")) +
                             para(QStringLiteral("{{/each}}"));
        const std::map<QString, QByteArray> parts = filled(make_docx(t), test::record_project());
        EXPECT_EQ(paragraph_texts(QString::fromUtf8(parts.at(QStringLiteral("word/header1.xml")))),
                  QStringList{QStringLiteral("江南建设工程质量检测有限公司")});
        const QStringList body = paragraph_texts(document(parts));
        ASSERT_GE(body.size(), 2);
        // Several lines break the run.
        EXPECT_EQ(body[0], QStringLiteral("1. 本报告无检测单位盖章无效。\n2. 复制报告未重新加盖印章无效。"));
        EXPECT_EQ(body[1], QStringLiteral("检测：张工"));
    }
    set_report_laboratory(Laboratory{});
}

// The project's particulars are fields of every feed too; a signatory the
// project names replaces the laboratory's default, one it leaves empty
// keeps it.
TEST_F(DocxReportTest, TheProjectsParticularsAreFieldsOfEveryFeed) {
    Laboratory lab;
    lab.tester = "张工";
    lab.reviewer = "赵工";
    set_report_laboratory(lab);
    ReportParticulars p = test::sample_particulars();
    p.test_category = "监督抽检";
    p.tester.clear();
    p.reviewer = "钱工";
    const ReboundFile project = test::record_project_with(p);
    DocxParts d;
    d.body = para(QStringLiteral("{{witness_unit}}|{{witness}}|{{witness_certificate}}|{{test_category}}")) +
             para(QStringLiteral("{{calibration_before}}/{{calibration_after}}")) +
             para(QStringLiteral("{{tester}}|{{reviewer}}|{{approver}}"));
    for (bool areas : {false, true}) {
        SCOPED_TRACE(areas ? "test areas" : "components");
        DocxParts t = d;
        if (areas) t.body += para(QStringLiteral("{{#each component}}")) + para(QStringLiteral("{{area_count}}")) +
                             para(QStringLiteral("{{/each}}"));
        const QStringList body = paragraph_texts(document(filled(make_docx(t), project)));
        ASSERT_GE(body.size(), 3);
        EXPECT_EQ(body[0], QStringLiteral("江南监理有限公司|李四|JZ-017|监督抽检"));
        EXPECT_EQ(body[1], QStringLiteral("80/79.5"));
        EXPECT_EQ(body[2], QStringLiteral("张工|钱工|"));
    }
    set_report_laboratory(Laboratory{});
}

struct Broken {
    const char* what;
    QByteArray docx;
    const char* code;
    const char* message;  // the error's message, after the file's name
};

TEST_F(DocxReportTest, BrokenTemplatesAreRefusedWithThePlaceAndNothingIsWritten) {
    auto body = [](const QString& b) {
        DocxParts d;
        d.body = b;
        return make_docx(d);
    };
    DocxParts in_header;
    in_header.header = para(QStringLiteral("{{chart}}"));
    report::ZipWriter no_document;
    no_document.add(QStringLiteral("[Content_Types].xml"), "<Types/>");
    const Broken cases[] = {
        {"not a zip", QByteArray("PK\x03\x04 but nothing more"), "docx_not_zip",
         "not a Word document: not a zip archive"},
        {"no document", no_document.finish().value_or(QByteArray()), "docx_not_word",
         "not a Word document: it has no word/document.xml"},
        {"unknown field", body(para(QStringLiteral("a")) + para(QStringLiteral("{{strength_max}}"))),
         "docx_unknown_field", "word/document.xml, paragraph 2: no field named \"strength_max\""},
        {"unclosed", body(para(QStringLiteral("{{project_name"))), "docx_unclosed",
         "word/document.xml, paragraph 1: \"{{project_name\" has no closing \"}}\""},
        {"opened twice", body(para(QStringLiteral("{{a {{project_name}}"))), "docx_unclosed",
         "word/document.xml, paragraph 1: \"{{a {{project_name}}\" has no closing \"}}\""},
        {"each without end", body(para(QStringLiteral("{{#each component}}")) + para(QStringLiteral("x"))),
         "docx_each_unclosed",
         "word/document.xml, paragraph 1: \"{{#each component}}\" without its \"{{/each}}\" after it"},
        {"end without each", body(para(QStringLiteral("x")) + para(QStringLiteral("{{/each}}"))), "docx_each_stray",
         "word/document.xml, paragraph 2: \"{{/each}}\" without its \"{{#each component}}\""},
        {"each of something else", body(para(QStringLiteral("{{#each area}}"))), "docx_block_unknown",
         "word/document.xml, paragraph 1: \"{{#each area}}\" is no block; \"{{#each component}}\" repeats one"},
        {"chart with text", body(para(QStringLiteral("图 {{chart}}"))), "docx_not_alone",
         "word/document.xml, paragraph 1: \"{{chart}}\" must stand alone in its paragraph"},
        {"chart in the header", make_docx(in_header), "docx_body_only",
         "word/header1.xml, paragraph 1: \"{{chart}}\" may stand only in the document's body"},
        {"bad XML", body(QStringLiteral("<w:p><w:r><w:t>x</w:r></w:p>")), "docx_bad_xml",
         "word/document.xml: the XML cannot be read at line 2, column "},
    };
    const ReboundFile project = test::sample_project(2);
    QTemporaryDir dir;
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        const QString template_path = dir.filePath(QStringLiteral("t.docx"));
        const QString out = dir.filePath(QStringLiteral("out.docx"));
        QFile f(template_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.docx);
        f.close();
        const Result<void> written = write_docx_report(platform::to_path(template_path), platform::to_path(out),
                                                       project, test::fixed_clock());
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().sentences.back().code, c.code);
        EXPECT_TRUE(QString::fromStdString(written.error().message).startsWith(QString::fromUtf8(c.message)))
            << written.error().message;
        EXPECT_EQ(written.error().file, platform::to_path(template_path));
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(DocxReportTest, TheTemplateIsNeverItsOwnOutput) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.docx"));
    DocxParts d;
    d.body = para(QStringLiteral("{{project_name}}"));
    const QByteArray docx = make_docx(d);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(docx);
    f.close();
    QStringList outputs{path, dir.path() + QStringLiteral("/./lab.docx")};
#ifndef _WIN32
    // A symbolic link to it (Windows makes a shortcut file instead).
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.docx"))));
    outputs << dir.filePath(QStringLiteral("link.docx"));
#endif
    for (const QString& out : outputs) {
        const Result<void> written = write_docx_report(platform::to_path(path), platform::to_path(out),
                                                       test::sample_project(1), test::fixed_clock());
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().sentences.back().code, "output_is_input");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), docx);
}

TEST_F(DocxReportTest, ACancelledFillWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.docx"));
    DocxParts d;
    d.body = table({{QStringLiteral("{{component_name}}")}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(make_docx(d));
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    std::size_t calls = 0;
    const Result<void> written = write_docx_report(
        platform::to_path(path), platform::to_path(out), test::sample_project(200), test::fixed_clock(), {},
        [&](std::size_t, std::size_t) { return ++calls < 2; });
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(is_cancelled(written.error()));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("t.docx")});
}

TEST_F(DocxReportTest, ACancelWhileTheChartsAreDrawnWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.docx"));
    DocxParts d;
    d.landscape = true;
    d.body = para(QStringLiteral("{{#each component}}")) + para(QStringLiteral("{{component_name}}")) +
             para(QStringLiteral("{{chart}}")) + para(QStringLiteral("{{/each}}"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(make_docx(d));
    f.close();
    ReboundFile project = test::record_project();
    const std::vector<ComponentInfo> two = project.components;
    for (int i = 0; i < 10; ++i) {
        for (const ComponentInfo& c : two) project.add_component(c);
    }
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    // The text is a tenth of the work: the first report beyond it comes
    // while the charts are drawn, and cancels.
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    const Result<void> written = write_docx_report(
        platform::to_path(path), platform::to_path(out), project, test::fixed_clock(), {},
        [&](std::size_t done, std::size_t total) {
            reports.emplace_back(done, total);
            return done * 10 <= total;
        });
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(is_cancelled(written.error()));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().second, reports.back().second);
    EXPECT_GT(reports.back().first * 10, reports.back().second);
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("t.docx")});
}

// The chart pictures' encoder: a palette picture when the colours are few or
// can be rounded to few, full colour otherwise; every picture reads back
// with its pixels and its resolution.
TEST(ChartPng, ReadsBackWithItsPixelsAndResolution) {
    struct Case {
        const char* what;
        std::function<QRgb(int x, int y)> pixel;
        int colour_type;    // 3 palette, 2 RGB
        int max_deviation;  // per channel
    };
    const Case cases[] = {
        {"flat colours", [](int x, int) { return x < 100 ? qRgb(255, 255, 255) : x < 200 ? qRgb(0x4F, 0x81, 0xBD)
                                                                                       : qRgb(0xC0, 0x50, 0x4D); },
         3, 0},
        {"antialiased blends beyond 256 colours",
         [](int x, int y) {
             const int t = (x + 3 * y) % 600;
             return t < 300 ? qRgb(255 - t * 255 / 299, 255 - t * 255 / 299, 255 - t * 255 / 299)
                            : qRgb(0xC0 + (t - 300) * 63 / 299, 0x50 + (t - 300) * 175 / 299, 0x4D);
         },
         3, 8},
        {"a photograph", [](int x, int y) { return qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256); }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(300, 280, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // Every other pair of rows repeats the one above it.
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, c.pixel(x, y / 2 * 2));
        }
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        const QByteArray png = encode_png(image);
        ASSERT_GT(png.size(), 26);
        EXPECT_EQ(png[25], c.colour_type);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG"));
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        back = back.convertToFormat(QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y);
                const QRgb b = back.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                // White and black stay what they are.
                if (a == qRgb(255, 255, 255) || a == qRgb(0, 0, 0)) {
                    ASSERT_EQ(a, b) << x << "," << y;
                }
            }
        }
        EXPECT_LE(worst, c.max_deviation);
    }
}

}  // namespace
}  // namespace rebound::report

namespace rebound::report {
namespace {

// The package's structure as Word requires it: every XML part well formed,
// every table cell holding a paragraph, every table its grid, every internal
// relationship leading to a part, and a content type for every part.
void expect_sound_package(const std::map<QString, QByteArray>& parts) {
    QStringList defaults;
    QStringList overrides;
    {
        QXmlStreamReader r(parts.at(QStringLiteral("[Content_Types].xml")));
        while (r.readNextStartElement() || !r.atEnd()) {
            if (!r.isStartElement()) continue;
            if (r.name() == u"Default") defaults << r.attributes().value(QLatin1String("Extension")).toString().toLower();
            if (r.name() == u"Override") overrides << r.attributes().value(QLatin1String("PartName")).toString();
        }
    }
    for (const auto& [name, bytes] : parts) {
        SCOPED_TRACE(name.toStdString());
        if (name.endsWith(u'/')) continue;
        EXPECT_TRUE(overrides.contains(u'/' + name) || defaults.contains(name.section(u'.', -1).toLower()))
            << "no content type";
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels"))) continue;
        QXmlStreamReader r(bytes);
        std::vector<QString> open;
        std::vector<int> cell_paragraphs;
        std::vector<bool> grids;
        const QString folder = name.contains(QLatin1String("_rels/"))
                                   ? name.section(QStringLiteral("_rels/"), 0, 0)
                                   : QString();
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const QString n = r.qualifiedName().toString();
                if (n == QLatin1String("w:p") && !open.empty() && open.back() == QLatin1String("w:tc")) {
                    ++cell_paragraphs.back();
                }
                if (n == QLatin1String("w:tc")) cell_paragraphs.push_back(0);
                if (n == QLatin1String("w:tbl")) grids.push_back(false);
                if (n == QLatin1String("w:tblGrid")) grids.back() = true;
                if (n == QLatin1String("Relationship") && r.attributes().value(QLatin1String("TargetMode")) != u"External") {
                    const QString target = r.attributes().value(QLatin1String("Target")).toString();
                    const QString resolved = target.startsWith(u'/') ? target.mid(1) : folder + target;
                    EXPECT_EQ(parts.count(resolved), 1u) << "relationship to " << resolved.toStdString();
                }
                open.push_back(n);
            } else if (r.isEndElement()) {
                const QString n = open.back();
                open.pop_back();
                if (n == QLatin1String("w:tc")) {
                    EXPECT_GT(cell_paragraphs.back(), 0) << "a table cell without a paragraph";
                    cell_paragraphs.pop_back();
                }
                if (n == QLatin1String("w:tbl")) {
                    EXPECT_TRUE(grids.back()) << "a table without its grid";
                    grids.pop_back();
                }
            }
        }
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    }
}

QString source_path(const char* relative) {
    return platform::from_path(std::filesystem::path(REBOUND_SOURCE_DIR) / relative);
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ShippedDocxTemplates, AreWhatTheirReadableSourcesGive) {
    QTemporaryDir dir;
    for (const char* name : {"rebound_report1", "rebound_record1", "rebound_batch1"}) {
        SCOPED_TRACE(name);
        const QString out = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".docx"));
        ASSERT_TRUE(test::run_program(QStringLiteral(REBOUND_MAKE_DOCX_PATH),
                                      {out, source_path("tools/data/docx/common"),
                                       source_path("tools/data/docx") + u'/' + QString::fromLatin1(name)}));
        EXPECT_EQ(file_bytes(out), file_bytes(source_path("data/report") + u'/' + QString::fromLatin1(name) +
                                              QStringLiteral(".docx")))
            << "rebuild them with the target shipped_docx_templates";
    }
}

// Each shipped template filled with the record project, checked for its
// structure, read back with python-docx and turned into a PDF by LibreOffice.
class ShippedDocxReadBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const ReboundFile project = particular_project();
        for (const char* name : {"rebound_report1", "rebound_record1", "rebound_batch1"}) {
            const QString out = dir_->filePath(QString::fromLatin1(name) + QStringLiteral(".docx"));
            const Result<void> written = write_docx_report(
                std::filesystem::path(REBOUND_SOURCE_DIR) / "data" / "report" / (std::string(name) + ".docx"),
                platform::to_path(out), project, test::fixed_clock());
            ASSERT_TRUE(written.ok()) << written.error().message;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static QString path(const char* name) { return dir_->filePath(QString::fromLatin1(name)); }

    // The record project with a witness, a test category, calibration values
    // and a tester of its own.
    static ReboundFile particular_project() { return test::record_project_with(test::sample_particulars()); }

    // What python-docx reads: the paragraphs, the tables' cells row by row,
    // the page header's text and the number of pictures, one line each.
    static QStringList read_back(const char* name) {
        static const char* const script =
            "import sys, docx\n"
            "d = docx.Document(sys.argv[1])\n"
            "print('pictures=%d' % len(d.inline_shapes))\n"
            "print('header=' + ' '.join(p.text for p in d.sections[0].header.paragraphs))\n"
            "for p in d.paragraphs: print('p=' + p.text.replace('\\n', ' '))\n"
            "for i, t in enumerate(d.tables):\n"
            "    for r in t.rows: print('t%d=' % i + '|'.join(c.text for c in r.cells))\n";
        const std::optional<QByteArray> out =
            test::run_program(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path(name)});
        return out ? QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(ShippedDocxReadBack, EveryPackageIsSound) {
    for (const char* name : {"rebound_report1.docx", "rebound_record1.docx", "rebound_batch1.docx"}) {
        SCOPED_TRACE(name);
        expect_sound_package(unpack(file_bytes(path(name))));
    }
}

#ifndef _WIN32
TEST_F(ShippedDocxReadBack, TheTestReportReadsBackWithEveryFigure) {
    const QStringList lines = read_back("rebound_report1.docx");
    const ReboundFile project = test::record_project();
    EXPECT_TRUE(lines.contains(QStringLiteral("header=回弹法检测混凝土抗压强度报告\tHT-2026-0317")) ||
                lines.contains(QStringLiteral("header=回弹法检测混凝土抗压强度报告 报告编号：HT-2026-0317")) ||
                lines.filter(QStringLiteral("header=")).join(QString()).contains(QStringLiteral("报告编号：HT-2026-0317")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("p=回弹法检测混凝土抗压强度报告")));
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=工程名称|滨江花园三号楼主体结构|滨江花园三号楼主体结构|滨江花园三号楼主体结构")));
    const QStringList rows = lines.filter(QRegularExpression(QStringLiteral("^t1=")));
    ASSERT_EQ(rows.size(), 3) << lines.join(u'\n').toStdString();  // the title row and one per component
    for (std::size_t i = 0; i < 2; ++i) {
        const ComponentInfo& c = project.components[i];
        EXPECT_EQ(rows[static_cast<qsizetype>(i) + 1],
                  QStringLiteral("t1=%1|%2|C%3|%4|%5|%6|%7")
                      .arg(i + 1)
                      .arg(platform::to_qstring(c.component_name))
                      .arg(20 + 5 * c.strength_degree)
                      .arg(ReportFeed::strength_text(c.strength_avg), ReportFeed::strength_text(c.strength_min),
                           ReportFeed::strength_text(c.strength_delta), ReportFeed::strength_text(c.strength_estimate)));
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("p=（以下空白）")));
    // The project's particulars in the header table, its tester on the signature line.
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=见证单位|江南监理有限公司|检测类别|委托检测")));
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=见证人|李四|见证人证书号|JZ-017")));
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=检测前率定值|80|检测后率定值|79.5")));
    EXPECT_TRUE(lines.filter(QStringLiteral("|张工|")).size() == 1) << lines.join(u'\n').toStdString();
}

TEST_F(ShippedDocxReadBack, TheRecordSheetHasEveryAreaAndAChartPerComponent) {
    const QStringList lines = read_back("rebound_record1.docx");
    EXPECT_TRUE(lines.contains(QStringLiteral("pictures=2"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("p=构件 1：梁-1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("p=构件 2：柱-2")));
    // Per component its header table (two rows) and its area table (the
    // title row and one per area): tables 1 and 2, then 3 and 4.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^t2="))).size(), 4);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^t4="))).size(), 3);
    const QStringList area = lines.filter(QRegularExpression(QStringLiteral("^t2=1\\|")));
    ASSERT_EQ(area.size(), 1);
    const QStringList cells = area.front().mid(3).split(u'|');
    ASSERT_EQ(cells.size(), 26);
    EXPECT_EQ(cells[1], QStringLiteral("20"));
    EXPECT_EQ(cells[16], QStringLiteral("35"));
    EXPECT_EQ(cells[18], QStringLiteral("36.3"));  // Rm
    EXPECT_EQ(cells[21], QStringLiteral("侧面"));
    EXPECT_EQ(cells[25], QStringLiteral("33.6"));  // the area strength
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=检测类别|委托检测|见证单位|江南监理有限公司|见证人|李四")));
    EXPECT_TRUE(lines.contains(QStringLiteral("t0=见证人证书号|JZ-017|检测前率定值|80|检测后率定值|79.5")));
}

TEST_F(ShippedDocxReadBack, LibreOfficeMakesTheSameReportOfIt) {
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + path("lo-profile");
    ASSERT_TRUE(test::run_program(QStringLiteral("libreoffice"),
                                  {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                   QStringLiteral("pdf"), QStringLiteral("--outdir"), dir_->path(),
                                   path("rebound_report1.docx"), path("rebound_record1.docx"),
                                   path("rebound_batch1.docx")}));
    for (const char* name : {"rebound_report1", "rebound_record1", "rebound_batch1"}) {
        SCOPED_TRACE(name);
        const QString pdf = path(name) + QStringLiteral(".pdf");
        const std::optional<QByteArray> info = test::run_program(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info);
        EXPECT_TRUE(QString::fromUtf8(*info).contains(QRegularExpression(QStringLiteral("Pages:\\s+[12]\\n"))))
            << info->toStdString();
        const std::optional<QByteArray> text = test::run_program(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text);
        const QString t = QString::fromUtf8(*text);
        EXPECT_TRUE(t.contains(QStringLiteral("滨江花园三号楼主体结构")));
        EXPECT_TRUE(t.contains(QStringLiteral("第 1 页 共")) || t.contains(QStringLiteral("第1页共")));
        EXPECT_TRUE(t.contains(QStringLiteral("28.7"))) << t.toStdString();  // an estimate or an area's figure
    }
}
#endif

}  // namespace
}  // namespace rebound::report

namespace rebound::report {
namespace {

// rebound-cli report with a Word template: the document, and the usage
// errors that say which template goes with which output.
TEST(DocxCli, WritesTheWordReportAndRefusesWhatDoesNotGoTogether) {
    QTemporaryDir dir;
    const std::filesystem::path folder = platform::to_path(dir.path());
    ASSERT_TRUE(test::sample_project(3).save(folder / "p.prj").ok());
    std::filesystem::create_directories(folder / "report");
    std::filesystem::copy_file(std::filesystem::path(REBOUND_SOURCE_DIR) / "data/report/rebound_report1.docx",
                               folder / "report/rebound_report1.docx");

    const test::CliRun ok = test::run_cli({QStringLiteral("report"), QStringLiteral("p.prj"), QStringLiteral("--template"),
                                           QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--docx"),
                                           QStringLiteral("out.docx")},
                                          folder);
    ASSERT_EQ(ok.status, 0) << ok.err;
    const QString document = QString::fromUtf8(unpack(file_bytes(dir.filePath(QStringLiteral("out.docx"))))
                                                   [QStringLiteral("word/document.xml")]);
    EXPECT_TRUE(document.contains(QStringLiteral("构件-3")));

    struct Case {
        QStringList args;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--pdf"),
          QStringLiteral("x.pdf")},
         2, "a .docx template writes a Word document: use --docx OUT.docx, not --pdf, --text or --xls"},
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--xls"),
          QStringLiteral("x.xls")},
         2, "a .docx template writes a Word document"},
        {{QStringLiteral("--docx"), QStringLiteral("x.docx")}, 2,
         "--docx needs a .docx template (--template FILE.docx); a .grf template writes --pdf, --text or --xls"},
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.grf"), QStringLiteral("--docx"),
          QStringLiteral("x.docx")},
         2, "--docx needs a .docx template"},
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--docx"),
          QStringLiteral("x.docx"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")},
         2, "'report' needs exactly one of --pdf, --text, --xls and --docx"},
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--docx"),
          QStringLiteral("report/rebound_report1.docx")},
         1, "report/rebound_report1.docx: is the same file as the input report/rebound_report1.docx"},
        {{QStringLiteral("--template"), QStringLiteral("report/rebound_report1.docx"), QStringLiteral("--docx"),
          QStringLiteral("p.prj")},
         1, "p.prj: is the same file as the input p.prj"},
    };
    const QByteArray project_before = file_bytes(dir.filePath(QStringLiteral("p.prj")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const test::CliRun run = test::run_cli(QStringList{QStringLiteral("report"), QStringLiteral("p.prj")} + c.args, folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.docx"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
    }
    EXPECT_EQ(file_bytes(dir.filePath(QStringLiteral("p.prj"))), project_before);
}

}  // namespace
}  // namespace rebound::report
