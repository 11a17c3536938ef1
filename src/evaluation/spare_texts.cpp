#include "evaluation/spare_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>

#include "model/number_text.h"

namespace rebound {

namespace {

constexpr std::string_view kBatchKey = "batch";
constexpr std::string_view kKKey = "k";
constexpr std::string_view kLotKey = "lot";
constexpr std::string_view kMethodKey = "method";
constexpr std::string_view kCoresKey = "cores";
constexpr std::string_view kPumpedKey = "pumped";
constexpr std::string_view kArithmeticKey = "arithmetic";

bool is_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_value_char(char c) {
    return c >= 0x20 && c <= 0x7e && c != ';';
}

bool is_header_key(std::string_view key) {
    return key == kBatchKey || key == kKKey || key == kLotKey || key == kMethodKey;
}

// A number as the spare texts write it: plain decimal with ".", no sign
// other than "-", no spaces.
std::optional<double> parse_number(std::string_view text) {
    double value = 0.0;
    if (text.empty()) return std::nullopt;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parse_count(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string number_text(double value) {
    // Fixed notation: the smallest positive double takes over 300 digits.
    char buffer[512];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// Why a text is no list of key=value pairs.
Message not_pairs() {
    return coded("spare_not_pairs", {}, "not key=value pairs");
}

// The settings of one header text's pairs laid over `settings`; a coded
// phrase when a known key holds a value out of its range.
std::optional<Message> apply_header_pairs(const SparePairs& pairs, BatchSettings& settings) {
    for (const auto& [key, value] : pairs) {
        if (key == kBatchKey) {
            if (value != "0" && value != "1") return coded("spare_batch_flag", {}, "batch must be 0 or 1");
            settings.enabled = value == "1";
        } else if (key == kKKey) {
            const auto k = parse_number(value);
            if (!k || !batch_rules::k_in_range(*k)) {
                return coded("spare_k_range", {one_decimal(batch_rules::kMinK), one_decimal(batch_rules::kMaxK)},
                             "k must be a number from %1 to %2");
            }
            settings.k = *k;
        } else if (key == kLotKey) {
            const auto lot = parse_count(value);
            if (!lot || *lot == 0 || *lot > batch_rules::kMaxLotSize) {
                return coded("spare_lot_range", {std::to_string(batch_rules::kMaxLotSize)},
                             "lot must be a whole number from 1 to %1");
            }
            settings.lot_size = static_cast<std::uint32_t>(*lot);
        } else if (key == kMethodKey) {
            const auto method = method_from_name(value);
            if (!method) return coded("spare_method", {}, "method must be amount or coefficient");
            settings.method = *method;
        }
    }
    return std::nullopt;
}

// The cores of a "cores" value: "3:32.5,5:30.1"; nullopt when malformed.
std::optional<std::vector<CoreSample>> parse_cores(std::string_view value, std::size_t component) {
    std::vector<CoreSample> cores;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = value.substr(0, comma);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto area = parse_count(item.substr(0, colon));
        const auto strength = parse_number(item.substr(colon + 1));
        if (!area || *area == 0 || !strength || !(*strength > 0.0) || *strength > batch_rules::kMaxCoreStrength) {
            return std::nullopt;
        }
        cores.push_back({component, static_cast<std::size_t>(*area - 1), *strength});
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
        if (value.empty()) return std::nullopt;  // a trailing comma
    }
    return cores;
}

std::string cores_value(const std::vector<CoreSample>& cores, std::size_t component) {
    std::string value;
    for (const CoreSample& core : cores) {
        if (core.component != component) continue;
        if (!value.empty()) value += ',';
        value += std::to_string(core.area + 1) + ':' + number_text(core.strength);
    }
    return value;
}

// Sets, replaces or (for an empty value) removes a key, keeping the order of
// the others; a new key goes to the end.
void set_pair(SparePairs& pairs, std::string_view key, const std::string& value) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
    if (value.empty()) {
        if (it != pairs.end()) pairs.erase(it);
    } else if (it != pairs.end()) {
        it->second = value;
    } else {
        pairs.emplace_back(std::string(key), value);
    }
}

std::optional<Message> header_problem(const std::string& text) {
    const auto pairs = parse_spare_text(text);
    if (!pairs) return not_pairs();
    BatchSettings scratch;
    return apply_header_pairs(*pairs, scratch);
}

}  // namespace

std::optional<SparePairs> parse_spare_text(std::string_view text) {
    SparePairs pairs;
    if (text.empty()) return pairs;
    // The keys seen so far, to find one given twice in time linear in the
    // pairs (a text may hold many thousands of them).
    std::unordered_set<std::string_view> keys;
    while (true) {
        const std::size_t semicolon = text.find(';');
        const std::string_view item = text.substr(0, semicolon);
        const std::size_t equals = item.find('=');
        if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        if (!std::all_of(key.begin(), key.end(), is_key_char)) return std::nullopt;
        if (!std::all_of(value.begin(), value.end(), is_value_char)) return std::nullopt;
        if (!keys.insert(key).second) return std::nullopt;  // a key twice: which one holds is not clear
        pairs.emplace_back(std::string(key), std::string(value));
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return pairs;
}

std::string format_spare_text(const SparePairs& pairs) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) text += ';';
        text += key;
        text += '=';
        text += value;
    }
    return text;
}

