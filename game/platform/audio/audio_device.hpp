#pragma once
// The audio device: SDL's default output at the mixer's own format (44 100 Hz,
// two channels of f32, no change allowed), its callback pulling from the
// mixer on SDL's audio thread. Its null twin opens nothing; whoever holds it
// mixes by hand, as the tests do.

#include "game/audio/audio.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace saltmarch {

// The device alone, feeding `mixer` until dropped.
std::expected<std::unique_ptr<AudioOutput>, std::string>
open_audio_device(std::shared_ptr<Mixer> mixer);

// The program's sound output: the device with a fresh mixer, gain 0.6, not
// muted. On failure prints "no sound: {}" with SDL's error and gives none.
std::optional<Audio> open_audio();

// An `Audio` whose mixer no device pulls from.
Audio open_null_audio();

} // namespace saltmarch
