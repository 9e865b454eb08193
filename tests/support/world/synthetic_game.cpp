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
    return options.left_out.empty() && options.controlm && options.sounds && options.media &&
           options.missions;
}

// The folders of `from` made anew in `into` and each file linked: a file
// written by rename, or a new one, replaces a link or lands beside them, and
// the shared world stays as it was written. `skip` says which files are left
// out.
template <typename Skip>
void link_files(const fs::path& from, const fs::path& into, const Skip& skip) {
    fs::create_directories(into);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path& path = entry.path();
        if (entry.is_directory()) {
            link_files(path, into / path.filename(), skip);
        } else if (!skip(path)) {
            fs::create_symlink(path, into / path.filename());
        }
    }
}

// The shared world linked into `into`, but the archive of the mission
// written there, as writing it over the world's would have replaced a
// shipped one of that name.
void link_world(const fs::path& into, const std::string& mission) {
    const fs::path& from = shared_world();
    link_files(from, into, [&](const fs::path& path) {
        const std::string extension = path.extension().string();
        return path.parent_path() == from && path.stem() == mission &&
               (extension == ".dkx" || extension == ".dkd");
    });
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

void world_to_write_in(const fs::path& into, const WorldOptions& options) {
    if (whole_world(options))
        link_files(shared_world(), into, [](const fs::path&) { return false; });
    else
        write_world(into, options);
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