std::optional<std::vector<CoreSample>> read_component_cores(const ComponentInfo& component, std::size_t index) {
    const auto pairs = parse_spare_text(component.reserved_text);
    if (!pairs) return std::nullopt;
    for (const auto& [key, value] : *pairs) {
        if (key == kCoresKey) return parse_cores(value, index);
    }
    return std::vector<CoreSample>{};
}

ProjectBatchData read_batch_data(const ReboundFile& project) {
    ProjectBatchData data;
    // reserved_text2 first, so that reserved_text1 wins where both hold a key.
    const std::pair<const std::string*, UnparsableSpareText::Where> header[] = {
        {&project.reserved_text2, UnparsableSpareText::Where::HeaderText2},
        {&project.reserved_text1, UnparsableSpareText::Where::HeaderText1},
    };
    std::vector<UnparsableSpareText> header_problems;
    for (const auto& [text, where] : header) {
        const auto pairs = parse_spare_text(*text);
        std::optional<Message> problem;
        BatchSettings settings = data.settings;
        if (!pairs) {
            problem = not_pairs();
        } else {
            problem = apply_header_pairs(*pairs, settings);
        }
        if (problem) {
            header_problems.push_back({where, 0, *text, *problem});
        } else {
            data.settings = settings;
        }
    }
    std::reverse(header_problems.begin(), header_problems.end());
    data.unparsable = std::move(header_problems);
    for (std::size_t i = 0; i < project.components.size(); ++i) {
        const ComponentInfo& c = project.components[i];
        if (c.reserved_text.empty()) continue;
        const auto cores = read_component_cores(c, i);
        if (!cores) {
            data.unparsable.push_back(
                {UnparsableSpareText::Where::Component, i, c.reserved_text,
                 coded("spare_cores", {},
                       "not key=value pairs, or cores not AREA:MPa from area 1 and above 0 MPa")});
            continue;
        }
        data.cores.insert(data.cores.end(), cores->begin(), cores->end());
    }
    return data;
}

std::optional<HeaderSpareTexts> header_texts_with(const ReboundFile& project, const BatchSettings& settings) {
    HeaderSpareTexts out{project.reserved_text1, project.reserved_text2};
    const bool usable1 = !header_problem(project.reserved_text1);
    const bool usable2 = !header_problem(project.reserved_text2);
    // Take the settings out of every text that parses ...
    for (auto [text, usable] : {std::pair{&out.text1, usable1}, std::pair{&out.text2, usable2}}) {
        if (!usable) continue;
        SparePairs pairs = *parse_spare_text(*text);
        std::erase_if(pairs, [](const auto& p) { return is_header_key(p.first); });
        *text = format_spare_text(pairs);
    }
    // ... and put what differs from the defaults into the first one.
    SparePairs ours;
    const BatchSettings defaults;
    if (settings.enabled) ours.emplace_back(kBatchKey, "1");
    if (settings.k != defaults.k) ours.emplace_back(kKKey, number_text(settings.k));
    if (settings.lot_size != 0) ours.emplace_back(kLotKey, std::to_string(settings.lot_size));
    if (settings.method != defaults.method) ours.emplace_back(kMethodKey, method_name(settings.method));
    if (ours.empty()) {
        // Nothing to keep: a text that does not parse is no obstacle.
        return out;
    }
    std::string* target = usable1 ? &out.text1 : usable2 ? &out.text2 : nullptr;
    if (!target) return std::nullopt;
    SparePairs pairs = *parse_spare_text(*target);
    for (auto& [key, value] : ours) set_pair(pairs, key, value);
    *target = format_spare_text(pairs);
    return out;
}

std::optional<std::string> component_text_with(const ComponentInfo& component, std::size_t index,
                                               const std::vector<CoreSample>& cores) {
    if (!read_component_cores(component, index)) return std::nullopt;
    auto pairs = parse_spare_text(component.reserved_text);
    set_pair(*pairs, kCoresKey, cores_value(cores, index));
    return format_spare_text(*pairs);
}

