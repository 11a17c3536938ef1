#include "report/docx_report.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/files.h"
#include "platform/qt_bridge.h"
#include "report/png_encoder.h"
#include "report/record_feed.h"
#include "report/report_engine.h"
#include "report/report_feed.h"
#include "report/report_layout.h"

namespace rebound::report {

namespace {

constexpr double kChartDpi = 300.0;

// The records of a feed, as the template needs them: every field the feed
// binds is known, the values of those the template shows (and the chart's)
// are kept, one row of values per record.
class FeedValues : public DocxValues, public ReportTarget {
public:
    FeedValues(const DocxTemplate& t, bool areas, bool chinese) : areas_(areas), chinese_(chinese) {
        for (const QString& name : t.field_names()) wanted_.insert(name);
        for (const char* name : {"data_id", "area_no", "area_strength", "strength_avg", "strength_estimate"}) {
            wanted_.insert(QString::fromLatin1(name));
        }
        if (areas) {
            const std::vector<QString>& names = TestRecordFeed::field_names();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i < TestRecordFeed::kHeaderFieldCount) continue;
                level_of_[names[i]] = i < TestRecordFeed::kHeaderFieldCount + TestRecordFeed::kComponentFieldCount
                                          ? FieldLevel::Component
                                          : FieldLevel::Area;
            }
        } else {
            for (std::size_t i = ReportFeed::kHeaderFieldCount; i < ReportFeed::kFieldCount; ++i) {
                const QString& name = ReportFeed::field_names()[i];
                // The construction date is the project's, the same in every record.
                if (name != QLatin1String("construction_date")) level_of_[name] = FieldLevel::Component;
            }
        }
    }

    // Runs the feed's record loop once.
    void fetch(ProjectFeed& feed) {
        feed.bind(*this);
        data_id_ = field(QStringLiteral("data_id"));
        area_no_ = field(QStringLiteral("area_no"));
        // The values of the kept fields only, one row after the other: a
        // record sheet of thousands of components has tens of thousands of
        // records of some hundred fields, most of which the template does
        // not show.
        width_ = kept_;
        fetching_ = true;
        while (true) {
            cells_.resize(cells_.size() + width_);
            filling_ = true;
            bool eof = true;
            feed.fetch_record(eof);
            filling_ = false;
            if (eof || records_ >= static_cast<std::size_t>(ReportEngine::kMaxRecords)) {
                cells_.resize(cells_.size() - width_);
                break;
            }
            ++records_;
        }
        cells_.shrink_to_fit();
        // Consecutive records of one component form it; those with an area
        // number are its areas.
        for (std::size_t r = 0; r < records_; ++r) {
            const bool same = r > 0 && areas_ && data_id_ >= 0 && cell(r, data_id_) == cell(r - 1, data_id_);
            if (!same) components_.push_back(Component{r, 0});
            if (areas_ && area_no_ >= 0 && !cell(r, area_no_).isNull()) {
                ++components_.back().areas;
            }
        }
    }

    // The value of field `f` in record `r`; null for a field not kept.
    const QString& cell(std::size_t r, int f) const {
        static const QString none;
        const int slot = slot_[static_cast<std::size_t>(f)];
        return slot < 0 ? none : cells_[r * width_ + static_cast<std::size_t>(slot)];
    }

