// Word packages built by the tests: a minimal .docx around a body of
// WordprocessingML, with optional page header, footer and picture, and a
// reader for the parts of a filled document.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

#include "report/zip_package.h"

namespace rebound::test {

inline const char* const kWordNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A paragraph of one run with this text.
inline QString para(const QString& text) {
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text);
}

// A table of one column per cell text of `rows`, with its grid.
inline QString table(const std::vector<std::vector<QString>>& rows) {
    QString t = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>");
    for (std::size_t i = 0; i < rows.front().size(); ++i) t += QStringLiteral("<w:gridCol w:w=\"1000\"/>");
    t += QStringLiteral("</w:tblGrid>");
    for (const auto& row : rows) {
        t += QStringLiteral("<w:tr>");
        for (const QString& cell : row) t += QStringLiteral("<w:tc>") + para(cell) + QStringLiteral("</w:tc>");
        t += QStringLiteral("</w:tr>");
    }
    return t + QStringLiteral("</w:tbl>");
}

struct DocxParts {
    QString body;    // inside w:body, before the section properties
    QString header;  // the page header's paragraphs, or empty for none
    QString footer;
    QByteArray logo;  // a picture in the header, or empty
    bool landscape = false;
};

inline QByteArray make_docx(const DocxParts& d) {
    report::ZipWriter zip;
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>");
    if (!d.header.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/word/header1.xml\" "
                                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");
    }
    if (!d.footer.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/word/footer1.xml\" "
                                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>");
    }
    if (!d.logo.isEmpty()) types += QStringLiteral("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>");
    types += QStringLiteral("</Types>");
    zip.add(QStringLiteral("[Content_Types].xml"), types.toUtf8());
    zip.add(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QString sect = QStringLiteral("<w:sectPr>");
    if (!d.header.isEmpty()) {
        rels += QStringLiteral("<Relationship Id=\"rId7\" "
                               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                               "Target=\"header1.xml\"/>");
        sect += QStringLiteral("<w:headerReference w:type=\"default\" r:id=\"rId7\"/>");
    }
    if (!d.footer.isEmpty()) {
        rels += QStringLiteral("<Relationship Id=\"rId8\" "
                               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
                               "Target=\"footer1.xml\"/>");
        sect += QStringLiteral("<w:footerReference w:type=\"default\" r:id=\"rId8\"/>");
    }
    rels += QStringLiteral("</Relationships>");
    sect += d.landscape ? QStringLiteral("<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>")
                        : QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>");
    sect += QStringLiteral(
        "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" "
        "w:footer=\"567\" w:gutter=\"0\"/></w:sectPr>");
    zip.add(QStringLiteral("word/document.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document ") +
             QLatin1String(kWordNs) + QStringLiteral("><w:body>") + d.body + sect +
             QStringLiteral("</w:body></w:document>"))
                .toUtf8());
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), rels.toUtf8());
    auto hf = [&](const char* tag, const QString& content) {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:%1 ")
                    .arg(QLatin1String(tag)) +
                QLatin1String(kWordNs) + QStringLiteral(">") + content +
                QStringLiteral("</w:%1>").arg(QLatin1String(tag)))
            .toUtf8();
    };
    if (!d.header.isEmpty()) zip.add(QStringLiteral("word/header1.xml"), hf("hdr", d.header));
    if (!d.footer.isEmpty()) zip.add(QStringLiteral("word/footer1.xml"), hf("ftr", d.footer));
    if (!d.logo.isEmpty()) {
        zip.add(QStringLiteral("word/_rels/header1.xml.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"media/logo.jpeg\"/></Relationships>");
        zip.add(QStringLiteral("word/media/logo.jpeg"), d.logo, false);
    }
    return zip.finish().value_or(QByteArray());
}

// The parts of a package by name.
inline std::map<QString, QByteArray> unpack(const QByteArray& docx) {
    std::map<QString, QByteArray> parts;
    auto zip = report::ZipReader::open(docx, {});
    if (!zip) return parts;
    for (std::size_t i = 0; i < (*zip)->names().size(); ++i) {
        auto content = (*zip)->read(i);
        if (content) parts[(*zip)->names()[i]] = *content;
    }
    return parts;
}

}  // namespace rebound::test
