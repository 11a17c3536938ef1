// The batch block and the cores table of the test report and the test record
// sheet: the figures of the project's batch (its ticked components), its
// verdict, the sampling advice, the corrections by cores and one line per
// core. They come with the first record, like the project header; a project
// without a batch and without cores leaves them all empty, so that the
// template's bands marked `when` print nothing. docs/report-template.md lists
// the fields.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "evaluation/batch.h"
#include "model/rebound_file.h"
#include "report/field_table.h"
#include "report/report_engine.h"

namespace rebound::report {

// The field names and their values for a project.
std::vector<std::pair<const char*, QString>> batch_fields(const ReboundFile& project);

// The same names, for binding.
const FieldNames& batch_field_names();

// The name of a correction method as the report prints it (Chinese, as the
// report's other texts).
QString method_text(CorrectionMethod method);
// "Δ = 3.0 MPa" or "η = 1.100".
QString correction_value_text(const Correction& correction);

// Fills the batch block of a table of batch_field_names() in the current
// record; nothing is computed when the template shows none of its fields.
void fill_batch_fields(const FieldTable& table, const ReboundFile& project);

}  // namespace rebound::report
