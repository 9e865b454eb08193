/*
 * Builds AVI files, Cinepak frames and Video 1 block streams in memory as byte vectors. RIFF and
 * Video 1 values go out little-endian, Cinepak values big-endian, hence the two families of put
 * helpers. Sizes known only once the content is written are first stored as zeros and patched in
 * place afterwards. A caller encodes frames with the codec writers, puts them in an AviMovie, and
 * write_avi wraps them in nested RIFF lists.
 */
#include "tests/support/avi_writer.hpp"

#include <stdexcept>

namespace saltmarch::test {
namespace {

void put_le16(ByteList& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_le32(ByteList& out, std::uint32_t v) {
    put_le16(out, v & 0xFFFF);
    put_le16(out, v >> 16);
}
void put_be16(ByteList& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
// Overwrites three bytes that must already exist; bits above the low 24 are dropped.
void put_be24_at(ByteList& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 16);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    out[at + 2] = static_cast<std::uint8_t>(v);
}
void put_be32(ByteList& out, std::uint32_t v) {
    put_be16(out, v >> 16);
    put_be16(out, v & 0xFFFF);
}
void put_fourcc(ByteList& out, std::string_view code) {
    if (code.size() != 4) throw std::invalid_argument("fourcc needs four characters");
    for (char c : code)
        out.push_back(static_cast<std::uint8_t>(c));
}
void set_le32_at(ByteList& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A colour entry takes 6 bytes and a grey one 4. The signed u and v are stored as two's
// complement, so -1 becomes 0xFF.
void put_entry(ByteList& out, const CinepakEntry& e, bool grey) {
    out.insert(out.end(), e.y.begin(), e.y.end());
    if (!grey) {
        out.push_back(static_cast<std::uint8_t>(e.u));
        out.push_back(static_cast<std::uint8_t>(e.v));
    }
}

// The options are independent bits on top of 0x20: a selective grey V1 codebook gets 0x20 | 0x02 |
// 0x04 | 0x01 = 0x27.
std::uint8_t codebook_id(Codebook which, bool grey, bool selective) {
    return static_cast<std::uint8_t>(0x20 | (which == Codebook::V1 ? 0x02 : 0) | (grey ? 0x04 : 0) |
                                     (selective ? 0x01 : 0));
}

// The flag words of vector chunks: bits gathered most significant first and
// written as a word once 32 are there, or at the end.
class FlagWords {
public:
    explicit FlagWords(ByteList& out) : out_(out) {}
    void bit(bool set) {
        // The word's four bytes are reserved at its first bit, so whatever the caller appends next
        // lands behind it. The place is kept as an offset because growing the vector may move its
        // storage.
        if (count_ == 0) {
            at_ = out_.size();
            out_.resize(out_.size() + 4);
        }
        if (set) word_ |= 0x80000000u >> count_;
        if (++count_ == 32) flush();
    }
    // Stores the pending word big-endian with its unused low bits clear: bits 1, 0, 1 give A0 00
    // 00 00. With no bit pending it does nothing, so a count that is an exact multiple of 32 adds
    // no empty word.
    void flush() {
        if (count_ == 0) return;
        for (int i = 0; i < 4; ++i)
            out_[at_ + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(word_ >> (24 - 8 * i));
        word_ = 0;
        count_ = 0;
    }

private:
    ByteList& out_;
    std::size_t at_ = 0;
    std::uint32_t word_ = 0;
    int count_ = 0;
};

} // namespace

RiffWriter& RiffWriter::chunk(std::string_view fourcc, std::span<const std::uint8_t> data) {
    return chunk_sized(fourcc, static_cast<std::uint32_t>(data.size()), data);
}

RiffWriter& RiffWriter::chunk_sized(std::string_view fourcc, std::uint32_t size_field,
                                    std::span<const std::uint8_t> data) {
    put_fourcc(body_, fourcc);
    put_le32(body_, size_field);
    body_.insert(body_.end(), data.begin(), data.end());
    // The pad byte is not counted in the size field: 3 data bytes store size 3 and take 12 bytes
    // with the header. A size that disagrees with the data gets no pad, so such a chunk ends right
    // after its data.
    if (data.size() % 2 == 1 && size_field == data.size()) body_.push_back(0);
    return *this;
}

RiffWriter& RiffWriter::begin_list(std::string_view type) {
    put_fourcc(body_, "LIST");
    // Remembers where the size field stands, for end_list to fill in. The stack lets lists nest.
    open_.push_back(body_.size());
    put_le32(body_, 0);
    put_fourcc(body_, type);
    return *this;
}

RiffWriter& RiffWriter::end_list() {
    // Closes the innermost list, so one must be open. The size counts from just after its own
    // field and so includes the type code: an empty list stores 4.
    const std::size_t at = open_.back();
    open_.pop_back();
    set_le32_at(body_, at, static_cast<std::uint32_t>(body_.size() - at - 4));
    return *this;
}

ByteList RiffWriter::finish(std::string_view form) {
    while (!open_.empty())
        end_list();
    ByteList out;
    put_fourcc(out, "RIFF");
    // The extra 4 is the form type, which the RIFF size covers along with the body.
    put_le32(out, static_cast<std::uint32_t>(body_.size() + 4));
    put_fourcc(out, form);
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

ByteList avi_main_header(std::uint32_t micros_per_frame) {
    ByteList out(56, 0);
    set_le32_at(out, 0, micros_per_frame);
    return out;
}

ByteList stream_header(std::string_view type, std::string_view handler) {
    ByteList out;
    put_fourcc(out, type);
    if (handler.empty()) {
        put_le32(out, 0);
    } else {
        put_fourcc(out, handler);
    }
    // Only the type and handler are set; the rest of the 56 bytes stays zero.
    out.resize(56, 0);
    return out;
}

ByteList video_format(std::uint32_t width, std::uint32_t height, std::string_view codec) {
    ByteList out;
    // The header opens with its own size, 40, and the resize below zero-fills it to that length.
    put_le32(out, 40);
    put_le32(out, width);
    put_le32(out, height);
    put_le16(out, 1);  // planes
    put_le16(out, 24); // bits per pixel
    put_fourcc(out, codec);
    out.resize(40, 0);
    return out;
}

ByteList audio_format(const AudioFormat& format) {
    ByteList out;
    put_le16(out, format.tag);
    put_le16(out, format.channels);
    put_le32(out, format.rate);
    // Bits round up to whole bytes per sample: 2 channels of 12 bits give 2 * 2 = 4 bytes per
    // frame, and at 22050 Hz a byte rate of 88200.
    const std::uint32_t align = format.channels * ((format.bits + 7u) / 8u);
    put_le32(out, format.rate * align);
    put_le16(out, align);
    put_le16(out, format.bits);
    return out;
}

ByteList write_avi(const AviMovie& given) {
    RiffWriter riff;
    riff.begin_list("hdrl");
    if (given.micros_per_frame) riff.chunk("avih", avi_main_header(*given.micros_per_frame));
    // The video list comes before the audio list because the stream number follows this order, and
    // the "00dc" and "01wb" chunk names refer to it. The end_list here closes only "strl"; "hdrl"
    // stays open until both streams are in.
    riff.begin_list("strl")
        .chunk("strh", stream_header("vids", given.codec))
        .chunk("strf", video_format(given.width, given.height, given.codec))
        .end_list();
    if (given.audio) {
        riff.begin_list("strl")
            .chunk("strh", stream_header("auds"))
            .chunk("strf", audio_format(given.audio->format))
            .end_list();
    }
    riff.end_list().begin_list("movi");
    for (std::size_t i = 0; i < given.frames.size(); ++i) {
        riff.chunk("00dc", given.frames[i]);
        if (i == 0 && given.audio) {
            for (const auto& c : given.audio->chunks)
                riff.chunk("01wb", c);
        }
    }
    // Without frames the loop above never runs, so the audio is written here instead.
    if (given.frames.empty() && given.audio) {
        for (const auto& c : given.audio->chunks)
            riff.chunk("01wb", c);
    }
    riff.end_list();
    return riff.finish();
}

ByteList cinepak_frame(std::uint8_t flags, std::uint16_t width, std::uint16_t height,
                       const std::vector<CinepakStrip>& strips) {
    ByteList out{flags, 0, 0, 0};
    put_be16(out, width);
    put_be16(out, height);
    put_be16(out, static_cast<std::uint32_t>(strips.size()));
    for (const auto& strip : strips) {
        const std::size_t start = out.size();
        // The strip id is the single byte 0x10; the zero byte after it is already the first of the
        // 24-bit size patched at start + 1.
        put_be16(out, 0x1000);
        put_be16(out, 0); // size, below
        put_be16(out, 0);
        put_be16(out, 0);
        put_be16(out, strip.height);
        put_be16(out, width);
        for (const auto& chunk : strip.chunks) {
            const std::size_t at = out.size();
            out.push_back(chunk.id);
            out.resize(out.size() + 3);
            out.insert(out.end(), chunk.data.begin(), chunk.data.end());
            // Chunk sizes include the 4-byte chunk header, so 6 data bytes store 10. A given
            // size_field replaces the computed value but leaves the data as it is.
            put_be24_at(
                out, at + 1,
                chunk.size_field.value_or(static_cast<std::uint32_t>(chunk.data.size() + 4)));
        }
        // Patched only after the strip's chunks are in, since the size covers them and the 12-byte
        // strip header.
        put_be24_at(out, start + 1,
                    strip.size_field.value_or(static_cast<std::uint32_t>(out.size() - start)));
    }
    put_be24_at(out, 1, static_cast<std::uint32_t>(out.size()));
    return out;
}

CinepakChunk cinepak_codebook(Codebook which, const std::vector<CinepakEntry>& entries, bool grey) {
    CinepakChunk chunk{codebook_id(which, grey, false), {}, {}};
    for (const auto& e : entries)
        put_entry(chunk.data, e, grey);
    return chunk;
}

CinepakChunk cinepak_codebook_update(Codebook which,
                                     const std::vector<std::optional<CinepakEntry>>& updates,
                                     bool grey) {
    CinepakChunk chunk{codebook_id(which, grey, true), {}, {}};
    // Each group of up to 32 entries gets its own mask, directly before the entries it announces.
    // With 40 updates there are two masks, and entry 33 is bit 0x40000000 of the second.
    for (std::size_t group = 0; group < updates.size(); group += 32) {
        std::uint32_t mask = 0;
        for (std::size_t i = group; i < updates.size() && i < group + 32; ++i) {
            if (updates[i]) mask |= 0x80000000u >> (i - group);
        }
        put_be32(chunk.data, mask);
        for (std::size_t i = group; i < updates.size() && i < group + 32; ++i) {
            if (updates[i]) put_entry(chunk.data, *updates[i], grey);
        }
    }
    return chunk;
}

// The id decides the flags written per block: 0x31 uses one or two bits, 0x30 one, and any other
// id none, leaving bare indices.
CinepakChunk cinepak_vectors(std::uint8_t id, const std::vector<CinepakBlock>& blocks) {
    CinepakChunk chunk{id, {}, {}};
    ByteList& out = chunk.data;
    FlagWords flags(out);
    for (const auto& block : blocks) {
        if (id == 0x31) {
            // Skip is coded 0, V1 is 10 and V4 is 11. The two bits may fall into different words;
            // the second word is then opened before the block's indices are appended.
            flags.bit(!std::holds_alternative<SkipBlock>(block));
            if (!std::holds_alternative<SkipBlock>(block))
                flags.bit(std::holds_alternative<V4Block>(block));
        } else if (id == 0x30) {
            flags.bit(std::holds_alternative<V4Block>(block));
        }
        // Indices follow the flag word they belong to; a new word is opened
        // only when the next flag needs it.
        if (const auto* v1 = std::get_if<V1Block>(&block)) out.push_back(v1->index);
        if (const auto* v4 = std::get_if<V4Block>(&block))
            out.insert(out.end(), v4->index.begin(), v4->index.end());
    }
    // Stores the last, partly filled word; without this its reserved bytes would stay zero.
    flags.flush();
    return chunk;
}

Video1Writer& Video1Writer::word(std::uint16_t value) {
    put_le16(out_, value);
    return *this;
}

Video1Writer& Video1Writer::skip(std::uint16_t blocks) {
    // Counts up to 0x3FF keep the word within 0x8400 to 0x87FF: skip(5) writes 0x8405.
    return word(static_cast<std::uint16_t>(0x8400 + blocks));
}

Video1Writer& Video1Writer::fill(std::uint16_t colour) {
    // The top bit marks a fill. Colours 0x0400 to 0x07FF would land in the range that skip uses.
    return word(static_cast<std::uint16_t>(0x8000 | colour));
}

// The opening word of a coloured block must stay below 0x8000, so pixel 15
// can only take the second colour; encoders swap the colours to get there.
static std::uint16_t block_flags(std::uint16_t flags) {
    if (flags & 0x8000) throw std::invalid_argument("flag bit 15 would make a fill or skip word");
    return flags;
}

Video1Writer& Video1Writer::two(std::uint16_t flags, std::uint16_t a, std::uint16_t b) {
    // The cleared top bit of the first colour marks the two-colour form; eight sets that same bit
    // to announce four pairs.
    return word(block_flags(flags)).word(a & 0x7FFF).word(b);
}

Video1Writer& Video1Writer::eight(std::uint16_t flags,
                                  const std::array<std::uint16_t, 8>& colours) {
    word(block_flags(flags)).word(colours[0] | 0x8000);
    for (std::size_t i = 1; i < 8; ++i)
        word(colours[i]);
    return *this;
}

} // namespace saltmarch::test
