// CD tracks decoded by libsndfile, which tells WAV, FLAC and Ogg Vorbis apart
// by their content: a decoder thread reads the file through a small buffer
// and keeps a ring of decoded frames ahead of the mixer.

#include "game/audio/music.hpp"
#include "game/audio/music_detail.hpp"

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
constexpr std::size_t kDecodeFrames = 1024;

// A plain file read through one buffer of kReadBuffer bytes, as libsndfile's
// virtual input.
class BufferedFile {
public:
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
                if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) break;
                buffer_start_ = position_;
                filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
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
    sf_count_t buffer_start_ = 0;
    std::size_t filled_ = 0;
    sf_count_t position_ = 0;
};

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

class CdTrackSource final : public Source {
public:
    CdTrackSource(std::unique_ptr<BufferedFile> file, SNDFILE* sound, SF_INFO info,
                  std::shared_ptr<TrackStatus> status)
        : file_(std::move(file)), sound_(sound), info_(info), status_(std::move(status)),
          // At least half a second of frames, as a power of two.
          ring_(std::bit_ceil(std::max<std::size_t>(static_cast<std::size_t>(info.samplerate) / 2,
                                                    kDecodeFrames * 2)) *
                2) {
        decoded_.resize(kDecodeFrames * static_cast<std::size_t>(info_.channels));
        // The first half of the ring is decoded before the first pull, so
        // that the track starts without a gap.
        bool more = true;
        while (more && head_.load() < ring_.size() / 4)
            more = decode_block();
        if (more)
            thread_ = std::thread([this] { decode(); });
        else
            done_.store(true);
    }
    ~CdTrackSource() override {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
        sf_close(sound_);
    }
    CdTrackSource(const CdTrackSource&) = delete;
    CdTrackSource& operator=(const CdTrackSource&) = delete;

    std::uint32_t rate() const override { return static_cast<std::uint32_t>(info_.samplerate); }

    bool next(float& left, float& right) override {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) {
            // Nothing decoded yet: silence until the decoder catches up.
            if (!done_.load(std::memory_order_acquire)) {
                left = right = 0.0f;
                return true;
            }
            if (tail == head_.load(std::memory_order_acquire)) return false;
        }
        const std::size_t mask = ring_.size() - 1;
        left = ring_[(2 * tail) & mask];
        right = ring_[(2 * tail + 1) & mask];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    // One block into the ring; false at the end of the track or on an error.
    bool decode_block() {
        const auto channels = static_cast<std::size_t>(info_.channels);
        const std::size_t mask = ring_.size() - 1;
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const sf_count_t got = sf_readf_float(sound_, decoded_.data(), kDecodeFrames);
        if (got <= 0) {
            if (sf_error(sound_) != SF_ERR_NO_ERROR) {
                status_->error = sf_strerror(sound_);
                status_->failed.store(true, std::memory_order_release);
            }
            return false;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
            const float l = decoded_[i * channels];
            const float r = channels >= 2 ? decoded_[i * channels + 1] : l;
            ring_[(2 * (head + i)) & mask] = l;
            ring_[(2 * (head + i) + 1) & mask] = r;
        }
        head_.store(head + static_cast<std::size_t>(got), std::memory_order_release);
        return true;
    }

    void decode() {
        const std::size_t capacity = ring_.size() / 2;
        while (!stop_.load()) {
            const std::size_t head = head_.load(std::memory_order_relaxed);
            if (capacity - (head - tail_.load(std::memory_order_acquire)) < kDecodeFrames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (!decode_block()) break;
        }
        done_.store(true, std::memory_order_release);
    }

    std::unique_ptr<BufferedFile> file_;
    SNDFILE* sound_;
    SF_INFO info_;
    std::shared_ptr<TrackStatus> status_;
    // Interleaved stereo frames; head and tail count frames.
    std::vector<float> ring_;
    std::vector<float> decoded_;
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

std::expected<std::unique_ptr<Source>, ErrorChain>
open_cd_track(const std::filesystem::path& path, std::shared_ptr<TrackStatus> status) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr)
        return std::unexpected(
            ErrorChain::wrap("opening " + display_path(path),
                             ErrorChain(std::error_code(errno, std::generic_category()))));
    auto file = std::make_unique<BufferedFile>(raw);
    SF_VIRTUAL_IO io = virtual_io();
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, file.get());
    if (sound == nullptr)
        return std::unexpected(
            ErrorChain::wrap("decoding", ErrorChain(std::string(sf_strerror(nullptr)))));
    if (info.channels < 1 || info.samplerate <= 0 ||
        static_cast<std::uint32_t>(info.samplerate) > kMaxSourceRate) {
        sf_close(sound);
        return std::unexpected(ErrorChain(
            fmt::format("{} channels at {} Hz cannot be played", info.channels, info.samplerate)));
    }
    if (!status) status = std::make_shared<TrackStatus>();
    return std::make_unique<CdTrackSource>(std::move(file), sound, info, std::move(status));
}

} // namespace saltmarch
