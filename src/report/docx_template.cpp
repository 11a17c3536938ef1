#include "report/docx_template.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/input_file.h"
#include "platform/qt_bridge.h"
#include "report/zip_package.h"

namespace rebound::report {

namespace {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kStrictNs = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kDocumentRels = QStringLiteral("word/_rels/document.xml.rels");
const QString kContentTypes = QStringLiteral("[Content_Types].xml");

// The chart's height; its width is the text column's.
constexpr double kChartHeightMm = 40.0;
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kEmuPerMm = 36000.0;
// The largest template read: a laboratory's template with its logo is well
// below a megabyte.
constexpr std::size_t kMaxTemplateSize = std::size_t{64} << 20;

enum class Kind : std::uint8_t { Other, P, PPr, R, T, Tr, SectPr, PgSz, PgMar };

struct Node {
    int parent = -1;
    Kind kind = Kind::Other;
    bool dirty = false;  // holds a placeholder somewhere inside
    qsizetype start = 0;     // of the start tag
    qsizetype open_end = 0;  // after the start tag
    qsizetype end = 0;       // after the end tag
    std::vector<int> children;
};

enum class HolderKind { Field, Chart, EachOpen, EachClose };

struct Holder {
    HolderKind kind = HolderKind::Field;
    qsizetype begin = 0;  // in the paragraph's joined text, at "{{"
    qsizetype end = 0;    // after "}}"
    QString name;
};

struct TextPiece {
    int node = -1;  // the w:t element
    qsizetype begin = 0;  // its text's place in the joined text
    QString text;
};

struct Para {
    int node = -1;
    int number = 0;  // 1-based, in the part's order
    QString joined;
    std::vector<TextPiece> pieces;
    std::vector<Holder> holders;
};

struct Part {
    QString name;
    std::size_t entry = 0;
    QString text;
    bool bom = false;
    bool body = false;  // the main document, where blocks and charts may stand
    std::vector<Node> nodes;
    std::vector<Para> paras;                 // those holding placeholders
    std::vector<int> para_of;                // node -> index in paras, or -1
    std::vector<std::pair<qsizetype, double>> sections;  // end of each w:sectPr, text width in mm
};

FileError placed(FileError e, const Part& part, int paragraph) {
    const std::string name = part.name.toStdString();
    e.prefix("docx_where", {name, std::to_string(paragraph)}, name + ", paragraph " + std::to_string(paragraph));
    return e;
}

Kind kind_of(const QXmlStreamReader& r) {
    if (r.namespaceUri() != kMainNs && r.namespaceUri() != kStrictNs) return Kind::Other;
    const QStringView n = r.name();
    if (n == u"p") return Kind::P;
    if (n == u"pPr") return Kind::PPr;
    if (n == u"r") return Kind::R;
    if (n == u"t") return Kind::T;
    if (n == u"tr") return Kind::Tr;
    if (n == u"sectPr") return Kind::SectPr;
    if (n == u"pgSz") return Kind::PgSz;
    if (n == u"pgMar") return Kind::PgMar;
    return Kind::Other;
}

double twips_attribute(const QXmlStreamReader& r, const char* name) {
    for (const QXmlStreamAttribute& a : r.attributes()) {
        if (a.name() == QLatin1String(name)) return a.value().toDouble();
    }
    return 0;
}

bool is_field_name(const QString& s) {
    if (s.isEmpty()) return false;
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c == u'_' || (c.unicode() < 128 && c.isLetterOrNumber()); });
}

// Finds the placeholders of a paragraph's text.
Result<std::vector<Holder>> find_holders(const Part& part, const Para& p, const std::filesystem::path& file) {
    std::vector<Holder> holders;
    const QString& s = p.joined;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = s.indexOf(QLatin1String("{{"), from);
        if (open < 0) break;
        const qsizetype close = s.indexOf(QLatin1String("}}"), open + 2);
        const qsizetype next = s.indexOf(QLatin1String("{{"), open + 2);
        if (close < 0 || (next >= 0 && next < close)) {
            const std::string start = s.mid(open, 24).toStdString();
            return placed(package_error(file, "docx_unclosed", {start}, "\"" + start + "\" has no closing \"}}\""),
                          part, p.number);
        }
        Holder h;
        h.begin = open;
        h.end = close + 2;
        const QString inner = s.mid(open + 2, close - open - 2).simplified();
        const std::string shown = "{{" + inner.toStdString() + "}}";
        if (inner.startsWith(u'#')) {
            if (inner != QLatin1String("#each component")) {
                return placed(package_error(file, "docx_block_unknown", {shown},
                                             "\"" + shown + "\" is no block; \"{{#each component}}\" repeats one"),
                              part, p.number);
            }
            h.kind = HolderKind::EachOpen;
        } else if (inner.startsWith(u'/')) {
            if (inner != QLatin1String("/each")) {
                return placed(package_error(file, "docx_block_unknown", {shown},
                                             "\"" + shown + "\" is no block; \"{{#each component}}\" repeats one"),
                              part, p.number);
            }
            h.kind = HolderKind::EachClose;
        } else if (inner == QLatin1String("chart")) {
            h.kind = HolderKind::Chart;
        } else {
            h.kind = HolderKind::Field;
        }
        h.name = inner;
        if (h.kind != HolderKind::Field) {
            const bool alone = s.left(open).trimmed().isEmpty() && s.mid(h.end).trimmed().isEmpty();
            if (!alone) {
                return placed(package_error(file, "docx_not_alone", {shown},
                                             "\"" + shown + "\" must stand alone in its paragraph"),
                              part, p.number);
            }
            if (!part.body) {
                return placed(package_error(file, "docx_body_only", {shown},
                                             "\"" + shown + "\" may stand only in the document's body"),
                              part, p.number);
            }
        }
        holders.push_back(h);
        from = h.end;
    }
    return holders;
}

