#include "settings/laboratory.h"

#include <algorithm>

#include "platform/files.h"
#include "settings/ini_file.h"
#include "settings/setting.h"

namespace rebound {

namespace {

constexpr const char* kSection = "laboratory";
// More statement lines than a report page holds are not looked for.
constexpr int kMaxStatements = 50;

std::string one_line(std::string value) {
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return value;
}

}  // namespace

std::filesystem::path laboratory_file(const std::filesystem::path& app_folder) {
    return app_folder / "Setting" / "laboratory.ini";
}

Result<Laboratory> read_laboratory(const std::filesystem::path& file) {
    const std::optional<std::string> content = read_whole_file(file);
    if (!content) {
        FileError e;
        e.kind = FileError::Kind::CannotOpen;
        e.file = file;
        e.say("cannot_open", {}, "cannot be opened");
        return e;
    }
    auto value = [&](const char* key) { return ini_read_value(*content, kSection, key).value_or(std::string()); };
    Laboratory lab;
    lab.name = value("name");
    lab.address = value("address");
    lab.telephone = value("telephone");
    lab.certificate = value("certificate");
    lab.tester = value("tester");
    lab.reviewer = value("reviewer");
    lab.approver = value("approver");
    for (int i = 1; i <= kMaxStatements; ++i) {
        const std::optional<std::string> line = ini_read_value(*content, kSection, "statement" + std::to_string(i));
        if (!line) break;
        lab.statements.push_back(*line);
    }
    // Lines emptied by an earlier write with fewer statements.
    while (!lab.statements.empty() && lab.statements.back().empty()) lab.statements.pop_back();
    return lab;
}

Result<void> write_laboratory(const std::filesystem::path& file, const Laboratory& lab) {
    const std::optional<std::string> existing = read_whole_file(file);
    std::string content = existing.value_or(std::string());
    auto put = [&](const std::string& key, const std::string& value) {
        content = ini_write_value(content, kSection, key, one_line(value));
    };
    put("name", lab.name);
    put("address", lab.address);
    put("telephone", lab.telephone);
    put("certificate", lab.certificate);
    std::size_t i = 0;
    for (; i < lab.statements.size(); ++i) put("statement" + std::to_string(i + 1), lab.statements[i]);
    // Statement lines of an earlier, longer text are emptied.
    for (; ini_read_value(content, kSection, "statement" + std::to_string(i + 1)); ++i) {
        put("statement" + std::to_string(i + 1), std::string());
    }
    put("tester", lab.tester);
    put("reviewer", lab.reviewer);
    put("approver", lab.approver);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return platform::write_file_atomically(file, [&](platform::ByteSink& sink) {
        return sink.write(content.data(), content.size());
    });
}

}  // namespace rebound
