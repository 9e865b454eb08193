#pragma once
// What the music module's sources share with its players.

#include <atomic>
#include <string>

namespace saltmarch {

struct TrackStatus {
    // Written by the decoder thread before `failed` is set, read after.
    std::string error;
    std::atomic<bool> failed{false};
};

} // namespace saltmarch