    int field(const QString& name) const override {
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }
    FieldLevel level(int f) const override {
        const auto it = level_of_.find(names_[static_cast<std::size_t>(f)]);
        return it == level_of_.end() ? FieldLevel::Header : it->second;
    }
    std::size_t component_count() const override { return components_.size(); }
    std::size_t area_count(std::size_t c) const override { return components_[c].areas; }
    QString value(int f, std::optional<std::size_t> component, std::optional<std::size_t> area) const override {
        if (records_ == 0) return {};
        std::size_t record = 0;
        const FieldLevel l = level(f);
        if (component && l != FieldLevel::Header) {
            record = components_[*component].first;
            if (area && l == FieldLevel::Area) record += *area;
        }
        return cell(record, f);
    }
    QByteArray chart_png(std::size_t c, double width_mm, double height_mm) const override {
        const Component& k = components_[c];
        std::vector<double> bars;
        std::vector<QString> labels;
        const int strength = field(QStringLiteral("area_strength"));
        for (std::size_t a = 0; a < k.areas && strength >= 0; ++a) {
            bool ok = false;
            const double v = cell(k.first + a, strength).toDouble(&ok);
            if (!ok) continue;
            bars.push_back(v);
            labels.push_back(area_no_ >= 0 ? cell(k.first + a, area_no_)
                                           : QString::number(a + 1));
        }
        const QString mean = value(field(QStringLiteral("strength_avg")), c, std::nullopt);
        const QString estimate = value(field(QStringLiteral("strength_estimate")), c, std::nullopt);
        return report::chart_png(bars, labels, mean.toDouble(), mean, estimate.toDouble(), estimate, chinese_,
                                 width_mm, height_mm);
    }

    ReportField field_by_name(const QString& name) override {
        const auto it = index_.find(name);
        if (it != index_.end()) return ReportField(this, it->second, 1);
        const int id = static_cast<int>(names_.size());
        names_.push_back(name);
        index_[name] = id;
        // A field bound once the records are read keeps no values.
        slot_.push_back(!fetching_ && wanted_.count(name) > 0 ? static_cast<int>(kept_++) : -1);
        return ReportField(this, id, 1);
    }

protected:
    void store_integer(int f, std::uint64_t, std::int32_t value) override { store_text(f, 1, QString::number(value)); }
    void store_text(int f, std::uint64_t, const QString& value) override {
        const auto i = static_cast<std::size_t>(f);
        if (!filling_ || slot_[i] < 0) return;
        // A set value is never null, so that an area's fields tell it from
        // a component without areas.
        cells_[records_ * width_ + static_cast<std::size_t>(slot_[i])] = value.isNull() ? QStringLiteral("") : value;
    }

private:
    struct Component {
        std::size_t first;  // record
        std::size_t areas;
    };
    bool areas_;
    bool chinese_;
    std::set<QString> wanted_;
    std::vector<QString> names_;
    std::unordered_map<QString, int> index_;
    std::unordered_map<QString, FieldLevel> level_of_;
    std::vector<int> slot_;  // per field, its column among the kept ones or -1
    std::size_t kept_ = 0;
    std::size_t width_ = 0;  // kept fields per record
    std::vector<QString> cells_;
    std::size_t records_ = 0;
    bool fetching_ = false;
    bool filling_ = false;
    std::vector<Component> components_;
    int data_id_ = -1;
    int area_no_ = -1;
};

