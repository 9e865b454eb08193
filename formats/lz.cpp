#include "formats/lz.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace saltmarch {

namespace {

constexpr std::string_view kLzStream = "LZ stream";

// A match item yields at most 256 bytes for two input bytes, so a stream can
// never produce more than this; the hint comes from a file and is not trusted.
constexpr std::size_t kMaxExpansion = 128;

// The most one item appends, and the room kept past it for a match copied
// eight bytes at a time.
constexpr std::size_t kLongestItem = 256;
constexpr std::size_t kSlack = 8;

// The most input one item takes: its flag bits cross at most one control
// word, and it has at most three data bytes.
constexpr std::size_t kWidestItem = 5;

// Above the flag bits still to take sits a marker bit: when the marker alone
// is left, the word's sixteenth bit has been taken.
constexpr std::uint32_t kMarker = 0x10000;

enum class Step : std::uint8_t { more, end, short_input, far_match };

struct State {
    std::size_t position = 0;
    std::uint32_t control = 0;
    // Bytes decoded so far; the output list is longer, to leave room.
    std::size_t length = 0;
    // The distance of the match that reached before the output.
    std::size_t far = 0;
};

// Decodes items while there is room for the longest and, unchecked, while
// the input holds the widest: far from its end no item can run out of it, so
// only the last few are checked byte by byte (one item per call). The state
// lives in locals meanwhile, which the output's byte stores cannot alias.
template <bool Checked>
Step decode_items(Bytes input, std::vector<std::uint8_t>& out, State& s) {
    const std::uint8_t* const in = input.data();
    const std::size_t size = input.size();
    std::uint8_t* const o = out.data();
    const std::size_t room_end = out.size() - (kLongestItem + kSlack);
    std::size_t pos = s.position;
    std::uint32_t control = s.control;
    std::size_t length = s.length;

    auto has = [&](std::size_t n) { return !Checked || size - pos >= n; };
    // The next control word is read the moment the last bit is taken, before
    // the data bytes of the item that bit introduced.
    auto bit = [&](bool& b) {
        b = (control & 1U) != 0;
        control >>= 1;
        if (control != 1) return true;
        if (!has(2)) return false;
        control = le16(in + pos) | kMarker;
        pos += 2;
        return true;
    };
    auto item = [&]() {
        bool flag = false;
        if (!bit(flag)) return Step::short_input;
        if (flag) {
            if (!has(1)) return Step::short_input;
            o[length++] = in[pos++];
            return Step::more;
        }
        if (!bit(flag)) return Step::short_input;
        std::size_t distance = 0;
        std::size_t count = 0;
        if (flag) {
            if (!has(2)) return Step::short_input;
            const std::uint8_t b0 = in[pos];
            const std::uint8_t b1 = in[pos + 1];
            pos += 2;
            distance = 8192 - ((static_cast<std::size_t>(b1 >> 3) << 8) | b0);
            if ((b1 & 7) != 0) {
                count = static_cast<std::size_t>(b1 & 7) + 2;
            } else {
                if (!has(1)) return Step::short_input;
                const std::uint8_t n = in[pos++];
                if (n == 0) return Step::end;
                count = static_cast<std::size_t>(n) + 1;
            }
        } else {
            bool x = false;
            bool y = false;
            if (!bit(x) || !bit(y) || !has(1)) return Step::short_input;
            count = (x ? 2u : 0u) + (y ? 1u : 0u) + 2;
            distance = 256 - static_cast<std::size_t>(in[pos++]);
        }
        if (distance > length) {
            s.far = distance;
            return Step::far_match;
        }
        // As if byte by byte: a length beyond the distance repeats the last
        // bytes. Eight at a time, which may write up to seven bytes of the
        // slack past the match: a short distance repeats with any multiple
        // of it as well, so after the first few bytes one at a time, each
        // eight come from a whole number of periods back.
        std::uint8_t* to = o + length;
        const std::uint8_t* from = to - distance;
        std::size_t step = distance;
        std::size_t i = 0;
        if (step < 8) {
            step *= (7 + step) / step;
            for (; i < step && i < count; ++i)
                to[i] = from[i];
        }
        for (; i < count; i += 8)
            std::memcpy(to + i, to + i - step, 8);
        length += count;
        return Step::more;
    };

    Step step = Step::more;
    do {
        step = item();
    } while (!Checked && step == Step::more && length <= room_end && size - pos >= kWidestItem);
    s.position = pos;
    s.control = control;
    s.length = length;
    return step;
}

void make_room(std::vector<std::uint8_t>& out, std::size_t length) {
    if (out.size() - length >= kLongestItem + kSlack) return;
    out.resize(std::max(out.size() * 2, length + kLongestItem + kSlack));
}

} // namespace

Expected<LzOutput> lz_decompress(Bytes input, std::size_t capacity_hint) {
    LzOutput result;
    std::vector<std::uint8_t>& out = result.bytes;
    const std::size_t limit =
        input.size() > SIZE_MAX / kMaxExpansion ? SIZE_MAX : input.size() * kMaxExpansion;
    // Room for the hint and one item more, so that a well-formed stream of
    // the hinted size is decoded without growing the list.
    constexpr std::size_t room = kLongestItem + kSlack;
    out.resize(std::min(capacity_hint > SIZE_MAX - room ? SIZE_MAX : capacity_hint + room, limit));
    if (input.size() < 2) return invalid(kLzStream, "unexpected end of input");
    State s{.position = 2, .control = le16(input.data()) | kMarker};
    for (;;) {
        make_room(out, s.length);
        const Step step = input.size() - s.position >= kWidestItem
                              ? decode_items<false>(input, out, s)
                              : decode_items<true>(input, out, s);
        if (step == Step::more) continue;
        if (step == Step::short_input) return invalid(kLzStream, "unexpected end of input");
        if (step == Step::far_match) {
            return invalid(kLzStream, fmt::format("match distance {} exceeds output length {}",
                                                  s.far, s.length));
        }
        out.resize(s.length);
        result.consumed = s.position;
        return result;
    }
}

} // namespace saltmarch
