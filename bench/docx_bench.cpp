// The Word record sheet of 5,000 components with 10 test areas each, from the
// shipped template report/rebound_record1.docx, written to a file: the goal
// is under 3 s, with the process's peak memory growing by less than three
// times the document's size. Prints the time, the document's size and the
// growth of the peak.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/qt_bridge.h"
#include "report/docx_report.h"
#include "report_projects.h"

int main(int argc, char** argv) {
    using namespace rebound;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int components = argc > 1 ? std::atoi(argv[1]) : 5000;
    const ReboundFile project = bench::project_with_areas(components, 10);
    const platform::SystemClock clock;
    QTemporaryDir dir;
    const std::filesystem::path out = platform::to_path(dir.filePath(QStringLiteral("record.docx")));
    const std::filesystem::path source =
        std::filesystem::path(REBOUND_SOURCE_DIR) / "data" / "report" / "rebound_record1.docx";

    platform::return_free_memory();
    const std::size_t before = platform::peak_resident_memory();
    const auto start = std::chrono::steady_clock::now();
    const Result<void> written = report::write_docx_report(source, out, project, clock);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!written) {
        std::fprintf(stderr, "docx_bench: %s\n", written.error().message.c_str());
        return 1;
    }
    const auto size = static_cast<double>(std::filesystem::file_size(out));
    const double growth = static_cast<double>(platform::peak_resident_memory() - before);
    std::printf("record sheet .docx, %d components x 10 areas: %.2f s (goal < 3), %.1f MB\n", components, seconds,
                size / 1e6);
    std::printf("peak memory growth = %.2f x document size (goal < 3)\n", growth / size);
    return 0;
}
