// CD tracks decoded by libsndfile, which tells WAV, FLAC and Ogg Vorbis apart
// by their content: a decoder thread reads the file through a small buffer
// and keeps a ring of decoded frames ahead of the mixer.

#include "game/audio/music.hpp"
#include "game/audio/music_detail.hpp"
#include "game/audio/prefetch.hpp"

#include <fmt/format.h>
#include <sndfile.h>

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <thread>

namespace saltmarch {

namespace {

constexpr std::size_t kReadBuffer = 8192;

// A plain file read through one buffer of kReadBuffer bytes, as libsndfile's
// virtual input.
class BufferedFile {
public:
    // Takes over an open, non-null file and closes it in the destructor.
    explicit BufferedFile(std::FILE* file) : file_(file) {}
    ~BufferedFile() { std::fclose(file_); }
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    sf_count_t length() {
        const long here = std::ftell(file_);
        std::fseek(file_, 0, SEEK_END);
        const long end = std::ftell(file_);
        std::fseek(file_, here, SEEK_SET);
        return end;
    }
    // A target inside the buffer, or exactly at its end, only moves position_. With bytes 0 to
    // 8191 buffered, a seek to 8192 touches no file; the next read finds nothing left and refills.
    // Any other target empties the buffer. A failed seek returns -1 and leaves the position as it
    // was.
    sf_count_t seek(sf_count_t offset, int whence) {
        sf_count_t target = offset;
        if (whence == SEEK_CUR) target = position_ + offset;
        if (whence == SEEK_END) target = length() + offset;
        if (target < 0) return -1;
        if (target >= buffer_start_ && target <= buffer_start_ + static_cast<sf_count_t>(filled_)) {
            position_ = target;
            return position_;
        }
        if (std::fseek(file_, static_cast<long>(target), SEEK_SET) != 0) return -1;
        buffer_start_ = target;
        filled_ = 0;
        position_ = target;
        return position_;
    }
    sf_count_t read(void* out, sf_count_t count) {
        auto* bytes = static_cast<unsigned char*>(out);
        sf_count_t done = 0;
        while (done < count) {
            const sf_count_t in_buffer =
                buffer_start_ + static_cast<sf_count_t>(filled_) - position_;
            if (in_buffer <= 0) {
                // The file's own position may be anywhere after earlier seeks, so it is set before
                // each refill.
                if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) break;
                buffer_start_ = position_;
                filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
                // End of file and a read error both stop here, and the caller gets the smaller
                // count of bytes copied so far.
                if (filled_ == 0) break;
                continue;
            }
            const sf_count_t n = std::min(in_buffer, count - done);
            std::copy_n(buffer_.data() + (position_ - buffer_start_), n, bytes + done);
            done += n;
            position_ += n;
        }
        return done;
    }
    sf_count_t tell() const { return position_; }

private:
    std::FILE* file_;
    std::array<unsigned char, kReadBuffer> buffer_{};
    // File offset of the first byte in buffer_; filled_ bytes from there on are valid.
    sf_count_t buffer_start_ = 0;
    std::size_t filled_ = 0;
    // The logical place of the next read, which the file's own position need not match.
    sf_count_t position_ = 0;
};

// The lambdas capture nothing, so they convert to the plain function pointers libsndfile takes.
// Their user argument is the BufferedFile given to sf_open_virtual.
SF_VIRTUAL_IO virtual_io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<BufferedFile*>(user)->length(); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        return static_cast<BufferedFile*>(user)->seek(offset, whence);
    };
    io.read = [](void* out, sf_count_t count, void* user) {
        return static_cast<BufferedFile*>(user)->read(out, count);
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) { return static_cast<BufferedFile*>(user)->tell(); };
    return io;
}

