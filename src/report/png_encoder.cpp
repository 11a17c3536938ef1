#include "report/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace rebound::report {

namespace {

void put32(QByteArray& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void chunk(QByteArray& out, const char type[4], const QByteArray& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(crc32(0L, nullptr, 0), reinterpret_cast<const Bytef*>(out.constData() + start),
                            static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

// Whether row `y` holds the same pixels as the row above it: most rows of a
// chart do, and are then mapped once.
bool same_row(const QImage& image, int y) {
    return std::memcmp(image.constScanLine(y), image.constScanLine(y - 1),
                       static_cast<std::size_t>(image.width()) * 4) == 0;
}

// The channel `v` rounded to a multiple of `step` (a power of two), 255 kept.
std::uint32_t rounded(std::uint32_t v, std::uint32_t step) {
    return std::min<std::uint32_t>(255, (v + step / 2) & ~(step - 1));
}

std::uint32_t rounded_rgb(std::uint32_t rgb, std::uint32_t step) {
    if (step == 1) return rgb;
    return rounded(rgb >> 16 & 0xFF, step) << 16 | rounded(rgb >> 8 & 0xFF, step) << 8 | rounded(rgb & 0xFF, step);
}

// Deflates the rows, each led by its filter type.
class Deflater {
public:
    Deflater() {
        ok_ = deflateInit2(&z_, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool add(const unsigned char* data, std::size_t size, bool last) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        while (ok_) {
            if (out_.size() - used_ < 64 * 1024) out_.resize(out_.size() + 256 * 1024);
            z_.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
            z_.avail_out = static_cast<uInt>(out_.size() - used_);
            const int r = deflate(&z_, flush);
            used_ = out_.size() - z_.avail_out;
            if (r == Z_STREAM_END) break;
            if (r != Z_OK && r != Z_BUF_ERROR) ok_ = false;
            if (!last && z_.avail_in == 0) break;
        }
        return ok_;
    }
    QByteArray take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    z_stream z_{};
    bool ok_ = false;
    QByteArray out_;
    qsizetype used_ = 0;
};

}  // namespace

QByteArray encode_png(const QImage& source) {
    if (source.isNull()) return {};
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    // A palette when the colours are few: a third of the bytes to deflate.
    // The antialiased edges of a chart's lines, bars and letters blend its
    // few colours into some hundreds; when they are more than a palette
    // holds, every colour is rounded to the finest grid that fits, which
    // moves no colour by more than half the grid's step (a chart's needs a
    // grid of 8 or 16). Beyond a grid of 32 the picture keeps its full
    // colours.
    std::unordered_map<std::uint32_t, int> index;  // colour -> palette position
    constexpr std::size_t kMaxDistinct = 1 << 16;
    bool paletted = true;
    for (int y = 0; y < height && paletted; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        if (y > 0 && same_row(image, y)) continue;
        std::uint32_t last = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = line[x] & 0xFFFFFFu;
            if (rgb == last) continue;
            last = rgb;
            index.emplace(rgb, -1);
        }
        paletted = index.size() <= kMaxDistinct;
    }
    std::vector<std::uint32_t> colours;
    if (paletted) {
        std::uint32_t step = 1;
        for (; step <= 32; step *= 2) {
            std::unordered_map<std::uint32_t, int> grid;
            for (const auto& [rgb, i] : index) {
                grid.emplace(rounded_rgb(rgb, step), 0);
                if (grid.size() > 256) break;
            }
            if (grid.size() <= 256) break;
        }
        paletted = step <= 32;
        if (paletted) {
            std::unordered_map<std::uint32_t, int> grid;
            for (auto& [rgb, i] : index) {
                const std::uint32_t q = rounded_rgb(rgb, step);
                const auto [at, added] = grid.emplace(q, static_cast<int>(colours.size()));
                if (added) colours.push_back(q);
                i = at->second;
            }
        }
    }
    std::vector<unsigned char> indexed;
    if (paletted) {
        indexed.resize(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            unsigned char* row = indexed.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width + 1);
            row[0] = 0;  // no filter
            if (y > 0 && same_row(image, y)) {
                // Filter "up": the row as its difference from the one above,
                // all zeros, which deflates to next to nothing.
                row[0] = 2;
                std::memset(row + 1, 0, static_cast<std::size_t>(width));
                continue;
            }
            std::uint32_t last = 0xFFFFFFFFu;
            unsigned char last_index = 0;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t rgb = line[x] & 0xFFFFFFu;
                if (rgb != last) {
                    last = rgb;
                    last_index = static_cast<unsigned char>(index.at(rgb));
                }
                row[1 + x] = last_index;
            }
        }
    }

    Deflater deflater;
    bool ok = true;
    if (paletted) {
        ok = deflater.add(indexed.data(), indexed.size(), true);
    } else {
        std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3 + 1);
        for (int y = 0; y < height && ok; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            row[0] = 0;  // no filter
            for (int x = 0; x < width; ++x) {
                row[1 + 3 * x] = static_cast<unsigned char>(line[x] >> 16);
                row[2 + 3 * x] = static_cast<unsigned char>(line[x] >> 8);
                row[3 + 3 * x] = static_cast<unsigned char>(line[x]);
            }
            ok = deflater.add(row.data(), row.size(), y + 1 == height);
        }
    }
    if (!ok) return {};

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.append(char(8));                   // bits per sample
    header.append(char(paletted ? 3 : 2));    // palette or RGB
    header.append(3, char(0));                // deflate, adaptive filtering, no interlace
    chunk(png, "IHDR", header);
    if (paletted) {
        QByteArray entries;
        for (const std::uint32_t c : colours) {
            entries.append(static_cast<char>(c >> 16));
            entries.append(static_cast<char>(c >> 8));
            entries.append(static_cast<char>(c));
        }
        chunk(png, "PLTE", entries);
    }
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        put32(phys, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        put32(phys, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        phys.append(char(1));  // per metre
        chunk(png, "pHYs", phys);
    }
    chunk(png, "IDAT", deflater.take());
    chunk(png, "IEND", {});
    return png;
}

}  // namespace rebound::report