std::optional<UnparsableSpareText> write_batch_data(ReboundFile& project, const BatchSettings& settings,
                                                    const std::vector<CoreSample>& cores) {
    const auto header = header_texts_with(project, settings);
    if (!header) {
        return UnparsableSpareText{UnparsableSpareText::Where::HeaderText1, 0, project.reserved_text1,
                                   coded("spare_no_header_room", {},
                                         "neither header spare text can take the batch settings")};
    }
    // The cores by component, so that every component's text is written
    // from its own cores: many cores over many components cost their sum.
    std::vector<std::vector<CoreSample>> by_component(project.components.size());
    for (const CoreSample& core : cores) {
        if (core.component < by_component.size()) by_component[core.component].push_back(core);
    }
    std::vector<std::string> component_texts(project.components.size());
    for (std::size_t i = 0; i < project.components.size(); ++i) {
        const ComponentInfo& c = project.components[i];
        const bool has_cores = !by_component[i].empty();
        const auto text = component_text_with(c, i, by_component[i]);
        if (!text) {
            // A text that does not parse stays as it is; it is an obstacle
            // only when cores are to go there.
            if (has_cores) {
                return UnparsableSpareText{UnparsableSpareText::Where::Component, i, c.reserved_text,
                                           coded("spare_no_cores_room", {}, "it cannot take the cores")};
            }
            component_texts[i] = c.reserved_text;
        } else {
            component_texts[i] = *text;
        }
    }
    project.reserved_text1 = header->text1;
    project.reserved_text2 = header->text2;
    for (std::size_t i = 0; i < project.components.size(); ++i) {
        project.components[i].reserved_text = std::move(component_texts[i]);
    }
    return std::nullopt;
}

ProjectBatch evaluate_project_batch(const ReboundFile& project) {
    ProjectBatch batch;
    batch.data = read_batch_data(project);
    batch.components = ticked_components(project);
    for (const CoreSample& core : batch.data.cores) {
        if (std::binary_search(batch.components.begin(), batch.components.end(), core.component)) {
            batch.cores.push_back(core);
        }
    }
    batch.evaluation = evaluate_batch(project, batch.components, batch.data.settings, batch.cores);
    return batch;
}

std::vector<ComponentCorrection> component_corrections(const ReboundFile& project, const ProjectBatchData& data) {
    std::vector<ComponentCorrection> out;
    for (const CoreSample& core : data.cores) {
        if (core.component >= project.components.size()) continue;
        if (out.empty() || out.back().component != core.component) out.push_back({core.component, {}, {}});
        out.back().cores.push_back(core);
    }
    for (ComponentCorrection& c : out) {
        const std::size_t only[] = {c.component};
        c.evaluation = evaluate_batch(project, only, data.settings, c.cores);
    }
    return out;
}

std::optional<std::string> spare_text_with(std::string_view text, std::string_view key, const std::string& value) {
    auto pairs = parse_spare_text(text);
    if (!pairs) return std::nullopt;
    set_pair(*pairs, key, value);
    return format_spare_text(*pairs);
}

EvaluationRules read_evaluation_rules(const ReboundFile& project) {
    EvaluationRules rules;
    // reserved_text2 first, so that reserved_text1 wins where both hold a key.
    for (const std::string* text : {&project.reserved_text2, &project.reserved_text1}) {
        const auto pairs = parse_spare_text(*text);
        if (!pairs) continue;
        for (const auto& [key, value] : *pairs) {
            if (key == kPumpedKey) rules.pumped = value == "curve" ? PumpedRule::Curve : PumpedRule::Correction;
            if (key == kArithmeticKey) {
                rules.arithmetic = value == "standard" ? Arithmetic::Standard : Arithmetic::Device;
            }
        }
    }
    return rules;
}

std::optional<HeaderSpareTexts> header_texts_with_rules(const ReboundFile& project, const EvaluationRules& rules) {
    HeaderSpareTexts out{project.reserved_text1, project.reserved_text2};
    const bool usable1 = parse_spare_text(project.reserved_text1).has_value();
    const bool usable2 = parse_spare_text(project.reserved_text2).has_value();
    for (auto [text, usable] : {std::pair{&out.text1, usable1}, std::pair{&out.text2, usable2}}) {
        if (!usable) continue;
        *text = *spare_text_with(*text, kPumpedKey, {});
        *text = *spare_text_with(*text, kArithmeticKey, {});
    }
    const std::string pumped = rules.pumped == PumpedRule::Curve ? "curve" : "";
    const std::string arithmetic = rules.arithmetic == Arithmetic::Standard ? "standard" : "";
    if (pumped.empty() && arithmetic.empty()) return out;
    std::string* target = usable1 ? &out.text1 : usable2 ? &out.text2 : nullptr;
    if (!target) return std::nullopt;
    *target = *spare_text_with(*target, kPumpedKey, pumped);
    *target = *spare_text_with(*target, kArithmeticKey, arithmetic);
    return out;
}

