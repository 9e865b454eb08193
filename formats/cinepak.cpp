// Cinepak: a frame of horizontal strips, each with its own V1 and V4
// codebooks of 2 x 2 patches and a chunk of 4 x 4 block vectors. A V1 block is
// one patch scaled up; a V4 block is four patches.

#include "formats/avi.hpp"

#include <algorithm>

namespace saltmarch {
namespace {

constexpr std::size_t kFrameHeader = 10;
constexpr std::size_t kStripHeader = 12;
constexpr std::size_t kChunkHeader = 4;

std::uint32_t be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] << 8 | p[1]);
}
std::uint32_t be24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}
std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | be24(p + 1);
}

std::uint32_t clamp_byte(int value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

// Luma of four pixels and one shared chroma pair; a greyscale entry has no
// chroma (U = V = 0).
std::array<std::uint32_t, 4> patch(const std::uint8_t* y, int u, int v) {
    std::array<std::uint32_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const int luma = y[i];
        out[static_cast<std::size_t>(i)] = clamp_byte(luma + 2 * v) << 16 |
                                           clamp_byte(luma - u / 2 - v) << 8 |
                                           clamp_byte(luma + 2 * u);
    }
    return out;
}

// Chunk ids 0x20 to 0x27: bit 1 picks V1 (else V4), bit 2 greyscale entries
// of 4 bytes (else 6), bit 0 a selective update where a 32-bit mask before
// every 32 entries says which of them follow.
void load_codebook(CinepakCodebooks& set, std::uint8_t id, Bytes data) {
    CinepakCodebook& book = (id & 0x02) ? set.v1 : set.v4;
    const std::size_t entry_size = (id & 0x04) ? 4 : 6;
    const bool selective = (id & 0x01) != 0;
    std::size_t at = 0;
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < book.size(); ++i) {
        if (selective) {
            if (i % 32 == 0) {
                if (data.size() - at < 4) return;
                mask = be32(&data[at]);
                at += 4;
            }
            const bool present = (mask & 0x80000000u) != 0;
            mask <<= 1;
            if (!present) continue;
        }
        if (data.size() - at < entry_size) return;
        const std::uint8_t* e = &data[at];
        at += entry_size;
        const int u = entry_size == 6 ? static_cast<std::int8_t>(e[4]) : 0;
        const int v = entry_size == 6 ? static_cast<std::int8_t>(e[5]) : 0;
        book[i] = patch(e, u, v);
    }
}

// The 4 x 4 blocks of one strip, left to right and top to bottom.
class BlockPainter {
public:
    BlockPainter(VideoDecoder& decoder, const CinepakCodebooks& set, std::size_t top,
                 std::size_t bottom)
        : pixels_(decoder.pixels.data()), width_(decoder.width), height_(decoder.height), set_(set),
          y_(top), bottom_(bottom) {}

    bool done() const { return y_ >= bottom_; }

    void skip() { advance(); }

    void v1(std::uint8_t index) {
        const auto& p = set_.v1[index];
        if (whole()) {
            std::uint32_t* row = pixels_ + y_ * width_ + x_;
            const std::uint32_t upper[4] = {p[0], p[0], p[1], p[1]};
            const std::uint32_t lower[4] = {p[2], p[2], p[3], p[3]};
            std::copy_n(upper, 4, row);
            std::copy_n(upper, 4, row + width_);
            std::copy_n(lower, 4, row + 2 * width_);
            std::copy_n(lower, 4, row + 3 * width_);
        } else {
            const std::uint32_t block[16] = {p[0], p[0], p[1], p[1], p[0], p[0], p[1], p[1],
                                             p[2], p[2], p[3], p[3], p[2], p[2], p[3], p[3]};
            clipped(block);
        }
        advance();
    }

    void v4(const std::uint8_t* index) {
        const auto& a = set_.v4[index[0]];
        const auto& b = set_.v4[index[1]];
        const auto& c = set_.v4[index[2]];
        const auto& d = set_.v4[index[3]];
        const std::uint32_t block[16] = {a[0], a[1], b[0], b[1], a[2], a[3], b[2], b[3],
                                         c[0], c[1], d[0], d[1], c[2], c[3], d[2], d[3]};
        if (whole()) {
            std::uint32_t* row = pixels_ + y_ * width_ + x_;
            for (int r = 0; r < 4; ++r, row += width_)
                std::copy_n(block + 4 * r, 4, row);
        } else {
            clipped(block);
        }
        advance();
    }

private:
    bool whole() const { return x_ + 4 <= width_ && y_ + 4 <= height_; }

