#include "document/batch_session.h"

#include <QTimer>

#include "document/project_document.h"

namespace rebound {

BatchSession::BatchSession(ProjectDocument& document, QObject* parent) : QObject(parent), mDoc(document) {
    // Every notice that can change a figure marks the batch out of date; it
    // is evaluated once when the notices of the change are all in.
    const auto changed = [this] { scheduleUpdate(); };
    connect(&mDoc, &ProjectDocument::batchChanged, this, changed);
    connect(&mDoc, &ProjectDocument::projectReplaced, this, changed);
    connect(&mDoc, &ProjectDocument::componentsInserted, this, changed);
    connect(&mDoc, &ProjectDocument::componentsRemoved, this, changed);
    connect(&mDoc, &ProjectDocument::componentChanged, this, changed);
    update();
}

void BatchSession::scheduleUpdate() {
    mDirty = true;
    if (mScheduled) return;
    mScheduled = true;
    QTimer::singleShot(0, this, [this] {
        mScheduled = false;
        update();
    });
}

void BatchSession::update() {
    if (!mDirty) return;
    mDirty = false;
    const ReboundFile& project = mDoc.project();
    mBatch = evaluate_project_batch(project);
    mComponentCorrections.clear();
    if (!mBatch.data.settings.enabled) mComponentCorrections = component_corrections(project, mBatch.data);
    emit updated();
}

bool BatchSession::storeSettings(const BatchSettings& settings) {
    Message why;
    if (mDoc.setBatchSettings(settings, &why)) return true;
    emit refused(why);
    return false;
}

bool BatchSession::changeSettings(const std::function<void(BatchSettings&)>& change) {
    BatchSettings s = mDoc.batchData().settings;
    change(s);
    return storeSettings(s);
}

bool BatchSession::setEnabled(bool enabled) {
    return changeSettings([enabled](BatchSettings& s) { s.enabled = enabled; });
}

bool BatchSession::setK(double k) {
    return changeSettings([k](BatchSettings& s) { s.k = k; });
}

bool BatchSession::setLotSize(std::uint32_t lot) {
    return changeSettings([lot](BatchSettings& s) { s.lot_size = lot; });
}

bool BatchSession::setMethod(CorrectionMethod method) {
    return changeSettings([method](BatchSettings& s) { s.method = method; });
}

void BatchSession::tickAll() {
    mDoc.setTicked(std::vector<bool>(mDoc.project().components.size(), true));
}

void BatchSession::tickNone() {
    mDoc.setTicked(std::vector<bool>(mDoc.project().components.size(), false));
}

void BatchSession::tickOnly(const std::vector<std::size_t>& components) {
    std::vector<bool> ticked(mDoc.project().components.size(), false);
    for (std::size_t c : components) {
        if (c < ticked.size()) ticked[c] = true;
    }
    mDoc.setTicked(ticked);
}

bool BatchSession::setCores(const std::vector<CoreSample>& cores) {
    Message why;
    if (mDoc.setCores(cores, &why)) return true;
    emit refused(why);
    return false;
}

bool BatchSession::pasteCores(std::string_view text, std::vector<CoreSample> kept, CoreTable& table) {
    table = parse_core_table(text);
    if (table.error_line != 0 || table.cores.empty()) return false;
    kept.insert(kept.end(), table.cores.begin(), table.cores.end());
    return setCores(kept);
}

}  // namespace rebound