namespace {

// The keys of the report particulars, in the order they are written.
struct ParticularKey {
    std::string_view key;
    std::string ReportParticulars::*member;
};
constexpr ParticularKey kParticularKeys[] = {
    {"witness_unit", &ReportParticulars::witness_unit},
    {"witness", &ReportParticulars::witness},
    {"witness_cert", &ReportParticulars::witness_certificate},
    {"category", &ReportParticulars::test_category},
    {"cal_before", &ReportParticulars::calibration_before},
    {"cal_after", &ReportParticulars::calibration_after},
    {"tester", &ReportParticulars::tester},
    {"reviewer", &ReportParticulars::reviewer},
    {"approver", &ReportParticulars::approver},
};

bool is_particular_key(std::string_view key) {
    return std::any_of(std::begin(kParticularKeys), std::end(kParticularKeys),
                       [key](const ParticularKey& k) { return k.key == key; });
}

std::string percent_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f && c != '%' && c != ';' && c != '=') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::optional<std::string> percent_decode(std::string_view text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;  // a % without its two digits
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

ReportParticulars read_report_particulars(const ReboundFile& project) {
    ReportParticulars particulars;
    // reserved_text2 first, so that reserved_text1 wins where both hold a key.
    for (const std::string* text : {&project.reserved_text2, &project.reserved_text1}) {
        const auto pairs = parse_spare_text(*text);
        if (!pairs) continue;
        for (const auto& [key, value] : *pairs) {
            for (const ParticularKey& k : kParticularKeys) {
                if (k.key != key) continue;
                if (auto decoded = percent_decode(value)) particulars.*(k.member) = std::move(*decoded);
            }
        }
    }
    return particulars;
}

std::optional<HeaderSpareTexts> header_texts_with_particulars(const ReboundFile& project,
                                                              const ReportParticulars& particulars) {
    HeaderSpareTexts out{project.reserved_text1, project.reserved_text2};
    const bool usable1 = parse_spare_text(project.reserved_text1).has_value();
    const bool usable2 = parse_spare_text(project.reserved_text2).has_value();
    for (auto [text, usable] : {std::pair{&out.text1, usable1}, std::pair{&out.text2, usable2}}) {
        if (!usable) continue;
        SparePairs pairs = *parse_spare_text(*text);
        std::erase_if(pairs, [](const auto& p) { return is_particular_key(p.first); });
        *text = format_spare_text(pairs);
    }
    SparePairs ours;
    for (const ParticularKey& k : kParticularKeys) {
        std::string value = particulars.*(k.member);
        std::replace(value.begin(), value.end(), '\n', ' ');
        std::replace(value.begin(), value.end(), '\r', ' ');
        if (!value.empty()) ours.emplace_back(std::string(k.key), percent_encode(value));
    }
    if (ours.empty()) return out;
    std::string* target = usable1 ? &out.text1 : usable2 ? &out.text2 : nullptr;
    if (!target) return std::nullopt;
    SparePairs pairs = *parse_spare_text(*target);
    for (auto& [key, value] : ours) set_pair(pairs, key, value);
    *target = format_spare_text(pairs);
    return out;
}

bool calibration_text_valid(std::string_view text) {
    if (text.empty()) return true;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
        return false;
    }
    const auto value = parse_number(text);
    return value && *value > 0.0 && *value <= 100.0;
}

Message kept_notice(const UnparsableSpareText& text) {
    switch (text.where) {
        case UnparsableSpareText::Where::HeaderText1:
            return coded("spare_kept_first", {}, "the project's first spare text is kept unchanged and not used");
        case UnparsableSpareText::Where::HeaderText2:
            return coded("spare_kept_second", {}, "the project's second spare text is kept unchanged and not used");
        case UnparsableSpareText::Where::Component:
            break;
    }
    return coded("spare_kept_component", {std::to_string(text.component + 1)},
                 "the spare text of component %1 is kept unchanged and not used");
}

std::string describe(const UnparsableSpareText& text) {
    return kept_notice(text).english + ": " + text.reason.english;
}

}  // namespace rebound
