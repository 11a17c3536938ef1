#include "report/laboratory_fields.h"

#include <QStringList>
#include <string_view>

namespace rebound::report {

namespace {

Laboratory& current() {
    static Laboratory laboratory;
    return laboratory;
}

QString utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void set_report_laboratory(const Laboratory& laboratory) {
    current() = laboratory;
}

const Laboratory& report_laboratory() {
    return current();
}

std::vector<std::pair<const char*, QString>> laboratory_fields(const Laboratory& lab,
                                                               const ReportParticulars& project) {
    QStringList statements;
    for (const std::string& line : lab.statements) statements << utf8(line);
    // The project names its own signatories; the laboratory's are the default.
    const auto person = [](const std::string& own, const std::string& fallback) {
        return utf8(own.empty() ? fallback : own);
    };
    return {
        {"laboratory_name", utf8(lab.name)},
        {"laboratory_address", utf8(lab.address)},
        {"laboratory_telephone", utf8(lab.telephone)},
        {"laboratory_certificate", utf8(lab.certificate)},
        {"laboratory_statements", statements.join(QLatin1Char('\n'))},
        {"tester", person(project.tester, lab.tester)},
        {"reviewer", person(project.reviewer, lab.reviewer)},
        {"approver", person(project.approver, lab.approver)},
        {"witness_unit", utf8(project.witness_unit)},
        {"witness", utf8(project.witness)},
        {"witness_certificate", utf8(project.witness_certificate)},
        {"test_category", utf8(project.test_category)},
        {"calibration_before", utf8(project.calibration_before)},
        {"calibration_after", utf8(project.calibration_after)},
    };
}

const std::vector<const char*>& laboratory_field_names() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const auto& [name, value] : laboratory_fields(Laboratory{})) n.push_back(name);
        return n;
    }();
    return names;
}

void LaboratoryFieldSet::bind(ReportTarget& target) {
    fields_.clear();
    for (const char* name : laboratory_field_names()) {
        fields_.push_back(target.field_by_name(QString::fromLatin1(name)));
    }
}

void LaboratoryFieldSet::fill(const ReboundFile& project) const {
    const auto values = laboratory_fields(report_laboratory(), read_report_particulars(project));
    for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i) fields_[i].set_text(values[i].second);
}

}  // namespace rebound::report
