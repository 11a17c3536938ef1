// The fields a record feed fills, by name: one type for every feed (the test
// report, the record sheet, the curve fit report, and the batch and
// laboratory blocks that come with a project's first record). It keeps the
// names in the feed's order and their bindings on the loaded template; a name
// the template lacks stays unbound and its values are skipped.
#pragma once

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "report/report_engine.h"

namespace rebound::report {

// A feed's field names, in its binding order.
using FieldNames = std::vector<QString>;
FieldNames field_names_of(std::initializer_list<const char*> names);

class FieldTable {
public:
    // The names are the feed's own, referred to: they must outlive the table
    // (every feed keeps them in a static list).
    explicit FieldTable(const FieldNames& names) : names_(&names) {}

    // Looks every name up on the target; the bindings of an earlier target
    // are dropped.
    void bind(ReportTarget& target);

    std::size_t size() const { return names_->size(); }
    // Whether bind has looked the names up on a target.
    bool bound() const { return bound_; }
    const FieldNames& names() const { return *names_; }
    // Whether the template holds any of the fields: a feed computes nothing
    // for a block it would not print.
    bool any_bound() const;

    // The field at a position of the feed's order (unbound before bind).
    const ReportField& operator[](std::size_t i) const;

    // Sets each named value whose name the table holds; other names are
    // passed over, so one list of values serves tables of several shapes.
    void set_texts(const std::vector<std::pair<const char*, QString>>& values) const;

private:
    const FieldNames* names_;
    std::vector<ReportField> fields_;
    bool bound_ = false;
};

}  // namespace rebound::report
