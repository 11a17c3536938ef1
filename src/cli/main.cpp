// rebound-cli: batch work on project, component, device and curve files
// without windows.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/output_buffer.h"
#include "fileio/exchange.h"
#include "platform/files.h"
#include "platform/qt_bridge.h"
#include "platform/text_codec.h"
#include "settings/version.h"

namespace rebound::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"dump", "dump FILE [--compact | --pretty]",
         "Print a project (.prj), exported component (.xcmp), device (.cmp, .tmp) or curve (.cur) file as "
         "JSON (compact unless standard output is a terminal).",
         run_dump},
        {"import", "import PROJECT FILE...",
         "Append one component per device or exported component FILE to PROJECT (created when missing) and "
         "save it.",
         run_import},
        {"export-component", "export-component PROJECT INDEX OUT",
         "Write component INDEX (0-based) of PROJECT as an exported component file (.xcmp appended).",
         run_export_component},
        {"evaluate",
         "evaluate PROJECT [--curve FILE] [-o OUT] [--strict] [--pumped correction|curve] "
         "[--arithmetic device|standard]",
         "Evaluate every component of PROJECT with the curve FILE (default: the curve chosen in the window, "
         "else curve/normal.cur), save to OUT "
         "(default PROJECT) and print one line of figures per component; with --strict an area outside the "
         "curve is an error and nothing is saved. --pumped and --arithmetic override the project's settings: "
         "pumped concrete by the correction or by the pumped-concrete curve (curve/pumped2011.cur beside "
         "normal.cur), the hammer's arithmetic or the standard's.",
         run_evaluate},
        {"verify", "verify PROJECT [--json]",
         "List per component the areas whose readings were typed by hand and those whose conditions were "
         "entered at the desk. Exits 0 when no reading was typed, 1 otherwise.",
         run_verify},
        {"curve",
         "curve fit PAIRS.csv -o OUT.cur [--kind special|regional] [--report FIT.pdf] [--json] [--strict]\n"
         "  curve formula --a A --b B --c C --rm LO,HI --depth LO,HI --strength LO,HI -o OUT.cur [--json]",
         "Build a strength curve file of one's own: fitted to paired tests (CSV with the header "
         "rm,depth,strength) and held against the acceptance limits of its kind (a curve not accepted is "
         "still written, unless --strict), or from a published formula f = A * Rm^B * 10^(C * dm).",
         run_curve},
        {"batch",
         "batch PROJECT [--components LIST] [--k K] [--lot-size N] [--cores FILE.csv] "
         "[--method amount|coefficient] [--strict] [--json]",
         "Print the figures of a batch of components (LIST such as 1,3-5, default the ticked ones): one line per "
         "component and the batch line with its verdict; with a cores file (component,area,strength) or the "
         "cores kept in the project also the corrected figures. --strict makes a batch that is not valid an "
         "error. Writes nothing.",
         run_batch},
#ifdef REBOUND_CLI_REPORT
        {"report", "report PROJECT [--template FILE] (--pdf OUT | --text OUT | --xls OUT | --docx OUT)",
         "Write the test report of PROJECT as a PDF, text or Excel file (default template "
         "report/rebound_report1.grf; report/rebound_record1.grf gives the test record sheet), or as a Word "
         "document filled from a .docx template (--template FILE.docx --docx OUT.docx).",
         run_report},
#endif
    };
    return table;
}

namespace {

void print_help() {
    std::cout << "Usage: rebound-cli COMMAND [ARGUMENTS]\n\n"
                 "Works on the files of the rebound hammer application without windows.\n"
                 "Texts are shown in UTF-8; errors are one line on standard error\n"
                 "(exit status 1), usage errors exit with status 2.\n\nCommands:\n";
    for (const Command& c : commands()) {
        std::cout << "  " << c.synopsis << "\n      " << c.description << "\n";
    }
    std::cout << "\nOptions:\n  -h, --help     Show this help.\n  -v, --version  Show the version.\n";
}

}  // namespace

