// A Word document (.docx) as a report template. Any document is one: the
// user types placeholders where the values belong, and the program fills
// them, keeping every other byte of the package as it was.
//
//   {{name}}                 the value of a field; a field of the first
//                            record (the project header) may stand anywhere:
//                            body, table cells, page headers and footers,
//                            text boxes
//   a table row holding a per-record field
//                            is repeated once per record (a component's
//                            field: once per component; a test area's: once
//                            per test area)
//   {{#each component}} ... {{/each}}
//                            each alone in its paragraph: the paragraphs and
//                            tables between them are repeated once per
//                            component, the fields inside being that
//                            component's and its areas'
//   {{chart}}                alone in its paragraph: the component's strength
//                            chart, a PNG picture at 300 dpi as wide as the
//                            text column
//
// Word splits what was typed into runs (spelling marks, a change of font,
// bookmarks, revision ids), so placeholders are found in the text of a whole
// paragraph, the runs joined; the value goes into the run where "{{" starts
// and takes its formatting, and the rest of the placeholder is taken out of
// the runs it spans.
//
// The package: word/document.xml, the page headers and footers, footnotes
// and endnotes are read with Qt's XML stream reader; their bytes are copied
// as they are except for the text elements that held a placeholder, the rows
// and blocks repeated and the chart paragraphs. Every other part is copied
// unchanged; the pictures of the charts and their relationships and content
// type are added.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_error.h"
#include "report/zip_package.h"

namespace rebound::report {

class ZipReader;

// How often a field's value changes in a report, and so what repeats a table
// row that holds it.
enum class FieldLevel { Header, Component, Area };

// The values a template is filled with: one set of fields, each a header
// field (the first record's value), a component's or a test area's field.
class DocxValues {
public:
    virtual ~DocxValues() = default;
    // The position of a field, or -1 when there is no field of that name.
    virtual int field(const QString& name) const = 0;
    virtual FieldLevel level(int field) const = 0;
    virtual std::size_t component_count() const = 0;
    virtual std::size_t area_count(std::size_t component) const = 0;
    // The value of `field` for a component and one of its areas; without an
    // area the component's first, without a component the first record's.
    virtual QString value(int field, std::optional<std::size_t> component, std::optional<std::size_t> area) const = 0;
    // The component's strength chart as a PNG picture of this size in
    // millimetres, at 300 dpi.
    virtual QByteArray chart_png(std::size_t component, double width_mm, double height_mm) const = 0;
};

// Called now and then while a document is filled, with the components done
// and their number; returning false cancels the filling.
using DocxProgress = std::function<bool(std::size_t done, std::size_t total)>;

class DocxTemplate {
public:
    ~DocxTemplate();
    DocxTemplate(DocxTemplate&&) noexcept;
    DocxTemplate& operator=(DocxTemplate&&) noexcept;

    // Reads the package and its text parts. Fails when the bytes are no zip
    // archive or no Word document, a part's XML cannot be read, a "{{" has
    // no "}}", or the blocks and charts do not stand as they must; the error
    // names the placeholder, the part and the paragraph.
    static Result<DocxTemplate> read(QByteArray bytes, const std::filesystem::path& file);
    static Result<DocxTemplate> read_file(const std::filesystem::path& file);

    // The names of the fields the placeholders ask for, in document order.
    std::vector<QString> field_names() const;
    // The template's file, as errors name it.
    const std::filesystem::path& file() const;
    // True when the template repeats blocks per component.
    bool repeats_components() const;
    // True when the document's text holds Chinese characters.
    bool is_chinese() const;

    // The filled document's bytes. Fails, before anything is produced, when
    // a placeholder names no field of `values` (the error names it, the part
    // and the paragraph), or when `progress` cancelled (an error of the
    // code "docx_cancelled").
    Result<QByteArray> fill(const DocxValues& values, const DocxProgress& progress = {}) const;
    // The same, the document left in the package writer's memory, to be
    // written out without a copy of it.
    Result<std::unique_ptr<ZipBytes>> fill_package(const DocxValues& values, const DocxProgress& progress = {}) const;

private:
    struct Data;
    explicit DocxTemplate(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

// True for the error a cancelled fill returns.
bool is_cancelled(const FileError& error);

}  // namespace rebound::report
