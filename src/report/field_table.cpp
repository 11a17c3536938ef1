#include "report/field_table.h"

#include <algorithm>

namespace rebound::report {

FieldNames field_names_of(std::initializer_list<const char*> names) {
    FieldNames list;
    list.reserve(names.size());
    for (const char* name : names) list.push_back(QString::fromLatin1(name));
    return list;
}

void FieldTable::bind(ReportTarget& target) {
    fields_.clear();
    fields_.reserve(names_->size());
    for (const QString& name : *names_) fields_.push_back(target.field_by_name(name));
    bound_ = true;
}

bool FieldTable::any_bound() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const ReportField& f) { return f.is_bound(); });
}

const ReportField& FieldTable::operator[](std::size_t i) const {
    static const ReportField unbound;
    return i < fields_.size() ? fields_[i] : unbound;
}

void FieldTable::set_texts(const std::vector<std::pair<const char*, QString>>& values) const {
    for (const auto& [name, value] : values) {
        const auto at = std::find(names_->begin(), names_->end(), QLatin1String(name));
        if (at != names_->end()) (*this)[static_cast<std::size_t>(at - names_->begin())].set_text(value);
    }
}

}  // namespace rebound::report