// Reads one XML part into its element tree and its paragraphs' texts.
Result<Part> parse_part(const QString& name, std::size_t entry, const QByteArray& bytes,
                        const std::filesystem::path& file) {
    Part part;
    part.name = name;
    part.entry = entry;
    part.body = name == kDocumentPart;
    part.text = QString::fromUtf8(bytes);
    if (part.text.startsWith(QChar(0xFEFF))) {
        part.bom = true;
        part.text.remove(0, 1);
    }
    QXmlStreamReader r(part.text);
    std::vector<int> stack;
    std::vector<int> paragraphs;  // open w:p elements
    int collecting = -1;          // the w:t being read, inside a run of a paragraph
    QString collected;
    std::vector<Para> all;
    double page_width = 0, margins = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        const qsizetype now = r.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            Node n;
            n.parent = stack.empty() ? -1 : stack.back();
            n.kind = kind_of(r);
            // A tag holds no "<" of its own; characters before it may have
            // been read ahead of it.
            n.start = part.text.lastIndexOf(u'<', now - 1);
            n.open_end = now;
            const int id = static_cast<int>(part.nodes.size());
            if (n.parent >= 0) part.nodes[static_cast<std::size_t>(n.parent)].children.push_back(id);
            if (n.kind == Kind::P) {
                paragraphs.push_back(static_cast<int>(all.size()));
                Para p;
                p.node = id;
                p.number = static_cast<int>(all.size()) + 1;
                all.push_back(std::move(p));
            } else if (n.kind == Kind::T && n.parent >= 0 &&
                       part.nodes[static_cast<std::size_t>(n.parent)].kind == Kind::R && !paragraphs.empty()) {
                collecting = id;
                collected.clear();
            } else if (n.kind == Kind::PgSz) {
                page_width = twips_attribute(r, "w");
            } else if (n.kind == Kind::PgMar) {
                margins = twips_attribute(r, "left") + twips_attribute(r, "right");
            }
            part.nodes.push_back(n);
            stack.push_back(id);
        } else if (token == QXmlStreamReader::EndElement) {
            if (stack.empty()) break;
            const int id = stack.back();
            stack.pop_back();
            Node& n = part.nodes[static_cast<std::size_t>(id)];
            n.end = now;
            if (id == collecting) {
                Para& p = all[static_cast<std::size_t>(paragraphs.back())];
                p.pieces.push_back(TextPiece{id, p.joined.size(), collected});
                p.joined += collected;
                collecting = -1;
            } else if (n.kind == Kind::P) {
                paragraphs.pop_back();
            } else if (n.kind == Kind::SectPr) {
                part.sections.emplace_back(n.end, std::max(10.0, (page_width - margins) / kTwipsPerMm));
            }
        } else if (token == QXmlStreamReader::Characters && collecting >= 0) {
            collected += r.text();
        }
    }
    if (r.hasError()) {
        const std::string part_name = name.toStdString();
        const std::string line = std::to_string(r.lineNumber());
        const std::string column = std::to_string(r.columnNumber());
        const std::string why = r.errorString().toStdString();
        return package_error(file, "docx_bad_xml", {part_name, line, column, why},
                              part_name + ": the XML cannot be read at line " + line + ", column " + column + ": " +
                                  why);
    }
    part.para_of.assign(part.nodes.size(), -1);
    for (Para& p : all) {
        if (!p.joined.contains(QLatin1String("{{")) && !p.joined.contains(QLatin1String("}}"))) continue;
        Result<std::vector<Holder>> holders = find_holders(part, p, file);
        if (!holders) return holders.error();
        if (holders->empty()) continue;
        p.holders = std::move(*holders);
        // Mark the paragraph's texts and everything around them.
        for (const TextPiece& piece : p.pieces) {
            for (int n = piece.node; n >= 0 && !part.nodes[static_cast<std::size_t>(n)].dirty;
                 n = part.nodes[static_cast<std::size_t>(n)].parent) {
                part.nodes[static_cast<std::size_t>(n)].dirty = true;
            }
        }
        for (int n = p.node; n >= 0; n = part.nodes[static_cast<std::size_t>(n)].parent) {
            part.nodes[static_cast<std::size_t>(n)].dirty = true;
        }
        part.para_of[static_cast<std::size_t>(p.node)] = static_cast<int>(part.paras.size());
        part.paras.push_back(std::move(p));
    }
    return part;
}

