#include "game/audio/mixer.hpp"

#include "game/audio/ring.hpp"

#include <algorithm>
#include <deque>
#include <utility>

namespace saltmarch {

namespace {

float sample_value(std::int16_t sample) {
    return static_cast<float>(sample) / 32768.0f;
}

class BufferSource final : public Source {
public:
    BufferSource(SampleBuffer buffer, bool repeat) : buffer_(std::move(buffer)), repeat_(repeat) {
        if (buffer_.channels == 0) buffer_.channels = 1;
    }
    std::uint32_t rate() const override { return buffer_.sample_rate; }
    float factor() const override { return buffer_.amplify; }
    bool next(float& left, float& right) override {
        const std::size_t size = buffer_.samples.size();
        if (at_ >= size) {
            if (!repeat_ || size == 0) return false;
            at_ = 0;
        }
        // A last frame shorter than the channel count still gives what it has.
        left = sample_value(buffer_.samples[at_]);
        right =
            buffer_.channels >= 2 && at_ + 1 < size ? sample_value(buffer_.samples[at_ + 1]) : left;
        at_ += buffer_.channels;
        return true;
    }

private:
    SampleBuffer buffer_;
    std::size_t at_ = 0;
    bool repeat_ = false;
};

} // namespace

std::unique_ptr<Source> sample_source(SampleBuffer buffer) {
    return std::make_unique<BufferSource>(std::move(buffer), false);
}

std::unique_ptr<Source> repeating_source(SampleBuffer buffer) {
    return std::make_unique<BufferSource>(std::move(buffer), true);
}

// ---- The rings and the two threads' halves of every sink

struct CommandEntry {
    std::uint8_t command = 0;
    std::uint16_t slot = 0;
    float value = 0.0f;
    Source* source = nullptr;
};

// What the audio thread hands back: a source to delete, or a slot it no
// longer touches.
struct Returned {
    Source* source = nullptr;
    std::int32_t freed_slot = -1;
};

// The audio thread's view of a sink: only `mix` reads or writes it.
struct Voice {
    std::array<Source*, kSinkQueue> queue{};
    std::size_t head = 0;
    std::size_t count = 0;
    float volume = 1.0f;
    bool active = false;
    bool paused = false;
    // The resampler: between frames a and b of the source at fraction frac.
    bool started = false;
    bool b_valid = false;
    bool ended = false;
    std::array<float, 2> a{};
    std::array<float, 2> b{};
    double frac = 0.0;
    double step = 1.0;
};

// Every source the main thread has sent and not yet got back is counted, and
// the rings are sized from the limits on that count, so the audio thread's
// push of a returned source never finds its ring full.
inline constexpr std::size_t kMaxOutstanding = kSinkCount * kSinkQueue;

struct Mixer::Impl {
    SpscRing<CommandEntry, 8192> commands;
    SpscRing<Returned, 8192> returned;
    // Commands the ring had no room for, sent first at the next chance so
    // that none is lost and their order stays.
    std::deque<CommandEntry> backlog;
    std::array<Voice, kSinkCount> voices{};
    // Main thread: which slots are taken, and sources queued or playing per
    // slot (the audio thread lowers the count as each one ends).
    std::array<bool, kSinkCount> in_use{};
    std::array<std::atomic<std::uint32_t>, kSinkCount> pending{};
    std::size_t outstanding = 0;

    void flush() {
        while (!backlog.empty() && commands.push(backlog.front()))
            backlog.pop_front();
    }

    // Audio thread.
    void give_back(std::size_t slot, Source* source) {
        returned.push(Returned{.source = source});
        pending[slot].fetch_sub(1, std::memory_order_release);
    }

    void retire_current(std::size_t slot) {
        Voice& v = voices[slot];
        give_back(slot, v.queue[v.head]);
        v.queue[v.head] = nullptr;
        v.head = (v.head + 1) % kSinkQueue;
        --v.count;
        v.started = false;
    }

    void apply(const CommandEntry& entry) {
        Voice& v = voices[entry.slot];
        switch (static_cast<Command>(entry.command)) {
        case Command::Start:
            v = Voice{};
            v.active = true;
            break;
        case Command::Append:
            v.queue[(v.head + v.count) % kSinkQueue] = entry.source;
            ++v.count;
            break;
        case Command::Volume:
            v.volume = entry.value;
            break;
        case Command::Pause:
            v.paused = true;
            break;
        case Command::Resume:
            v.paused = false;
            break;
        case Command::Drop:
            while (v.count > 0)
                retire_current(entry.slot);
            v.active = false;
            returned.push(Returned{.freed_slot = entry.slot});
            break;
        }
    }

