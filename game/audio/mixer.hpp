#pragma once
// The audio output's mixer: a fixed table of sinks, each a queue of sources
// with a volume and a pause flag. The main thread creates sinks, appends
// sources, sets volumes, pauses, resumes, asks whether a sink is empty and
// drops sinks; the audio thread calls `mix`. The two meet only through two
// preallocated rings, so the audio thread never allocates, frees, waits for
// the main thread or touches a file: ended and dropped sources travel back
// through the second ring and are deleted on the main thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

// The output runs at one fixed format: this rate, two channels of f32.
inline constexpr std::uint32_t kMixRate = 44100;
inline constexpr std::size_t kSinkCount = 256;
// Sources waiting on one sink, the one playing included.
inline constexpr std::size_t kSinkQueue = 16;
// Rates above this one are refused: a source that claims more frames a
// second than any real file would make the resampler read without end.
inline constexpr std::uint32_t kMaxSourceRate = 192000;

// What a sink plays: frames at the source's own rate, left and right. Made on
// the main thread; `next` runs on the audio thread and must not allocate,
// free, lock or read a file.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint32_t rate() const = 0;
    // The factor every sample is amplified by.
    virtual float factor() const { return 1.0f; }
    // The next frame; false once the source has ended.
    virtual bool next(float& left, float& right) = 0;
};

// 16-bit samples interleaved by channel. A mono buffer sounds on both sides;
// of more than two channels only the first two are heard.
struct SampleBuffer {
    std::vector<std::int16_t> samples;
    std::uint32_t sample_rate = 0;
    std::uint16_t channels = 1;
    float amplify = 1.0f;
};

// The buffer played once.
std::unique_ptr<Source> sample_source(SampleBuffer buffer);
// The buffer started again from its first frame whenever it ends, forever.
std::unique_ptr<Source> repeating_source(SampleBuffer buffer);

class Mixer;

// The main thread's handle on one sink; dropping it stops the sink's sound
// at the next mix.
class Sink {
public:
    Sink(Sink&& other) noexcept;
    Sink& operator=(Sink&& other) noexcept;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink();

    std::expected<void, std::string> append(std::unique_ptr<Source> source);
    void set_volume(float volume);
    void pause();
    void resume();
    // Nothing queued or playing.
    bool empty() const;
    float volume() const { return volume_; }
    bool paused() const { return paused_; }

private:
    friend class Mixer;
    Sink(std::shared_ptr<Mixer> mixer, std::uint16_t slot)
        : mixer_(std::move(mixer)), slot_(slot) {}
    void release();

    std::shared_ptr<Mixer> mixer_;
    std::uint16_t slot_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
};

class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    static std::shared_ptr<Mixer> make();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Main thread.
    std::expected<Sink, std::string> create_sink();
    // Deletes what the audio thread has finished with and frees the slots of
    // dropped sinks; every main-thread operation does it first.
    void collect();
    std::size_t sinks_in_use() const;

    // Audio thread: `out` is interleaved stereo, its size twice the frames.
    void mix(std::span<float> out);

private:
    friend class Sink;
    struct Impl;
    Mixer();

    enum class Command : std::uint8_t { Start, Append, Volume, Pause, Resume, Drop };
    void send(Command command, std::uint16_t slot, float value = 0.0f, Source* source = nullptr);
    std::unique_ptr<Impl> impl_;
};

} // namespace saltmarch
