// The testing laboratory that issues the reports: the same on every report,
// kept in "Setting/laboratory.ini" below the application folder, UTF-8:
//
//     [laboratory]
//     name=江南建设工程质量检测有限公司
//     address=...
//     telephone=...
//     certificate=...            qualification certificate number
//     statement1=...             the statements, one key per line, from 1
//     statement2=...
//     tester=...                 default names of tester, reviewer and
//     reviewer=...               approver, for a project that names none
//     approver=...
//
// Keys this program does not know, and everything else of the file, stay as
// they were when the laboratory is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"

namespace rebound {

struct Laboratory {
    std::string name;
    std::string address;
    std::string telephone;
    std::string certificate;
    std::vector<std::string> statements;  // one line each
    std::string tester;
    std::string reviewer;
    std::string approver;

    bool operator==(const Laboratory&) const = default;
};

// app_folder/Setting/laboratory.ini
std::filesystem::path laboratory_file(const std::filesystem::path& app_folder);

// The laboratory of the file; a missing file gives an empty one. Fails
// (CannotOpen) when the file exists but cannot be read.
Result<Laboratory> read_laboratory(const std::filesystem::path& file);

// Writes the laboratory into the file through the atomic save, creating the
// folder when needed. Line breaks inside a value become spaces.
Result<void> write_laboratory(const std::filesystem::path& file, const Laboratory& laboratory);

}  // namespace rebound
