// The components of the batch as a table: one row per ticked component with
// its own stored figures and, with a correction by cores, its corrected ones.
//
// A thin model over the batch session: it keeps the rows it last showed and,
// when the session is brought up to date, tells the view only what changed
// (rows ticked or unticked, cells whose figures differ), so that a change at
// 5,000 components costs the rows on screen, not a refill of the table.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/batch.h"

namespace rebound {

class BatchSession;

class BatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kNumber,
        kName,
        kAreas,
        kMean,
        kSd,
        kMin,
        kEstimate,
        kCorrectedMean,
        kCorrectedMin,
        kCorrectedEstimate,
        kColumnCount
    };

    explicit BatchTableModel(BatchSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The position in the project (from 0) of the component a row shows.
    std::size_t componentAt(int row) const { return mRows[static_cast<std::size_t>(row)].line.index; }

private:
    struct Row {
        std::string name;  // as stored (8-bit)
        ComponentBatchLine line;
    };
    // The text of one cell of a row.
    static QString cellText(const Row& row, int column);
    static bool sameCell(const Row& a, const Row& b, int column);
    static std::optional<double> figure(const ComponentBatchLine& line, int column);
    // Brings the rows in line with the session, telling the view each step.
    void follow();

    BatchSession& mSession;
    std::vector<Row> mRows;
};

}  // namespace rebound
