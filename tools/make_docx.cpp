// make-docx OUT.docx FOLDER...: packs the files of the folders into a Word
// package, a file of a later folder replacing the one of the same name in an
// earlier one. The shipped Word templates are built this way from the
// readable XML under tools/data/docx (a shared folder, then the template's
// own), so that a change to a template is a change to text. Parts are stored
// in name order, "[Content_Types].xml" first, with one fixed time, so that
// the same sources give the same bytes.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>
#include <map>

#include "report/zip_package.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: make-docx OUT.docx FOLDER...\n");
        return 2;
    }
    std::map<QString, QString> files;  // part name -> source file
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QDir folder(args[i]);
        if (!folder.exists()) {
            std::fprintf(stderr, "make-docx: %s: no such folder\n", qPrintable(args[i]));
            return 1;
        }
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[folder.relativeFilePath(path)] = path;
        }
    }
    rebound::report::ZipWriter zip;
    zip.set_time(1767225600);  // 2026-01-01
    auto add = [&](const QString& name, const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make-docx: %s: cannot be read\n", qPrintable(path));
            return false;
        }
        const bool compressed = name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".jpeg"));
        return zip.add(name, f.readAll(), !compressed);
    };
    const QString types = QStringLiteral("[Content_Types].xml");
    if (files.count(types) == 0 || !add(types, files[types])) {
        std::fprintf(stderr, "make-docx: no [Content_Types].xml\n");
        return 1;
    }
    for (const auto& [name, path] : files) {
        if (name != types && !add(name, path)) return 1;
    }
    const std::optional<QByteArray> bytes = zip.finish();
    QFile out(args[1]);
    if (!bytes || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*bytes) != bytes->size()) {
        std::fprintf(stderr, "make-docx: %s: cannot be written\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
