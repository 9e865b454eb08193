/*
 * Turns the bytes of a MIDI file into one list of channel messages stamped in microseconds.
 * parse_midi checks the header and has read_track turn each track chunk into Timed entries at
 * absolute ticks; it then merges the tracks and walks the result once, converting ticks to time
 * under the tempo in force. Tempo changes and track ends travel in the same list as the messages,
 * so the sort puts them in their place, and they are left out only in that last walk. TrackReader
 * checks the bounds of every read inside a track, and an error there ends the whole parse without
 * a partial result.
 */
#include "formats/midi.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace saltmarch {

namespace {

constexpr std::string_view kMidiFile = "MIDI file";
constexpr std::uint32_t kDefaultTempo = 500000; // microseconds per quarter note

// Does no bounds check: the caller must know that four bytes lie at `at`, as parse_midi does from
// its size tests.
std::uint32_t be32_at(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
std::uint16_t be16_at(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

// Compares against the room left above b, a subtraction that cannot wrap. Pinning the sum at the
// maximum keeps ticks and times from ever running backwards.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

__extension__ typedef unsigned __int128 Wide;

// a × b / c without overflow in the middle, saturating at the top.
std::uint64_t scale(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // The product of two 64-bit values fits in 128 bits, and c must not be zero. With 480 ticks a
    // quarter and a tempo of 500000, 96 ticks give 96 × 500000 / 480 = 100000 microseconds;
    // fractions are cut off.
    const Wide wide = static_cast<Wide>(a) * b / c;
    return wide > std::numeric_limits<std::uint64_t>::max()
               ? std::numeric_limits<std::uint64_t>::max()
               : static_cast<std::uint64_t>(wide);
}

// One entry of a track at its absolute tick. `event` has meaning only when both `tempo` and `end`
// are false, and its micros stay 0 until parse_midi fills them in.
struct Timed {
    std::uint64_t tick = 0;
    // Set for a tempo change, which carries no message.
    bool tempo = false;
    std::uint32_t micros_per_quarter = 0;
    // An end entry yields no message but still counts towards the length, so silence after the
    // last note is kept.
    bool end = false;
    MidiEvent event;
};

// A cursor over one track's bytes. `at_` never passes the track's size, which the subtraction in
// skip relies on.
class TrackReader {
public:
    explicit TrackReader(Bytes track) : track_(track) {}

    Expected<std::uint8_t> byte() {
        if (at_ >= track_.size()) return invalid(kMidiFile, "a track ends inside an event");
        return track_[at_++];
    }

    // At most four bytes, as the format allows.
    Expected<std::uint32_t> number() {
        // Each byte gives seven bits, highest first, and a set top bit says another byte follows:
        // 0x81 0x48 reads as 1 × 128 + 72 = 200. Four bytes make at most 28 bits, so the shift
        // loses nothing.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            auto b = byte();
            if (!b) return std::unexpected(b.error());
            value = value << 7 | (*b & 0x7Fu);
            if ((*b & 0x80u) == 0) return value;
        }
        return invalid(kMidiFile, "a variable-length number longer than four bytes");
    }

    Expected<void> skip(std::uint32_t n) {
        // Compares with the bytes left instead of adding n to `at_`, so a huge length cannot wrap
        // past the test.
        if (n > track_.size() - at_)
            return invalid(kMidiFile, "an event runs past the end of its track");
        at_ += n;
        return {};
    }

    Expected<std::uint8_t> data() {
        auto b = byte();
        if (b && *b >= 0x80) return invalid(kMidiFile, "a data byte above 127");
        return b;
    }

    bool done() const { return at_ >= track_.size(); }
    std::size_t at() const { return at_; }

private:
    Bytes track_;
    std::size_t at_ = 0;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. Meaningful only for 0x80 to 0xEF, which read_track ensures before calling.
std::size_t data_bytes(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends the track's entries to `out` with ticks summed from the deltas. On success the last one
// is an end entry, and bytes after an end-of-track event are not read.
Expected<void> read_track(Bytes track, std::vector<Timed>& out) {
    TrackReader r(track);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!r.done()) {
        auto delta = r.number();
        if (!delta) return std::unexpected(delta.error());
        tick = saturating_add(tick, *delta);
        auto first = r.byte();
        if (!first) return std::unexpected(first.error());
        std::uint8_t status = *first;
        if (status == 0xFF) {
            // Meta and system exclusive events cancel the running status, so a data byte straight
            // after one is an error.
            running = 0;
            auto type = r.byte();
            if (!type) return std::unexpected(type.error());
            auto length = r.number();
            if (!length) return std::unexpected(length.error());
            if (*type == 0x2F) {
                if (auto skipped = r.skip(*length); !skipped) return skipped;
                out.push_back({.tick = tick,
                               .tempo = false,
                               .micros_per_quarter = 0,
                               .end = true,
                               .event = {}});
                return {};
            }
            // The three bytes are big-endian: 07 A1 20 is 500000. A tempo event of another length
            // is skipped like an unknown meta event.
            if (*type == 0x51 && *length == 3) {
                std::uint32_t tempo = 0;
                for (int i = 0; i < 3; ++i) {
                    auto b = r.byte();
                    if (!b) return std::unexpected(b.error());
                    tempo = tempo << 8 | *b;
                }
                out.push_back({.tick = tick,
                               .tempo = true,
                               .micros_per_quarter = tempo,
                               .end = false,
                               .event = {}});
                continue;
            }
            if (auto skipped = r.skip(*length); !skipped) return skipped;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            auto length = r.number();
            if (!length) return std::unexpected(length.error());
            if (auto skipped = r.skip(*length); !skipped) return skipped;
            continue;
        }
        if (status >= 0xF0) return invalid(kMidiFile, "a system message inside a track");
        // A first byte below 0x80 is already the message's first data byte, and the reader cannot
        // step back, so it is held here. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and a
        // second 0x90 message with data 3E 40.
        std::optional<std::uint8_t> first_data;
        if (status < 0x80) {
            if (running == 0)
                return invalid(kMidiFile, "a running status with no status before it");
            first_data = status;
            status = running;
        }
        running = status;
        MidiEvent event{.micros = 0, .status = status, .data1 = 0, .data2 = 0};
        if (first_data) {
            event.data1 = *first_data;
        } else {
            auto d = r.data();
            if (!d) return std::unexpected(d.error());
            event.data1 = *d;
        }
        if (data_bytes(status) == 2) {
            auto d = r.data();
            if (!d) return std::unexpected(d.error());
            event.data2 = *d;
        }
        out.push_back(
            {.tick = tick, .tempo = false, .micros_per_quarter = 0, .end = false, .event = event});
    }
    // A track without its end-of-track event ends where its bytes do.
    out.push_back(
        {.tick = tick, .tempo = false, .micros_per_quarter = 0, .end = true, .event = {}});
    return {};
}

} // namespace

Expected<MidiFile> parse_midi(Bytes bytes) {
    if (bytes.size() < 14 || be32_at(bytes, 0) != 0x4D546864)
        return invalid(kMidiFile, "no MThd header");
    const std::uint32_t header_length = be32_at(bytes, 4);
    // At least 14 bytes are present, so the subtraction cannot wrap. A header longer than 6 is
    // accepted and its extra bytes are stepped over.
    if (header_length < 6 || header_length > bytes.size() - 8)
        return invalid(kMidiFile, "a header length that does not fit the file");
    MidiFile file;
    file.format = be16_at(bytes, 8);
    if (file.format > 1) return invalid(kMidiFile, "only formats 0 and 1 are played");
    const std::uint16_t division = be16_at(bytes, 12);
    // Microseconds per tick as a fraction: tempo / quarter ticks, or a fixed
    // 1e6 / (frames a second × ticks a frame) for time-code division.
    std::uint64_t ticks_per_unit = 0;
    bool smpte = (division & 0x8000u) != 0;
    if (smpte) {
        // The high byte is the frame rate as a negative two's complement number. 0xE728 gives 256
        // - 231 = 25 frames of 40 ticks, so 1000 ticks a second.
        const auto fps = static_cast<std::uint64_t>(256 - (division >> 8));
        ticks_per_unit = fps * (division & 0xFFu);
    } else {
        ticks_per_unit = division;
    }
    if (ticks_per_unit == 0) return invalid(kMidiFile, "a time division of zero");

    std::vector<std::vector<Timed>> tracks;
    std::size_t at = 8 + header_length;
    // `at` never exceeds the size, because each length is checked before it is added. Fewer than 8
    // bytes at the end cannot hold a chunk header and are ignored.
    while (bytes.size() - at >= 8) {
        const std::uint32_t id = be32_at(bytes, at);
        const std::uint32_t length = be32_at(bytes, at + 4);
        at += 8;
        if (length > bytes.size() - at)
            return invalid(kMidiFile, "a chunk runs past the end of the file");
        if (id == 0x4D54726B) {
            std::vector<Timed> track;
            if (auto read = read_track(bytes.subspan(at, length), track); !read)
                return std::unexpected(read.error());
            tracks.push_back(std::move(track));
        }
        at += length;
    }
    if (tracks.empty()) return invalid(kMidiFile, "no track");
    // Tracks beyond the first have already been read by now, so a malformed one still fails the
    // file.
    if (file.format == 0 && tracks.size() > 1) tracks.resize(1);

    std::vector<Timed> all;
    for (auto& track : tracks)
        all.insert(all.end(), track.begin(), track.end());
    // Every track is in time order, so a stable sort by tick keeps each
    // track's own order and puts lower tracks first within one tick.
    std::ranges::stable_sort(all, {}, &Timed::tick);

    std::uint64_t tempo = kDefaultTempo;
    std::uint64_t last_tick = 0;
    std::uint64_t last_micros = 0;
    for (const Timed& timed : all) {
        const std::uint64_t unit = smpte ? 1'000'000 : tempo;
        // The gap before an entry is timed at the old tempo, so a tempo change takes effect only
        // after its own tick. At 480 ticks a quarter, a change from 500000 to 250000 at tick 480
        // puts tick 960 at 500000 + 250000 = 750000.
        const std::uint64_t micros =
            saturating_add(last_micros, scale(timed.tick - last_tick, unit, ticks_per_unit));
        last_tick = timed.tick;
        last_micros = micros;
        file.length_micros = std::max(file.length_micros, micros);
        if (timed.tempo) {
            tempo = timed.micros_per_quarter;
        } else if (!timed.end) {
            MidiEvent event = timed.event;
            event.micros = micros;
            file.events.push_back(event);
        }
    }
    return file;
}

} // namespace saltmarch