// Decodes a track in blocks for the prefetching source and brings any channel count to stereo. It
// owns both the libsndfile handle and the file beneath it.
class CdTrackProducer final : public Producer {
public:
    CdTrackProducer(std::unique_ptr<BufferedFile> file, SNDFILE* sound, SF_INFO info,
                    std::shared_ptr<TrackStatus> status)
        : file_(std::move(file)), sound_(sound), info_(info), status_(std::move(status)),
          decoded_(kProduceFrames * static_cast<std::size_t>(info.channels)) {}
    // Runs before the members are destroyed, so the file is still open if libsndfile calls back
    // into it while closing.
    ~CdTrackProducer() override { sf_close(sound_); }
    CdTrackProducer(const CdTrackProducer&) = delete;
    CdTrackProducer& operator=(const CdTrackProducer&) = delete;

    std::uint32_t rate() const override { return static_cast<std::uint32_t>(info_.samplerate); }

    std::size_t produce(std::span<float> stereo) override {
        const auto channels = static_cast<std::size_t>(info_.channels);
        // Capped at what decoded_ was sized for, however large the caller's span is.
        const auto frames = std::min(stereo.size() / 2, kProduceFrames);
        const sf_count_t got =
            sf_readf_float(sound_, decoded_.data(), static_cast<sf_count_t>(frames));
        if (got <= 0) {
            // No frames can mean the end of the track or a failure; only the second is recorded.
            if (sf_error(sound_) != SF_ERR_NO_ERROR) {
                status_->error = sf_strerror(sound_);
                // The text is written before the release store, so a thread that sees the flag
                // with an acquire load also sees the whole message.
                status_->failed.store(true, std::memory_order_release);
            }
            return 0;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
            // Mono goes to both sides, and beyond two channels only the first two are kept. With 6
            // channels, frame 1 takes decoded_ 6 and 7.
            stereo[2 * i] = decoded_[i * channels];
            stereo[2 * i + 1] = channels >= 2 ? decoded_[i * channels + 1] : decoded_[i * channels];
        }
        return static_cast<std::size_t>(got);
    }

private:
    std::unique_ptr<BufferedFile> file_;
    SNDFILE* sound_;
    SF_INFO info_;
    std::shared_ptr<TrackStatus> status_;
    std::vector<float> decoded_;
};

} // namespace

// Opens the file, lets libsndfile recognise it, checks the format and passes everything on to a
// producer. Until then each early return must release what has been opened: the unique_ptr closes
// the file, while the sound handle needs its own sf_close.
std::expected<std::unique_ptr<Source>, ErrorChain>
open_cd_track(const std::filesystem::path& path, std::shared_ptr<TrackStatus> status) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr)
        return std::unexpected(
            ErrorChain::wrap("opening " + display_path(path),
                             ErrorChain(std::error_code(errno, std::generic_category()))));
    auto file = std::make_unique<BufferedFile>(raw);
    SF_VIRTUAL_IO io = virtual_io();
    // Zeroed because libsndfile wants the format field to be 0 when it opens a file for reading.
    SF_INFO info{};
    // libsndfile keeps this raw pointer. Moving the unique_ptr into the producer later does not
    // move the BufferedFile, so the pointer stays valid.
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, file.get());
    // A failed open leaves no handle to ask, so the error text is fetched with a null one.
    if (sound == nullptr)
        return std::unexpected(
            ErrorChain::wrap("decoding", ErrorChain(std::string(sf_strerror(nullptr)))));
    // The producer divides its buffer by the channel count and the mixer drops sources with a rate
    // of 0 or above kMaxSourceRate, so such tracks are refused here with a message.
    if (info.channels < 1 || info.samplerate <= 0 ||
        static_cast<std::uint32_t>(info.samplerate) > kMaxSourceRate) {
        sf_close(sound);
        return std::unexpected(ErrorChain(
            fmt::format("{} channels at {} Hz cannot be played", info.channels, info.samplerate)));
    }
    // A caller without interest in errors may pass null; the producer then still has a status to
    // write to.
    if (!status) status = std::make_shared<TrackStatus>();
    return prefetched_source(
        std::make_unique<CdTrackProducer>(std::move(file), sound, info, std::move(status)));
}

} // namespace saltmarch
