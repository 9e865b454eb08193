#pragma once
// Mixed output measured by numpy (tests/support/measure_audio.py): levels,
// the strongest frequency, the largest sample step and the first sound, per
// channel of interleaved 44 100 Hz stereo f32.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace saltmarch::test {

struct ChannelPair {
    double left = 0.0;
    double right = 0.0;
};

struct AudioMeasure {
    ChannelPair rms;
    ChannelPair peak;
    ChannelPair step;
    // The first frame louder than 1e-4, or -1.
    ChannelPair first_sound;
    // RMS per block of the asked size.
    std::vector<ChannelPair> blocks;
};

// Debian's python3 and numpy measure. None when they could not run could not run: the test fails
// then.
std::optional<AudioMeasure> measure_audio(std::span<const float> stereo, std::size_t block = 0);

// The samples of a raw f32 file, as ffmpeg, sox and fluidsynth write them.
std::vector<float> read_f32_file(const std::string& path);

} // namespace saltmarch::test