// The block placeholder a paragraph consists of, if it is one.
std::optional<HolderKind> block_of(const Part& part, int node) {
    const int p = part.para_of[static_cast<std::size_t>(node)];
    if (p < 0) return std::nullopt;
    const Para& para = part.paras[static_cast<std::size_t>(p)];
    const HolderKind k = para.holders.front().kind;
    if (k == HolderKind::EachOpen || k == HolderKind::EachClose) return k;
    return std::nullopt;
}

// Checks that every "{{#each component}}" has its "{{/each}}" among the same
// siblings, and that blocks do not nest.
Result<void> check_blocks(const Part& part, const std::filesystem::path& file) {
    for (const Node& n : part.nodes) {
        int open = -1;
        for (int child : n.children) {
            const std::optional<HolderKind> k = block_of(part, child);
            if (!k) continue;
            const int number = part.paras[static_cast<std::size_t>(part.para_of[static_cast<std::size_t>(child)])].number;
            if (*k == HolderKind::EachOpen) {
                if (open >= 0) {
                    return placed(package_error(file, "docx_each_nested", {},
                                                 "\"{{#each component}}\" inside another one"),
                                  part, number);
                }
                open = number;
            } else {
                if (open < 0) {
                    return placed(package_error(file, "docx_each_stray", {},
                                                 "\"{{/each}}\" without its \"{{#each component}}\""),
                                  part, number);
                }
                open = -1;
            }
        }
        if (open >= 0) {
            return placed(package_error(file, "docx_each_unclosed", {},
                                         "\"{{#each component}}\" without its \"{{/each}}\" after it"),
                          part, open);
        }
    }
    return {};
}

// Where the filled XML goes: a string that is moved to a temporary file
// whenever it grows large, so that a long record sheet is never held in
// memory as a whole.
class PartOutput {
public:
    static constexpr qsizetype kFlushAt = 1 << 22;

    PartOutput() : writer_(&buffer_) {}

    void raw(QStringView s) {
        buffer_.append(s);
        if (buffer_.size() > kFlushAt) flush();
    }
    QXmlStreamWriter& writer() { return writer_; }

    // Moves what was written so far to a temporary file.
    void flush() {
        if (!failed_ && !file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open()) failed_ = true;
        }
        if (!failed_ && file_->write(buffer_.toUtf8()) < 0) failed_ = true;
        buffer_.clear();
    }
    bool failed() const { return failed_; }
    bool in_file() const { return file_ != nullptr; }
    QString file_name() const { return file_ ? file_->fileName() : QString(); }
    QByteArray bytes() const { return buffer_.toUtf8(); }
    void close() {
        if (file_) {
            flush();
            if (!file_->flush()) failed_ = true;
        }
    }

private:
    QString buffer_;
    QXmlStreamWriter writer_;
    std::unique_ptr<QTemporaryFile> file_;
    bool failed_ = false;
};

struct Context {
    std::optional<std::size_t> component;
    std::optional<std::size_t> area;
};

class Cancelled {};

}  // namespace

struct DocxTemplate::Data {
    std::filesystem::path file;
    std::unique_ptr<ZipReader> zip;
    std::vector<Part> parts;
};

namespace {

// Fills one part.
class PartFiller {
public:
    PartFiller(const Part& part, const DocxValues& values, const std::vector<std::vector<int>>& fields,
               const DocxProgress& progress, PartOutput& out)
        : part_(part), values_(values), fields_(fields), progress_(progress), out_(out) {
        row_level_.assign(part.nodes.size(), -1);
        for (std::size_t p = 0; p < part.paras.size(); ++p) {
            int level = -1;
            for (std::size_t h = 0; h < part.paras[p].holders.size(); ++h) {
                const int f = fields_[p][h];
                if (f >= 0) level = std::max(level, static_cast<int>(values_.level(f)));
            }
            // The nearest row around the paragraph repeats with its fields.
            for (int n = part.paras[p].node; n >= 0; n = part.nodes[static_cast<std::size_t>(n)].parent) {
                if (part.nodes[static_cast<std::size_t>(n)].kind == Kind::Tr) {
                    row_level_[static_cast<std::size_t>(n)] = std::max(row_level_[static_cast<std::size_t>(n)], level);
                    break;
                }
            }
        }
    }

