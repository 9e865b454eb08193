// General MIDI tunes through FluidSynth: one SoundFont parsed once and lent
// to a synthesizer made for each tune; our own sequencer sends the events
// due before each 64-frame block, as FluidSynth's file player does. The
// synthesizer renders on the tune's own thread, ahead of the mixer: Debian's
// FluidSynth enters OpenMP on every block, and OpenMP allocates, which the
// audio thread must never do.

#include "game/audio/music.hpp"
#include "game/audio/prefetch.hpp"

#include <fluidsynth.h>

#include <array>
#include <fstream>
#include <mutex>
#include <string_view>

namespace saltmarch {

// The font's record holds these, and music.hpp declares the record for the
// whole program: the types of its fields may not be file-local.
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using SettingsPtr = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthPtr = std::unique_ptr<fluid_synth_t, SynthDeleter>;

namespace {

constexpr std::size_t kRenderFrames = 1024;
constexpr std::size_t kSynthBlock = 64;

std::expected<SettingsPtr, ErrorChain> tune_settings() {
    SettingsPtr settings(new_fluid_settings());
    if (!settings)
        return std::unexpected(ErrorChain("the synthesizer's settings could not be made"));
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kMixRate);
    fluid_settings_setint(settings.get(), "synth.polyphony", 64);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    return settings;
}

// A tune's synthesizer gives the font back when it ends, and FluidSynth then
// sets every channel's program again with no font left to find it in: one
// "No preset found" warning a channel for a font that was only returned.
// Those are dropped; every other message goes out as FluidSynth prints it.
void fluid_message(int level, const char* message, void*) {
    constexpr std::string_view kReturnedFont = "No preset found on channel";
    if (level == FLUID_WARN && std::string_view(message).starts_with(kReturnedFont)) return;
    fluid_default_log_function(level, message, nullptr);
}

void route_fluid_messages() {
    static std::once_flag routed;
    std::call_once(routed, [] { fluid_set_log_function(FLUID_WARN, fluid_message, nullptr); });
}

} // namespace

// The synthesizer that parsed the file owns it; tunes' synthesizers borrow it.
class SoundFont {
public:
    SoundFont(SettingsPtr settings, SynthPtr owner, fluid_sfont_t* font)
        : settings_(std::move(settings)), owner_(std::move(owner)), font_(font) {}
    fluid_sfont_t* font() const { return font_; }

private:
    SettingsPtr settings_;
    SynthPtr owner_;
    fluid_sfont_t* font_;
};

std::expected<std::shared_ptr<const SoundFont>, ErrorChain>
load_sound_font(const std::filesystem::path& path) {
    // Opened first so that a missing file is reported as one.
    if (std::ifstream probe(path, std::ios::binary); !probe)
        return std::unexpected(ErrorChain::wrap(
            "opening " + display_path(path),
            ErrorChain(std::make_error_code(std::errc::no_such_file_or_directory))));
    route_fluid_messages();
    auto settings = tune_settings();
    if (!settings) return std::unexpected(std::move(settings).error());
    SynthPtr owner(new_fluid_synth(settings->get()));
    if (!owner) return std::unexpected(ErrorChain("the synthesizer could not be made"));
    const int id = fluid_synth_sfload(owner.get(), path.c_str(), 0);
    fluid_sfont_t* font =
        id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(owner.get(), id);
    if (font == nullptr)
        return std::unexpected(
            ErrorChain(display_path(path) + " is not a SoundFont FluidSynth can read"));
    return std::make_shared<const SoundFont>(std::move(*settings), std::move(owner), font);
}

namespace {

class Tune final : public Producer {
public:
    Tune(std::shared_ptr<const SoundFont> font, std::shared_ptr<const MidiFile> midi,
         SettingsPtr settings, SynthPtr synth)
        : font_(std::move(font)), midi_(std::move(midi)), settings_(std::move(settings)),
          synth_(std::move(synth)) {}
    ~Tune() override {
        // The font belongs to its owner: it leaves this synthesizer first.
        fluid_synth_remove_sfont(synth_.get(), font_->font());
    }
    Tune(const Tune&) = delete;
    Tune& operator=(const Tune&) = delete;

    std::uint32_t rate() const override { return kMixRate; }

    std::size_t produce(std::span<float> stereo) override {
        if (stereo.size() < 2 * kRenderFrames) return 0;
        const double played = static_cast<double>(rendered_) / kMixRate;
        if (played > static_cast<double>(midi_->length_micros) / 1e6 + 1.0) return 0;
        render();
        for (std::size_t i = 0; i < kRenderFrames; ++i) {
            stereo[2 * i] = left_[i];
            stereo[2 * i + 1] = right_[i];
        }
        return kRenderFrames;
    }

private:
    void send_due() {
        const std::uint64_t now = rendered_ * 1'000'000 / kMixRate;
        const auto& events = midi_->events;
        fluid_synth_t* s = synth_.get();
        for (; next_event_ < events.size() && events[next_event_].micros <= now; ++next_event_) {
            const MidiEvent& e = events[next_event_];
            const int channel = e.status & 0x0F;
            switch (e.status & 0xF0) {
            case 0x80:
                fluid_synth_noteoff(s, channel, e.data1);
                break;
            case 0x90:
                fluid_synth_noteon(s, channel, e.data1, e.data2);
                break;
            case 0xA0:
                fluid_synth_key_pressure(s, channel, e.data1, e.data2);
                break;
            case 0xB0:
                fluid_synth_cc(s, channel, e.data1, e.data2);
                break;
            case 0xC0:
                fluid_synth_program_change(s, channel, e.data1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(s, channel, e.data1);
                break;
            case 0xE0:
                fluid_synth_pitch_bend(s, channel, e.data1 | e.data2 << 7);
                break;
            default:
                break;
            }
        }
    }

    void render() {
        for (std::size_t at = 0; at < kRenderFrames; at += kSynthBlock) {
            send_due();
            fluid_synth_write_float(synth_.get(), static_cast<int>(kSynthBlock), left_.data() + at,
                                    0, 1, right_.data() + at, 0, 1);
            rendered_ += kSynthBlock;
        }
    }

    std::shared_ptr<const SoundFont> font_;
    std::shared_ptr<const MidiFile> midi_;
    SettingsPtr settings_;
    SynthPtr synth_;
    std::array<float, kRenderFrames> left_{};
    std::array<float, kRenderFrames> right_{};
    std::uint64_t rendered_ = 0;
    std::size_t next_event_ = 0;
};

} // namespace

std::expected<std::unique_ptr<Source>, ErrorChain>
make_tune(std::shared_ptr<const SoundFont> sound_font, std::shared_ptr<const MidiFile> midi) {
    auto settings = tune_settings();
    if (!settings) return std::unexpected(std::move(settings).error());
    SynthPtr synth(new_fluid_synth(settings->get()));
    if (!synth) return std::unexpected(ErrorChain("the synthesizer could not be made"));
    if (fluid_synth_add_sfont(synth.get(), sound_font->font()) == FLUID_FAILED)
        return std::unexpected(ErrorChain("the SoundFont could not be given to the synthesizer"));
    fluid_synth_program_reset(synth.get());
    return prefetched_source(std::make_unique<Tune>(std::move(sound_font), std::move(midi),
                                                    std::move(*settings), std::move(synth)));
}

} // namespace saltmarch
