#include "tests/support/world/synthetic_game.hpp"

#include <cstdlib>
#include <stdexcept>

namespace saltmarch::test {

namespace fs = std::filesystem;

namespace {

GameData opened(const fs::path& dir) {
    DataExpected<GameData> data = open_game_data(dir);
    if (!data) throw std::runtime_error("synthetic world: " + data.error().display());
    return std::move(*data);
}

bool whole_world(const WorldOptions& options) {
    return options.left_out.empty() && options.controlm && options.sounds && options.missions;
}

// Every file and folder of the shared world linked into `into`, but the
// archive of the mission written there, as writing it over the world's
// would have replaced a shipped one of that name.
void link_world(const fs::path& into, const std::string& mission) {
    for (const fs::directory_entry& entry : fs::directory_iterator(shared_world())) {
        const fs::path& path = entry.path();
        const std::string extension = path.extension().string();
        if (path.stem() == mission && (extension == ".dkx" || extension == ".dkd")) continue;
        fs::create_symlink(path, into / path.filename());
    }
}

struct SharedWorld {
    std::unique_ptr<TempDir> own;
    fs::path dir;
};

} // namespace

const fs::path& shared_world() {
    static const SharedWorld world = [] {
        SharedWorld made;
        const char* given = std::getenv("SALTMARCH_SYNTHETIC_WORLD");
        if (given != nullptr && *given != '\0' && fs::exists(fs::path(given) / "maplib.dkx")) {
            made.dir = given;
            return made;
        }
        // Run outside ctest (or its fixture did not write the world): this
        // process writes one of its own, removed when it ends.
        made.own = std::make_unique<TempDir>();
        write_world(made.own->path());
        made.dir = made.own->path();
        return made;
    }();
    return world.dir;
}

SyntheticGame::SyntheticGame(const WorldOptions& options) {
    if (whole_world(options)) {
        dir_ = shared_world();
    } else {
        own_sprites_ = std::make_unique<SpriteTables>();
        own_ = std::make_unique<TempDir>();
        dir_ = own_->path();
        write_world(dir_, options);
    }
    data = opened(dir_);
}

SyntheticGame::SyntheticGame(const MissionText& text, const WorldOptions& options,
                             const std::string& name)
    : own_(std::make_unique<TempDir>()), dir_(own_->path()), mission(name) {
    if (whole_world(options)) {
        link_world(dir_, name);
    } else {
        own_sprites_ = std::make_unique<SpriteTables>();
        write_world(dir_, options);
    }
    write_mission(dir_, name, text);
    data = opened(dir_);
}

Archive SyntheticGame::open(const std::string& name) const {
    DataExpected<Archive> archive = open_mission(data, name);
    if (!archive) throw std::runtime_error("synthetic world: " + archive.error().display());
    return std::move(*archive);
}

SpriteTables& SyntheticGame::sprites() const {
    static SpriteTables world;
    return own_sprites_ ? *own_sprites_ : world;
}

} // namespace saltmarch::test