bool names_area_field(const DocxTemplate& t) {
    const std::vector<QString>& names = TestRecordFeed::field_names();
    const std::size_t first_area = TestRecordFeed::kHeaderFieldCount + TestRecordFeed::kComponentFieldCount;
    for (const QString& used : t.field_names()) {
        if (std::find(names.begin() + static_cast<std::ptrdiff_t>(first_area), names.end(), used) != names.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

QByteArray chart_png(const std::vector<double>& bars, const std::vector<QString>& labels, double mean,
                     const QString& mean_text, double estimate, const QString& estimate_text, bool chinese,
                     double width_mm, double height_mm) {
    ReportTemplate t;
    t.fonts = {FontDef{QStringLiteral("default"), QStringLiteral("宋体"), 8, false}};
    PlacedChart chart;
    chart.rect_mm = QRectF(0, 0, width_mm, height_mm);
    chart.def.height_mm = height_mm;
    chart.def.width_mm = width_mm;
    chart.def.title = chinese ? QStringLiteral("测区强度") : QStringLiteral("Area strength");
    chart.def.unit = QStringLiteral("MPa");
    chart.def.bars = 0;
    chart.def.lines = {ChartLine{0, chinese ? QStringLiteral("平均值") : QStringLiteral("Mean"), 0xC0504D, false},
                       ChartLine{0, chinese ? QStringLiteral("推定值") : QStringLiteral("Estimate"), 0x2E7D32, true}};
    chart.bars = bars;
    chart.labels = labels;
    if (!mean_text.isEmpty()) {
        chart.lines.push_back(mean);
        chart.line_defs.push_back(0);
        chart.line_texts.push_back(mean_text);
    }
    if (!estimate_text.isEmpty()) {
        chart.lines.push_back(estimate);
        chart.line_defs.push_back(1);
        chart.line_texts.push_back(estimate_text);
    }
    chart.record = 0;
    ReportLayout layout;
    layout.width_mm = width_mm;
    layout.height_mm = height_mm;
    layout.pages.push_back(LaidOutPage{{}, {chart}, {}});

    const auto pixels = [](double mm) { return std::max(1, static_cast<int>(std::lround(mm / 25.4 * kChartDpi))); };
    QImage image(pixels(width_mm), pixels(height_mm), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dots_per_metre = static_cast<int>(std::lround(kChartDpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        render_page(painter, image, t, layout, 0);
    }
    // A chart is a few flat colours and their antialiased edges: a palette
    // picture, deflated fast, as a long record sheet has thousands of them.
    return encode_png(image);
}

Result<QByteArray> fill_docx_report(const DocxTemplate& t, const ReboundFile& project, const platform::Clock& clock,
                                    const ComponentSelection& components, const DocxProgress& progress) {
    Result<std::unique_ptr<ZipBytes>> package = fill_docx_package(t, project, clock, components, progress);
    if (!package) return package.error();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>((*package)->size()));
    const bool read = (*package)->write([&](const char* data, std::size_t size) {
        bytes.append(data, static_cast<qsizetype>(size));
        return true;
    });
    if (!read) {
        FileError e = package_error(t.file(), "docx_package_failed", {"the package cannot be read back"},
                                    "the document cannot be packed: the package cannot be read back");
        e.kind = FileError::Kind::WriteFailed;
        return e;
    }
    return bytes;
}

Result<std::unique_ptr<ZipBytes>> fill_docx_package(const DocxTemplate& t, const ReboundFile& project,
                                                    const platform::Clock& clock, const ComponentSelection& components,
                                                    const DocxProgress& progress) {
    const bool areas = t.repeats_components() || names_area_field(t);
    const QString language = t.is_chinese() ? QStringLiteral("zh_CN") : QStringLiteral("en");
    FeedValues values(t, areas, t.is_chinese());
    if (areas) {
        ReboundFile selected;
        const ReboundFile* source = &project;
        if (components) {
            // The record sheet's feed takes a project: one of the chosen
            // components, header and all.
            selected = project;
            selected.components.clear();
            for (std::size_t i : *components) {
                if (i < project.components.size()) selected.components.push_back(project.components[i]);
            }
            source = &selected;
        }
        TestRecordFeed feed(*source, clock, language);
        values.fetch(feed);
    } else if (components) {
        ReportFeed feed(project, clock, *components);
        values.fetch(feed);
    } else {
        ReportFeed feed(project, clock);
        values.fetch(feed);
    }
    return t.fill_package(values, progress);
}

Result<void> write_docx_report(const std::filesystem::path& template_file, const std::filesystem::path& output,
                               const ReboundFile& project, const platform::Clock& clock,
                               const ComponentSelection& components, const DocxProgress& progress) {
    // The template is never written over, whatever name reaches it.
    const std::filesystem::path inputs[] = {template_file};
    if (const Result<void> distinct = platform::refuse_output_over_inputs(output, inputs); !distinct) {
        return distinct.error();
    }
    Result<DocxTemplate> t = DocxTemplate::read_file(template_file);
    if (!t) return t.error();
    Result<std::unique_ptr<ZipBytes>> package = fill_docx_package(*t, project, clock, components, progress);
    if (!package) return package.error();
    // Straight from the package writer's memory into the staging file.
    return platform::write_file_atomically(output, [&](platform::ByteSink& sink) {
        return (*package)->write([&](const char* data, std::size_t size) { return sink.write(data, size); });
    });
}

}  // namespace rebound::report
