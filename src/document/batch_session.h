// The batch window's session: the project's batch as the window shows it and
// the operator's changes to it, without widgets.
//
// It keeps the latest evaluation of the batch (evaluation/spare_texts.h) and
// brings it up to date once after the document's notices have settled: a
// change that ticks 5,000 components sends 5,000 notices and costs one
// evaluation. What the operator does goes to the document's batch commands,
// each one step of Undo; a change a spare text refuses comes back as a coded
// message. The dialog shows the session; its tests drive the session too.
#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "evaluation/batch.h"
#include "evaluation/spare_texts.h"
#include "platform/message.h"

namespace rebound {

class ProjectDocument;

class BatchSession : public QObject {
    Q_OBJECT
public:
    explicit BatchSession(ProjectDocument& document, QObject* parent = nullptr);

    const ProjectDocument& document() const { return mDoc; }
    // The batch as last brought up to date: settings, cores, spare texts that
    // do not parse, the ticked components and every figure.
    const ProjectBatch& batch() const { return mBatch; }
    const BatchSettings& settings() const { return mBatch.data.settings; }
    // Each cored component corrected by its own cores (a project not
    // inspected by batch).
    const std::vector<ComponentCorrection>& componentCorrections() const { return mComponentCorrections; }

    // Brings the batch up to date now when the document changed since; the
    // session does it by itself once the event loop runs again.
    void update();

    // ---- Settings; each false, with `refused` sent, when a spare text refuses.
    bool setEnabled(bool enabled);
    // Rounded to 0.001 before it is stored.
    bool setK(double k);
    bool setLotSize(std::uint32_t lot);
    bool setMethod(CorrectionMethod method);

    // ---- Ticks (one step each).
    void tickAll();
    void tickNone();
    // Ticks exactly the given components (positions from 0).
    void tickOnly(const std::vector<std::size_t>& components);

    // ---- Cores: every core of the project at once, strengths rounded to 0.1 MPa.
    bool setCores(const std::vector<CoreSample>& cores);
    // Reads a table copied from a spreadsheet into `table` and stores its
    // cores after `kept`; true when they were stored. Nothing is stored for
    // a table with a wrong line or without cores, nor when a spare text
    // refuses them (`refused` says so).
    bool pasteCores(std::string_view text, std::vector<CoreSample> kept, CoreTable& table);

signals:
    // The batch was brought up to date (figures, settings, cores, rows).
    void updated();
    // A change was refused; the message says why.
    void refused(const rebound::Message& why);

private:
    void scheduleUpdate();
    bool storeSettings(const BatchSettings& settings);
    // The stored settings with `change` made, stored.
    bool changeSettings(const std::function<void(BatchSettings&)>& change);

    ProjectDocument& mDoc;
    ProjectBatch mBatch;
    std::vector<ComponentCorrection> mComponentCorrections;
    bool mDirty = true;
    bool mScheduled = false;
};

}  // namespace rebound
