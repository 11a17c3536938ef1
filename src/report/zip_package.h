// A zip package (a Word document) read and written through libzip. The
// reader holds the package's bytes and hands out its parts by name; the
// writer builds a new package in memory, part by part in the order they are
// added, copying the parts taken over from a reader as they are stored there
// (no recompression, so their bytes stay as they were) and deflating the
// new ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_error.h"

struct zip;
struct zip_source;

namespace rebound::report {

// A Malformed error about the package `file` with one coded sentence.
FileError package_error(const std::filesystem::path& file, std::string code, std::vector<std::string> args,
                        std::string english);

class ZipReader {
public:
    // The largest part that is read into memory: a template's XML is a few
    // hundred kilobytes, a picture in it a few megabytes; a zip bomb is not
    // unpacked.
    static constexpr std::uint64_t kMaxPartSize = 256ull << 20;

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the package held in `bytes`; fails with a coded sentence when
    // the bytes are no zip archive. `file` names the package in errors.
    static Result<std::unique_ptr<ZipReader>> open(QByteArray bytes, const std::filesystem::path& file);

    // The entries' names, in the order they are stored.
    const std::vector<QString>& names() const { return names_; }
    // The position of the entry called `name`, if there is one.
    std::optional<std::size_t> find(const QString& name) const;
    // The uncompressed content of an entry; fails when it cannot be
    // unpacked or is larger than kMaxPartSize.
    Result<QByteArray> read(std::size_t entry) const;

private:
    friend class ZipWriter;
    ZipReader() = default;

    QByteArray bytes_;  // the archive, which libzip reads in place
    zip* archive_ = nullptr;
    std::vector<QString> names_;
    std::filesystem::path file_;
};

// A finished package, held in memory by libzip.
class ZipBytes {
public:
    ~ZipBytes();
    ZipBytes(const ZipBytes&) = delete;
    ZipBytes& operator=(const ZipBytes&) = delete;

    std::uint64_t size() const { return size_; }
    // Hands the package's bytes to `to`, a piece at a time, in order; false
    // when they cannot be read or `to` returned false.
    bool write(const std::function<bool(const char* data, std::size_t size)>& to) const;

private:
    friend class ZipWriter;
    ZipBytes(zip_source* buffer, std::uint64_t size) : buffer_(buffer), size_(size) {}
    zip_source* buffer_;
    std::uint64_t size_;
};

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Copies entry `entry` of `from` unchanged. `from` must outlive finish().
    bool copy(const ZipReader& from, std::size_t entry);
    // Adds a part with this content, deflated (or stored, for content that
    // is compressed already, such as a PNG picture). The content is released
    // as soon as it is packed.
    bool add(const QString& name, QByteArray content, bool deflate = true);
    // Adds a part whose content is the file at `path` (read at finish()).
    bool add_file(const QString& name, const QString& path);

    // Gives every part added from now on this modification time instead of
    // the present one, so that a package built twice has the same bytes.
    void set_time(std::int64_t seconds_since_epoch) { time_ = seconds_since_epoch; }

    // Writes the central directory; the package's bytes, or an empty
    // optional when libzip failed (the reason in error()).
    std::optional<QByteArray> finish();
    // The same, leaving the bytes where libzip wrote them; null when libzip
    // failed.
    std::unique_ptr<ZipBytes> finish_package();
    QString error() const { return error_; }

private:
    // Adds a part from a libzip source (taking it over), deflated, stored or,
    // without `deflate`, as the source has it.
    bool add_source(const QString& name, zip_source* source, std::optional<bool> deflate);

    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
    QString error_;
    std::optional<std::int64_t> time_;
};

}  // namespace rebound::report