    struct Chart {
        QString target;  // media/...
        QString id;      // the relationship's
        QByteArray png;
    };

    void run(const std::function<Chart(std::size_t component, double width_mm)>& chart) {
        chart_ = &chart;
        const QString& t = part_.text;
        if (part_.nodes.empty()) {
            out_.raw(t);
            return;
        }
        const Node& root = part_.nodes.front();
        out_.raw(QStringView(t).left(root.start));
        put(0, Context{});
        out_.raw(QStringView(t).mid(root.end));
    }

private:
    QStringView slice(qsizetype from, qsizetype to) const { return QStringView(part_.text).mid(from, to - from); }

    void put(int id, const Context& ctx) {
        const Node& n = part_.nodes[static_cast<std::size_t>(id)];
        if (!n.dirty) {
            out_.raw(slice(n.start, n.end));
            return;
        }
        if (n.kind == Kind::T) {
            const auto it = replaced_.find(id);
            if (it != replaced_.end()) {
                write_text(it->second);
                return;
            }
        }
        if (n.kind == Kind::P) {
            const int p = part_.para_of[static_cast<std::size_t>(id)];
            if (p >= 0) {
                paragraph(static_cast<std::size_t>(p), ctx);
                return;
            }
        }
        if (n.kind == Kind::Tr && row_level_[static_cast<std::size_t>(id)] > 0) {
            row(id, ctx);
            return;
        }
        children(id, ctx);
    }

    // The start tag, the children (blocks repeated), the end tag.
    void children(int id, const Context& ctx) {
        const Node& n = part_.nodes[static_cast<std::size_t>(id)];
        out_.raw(slice(n.start, n.open_end));
        qsizetype pos = n.open_end;
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            const int c = n.children[i];
            const Node& child = part_.nodes[static_cast<std::size_t>(c)];
            out_.raw(slice(pos, child.start));
            if (block_of(part_, c) == HolderKind::EachOpen) {
                std::size_t close = i + 1;
                while (block_of(part_, n.children[close]) != HolderKind::EachClose) ++close;
                const std::size_t total = values_.component_count();
                for (std::size_t k = 0; k < total; ++k) {
                    Context inner{k, std::nullopt};
                    qsizetype at = child.end;
                    for (std::size_t j = i + 1; j < close; ++j) {
                        const Node& m = part_.nodes[static_cast<std::size_t>(n.children[j])];
                        out_.raw(slice(at, m.start));
                        put(n.children[j], inner);
                        at = m.end;
                    }
                    if (progress_ && (k % 16 == 0 || k + 1 == total) && !progress_(k + 1, total)) throw Cancelled{};
                }
                i = close;
                pos = part_.nodes[static_cast<std::size_t>(n.children[close])].end;
                continue;
            }
            put(c, ctx);
            pos = child.end;
        }
        out_.raw(slice(pos, n.end));
    }

    void row(int id, const Context& ctx) {
        const auto level = static_cast<FieldLevel>(row_level_[static_cast<std::size_t>(id)]);
        auto components = [&](const std::function<void(std::size_t)>& each) {
            if (ctx.component) {
                each(*ctx.component);
                return;
            }
            const std::size_t total = values_.component_count();
            for (std::size_t c = 0; c < total; ++c) {
                each(c);
                if (progress_ && (c % 64 == 0 || c + 1 == total) && !progress_(c + 1, total)) throw Cancelled{};
            }
        };
        if (level == FieldLevel::Area) {
            components([&](std::size_t c) {
                const std::size_t areas = values_.area_count(c);
                for (std::size_t a = 0; a < areas; ++a) children(id, Context{c, a});
            });
        } else if (ctx.component) {
            children(id, ctx);
        } else {
            components([&](std::size_t c) { children(id, Context{c, std::nullopt}); });
        }
    }

