#include "ui/batch_table_model.h"

#include <algorithm>

#include "document/batch_session.h"
#include "document/project_document.h"
#include "model/number_text.h"
#include "platform/qt_bridge.h"

namespace rebound {

namespace {

QString tenth(double v) {
    return QString::fromStdString(one_decimal(v));
}

}  // namespace

BatchTableModel::BatchTableModel(BatchSession& session, QObject* parent)
    : QAbstractTableModel(parent), mSession(session) {
    connect(&mSession, &BatchSession::updated, this, &BatchTableModel::follow);
    follow();
}

int BatchTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int BatchTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The figure of a figure column (mean to corrected estimate), rounded as
// shown; nullopt for a corrected figure without a correction.
std::optional<double> BatchTableModel::figure(const ComponentBatchLine& line, int column) {
    const auto corrected = [&line](double StrengthFigures::*f) -> std::optional<double> {
        if (!line.corrected) return std::nullopt;
        return round_tenth((*line.corrected).*f);
    };
    switch (column) {
        case kMean:
            return line.mean;
        case kSd:
            return line.sd;
        case kMin:
            return line.min;
        case kEstimate:
            return line.estimate;
        case kCorrectedMean:
            return corrected(&StrengthFigures::mean);
        case kCorrectedMin:
            return corrected(&StrengthFigures::min);
        case kCorrectedEstimate:
            return corrected(&StrengthFigures::estimate);
        default:
            return std::nullopt;
    }
}

QString BatchTableModel::cellText(const Row& row, int column) {
    switch (column) {
        case kNumber:
            return QString::number(row.line.index + 1);
        case kName:
            return platform::to_qstring(row.name);
        case kAreas:
            return QString::number(row.line.areas);
        default: {
            const std::optional<double> f = figure(row.line, column);
            return f ? tenth(*f) : QString();
        }
    }
}

// Compares the values behind a cell, not its text: a refresh of 5,000 rows
// formats nothing.
bool BatchTableModel::sameCell(const Row& a, const Row& b, int column) {
    switch (column) {
        case kNumber:
            return a.line.index == b.line.index;
        case kName:
            return a.name == b.name;
        case kAreas:
            return a.line.areas == b.line.areas;
        default:
            return figure(a.line, column) == figure(b.line, column);
    }
}

QVariant BatchTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = mRows[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return cellText(row, index.column());
        case Qt::TextAlignmentRole:
            if (index.column() == kName) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            if (index.column() == kNumber) return QVariant::fromValue(Qt::AlignCenter);
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kNumber:
            return tr("No.");
        case kName:
            return tr("Component");
        case kAreas:
            return tr("Areas");
        case kMean:
            return tr("Mean (MPa)");
        case kSd:
            return tr("SD (MPa)");
        case kMin:
            return tr("Min (MPa)");
        case kEstimate:
            return tr("Estimate (MPa)");
        case kCorrectedMean:
            return tr("Corrected mean");
        case kCorrectedMin:
            return tr("Corrected min");
        case kCorrectedEstimate:
            return tr("Corrected estimate");
        default:
            return {};
    }
}

// Walks the rows shown and the rows of the session side by side, both in
// project order: a component only on the left was unticked (its rows are
// removed), one only on the right was ticked (inserted), one on both sides
// is compared cell by cell. Runs of neighbouring rows go in one notice.
void BatchTableModel::follow() {
    const ReboundFile& project = mSession.document().project();
    const std::vector<ComponentBatchLine>& lines = mSession.batch().evaluation.components;
    const auto next_row = [&](std::size_t j) {
        return Row{project.components[lines[j].index].component_name, lines[j]};
    };
    std::size_t row = 0;
    std::size_t j = 0;
    // A run of changed rows waiting for its notice: rows and columns.
    int changed_first = -1;
    int changed_last = -1;
    int column_first = kColumnCount;
    int column_last = -1;
    const auto flush = [&] {
        if (changed_first < 0) return;
        emit dataChanged(index(changed_first, column_first), index(changed_last, column_last), {Qt::DisplayRole});
        changed_first = changed_last = -1;
        column_first = kColumnCount;
        column_last = -1;
    };
    while (row < mRows.size() || j < lines.size()) {
        const bool left_only = row < mRows.size() && (j == lines.size() || mRows[row].line.index < lines[j].index);
        const bool right_only = j < lines.size() && (row == mRows.size() || lines[j].index < mRows[row].line.index);
        if (left_only) {
            flush();
            std::size_t end = row;
            while (end < mRows.size() && (j == lines.size() || mRows[end].line.index < lines[j].index)) ++end;
            beginRemoveRows({}, static_cast<int>(row), static_cast<int>(end - 1));
            mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(row), mRows.begin() + static_cast<std::ptrdiff_t>(end));
            endRemoveRows();
        } else if (right_only) {
            flush();
            std::size_t end = j;
            while (end < lines.size() && (row == mRows.size() || lines[end].index < mRows[row].line.index)) ++end;
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(row + (end - j) - 1));
            std::vector<Row> inserted;
            inserted.reserve(end - j);
            for (std::size_t k = j; k < end; ++k) inserted.push_back(next_row(k));
            mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(inserted.begin()),
                         std::make_move_iterator(inserted.end()));
            endInsertRows();
            row += end - j;
            j = end;
        } else {
            Row fresh = next_row(j);
            int first = -1;
            int last = -1;
            for (int column = 0; column < kColumnCount; ++column) {
                if (!sameCell(mRows[row], fresh, column)) {
                    if (first < 0) first = column;
                    last = column;
                }
            }
            const int r = static_cast<int>(row);
            if (first >= 0) {
                mRows[row] = std::move(fresh);
                if (changed_first >= 0 && changed_last != r - 1) flush();
                if (changed_first < 0) changed_first = r;
                changed_last = r;
                column_first = std::min(column_first, first);
                column_last = std::max(column_last, last);
            } else if (changed_first >= 0) {
                flush();
            }
            ++row;
            ++j;
        }
    }
    flush();
}

}  // namespace rebound
