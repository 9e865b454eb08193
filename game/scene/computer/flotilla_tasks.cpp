/*
 * Hands one flotilla's turn to the handler for its task number, passing its index so that the
 * handler looks the flotilla up in the computer itself.
 */
#include "game/scene/computer/task_common.hpp"

namespace saltmarch {

void plan_flotilla_task(Scene& scene, Computer& computer, std::size_t flotilla,
                        std::uint32_t tick) {
    switch (computer.flotillas.at(flotilla).task) {
    case 4:
        gathering_task(scene, computer, flotilla, tick);
        break;
    case 5:
        hunting_task(scene, computer, flotilla, tick);
        break;
    case 6:
        fort_task(scene, computer, flotilla, tick);
        break;
    case 7:
        home_guard_task(scene, computer, flotilla, tick);
        break;
    case 8:
        strike_task(scene, computer, flotilla, tick);
        break;
    case 9:
    // Two numbers share one handler here, as 11 and 13 do below; the handler is not told which it
    // was called for.
    case 10:
        raid_task(scene, computer, flotilla, tick);
        break;
    case 11:
    case 13:
        docking_task(scene, computer, flotilla, tick);
        break;
    case 12:
        founding_task(scene, computer, flotilla, tick);
        break;
    default:
        break;
    }
}

} // namespace saltmarch