    void write_text(const QString& value) {
        // Line breaks inside a value become breaks of the run.
        QXmlStreamWriter& w = out_.writer();
        const QStringList lines = value.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                w.writeEmptyElement(QStringLiteral("w:br"));
            }
            w.writeStartElement(QStringLiteral("w:t"));
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(lines[i]);
            w.writeEndElement();
        }
    }

    static QString clean(QString s) {
        s.remove(u'\r');
        // Characters XML cannot carry.
        for (QChar& c : s) {
            if (c.unicode() < 0x20 && c != u'\n' && c != u'\t') c = u' ';
        }
        return s;
    }

    void paragraph(std::size_t p, const Context& ctx) {
        const Para& para = part_.paras[p];
        const HolderKind first = para.holders.front().kind;
        if (first == HolderKind::Chart) {
            chart_paragraph(para, ctx);
            return;
        }
        // Each text element's new text: the value goes where "{{" starts,
        // the rest of the placeholder leaves the elements it spans.
        std::vector<QString> texts(para.pieces.size());
        std::size_t h = 0;
        for (std::size_t i = 0; i < para.pieces.size(); ++i) {
            const TextPiece& piece = para.pieces[i];
            const qsizetype begin = piece.begin;
            const qsizetype end = begin + piece.text.size();
            QString& out = texts[i];
            qsizetype at = begin;
            while (at < end) {
                while (h < para.holders.size() && para.holders[h].end <= at) ++h;
                if (h >= para.holders.size() || para.holders[h].begin >= end) {
                    out += QStringView(piece.text).mid(at - begin);
                    break;
                }
                const Holder& holder = para.holders[h];
                if (holder.begin > at) {
                    out += QStringView(piece.text).mid(at - begin, holder.begin - at);
                    at = holder.begin;
                }
                if (holder.begin == at && holder.kind == HolderKind::Field) {
                    out += clean(values_.value(fields_[p][h], ctx.component, ctx.area));
                }
                at = std::min(end, holder.end);
            }
        }
        for (std::size_t i = 0; i < para.pieces.size(); ++i) replaced_[para.pieces[i].node] = std::move(texts[i]);
        children(para.node, ctx);
        for (const TextPiece& piece : para.pieces) replaced_.erase(piece.node);
    }

    void chart_paragraph(const Para& para, const Context& ctx) {
        const Node& n = part_.nodes[static_cast<std::size_t>(para.node)];
        out_.raw(slice(n.start, n.open_end));
        for (int c : n.children) {
            const Node& child = part_.nodes[static_cast<std::size_t>(c)];
            if (child.kind == Kind::PPr) out_.raw(slice(child.start, child.end));
        }
        if (values_.component_count() > 0) {
            double width = 160;
            for (const auto& [end, w] : part_.sections) {
                if (end > n.start) {
                    width = w;
                    break;
                }
            }
            const Chart c = (*chart_)(ctx.component.value_or(0), width);
            drawing(c, width);
        }
        // The end tag, as the template writes it.
        const Node& last = part_.nodes[static_cast<std::size_t>(n.children.back())];
        out_.raw(slice(last.end, n.end));
    }

    // An inline picture: the run, its drawing and the picture's frame.
    void drawing(const Chart& c, double width_mm) {
        const qint64 cx = std::llround(width_mm * kEmuPerMm);
        const qint64 cy = std::llround(kChartHeightMm * kEmuPerMm);
        const int id = ++picture_id_;
        QXmlStreamWriter& w = out_.writer();
        w.writeStartElement(QStringLiteral("w:r"));
        w.writeStartElement(QStringLiteral("w:drawing"));
        w.writeStartElement(QStringLiteral("wp:inline"));
        w.writeAttribute(QStringLiteral("xmlns:wp"),
                         QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"));
        w.writeAttribute(QStringLiteral("xmlns:a"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"));
        w.writeAttribute(QStringLiteral("xmlns:pic"),
                         QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        w.writeAttribute(QStringLiteral("xmlns:r"),
                         QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
        for (const char* a : {"distT", "distB", "distL", "distR"}) w.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        w.writeEmptyElement(QStringLiteral("wp:extent"));
        w.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        w.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        w.writeEmptyElement(QStringLiteral("wp:docPr"));
        w.writeAttribute(QStringLiteral("id"), QString::number(90000 + id));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("Chart %1").arg(id));
        w.writeStartElement(QStringLiteral("a:graphic"));
        w.writeStartElement(QStringLiteral("a:graphicData"));
        w.writeAttribute(QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        w.writeStartElement(QStringLiteral("pic:pic"));
        w.writeStartElement(QStringLiteral("pic:nvPicPr"));
        w.writeEmptyElement(QStringLiteral("pic:cNvPr"));
        w.writeAttribute(QStringLiteral("id"), QString::number(90000 + id));
        w.writeAttribute(QStringLiteral("name"), c.target.section(u'/', -1));
        w.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
        w.writeEndElement();  // nvPicPr
        w.writeStartElement(QStringLiteral("pic:blipFill"));
        w.writeEmptyElement(QStringLiteral("a:blip"));
        w.writeAttribute(QStringLiteral("r:embed"), c.id);
        w.writeStartElement(QStringLiteral("a:stretch"));
        w.writeEmptyElement(QStringLiteral("a:fillRect"));
        w.writeEndElement();  // stretch
        w.writeEndElement();  // blipFill
        w.writeStartElement(QStringLiteral("pic:spPr"));
        w.writeStartElement(QStringLiteral("a:xfrm"));
        w.writeEmptyElement(QStringLiteral("a:off"));
        w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        w.writeEmptyElement(QStringLiteral("a:ext"));
        w.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        w.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        w.writeEndElement();  // xfrm
        w.writeStartElement(QStringLiteral("a:prstGeom"));
        w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        w.writeEmptyElement(QStringLiteral("a:avLst"));
        w.writeEndElement();  // prstGeom
        w.writeEndElement();  // spPr
        w.writeEndElement();  // pic
        w.writeEndElement();  // graphicData
        w.writeEndElement();  // graphic
        w.writeEndElement();  // inline
        w.writeEndElement();  // drawing
        w.writeEndElement();  // r
    }

    const Part& part_;
    const DocxValues& values_;
    const std::vector<std::vector<int>>& fields_;  // per paragraph, per placeholder
    const DocxProgress& progress_;
    PartOutput& out_;
    std::vector<int> row_level_;  // the highest level of the fields of each row, -1 none
    std::unordered_map<int, QString> replaced_;
    const std::function<Chart(std::size_t, double)>* chart_ = nullptr;
    int picture_id_ = 0;
};

// The relationships part with the charts' relationships added.
QByteArray with_relationships(const QByteArray& rels, const std::vector<PartFiller::Chart>& charts) {
    QString text = QString::fromUtf8(rels);
    const qsizetype close = text.lastIndexOf(QLatin1String("</Relationships>"));
    QString added;
    QXmlStreamWriter w(&added);
    for (const PartFiller::Chart& c : charts) {
        w.writeEmptyElement(QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), c.id);
        w.writeAttribute(QStringLiteral("Type"),
                         QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"));
        w.writeAttribute(QStringLiteral("Target"), c.target);
    }
    // Closes the last empty element, which the writer keeps open until
    // something follows.
    w.writeEndDocument();
    if (close < 0) {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
                               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
                added + QStringLiteral("</Relationships>"))
            .toUtf8();
    }
    text.insert(close, added);
    return text.toUtf8();
}

// The content types with PNG pictures declared, when they are not yet.
QByteArray with_png_type(const QByteArray& types) {
    static const QRegularExpression png(QStringLiteral("<Default\\s[^>]*Extension=\"png\""),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromUtf8(types);
    if (png.match(text).hasMatch()) return types;
    const qsizetype open = text.indexOf(QLatin1String("<Types"));
    const qsizetype after = open < 0 ? -1 : text.indexOf(u'>', open);
    if (after < 0) return types;
    text.insert(after + 1, QStringLiteral("<Default Extension=\"png\" ContentType=\"image/png\"/>"));
    return text.toUtf8();
}

bool is_text_part(const QString& name) {
    static const QRegularExpression parts(
        QStringLiteral("^word/(document|header[0-9]*|footer[0-9]*|footnotes|endnotes)\\.xml$"));
    return parts.match(name).hasMatch();
}

}  // namespace

DocxTemplate::DocxTemplate(std::unique_ptr<Data> data) : d_(std::move(data)) {}
DocxTemplate::~DocxTemplate() = default;
DocxTemplate::DocxTemplate(DocxTemplate&&) noexcept = default;
DocxTemplate& DocxTemplate::operator=(DocxTemplate&&) noexcept = default;

Result<DocxTemplate> DocxTemplate::read(QByteArray bytes, const std::filesystem::path& file) {
    auto data = std::make_unique<Data>();
    data->file = file;
    Result<std::unique_ptr<ZipReader>> zip = ZipReader::open(std::move(bytes), file);
    if (!zip) return zip.error();
    data->zip = std::move(*zip);
    if (!data->zip->find(kDocumentPart) || !data->zip->find(kContentTypes)) {
        FileError e = package_error(file, "docx_not_word", {}, "not a Word document: it has no word/document.xml");
        e.kind = FileError::Kind::Unsupported;
        return e;
    }
    const std::vector<QString>& names = data->zip->names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!is_text_part(names[i])) continue;
        Result<QByteArray> content = data->zip->read(i);
        if (!content) return content.error();
        Result<Part> part = parse_part(names[i], i, *content, file);
        if (!part) return part.error();
        if (const Result<void> blocks = check_blocks(*part, file); !blocks) return blocks.error();
        data->parts.push_back(std::move(*part));
    }
    return DocxTemplate(std::move(data));
}

Result<DocxTemplate> DocxTemplate::read_file(const std::filesystem::path& file) {
    // Read through the platform's one reader of small files: a missing file,
    // a folder or a template beyond the limit fails with the same coded
    // reasons as every other input.
    Result<std::string> bytes = platform::read_small_file(file, "a Word template", kMaxTemplateSize);
    if (!bytes) return bytes.error();
    return read(QByteArray::fromStdString(*bytes), file);
}

std::vector<QString> DocxTemplate::field_names() const {
    std::vector<QString> names;
    for (const Part& part : d_->parts) {
        for (const Para& p : part.paras) {
            for (const Holder& h : p.holders) {
                if (h.kind == HolderKind::Field) names.push_back(h.name);
            }
        }
    }
    return names;
}

const std::filesystem::path& DocxTemplate::file() const { return d_->file; }

bool DocxTemplate::repeats_components() const {
    for (const Part& part : d_->parts) {
        for (const Para& p : part.paras) {
            if (p.holders.front().kind == HolderKind::EachOpen) return true;
        }
    }
    return false;
}

bool DocxTemplate::is_chinese() const {
    for (const Part& part : d_->parts) {
        if (!part.body) continue;
        for (const QChar c : part.text) {
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
        }
    }
    return false;
}

namespace {

struct ChartJob {
    std::size_t component;
    double width_mm;
};

// Draws the charts into `charts` (one per job), on the caller's thread and
// as many others as there are further cores; the caller's reports the
// progress between its charts. Throws Cancelled when the progress cancels,
// after every thread has stopped; false when drawing failed (no memory).
bool draw_charts(const DocxValues& values, const std::vector<ChartJob>& jobs, std::vector<PartFiller::Chart>& charts,
                 const std::function<bool(std::size_t, std::size_t)>& progress) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    auto draw_next = [&]() -> bool {
        const std::size_t i = next.fetch_add(1);
        if (i >= jobs.size() || stop.load()) return false;
        try {
            charts[i].png = values.chart_png(jobs[i].component, jobs[i].width_mm, kChartHeightMm);
            if (charts[i].png.isEmpty()) failed = true;
        } catch (...) {
            failed = true;
        }
        if (failed.load()) stop = true;
        done.fetch_add(1);
        return true;
    };
    const int cores = std::max(1, QThread::idealThreadCount());
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(cores - 1), jobs.size() / 2);
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        threads.emplace_back(QThread::create([&] {
            while (draw_next()) {
            }
        }));
        threads.back()->start();
    }
    bool cancelled = false;
    while (draw_next()) {
        if (!cancelled && !progress(done.load(), jobs.size())) {
            cancelled = true;
            stop = true;
        }
    }
    for (const std::unique_ptr<QThread>& t : threads) t->wait();
    if (cancelled) throw Cancelled{};
    return !failed.load();
}

}  // namespace

