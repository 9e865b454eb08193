#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"

namespace saltmarch {

void fort_task(Scene&, Computer& computer, std::size_t i, std::uint32_t) {
    end_flotilla_task(computer, i, 1);
}

} // namespace saltmarch