    // Blocks that reach past the picture draw only what is inside it.
    void clipped(const std::uint32_t (&block)[16]) {
        for (std::size_t r = 0; r < 4 && y_ + r < height_; ++r) {
            for (std::size_t c = 0; c < 4 && x_ + c < width_; ++c) {
                pixels_[(y_ + r) * width_ + x_ + c] = block[4 * r + c];
            }
        }
    }

    void advance() {
        x_ += 4;
        if (x_ >= width_) {
            x_ = 0;
            y_ += 4;
        }
    }

    std::uint32_t* pixels_;
    std::size_t width_;
    std::size_t height_;
    const CinepakCodebooks& set_;
    std::size_t x_ = 0;
    std::size_t y_;
    std::size_t bottom_;
};

// The flag bits of vector chunks 0x30 and 0x31 come in big-endian 32-bit
// words, read only when the previous word is used up.
class FlagBits {
public:
    FlagBits(Bytes data, std::size_t& at) : data_(data), at_(at) {}

    // False when the data has run out.
    bool next(bool& bit) {
        if (left_ == 0) {
            if (data_.size() - at_ < 4) return false;
            word_ = be32(&data_[at_]);
            at_ += 4;
            left_ = 32;
        }
        bit = (word_ & 0x80000000u) != 0;
        word_ <<= 1;
        --left_;
        return true;
    }

private:
    Bytes data_;
    std::size_t& at_;
    std::uint32_t word_ = 0;
    int left_ = 0;
};

void paint_vectors(BlockPainter& painter, std::uint8_t id, Bytes data) {
    std::size_t at = 0;
    FlagBits flags(data, at);
    while (!painter.done()) {
        bool coded = true;
        bool four = false;
        if (id == 0x31) {
            if (!flags.next(coded)) return;
            if (coded && !flags.next(four)) return;
        } else if (id == 0x30) {
            if (!flags.next(four)) return;
        }
        if (!coded) {
            painter.skip();
        } else if (four) {
            if (data.size() - at < 4) return;
            painter.v4(&data[at]);
            at += 4;
        } else {
            if (at >= data.size()) return;
            painter.v1(data[at]);
            at += 1;
        }
    }
}

// Before strip n is drawn it has a codebook set: a new one copies the last set
// there is, and a frame whose flag bit 0 is clear starts every later strip
// from the strip above it.
CinepakCodebooks& codebooks_for(VideoDecoder& decoder, std::size_t strip, bool inherit) {
    auto& sets = decoder.codebooks;
    if (sets.size() <= strip) {
        sets.reserve(strip + 1);
        while (sets.size() <= strip) {
            if (sets.empty()) {
                sets.emplace_back();
            } else {
                sets.push_back(sets.back());
            }
        }
    }
    if (inherit && strip > 0) sets[strip] = sets[strip - 1];
    return sets[strip];
}

void decode_strip(VideoDecoder& decoder, CinepakCodebooks& set, Bytes strip, std::size_t top,
                  std::size_t bottom) {
    std::size_t at = kStripHeader;
    while (strip.size() - at >= kChunkHeader) {
        const std::uint8_t id = strip[at];
        const std::size_t size = std::max<std::size_t>(be24(&strip[at + 1]), kChunkHeader);
        const std::size_t end = std::min(strip.size(), at + size);
        const Bytes data = strip.subspan(at + kChunkHeader, end - at - kChunkHeader);
        if (id >= 0x20 && id <= 0x27) {
            load_codebook(set, id, data);
        } else if (id >= 0x30 && id <= 0x32) {
            BlockPainter painter(decoder, set, top, bottom);
            paint_vectors(painter, id, data);
            return;
        }
        at = end;
    }
}

} // namespace

void decode_cinepak(VideoDecoder& decoder, Bytes frame) {
    if (frame.size() < kFrameHeader) return;
    const bool inherit = (frame[0] & 0x01) == 0;
    const std::uint32_t strips = be16(&frame[8]);
    std::size_t at = kFrameHeader;
    std::size_t top = 0;
    for (std::uint32_t n = 0; n < strips; ++n) {
        if (frame.size() - at < kStripHeader) return;
        const std::size_t size = std::max<std::size_t>(be24(&frame[at + 1]), kStripHeader);
        const std::size_t end = std::min(frame.size(), at + size);
        const std::size_t bottom = top + be16(&frame[at + 8]);
        CinepakCodebooks& set = codebooks_for(decoder, n, inherit);
        decode_strip(decoder, set, frame.subspan(at, end - at), top, bottom);
        top = bottom;
        at = end;
    }
}

} // namespace saltmarch