bool is_cancelled(const FileError& error) {
    return !error.sentences.empty() && error.sentences.back().code == "docx_cancelled";
}

Result<QByteArray> DocxTemplate::fill(const DocxValues& values, const DocxProgress& progress) const {
    Result<std::unique_ptr<ZipBytes>> package = fill_package(values, progress);
    if (!package) return package.error();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>((*package)->size()));
    const bool ok = (*package)->write([&](const char* data, std::size_t size) {
        bytes.append(data, static_cast<qsizetype>(size));
        return true;
    });
    if (!ok) {
        FileError e = package_error(d_->file, "docx_package_failed", {"the package cannot be read back"},
                                    "the document cannot be packed: the package cannot be read back");
        e.kind = FileError::Kind::WriteFailed;
        return e;
    }
    return bytes;
}

Result<std::unique_ptr<ZipBytes>> DocxTemplate::fill_package(const DocxValues& values,
                                                             const DocxProgress& progress) const {
    const std::filesystem::path& file = d_->file;
    // Every placeholder names a field, or nothing is made.
    std::vector<std::vector<std::vector<int>>> fields(d_->parts.size());
    for (std::size_t i = 0; i < d_->parts.size(); ++i) {
        const Part& part = d_->parts[i];
        for (const Para& p : part.paras) {
            std::vector<int> ids;
            for (const Holder& h : p.holders) {
                int id = -1;
                if (h.kind == HolderKind::Field) {
                    id = is_field_name(h.name) ? values.field(h.name) : -1;
                    if (id < 0) {
                        const std::string name = h.name.toStdString();
                        return placed(package_error(file, "docx_unknown_field", {name},
                                                     "no field named \"" + name + "\""),
                                      part, p.number);
                    }
                }
                ids.push_back(id);
            }
            fields[i].push_back(std::move(ids));
        }
    }

    // The names of new parts and relationships must not meet the template's.
    std::vector<PartFiller::Chart> charts;
    std::vector<ChartJob> chart_jobs;
    auto chart = [&](std::size_t component, double width_mm) {
        PartFiller::Chart c;
        const int n = static_cast<int>(charts.size()) + 1;
        int attempt = 0;
        do {
            c.target = QStringLiteral("media/rebound_chart%1%2.png").arg(attempt == 0 ? QString() : QStringLiteral("_%1").arg(attempt)).arg(n);
            ++attempt;
        } while (d_->zip->find(QStringLiteral("word/") + c.target));
        c.id = QStringLiteral("rbChart%1").arg(n);
        // Drawn once the text is written, on every core (draw_charts).
        chart_jobs.push_back(ChartJob{component, width_mm});
        charts.push_back(c);
        return charts.back();
    };

    // Drawing the charts takes far longer than writing the text: the
    // progress gives the text one share of the work and the charts the rest.
    const std::size_t components = values.component_count();
    const bool has_charts = std::any_of(d_->parts.begin(), d_->parts.end(), [](const Part& part) {
        return std::any_of(part.paras.begin(), part.paras.end(),
                           [](const Para& p) { return p.holders.front().kind == HolderKind::Chart; });
    });
    constexpr std::size_t kChartShares = 9;
    DocxProgress text_progress = progress;
    if (progress && has_charts) {
        text_progress = [&](std::size_t done, std::size_t total) {
            return progress(done, total * (1 + kChartShares));
        };
    }
    auto chart_progress = [&](std::size_t done, std::size_t total) {
        if (!progress) return true;
        if (components == 0 || total == 0) return progress(done, total);
        return progress(components + kChartShares * components * done / total, components * (1 + kChartShares));
    };

    std::vector<std::unique_ptr<PartOutput>> outputs;
    try {
        for (std::size_t i = 0; i < d_->parts.size(); ++i) {
            auto out = std::make_unique<PartOutput>();
            const Part& part = d_->parts[i];
            if (part.bom) out->raw(QString(QChar(0xFEFF)));
            PartFiller(part, values, fields[i], text_progress, *out).run(chart);
            out->close();
            if (out->failed()) {
                FileError e = package_error(file, "write_failed", {}, "the file could not be written");
                e.kind = FileError::Kind::WriteFailed;
                return e;
            }
            outputs.push_back(std::move(out));
        }
        if (!draw_charts(values, chart_jobs, charts, chart_progress)) {
            FileError e = package_error(file, "write_failed", {}, "the file could not be written");
            e.kind = FileError::Kind::WriteFailed;
            return e;
        }
    } catch (const Cancelled&) {
        FileError e = package_error(file, "docx_cancelled", {}, "cancelled");
        e.kind = FileError::Kind::WriteFailed;
        return e;
    }
    ZipWriter writer;
    const std::vector<QString>& names = d_->zip->names();
    bool ok = true;
    for (std::size_t i = 0; i < names.size() && ok; ++i) {
        const auto part = std::find_if(d_->parts.begin(), d_->parts.end(), [i](const Part& p) { return p.entry == i; });
        if (part != d_->parts.end()) {
            PartOutput& out = *outputs[static_cast<std::size_t>(part - d_->parts.begin())];
            ok = out.in_file() ? writer.add_file(names[i], out.file_name()) : writer.add(names[i], out.bytes());
        } else if (!charts.empty() && names[i] == kDocumentRels) {
            Result<QByteArray> rels = d_->zip->read(i);
            if (!rels) return rels.error();
            ok = writer.add(names[i], with_relationships(*rels, charts));
        } else if (!charts.empty() && names[i] == kContentTypes) {
            Result<QByteArray> types = d_->zip->read(i);
            if (!types) return types.error();
            ok = writer.add(names[i], with_png_type(*types));
        } else {
            ok = writer.copy(*d_->zip, i);
        }
    }
    if (ok && !charts.empty() && !d_->zip->find(kDocumentRels)) {
        ok = writer.add(kDocumentRels, with_relationships({}, charts));
    }
    for (PartFiller::Chart& c : charts) {
        if (!ok) break;
        ok = writer.add(QStringLiteral("word/") + c.target, std::move(c.png), false);
    }
    std::unique_ptr<ZipBytes> package = ok ? writer.finish_package() : nullptr;
    if (!package) {
        const std::string why = writer.error().toStdString();
        FileError e = package_error(file, "docx_package_failed", {why}, "the document cannot be packed: " + why);
        e.kind = FileError::Kind::WriteFailed;
        return e;
    }
    return package;
}

}  // namespace rebound::report
