// The laboratory's fields, the same on every report: its name, address,
// telephone, qualification certificate number and statements (one line
// each, in one value of several lines); and the project's report
// particulars (evaluation/spare_texts.h): witness unit, witness and
// certificate, test category, calibration before and after, and the
// tester, reviewer and approver, each the project's own or else the
// laboratory's default name. They come with the first record, like the
// project header, in every feed. The window and the command-line tool read the laboratory
// from Setting/laboratory.ini (settings/laboratory.h) and hand it to the
// report layer before they fill a report.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "evaluation/spare_texts.h"
#include "model/rebound_file.h"
#include "report/report_engine.h"
#include "settings/laboratory.h"

namespace rebound::report {

// The laboratory the reports of this run show.
void set_report_laboratory(const Laboratory& laboratory);
const Laboratory& report_laboratory();

// The field names and their values.
std::vector<std::pair<const char*, QString>> laboratory_fields(const Laboratory& laboratory,
                                                               const ReportParticulars& particulars = {});
const std::vector<const char*>& laboratory_field_names();

// Binds the laboratory's fields on a target and fills them in the current
// record.
class LaboratoryFieldSet {
public:
    void bind(ReportTarget& target);
    void fill(const ReboundFile& project) const;

private:
    std::vector<ReportField> fields_;
};

}  // namespace rebound::report
