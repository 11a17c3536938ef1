#include "report/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace rebound::report {

FileError package_error(const std::filesystem::path& file, std::string code, std::vector<std::string> args,
                        std::string english) {
    FileError e;
    e.kind = FileError::Kind::Malformed;
    e.file = file;
    e.say(std::move(code), std::move(args), std::move(english));
    return e;
}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) zip_discard(archive_);
}

Result<std::unique_ptr<ZipReader>> ZipReader::open(QByteArray bytes, const std::filesystem::path& file) {
    std::unique_ptr<ZipReader> reader(new ZipReader);
    reader->bytes_ = std::move(bytes);
    reader->file_ = file;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(reader->bytes_.constData(),
                                                    static_cast<zip_uint64_t>(reader->bytes_.size()), 0, &error);
    if (source != nullptr) {
        reader->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (reader->archive_ == nullptr) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (reader->archive_ == nullptr) {
        FileError e = package_error(file, "docx_not_zip", {}, "not a Word document: not a zip archive");
        e.kind = FileError::Kind::Unsupported;
        return e;
    }
    const zip_int64_t count = zip_get_num_entries(reader->archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(reader->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        reader->names_.push_back(name != nullptr ? QString::fromUtf8(name) : QString());
    }
    return reader;
}

std::optional<std::size_t> ZipReader::find(const QString& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return i;
    }
    return std::nullopt;
}

Result<QByteArray> ZipReader::read(std::size_t entry) const {
    const std::string name = names_.at(entry).toStdString();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, entry, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return package_error(file_, "docx_part_unreadable", {name}, "the part " + name + " cannot be unpacked");
    }
    if (stat.size > kMaxPartSize) {
        return package_error(file_, "docx_part_too_large", {name, std::to_string(kMaxPartSize)},
                             "the part " + name + " is larger than " + std::to_string(kMaxPartSize) + " bytes");
    }
    QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen_index(archive_, entry, 0);
    bool ok = f != nullptr;
    if (ok) {
        const zip_int64_t n = zip_fread(f, content.data(), stat.size);
        ok = n == static_cast<zip_int64_t>(stat.size);
        // zip_fclose reports a checksum that does not match.
        ok = zip_fclose(f) == 0 && ok;
    }
    if (!ok) return package_error(file_, "docx_part_unreadable", {name}, "the part " + name + " cannot be unpacked");
    return content;
}

ZipWriter::ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer_ != nullptr) {
        // The archive frees its source when closed; the bytes are read from
        // the source after that.
        zip_source_keep(buffer_);
        archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    }
    if (archive_ == nullptr) error_ = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
}

ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) zip_discard(archive_);
    if (buffer_ != nullptr) zip_source_free(buffer_);
}

bool ZipWriter::add_source(const QString& name, zip_source* source, std::optional<bool> deflate) {
    if (source == nullptr) {
        error_ = QString::fromUtf8(zip_strerror(archive_));
        return false;
    }
    const zip_int64_t index = zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        error_ = QString::fromUtf8(zip_strerror(archive_));
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (deflate) {
        // Fast deflation: a long record sheet is megabytes of XML that
        // repeats itself; the higher levels cost much time for a few per cent.
        zip_set_file_compression(archive_, at, *deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, *deflate ? 1 : 0);
    }
    if (time_) zip_file_set_mtime(archive_, at, static_cast<time_t>(*time_), 0);
    return true;
}

bool ZipWriter::copy(const ZipReader& from, std::size_t entry) {
    if (archive_ == nullptr) return false;
    // Copied as stored: no recompression, the part's bytes stay as they were.
    return add_source(from.names_.at(entry), zip_source_zip(archive_, from.archive_, entry, 0, 0, -1), std::nullopt);
}

namespace {

// A part's content handed to libzip, which reads it once while it writes the
// package and then closes it: the content is released at that close, so
// that a package of many pictures does not hold each of them twice. A second
// read fails (and with it the package) rather than reading nothing.
struct OnceContent {
    QByteArray bytes;
    zip_uint64_t size = 0;
    qsizetype at = 0;
    bool read = false;
    zip_error_t error{};
};

zip_int64_t once_callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* c = static_cast<OnceContent*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (c->read) {
            zip_error_set(&c->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        c->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const auto n = static_cast<qsizetype>(
            std::min<zip_uint64_t>(length, static_cast<zip_uint64_t>(c->bytes.size() - c->at)));
        std::memcpy(data, c->bytes.constData() + c->at, static_cast<std::size_t>(n));
        c->at += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        c->read = true;
        c->bytes = QByteArray();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = c->size;
        stat->comp_size = stat->size;
        stat->comp_method = ZIP_CM_STORE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&c->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&c->error);
        delete c;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&c->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

bool ZipWriter::add(const QString& name, QByteArray content, bool deflate) {
    if (archive_ == nullptr) return false;
    const auto size = static_cast<zip_uint64_t>(content.size());
    auto* state = new OnceContent{std::move(content), size, 0, false, {}};
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source* source = zip_source_function_create(once_callback, state, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return add_source(name, source, deflate);
}

bool ZipWriter::add_file(const QString& name, const QString& path) {
    if (archive_ == nullptr) return false;
    return add_source(name, zip_source_file(archive_, path.toLocal8Bit().constData(), 0, -1), true);
}

std::unique_ptr<ZipBytes> ZipWriter::finish_package() {
    if (archive_ == nullptr) return nullptr;
    if (zip_close(archive_) != 0) {
        error_ = QString::fromUtf8(zip_strerror(archive_));
        return nullptr;
    }
    archive_ = nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer_, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        error_ = QStringLiteral("the package cannot be read back");
        return nullptr;
    }
    std::unique_ptr<ZipBytes> package(new ZipBytes(buffer_, stat.size));
    buffer_ = nullptr;
    return package;
}

std::optional<QByteArray> ZipWriter::finish() {
    const std::unique_ptr<ZipBytes> package = finish_package();
    if (!package) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(package->size()));
    if (!package->write([&](const char* data, std::size_t size) {
            bytes.append(data, static_cast<qsizetype>(size));
            return true;
        })) {
        error_ = QStringLiteral("the package cannot be read back");
        return std::nullopt;
    }
    return bytes;
}

ZipBytes::~ZipBytes() { zip_source_free(buffer_); }

bool ZipBytes::write(const std::function<bool(const char*, std::size_t)>& to) const {
    if (zip_source_open(buffer_) != 0) return false;
    std::vector<char> chunk(std::size_t{1} << 20);
    std::uint64_t left = size_;
    bool ok = true;
    while (ok && left > 0) {
        const zip_int64_t n = zip_source_read(buffer_, chunk.data(), std::min<zip_uint64_t>(left, chunk.size()));
        ok = n > 0 && to(chunk.data(), static_cast<std::size_t>(n));
        if (ok) left -= static_cast<std::uint64_t>(n);
    }
    zip_source_close(buffer_);
    return ok;
}

}  // namespace rebound::report