    // One output frame of the sink's current source; false when the sink has
    // nothing left to play.
    bool frame(std::size_t slot, float& left, float& right) {
        Voice& v = voices[slot];
        while (v.count > 0) {
            Source* source = v.queue[v.head];
            if (!v.started) {
                v.started = true;
                v.ended = false;
                const std::uint32_t rate = source->rate();
                if (rate == 0 || rate > kMaxSourceRate || !source->next(v.a[0], v.a[1])) {
                    retire_current(slot);
                    continue;
                }
                v.b_valid = source->next(v.b[0], v.b[1]);
                if (!v.b_valid) v.b = {0.0f, 0.0f};
                v.frac = 0.0;
                v.step = static_cast<double>(rate) / kMixRate;
            }
            if (v.ended) {
                retire_current(slot);
                continue;
            }
            const auto t = static_cast<float>(v.frac);
            const float factor = source->factor();
            left = (v.a[0] + (v.b[0] - v.a[0]) * t) * factor;
            right = (v.a[1] + (v.b[1] - v.a[1]) * t) * factor;
            v.frac += v.step;
            while (v.frac >= 1.0) {
                v.frac -= 1.0;
                if (!v.b_valid) {
                    v.ended = true;
                    break;
                }
                v.a = v.b;
                v.b_valid = source->next(v.b[0], v.b[1]);
                if (!v.b_valid) v.b = {0.0f, 0.0f};
            }
            return true;
        }
        return false;
    }
};

Mixer::Mixer() : impl_(std::make_unique<Impl>()) {}

std::shared_ptr<Mixer> Mixer::make() {
    return std::shared_ptr<Mixer>(new Mixer());
}

Mixer::~Mixer() {
    // Whatever thread mixed has stopped: every source still held anywhere is
    // deleted here.
    while (auto entry = impl_->commands.pop())
        if (entry->command == static_cast<std::uint8_t>(Command::Append)) delete entry->source;
    for (const CommandEntry& entry : impl_->backlog)
        if (entry.command == static_cast<std::uint8_t>(Command::Append)) delete entry.source;
    for (Voice& v : impl_->voices)
        for (std::size_t i = 0; i < v.count; ++i)
            delete v.queue[(v.head + i) % kSinkQueue];
    while (auto back = impl_->returned.pop())
        delete back->source;
}

void Mixer::send(Command command, std::uint16_t slot, float value, Source* source) {
    impl_->flush();
    const CommandEntry entry{static_cast<std::uint8_t>(command), slot, value, source};
    if (!impl_->backlog.empty() || !impl_->commands.push(entry)) impl_->backlog.push_back(entry);
}

void Mixer::collect() {
    while (auto back = impl_->returned.pop()) {
        if (back->source != nullptr) {
            delete back->source;
            --impl_->outstanding;
        }
        if (back->freed_slot >= 0)
            impl_->in_use[static_cast<std::size_t>(back->freed_slot)] = false;
    }
    impl_->flush();
}

std::size_t Mixer::sinks_in_use() const {
    return static_cast<std::size_t>(std::ranges::count(impl_->in_use, true));
}

std::expected<Sink, std::string> Mixer::create_sink() {
    collect();
    const auto free = std::ranges::find(impl_->in_use, false);
    if (free == impl_->in_use.end()) return std::unexpected(std::string("no free sink"));
    const auto slot = static_cast<std::uint16_t>(free - impl_->in_use.begin());
    impl_->in_use[slot] = true;
    impl_->pending[slot].store(0, std::memory_order_relaxed);
    send(Command::Start, slot);
    return Sink(shared_from_this(), slot);
}

void Mixer::mix(std::span<float> out) {
    std::ranges::fill(out, 0.0f);
    while (auto entry = impl_->commands.pop())
        impl_->apply(*entry);
    const std::size_t frames = out.size() / 2;
    for (std::size_t slot = 0; slot < kSinkCount; ++slot) {
        const Voice& v = impl_->voices[slot];
        if (!v.active || v.paused || v.count == 0) continue;
        for (std::size_t i = 0; i < frames; ++i) {
            float left = 0.0f;
            float right = 0.0f;
            if (!impl_->frame(slot, left, right)) break;
            out[2 * i] += left * v.volume;
            out[2 * i + 1] += right * v.volume;
        }
    }
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

// ---- Sink

Sink::Sink(Sink&& other) noexcept
    : mixer_(std::move(other.mixer_)), slot_(other.slot_), volume_(other.volume_),
      paused_(other.paused_) {}

Sink& Sink::operator=(Sink&& other) noexcept {
    if (this != &other) {
        release();
        mixer_ = std::move(other.mixer_);
        slot_ = other.slot_;
        volume_ = other.volume_;
        paused_ = other.paused_;
    }
    return *this;
}

Sink::~Sink() {
    release();
}

void Sink::release() {
    if (!mixer_) return;
    mixer_->send(Mixer::Command::Drop, slot_);
    mixer_.reset();
}

std::expected<void, std::string> Sink::append(std::unique_ptr<Source> source) {
    mixer_->collect();
    auto& pending = mixer_->impl_->pending[slot_];
    if (pending.load(std::memory_order_acquire) >= kSinkQueue ||
        mixer_->impl_->outstanding >= kMaxOutstanding)
        return std::unexpected(std::string("the sink's queue is full"));
    pending.fetch_add(1, std::memory_order_acq_rel);
    ++mixer_->impl_->outstanding;
    mixer_->send(Mixer::Command::Append, slot_, 0.0f, source.release());
    return {};
}

void Sink::set_volume(float volume) {
    volume_ = volume;
    mixer_->send(Mixer::Command::Volume, slot_, volume);
}

void Sink::pause() {
    paused_ = true;
    mixer_->send(Mixer::Command::Pause, slot_);
}

void Sink::resume() {
    paused_ = false;
    mixer_->send(Mixer::Command::Resume, slot_);
}

bool Sink::empty() const {
    mixer_->collect();
    return mixer_->impl_->pending[slot_].load(std::memory_order_acquire) == 0;
}

} // namespace saltmarch
