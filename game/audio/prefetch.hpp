#pragma once
// A source made ahead of the mixer on a thread of its own: what decodes a
// file or runs a synthesizer never runs on the audio thread, which only
// copies frames out of a preallocated ring.

#include "game/audio/mixer.hpp"

#include <cstddef>
#include <memory>
#include <span>

namespace saltmarch {

class Producer {
public:
    virtual ~Producer() = default;
    virtual std::uint32_t rate() const = 0;
    // Up to `stereo.size() / 2` frames, interleaved; 0 at the end.
    virtual std::size_t produce(std::span<float> stereo) = 0;
};

// The frames produced in blocks of this many.
inline constexpr std::size_t kProduceFrames = 1024;

// The ring holds at least half a second; its first half is filled before
// this returns, so the source starts without a gap. The producer is made,
// used by the thread, and deleted with the source on the main thread.
std::unique_ptr<Source> prefetched_source(std::unique_ptr<Producer> producer);

} // namespace saltmarch
