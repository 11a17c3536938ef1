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

std::vector<std::pair<const char*, QString>> laboratory_fields(const Laboratory& lab) {
    QStringList statements;
    for (const std::string& line : lab.statements) statements << utf8(line);
    return {
        {"laboratory_name", utf8(lab.name)},
        {"laboratory_address", utf8(lab.address)},
        {"laboratory_telephone", utf8(lab.telephone)},
        {"laboratory_certificate", utf8(lab.certificate)},
        {"laboratory_statements", statements.join(QLatin1Char('\n'))},
        {"tester", utf8(lab.tester)},
        {"reviewer", utf8(lab.reviewer)},
        {"approver", utf8(lab.approver)},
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

void LaboratoryFieldSet::fill() const {
    const auto values = laboratory_fields(report_laboratory());
    for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i) fields_[i].set_text(values[i].second);
}

}  // namespace rebound::report