// Messages quote file names, arguments and bytes read from files: each is
// printed with its control bytes as \xNN, so that nothing a file holds can
// steer the terminal or split the one line of the error.
int usage_error(const std::string& message) {
    std::cerr << "rebound-cli: " << rebound::platform::terminal_text(message) << "\nTry 'rebound-cli --help'.\n";
    return 2;
}

int fail(const std::filesystem::path& file, const std::string& message) {
    std::cerr << "rebound-cli: " << rebound::platform::path_text(file) << ": "
              << rebound::platform::terminal_text(message) << "\n";
    return 1;
}

void warn(const std::string& message) {
    std::cerr << "rebound-cli: warning: " << rebound::platform::terminal_text(message) << "\n";
}

std::optional<std::filesystem::path> output_file_argument(const QString& arg, const char* extension, int& status) {
    const std::filesystem::path chosen = arg_path(arg);
    const std::filesystem::path::string_type name = chosen.filename().native();
    std::error_code ec;
    if (arg.isEmpty()) {
        status = usage_error("OUT must name a file, not be empty");
        return std::nullopt;
    }
    // With the extension appended, a folder or nothing would become a hidden
    // file such as "dir/.cur".
    if (name.empty() || name == std::filesystem::path(".").native() ||
        name == std::filesystem::path("..").native() || std::filesystem::is_directory(chosen, ec)) {
        status = usage_error("OUT must name a file, not the folder '" + rebound::platform::path_text(chosen) + "'");
        return std::nullopt;
    }
    return append_required_extension(chosen, extension);
}

int fail(const FileError& error) {
    return fail(error.file, error.message);
}

int output_failed(const char* done) {
    std::cerr << "rebound-cli: standard output could not be written" << (done ? "; " : "") << (done ? done : "")
              << "\n";
    return 1;
}

std::filesystem::path arg_path(const QString& arg) {
    return rebound::platform::to_path(arg);
}

namespace {

// The arguments after the program's name. On Windows as Qt reads them (the
// system hands them over as UTF-16); elsewhere from argv's own bytes, with
// the bytes of a name that is not UTF-8 kept as lone surrogates that
// arg_path turns back into the same bytes, instead of Qt's U+FFFD.
QStringList command_line(int argc, char** argv) {
#ifdef _WIN32
    (void)argc, (void)argv;
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return args;
#else
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(rebound::platform::from_path(std::filesystem::path(argv[i])));
    return args;
#endif
}

// Whatever is still buffered for standard output, written; false when it
// could not be (a full disk, a closed pipe).
bool output_written() {
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

}  // namespace

}  // namespace rebound::cli

int main(int argc, char** argv) {
    using namespace rebound::cli;
    // Both streams are written in blocks, not fragment by fragment (ends
    // after the application object, so that its last notices are kept).
    const OutputBuffers buffers;
#ifdef REBOUND_CLI_REPORT
    const auto app = make_application(argc, argv);  // the report command needs Qt's GUI side
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("rebound-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(rebound::kVersionText));
    QStringList args = command_line(argc, argv);
    if (args.isEmpty()) {
        return usage_error("no command given");
    }
    const QString first = args.takeFirst();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        print_help();
        return output_written() ? 0 : output_failed();
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        std::cout << "rebound-cli " << rebound::kVersionText << "\n";
        return output_written() ? 0 : output_failed();
    }
    // Relative names, the curve folder and the report folder are taken from
    // the folder the tool is started in.
    rebound::AppContext context(rebound::platform::current_folder());
    for (const Command& c : commands()) {
        if (first == QLatin1String(c.name)) {
            try {
                const int status = c.run(context, args);
                // Output that never reached its destination is a failure,
                // whatever the command did before.
                if (status == 0 && !output_written()) return output_failed();
                return status;
            } catch (const std::exception& e) {
                std::cerr << "rebound-cli: " << e.what() << "\n";
                return 1;
            }
        }
    }
    return usage_error("unknown command '" + rebound::platform::path_text(arg_path(first)) + "'");
}
