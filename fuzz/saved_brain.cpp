#include "game/saved/brain_json.hpp"
#include "game/saved/brain_upgrade.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

// Whatever reads must write a text that reads back as the same record, and
// an older brain must survive being brought up to date.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    auto read = from_json<Brain>(Bytes(data, size));
    if (!read) return 0;
    const std::string text = to_json(*read);
    auto again = from_json<Brain>(text);
    // The old jobs and spell queues are read, never written.
    Brain written = *read;
    written.jobs.clear();
    written.casts.clear();
    if (!again || !(*again == written) || to_json(*again) != text) __builtin_trap();

    constexpr std::array<ScriptStepKey, 6> script{{{0, 1}, {2, 4}, {0, 6}, {1, 8}, {0, 4}, {1, 5}}};
    upgrade_brain_layout(*read, script);
    carry_brain_jobs(*read);
    if (!read->jobs.empty() || !read->casts.empty()) __builtin_trap();
    return 0;
}
