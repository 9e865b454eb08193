// The saved-game reader and the restore on any content, over a mission of
// the synthetic world: a save either fails with a message or gives a scene,
// whose own snapshot must restore again.

#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    static const test::SyntheticGame game;
    static SpriteTables sprites;
    auto save = read_save_bytes(Bytes(data, size));
    if (!save) return 0;
    // Whatever mission the input names, the world's is the one that builds.
    save->mission = "two_sides";
    auto scene = restore_scene(game.data, sprites, *save);
    if (!scene) {
        if (scene.error().display().empty()) std::abort();
        return 0;
    }
    if (!restore_scene(game.data, sprites, snapshot_scene(*scene))) std::abort();
    return 0;
}
