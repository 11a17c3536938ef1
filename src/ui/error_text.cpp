#include "ui/error_text.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <iterator>

#include "evaluation/batch.h"
#include "platform/qt_bridge.h"

namespace rebound {

namespace {

struct Pattern {
    const char* code;
    const char* text;
};

// The readers' and writers' sentences, by code; %1, %2, ... are the error's
// arguments in order.
const Pattern kSentences[] = {
    {"data_beyond_limit",
     QT_TRANSLATE_NOOP("ErrorText", "the data goes on beyond %1 bytes, the most read from a pipe or device")},
    {"read_failed_at", QT_TRANSLATE_NOOP("ErrorText", "the data could not be read at byte %1: %2")},
    {"data_ends_inside",
     QT_TRANSLATE_NOOP("ErrorText", "the data ends inside %1 at byte %2 (%3 bytes expected, %4 found)")},
    {"data_ends_inside_length",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the data ends inside the length of %1 at byte %2 (%3 bytes expected, %4 found)")},
    {"data_ends_announced",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the data ends at byte %1, inside %2 (%3 x %4 bytes announced at byte %5, %6 remain)")},
    {"text_length_negative", QT_TRANSLATE_NOOP("ErrorText", "the length of %1 at byte %2 is negative (%3)")},
    {"text_length_beyond_end",
     QT_TRANSLATE_NOOP("ErrorText", "the length of %1 at byte %2 is %3, but only %4 bytes remain")},
    {"text_too_long", QT_TRANSLATE_NOOP("ErrorText", "%1 is too long to be stored (%2 bytes)")},
    {"write_failed", QT_TRANSLATE_NOOP("ErrorText", "the file could not be written")},
    {"out_of_memory", QT_TRANSLATE_NOOP("ErrorText", "there is not enough memory to hold it")},
    {"component_of", QT_TRANSLATE_NOOP("ErrorText", "component %1 of %2")},
    {"area_record_of", QT_TRANSLATE_NOOP("ErrorText", "area record %1 of %2")},
    {"too_many_areas", QT_TRANSLATE_NOOP("ErrorText", "a component has too many areas to be stored")},
    {"too_many_components", QT_TRANSLATE_NOOP("ErrorText", "the project has too many components to be stored")},
    {"device_too_many_areas",
     QT_TRANSLATE_NOOP("ErrorText", "the device header announces %1 test areas; a device record holds at most 100")},
    {"device_record_too_many_areas",
     QT_TRANSLATE_NOOP("ErrorText", "a device record holds at most 100 test areas, not %1")},
    {"area_count_too_large", QT_TRANSLATE_NOOP("ErrorText", "the area count %1 does not fit its field")},
    {"not_component_file", QT_TRANSLATE_NOOP("ErrorText", "not a component file (expected .cmp, .tmp or .xcmp)")},
    {"is_folder", QT_TRANSLATE_NOOP("ErrorText", "is a folder, not a file")},
    {"cannot_open", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened")},
    {"cannot_open_missing", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened: the file does not exist")},
    {"cannot_open_denied", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened: permission denied")},
    {"cannot_open_reason", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened: %1")},
    {"cannot_open_socket", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened: not a regular file (a socket)")},
    {"cannot_open_irregular", QT_TRANSLATE_NOOP("ErrorText", "cannot be opened: not a regular file")},
    // The English message goes on with what was expected there; the window
    // names the place.
    {"byte_follows", QT_TRANSLATE_NOOP("ErrorText", "%1 byte follows %2 at byte %3")},
    {"bytes_follow", QT_TRANSLATE_NOOP("ErrorText", "%1 bytes follow %2 at byte %3")},
    {"folder_missing_named", QT_TRANSLATE_NOOP("ErrorText", "the folder %1 does not exist")},
    {"link_of_another_user",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the link %1 belongs to %2, not to you or the owner of its folder, and is not followed")},
    {"lock_file_unusable",
     QT_TRANSLATE_NOOP("ErrorText",
                       "cannot be locked for the change: its hidden lock file %1 is %2, owned by %3, and cannot be "
                       "used; its owner or an administrator can remove it with %4")},
    {"output_is_input",
     QT_TRANSLATE_NOOP("ErrorText", "is the same file as the input %1; it is not replaced and nothing was written")},
    {"file_too_large", QT_TRANSLATE_NOOP("ErrorText", "is larger than %1 bytes, the most %2 may hold")},
    {"system_reason", QT_TRANSLATE_NOOP("ErrorText", "the system reports: %1")},
    // System errors worded for the operator (the English message keeps the
    // system's own words).
    {"permission_denied", QT_TRANSLATE_NOOP("ErrorText", "permission denied")},
    {"file_read_only", QT_TRANSLATE_NOOP("ErrorText", "the file is read-only")},
    {"no_space", QT_TRANSLATE_NOOP("ErrorText", "there is no space left on the disk")},
    {"quota_exceeded", QT_TRANSLATE_NOOP("ErrorText", "the disk quota is used up")},
    {"read_only_disk", QT_TRANSLATE_NOOP("ErrorText", "the disk or share is read-only")},
    {"folder_missing", QT_TRANSLATE_NOOP("ErrorText", "the folder does not exist")},
    {"name_too_long", QT_TRANSLATE_NOOP("ErrorText", "the file name is too long")},
    {"io_error", QT_TRANSLATE_NOOP("ErrorText", "the disk reported an input/output error")},
    {"not_regular_kept", QT_TRANSLATE_NOOP("ErrorText", "is not a regular file; it is left as it is")},
    {"staging_replaced",
     QT_TRANSLATE_NOOP("ErrorText", "the staging file was replaced by another program while it was written")},
    {"write_abandoned", QT_TRANSLATE_NOOP("ErrorText", "the write was abandoned")},
    {"changed_outside",
     QT_TRANSLATE_NOOP("ErrorText", "was changed by another program since it was opened or saved here")},
    // Why a strength curve cannot evaluate.
    {"curve_missing", QT_TRANSLATE_NOOP("ErrorText", "no such file")},
    {"curve_folder", QT_TRANSLATE_NOOP("ErrorText", "it is a folder, not a file")},
    {"curve_not_regular", QT_TRANSLATE_NOOP("ErrorText", "it is not a regular file")},
    {"curve_cannot_open", QT_TRANSLATE_NOOP("ErrorText", "it cannot be opened")},
    {"curve_too_small",
     QT_TRANSLATE_NOOP("ErrorText",
                       "its header announces %1 rows and %2 columns; the evaluation needs at least %3 rows and %4 "
                       "columns")},
    {"curve_values_missing", QT_TRANSLATE_NOOP("ErrorText", "it holds %1 of the %2 values its header announces")},
    {"curve_value_not_finite",
     QT_TRANSLATE_NOOP("ErrorText", "the value at row %1, column %2 (counted from 0) is %3")},
    {"curve_value_out_of_range",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the value at row %1, column %2 (counted from 0) is %3 MPa, outside 0 to %4 MPa")},
    {"curve_not_usable", QT_TRANSLATE_NOOP("ErrorText", "it is not usable")},
    // Why pairs or a formula make no curve.
    {"pair_rebound_range", QT_TRANSLATE_NOOP("ErrorText", "the rebound value must lie from %1 to %2, not %3")},
    {"pair_depth_range",
     QT_TRANSLATE_NOOP("ErrorText", "the carbonation depth must lie from %1 to %2 mm, not %3")},
    {"pair_strength_range", QT_TRANSLATE_NOOP("ErrorText", "the strength must lie from %1 to %2 MPa, not %3")},
    {"formula_not_finite", QT_TRANSLATE_NOOP("ErrorText", "every figure must be a finite number")},
    {"formula_a", QT_TRANSLATE_NOOP("ErrorText", "A must be above 0")},
    {"formula_rebound_range",
     QT_TRANSLATE_NOOP("ErrorText", "the rebound range must run from a value above 0 up to a value not below it")},
    {"formula_depth_range",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the depth range must lie within 0.0 to %1 mm, its low end not above its high end")},
    {"formula_strength_range",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the strength range must lie above 0 and at most %1 MPa, its low end not above its high end")},
    {"fit_too_few_pairs_one", QT_TRANSLATE_NOOP("ErrorText", "a curve needs at least %1 pairs, there is 1")},
    {"fit_too_few_pairs", QT_TRANSLATE_NOOP("ErrorText", "a curve needs at least %1 pairs, there are %2")},
    {"fit_one_rebound", QT_TRANSLATE_NOOP("ErrorText", "every pair has the same rebound value; B cannot be fitted")},
    {"fit_collinear",
     QT_TRANSLATE_NOOP("ErrorText",
                       "the rebound values and the depths of the pairs vary together; B and C cannot be told apart")},
    {"fit_one_depth",
     QT_TRANSLATE_NOOP("ErrorText",
                       "every pair has the depth %1 mm: C is not fitted and the curve holds for that depth only")},
    {"pair_count_low_one",
     QT_TRANSLATE_NOOP("ErrorText", "only 1 pair; a special curve is normally built from at least %1")},
    {"pair_count_low",
     QT_TRANSLATE_NOOP("ErrorText", "only %1 pairs; a special curve is normally built from at least %2")},
    {"curve_no_cells",
     QT_TRANSLATE_NOOP("ErrorText",
                       "no cell of the curve lies within the ranges; the curve would hold no strength")},
    // Why a spare text of the project is not used.
    {"spare_kept_first",
     QT_TRANSLATE_NOOP("ErrorText", "the project's first spare text is kept unchanged and not used")},
    {"spare_kept_second",
     QT_TRANSLATE_NOOP("ErrorText", "the project's second spare text is kept unchanged and not used")},
    {"spare_kept_component",
     QT_TRANSLATE_NOOP("ErrorText", "the spare text of component %1 is kept unchanged and not used")},
    {"spare_not_pairs", QT_TRANSLATE_NOOP("ErrorText", "not key=value pairs")},
    {"spare_batch_flag", QT_TRANSLATE_NOOP("ErrorText", "batch must be 0 or 1")},
    {"spare_k_range", QT_TRANSLATE_NOOP("ErrorText", "k must be a number from %1 to %2")},
    {"spare_lot_range", QT_TRANSLATE_NOOP("ErrorText", "lot must be a whole number from 1 to %1")},
    {"spare_method", QT_TRANSLATE_NOOP("ErrorText", "method must be amount or coefficient")},
    {"spare_cores",
     QT_TRANSLATE_NOOP("ErrorText", "not key=value pairs, or cores not AREA:MPa from area 1 and above 0 MPa")},
    {"spare_no_header_room",
     QT_TRANSLATE_NOOP("ErrorText", "neither header spare text can take the batch settings")},
    {"spare_no_cores_room", QT_TRANSLATE_NOOP("ErrorText", "it cannot take the cores")},
    // Word templates and documents.
    {"docx_where", QT_TRANSLATE_NOOP("ErrorText", "%1, paragraph %2")},
    {"docx_not_zip", QT_TRANSLATE_NOOP("ErrorText", "not a Word document: not a zip archive")},
    {"docx_not_word", QT_TRANSLATE_NOOP("ErrorText", "not a Word document: it has no word/document.xml")},
    {"docx_part_unreadable", QT_TRANSLATE_NOOP("ErrorText", "the part %1 cannot be unpacked")},
    {"docx_part_too_large", QT_TRANSLATE_NOOP("ErrorText", "the part %1 is larger than %2 bytes")},
    {"docx_bad_xml", QT_TRANSLATE_NOOP("ErrorText", "%1: the XML cannot be read at line %2, column %3: %4")},
    {"docx_unclosed", QT_TRANSLATE_NOOP("ErrorText", "\"%1\" has no closing \"}}\"")},
    {"docx_block_unknown",
     QT_TRANSLATE_NOOP("ErrorText", "\"%1\" is no block; \"{{#each component}}\" repeats one")},
    {"docx_not_alone", QT_TRANSLATE_NOOP("ErrorText", "\"%1\" must stand alone in its paragraph")},
    {"docx_body_only", QT_TRANSLATE_NOOP("ErrorText", "\"%1\" may stand only in the document's body")},
    {"docx_each_nested", QT_TRANSLATE_NOOP("ErrorText", "\"{{#each component}}\" inside another one")},
    {"docx_each_stray", QT_TRANSLATE_NOOP("ErrorText", "\"{{/each}}\" without its \"{{#each component}}\"")},
    {"docx_each_unclosed",
     QT_TRANSLATE_NOOP("ErrorText", "\"{{#each component}}\" without its \"{{/each}}\" after it")},
    {"docx_unknown_field", QT_TRANSLATE_NOOP("ErrorText", "no field named \"%1\"")},
    {"docx_package_failed", QT_TRANSLATE_NOOP("ErrorText", "the document cannot be packed: %1")},
    // Why a component's estimate is not a figure.
    {"estimate_below_curve",
     QT_TRANSLATE_NOOP("ErrorText",
                       "areas %1 lie below the range of the curve: the estimate is below its lowest strength")},
    {"estimate_above_curve",
     QT_TRANSLATE_NOOP("ErrorText",
                       "every area lies above the range of the curve: the estimate is above its highest strength")},
    {"estimate_blank",
     QT_TRANSLATE_NOOP("ErrorText", "areas %1 lie above the range of the curve and have no strength: no estimate")},
};

// The field labels the readers and writers name in their sentences.
const char* const kLabels[] = {
    QT_TRANSLATE_NOOP("ErrorText", "the data"),
    QT_TRANSLATE_NOOP("ErrorText", "an area record"),
    QT_TRANSLATE_NOOP("ErrorText", "a device area record"),
    QT_TRANSLATE_NOOP("ErrorText", "the area count"),
    QT_TRANSLATE_NOOP("ErrorText", "the area records of the component"),
    QT_TRANSLATE_NOOP("ErrorText", "the area records of the device file"),
    QT_TRANSLATE_NOOP("ErrorText", "the fixed block of the component"),
    QT_TRANSLATE_NOOP("ErrorText", "the component count"),
    QT_TRANSLATE_NOOP("ErrorText", "the project name"),
    QT_TRANSLATE_NOOP("ErrorText", "the project address"),
    QT_TRANSLATE_NOOP("ErrorText", "the construction date"),
    QT_TRANSLATE_NOOP("ErrorText", "the constructor"),
    QT_TRANSLATE_NOOP("ErrorText", "the design organisation"),
    QT_TRANSLATE_NOOP("ErrorText", "the supervising organisation"),
    QT_TRANSLATE_NOOP("ErrorText", "the reserved text"),
    QT_TRANSLATE_NOOP("ErrorText", "the concrete producer"),
    QT_TRANSLATE_NOOP("ErrorText", "the commissioning company"),
    QT_TRANSLATE_NOOP("ErrorText", "the measurement date"),
    QT_TRANSLATE_NOOP("ErrorText", "the report number"),
    QT_TRANSLATE_NOOP("ErrorText", "the measurement number"),
    QT_TRANSLATE_NOOP("ErrorText", "the standard"),
    QT_TRANSLATE_NOOP("ErrorText", "the project description"),
    QT_TRANSLATE_NOOP("ErrorText", "the component name"),
    QT_TRANSLATE_NOOP("ErrorText", "the device serial"),
    QT_TRANSLATE_NOOP("ErrorText", "the examination date"),
    QT_TRANSLATE_NOOP("ErrorText", "the second date"),
    QT_TRANSLATE_NOOP("ErrorText", "the curve file name"),
    QT_TRANSLATE_NOOP("ErrorText", "the component description"),
    QT_TRANSLATE_NOOP("ErrorText", "the end of the component record"),
    QT_TRANSLATE_NOOP("ErrorText", "the end of the project"),
};

// Failures without a coded sentence, by kind.
const char* const kKinds[] = {
    QT_TRANSLATE_NOOP("ErrorText", "the file cannot be opened"),
    QT_TRANSLATE_NOOP("ErrorText", "the file's content is damaged or not of this kind"),
    QT_TRANSLATE_NOOP("ErrorText", "this kind of file is not supported here"),
    QT_TRANSLATE_NOOP("ErrorText", "the file could not be written"),
    QT_TRANSLATE_NOOP("ErrorText", "another program is changing the file"),
};

}  // namespace

QString ErrorText::Label(const std::string& label) {
    for (const char* known : kLabels) {
        if (label == known) return tr(known);
    }
    return QString::fromStdString(label);
}

namespace {

const Pattern* find_pattern(const std::string& code) {
    for (const Pattern& p : kSentences) {
        if (code == p.code) return &p;
    }
    return nullptr;
}

}  // namespace

QString ErrorText::Of(const Message& message) {
    QString text;
    if (const Pattern* pattern = find_pattern(message.code)) {
        text = tr(pattern->text);
    } else if (const char* batch = batch_message_pattern(message.code)) {
        // The core's own English, translated where the core marked it.
        text = QCoreApplication::translate(kBatchMessageContext, batch);
    } else {
        return QString::fromStdString(message.english);
    }
    for (const std::string& arg : message.args) text = text.arg(Label(arg));
    return text;
}

QString ErrorText::Of(const Message& message, const Message& reason) {
    return Of(message) + tr(": ") + Of(reason);
}

QString ErrorText::Of(const FileError& error) {
    QStringList parts;
    for (const FileError::Sentence& sentence : error.sentences) {
        const Pattern* pattern = find_pattern(sentence.code);
        if (pattern == nullptr) {
            parts.clear();
            break;
        }
        QString text = tr(pattern->text);
        for (const std::string& arg : sentence.args) text = text.arg(Label(arg));
        parts << text;
    }
    if (!parts.isEmpty()) return parts.join(tr(": "));
    // No coded sentence: the kind in the window's language. A window in the
    // language of the messages shows the message itself, which says more.
    const auto kind = static_cast<std::size_t>(error.kind);
    const char* general = kind < std::size(kKinds) ? kKinds[kind] : kKinds[1];
    const QString translated = tr(general);
    if (translated == QLatin1String(general) && !error.message.empty()) return QString::fromStdString(error.message);
    return translated;
}

QString ErrorText::WithReason(const QString& headline, const FileError& error) {
    const QString reason = Of(error);
    if (error.file.empty()) return headline + QLatin1Char('\n') + reason;
    return headline + QLatin1Char('\n') +
           tr("%1: %2").arg(QDir::toNativeSeparators(platform::from_path(error.file)), reason);
}

}  // namespace rebound
