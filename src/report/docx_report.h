// The report as a Word document: a .docx template (docx_template.h) filled
// with the project through the same record feeds as the printed reports.
//
// The template's placeholders choose the feed: one that repeats blocks per
// component or names a test area's field is filled from the test record
// sheet's feed (one record per test area), any other from the test report's
// (one record per component). Either feed's fields are the fields
// docs/report-template.md lists for it, the batch block's included.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/rebound_file.h"
#include "platform/clock.h"
#include "platform/file_error.h"
#include "report/docx_template.h"

namespace rebound::report {

// The components a document shows: all, or these positions (from 0, in
// order).
using ComponentSelection = std::optional<std::vector<std::size_t>>;

// The filled document's bytes.
Result<QByteArray> fill_docx_report(const DocxTemplate& t, const ReboundFile& project, const platform::Clock& clock,
                                    const ComponentSelection& components = {}, const DocxProgress& progress = {});

// The same, the document left in the package writer's memory.
Result<std::unique_ptr<ZipBytes>> fill_docx_package(const DocxTemplate& t, const ReboundFile& project,
                                                    const platform::Clock& clock,
                                                    const ComponentSelection& components = {},
                                                    const DocxProgress& progress = {});

// Reads the template, fills it and writes the document to `output` through
// the atomic save. An output that is the template itself is refused, and on
// any failure, a cancel included, nothing is written.
Result<void> write_docx_report(const std::filesystem::path& template_file, const std::filesystem::path& output,
                               const ReboundFile& project, const platform::Clock& clock,
                               const ComponentSelection& components = {}, const DocxProgress& progress = {});

// The strength chart of one component as the record sheet draws it (bars of
// the area strengths, lines at the mean and the estimate), as a PNG picture
// of the size given at 300 dpi.
QByteArray chart_png(const std::vector<double>& bars, const std::vector<QString>& labels, double mean,
                     const QString& mean_text, double estimate, const QString& estimate_text, bool chinese,
                     double width_mm, double height_mm);

}  // namespace rebound::report
