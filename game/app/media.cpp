/*
 * Defines Media's special members where the included headers complete the types that its
 * unique_ptr members must delete.
 */
#include "game/app/media.hpp"

#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"

namespace saltmarch {

Media::Media() = default;
Media::Media(Media&&) noexcept = default;
Media& Media::operator=(Media&&) noexcept = default;
Media::~Media() = default;

} // namespace saltmarch
