#include "tests/support/world/synthetic_game.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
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

// A world whose options leave out whole files only (folders, archives,
// the executable, the table titles) holds the rest of the shared world's
// files byte for byte, so it is linked from them; one that leaves entries
// out of an archive is written anew.
bool whole_files_left_out(const WorldOptions& options) {
    return std::ranges::all_of(options.left_out, [](const std::string& name) {
        return name == "harrow.exe" || name == "id_cd.dsk";
    });
}

// Whether the world's file or folder of that name (relative to the world's
// folder) is one a world of these options does not hold, as write_world
// leaves it out.
class LeftOut {
public:
    explicit LeftOut(const WorldOptions& options) : options_(options) {
        if (!options.missions)
            for (const auto& [name, text] : shipped_missions())
                missions_.insert(name);
    }

    bool operator()(const fs::path& relative) const {
        const std::string top = relative.begin()->string();
        const bool at_top = !relative.has_parent_path();
        const std::string extension = relative.extension().string();
        const bool archive = extension == ".dkx" || extension == ".dkd";
        if (top == "sound" && !options_.sounds) return true;
        if (top == "video" && !options_.media) return true;
        if (relative == fs::path("sound") / "harrow1.mid" && !options_.media) return true;
        if (!at_top) return false;
        if (archive && relative.stem() == "controlm" && !options_.controlm) return true;
        if (archive && missions_.contains(relative.stem().string())) return true;
        return options_.left_out.contains(relative.string());
    }

private:
    const WorldOptions& options_;
    std::set<std::string> missions_;
};

// The folders of the shared world made anew in `into` and each file linked:
// a file written by rename, or a new one, replaces a link or lands beside
// them, and the shared world stays as it was written. `skip` says, by the
// name relative to the world's folder, which files and folders are left out.
template <typename Skip>
void link_files(const fs::path& from, const fs::path& into, const Skip& skip,
                const fs::path& relative = {}) {
    fs::create_directories(into);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path& path = entry.path();
        const fs::path name = relative / path.filename();
        if (skip(name)) continue;
        if (entry.is_directory()) {
            link_files(path, into / path.filename(), skip, name);
        } else {
            fs::create_symlink(path, into / path.filename());
        }
    }
}

// The shared world linked into `into` as a world of these options holds
// it, but the archive of the mission, which is written there, as writing
// it over the world's would have replaced a shipped one of that name.
void link_world(const fs::path& into, const WorldOptions& options,
                const std::string& mission = {}) {
    const LeftOut left_out(options);
    link_files(shared_world(), into, [&](const fs::path& name) {
        const std::string extension = name.extension().string();
        const bool mission_file = !name.has_parent_path() && !mission.empty() &&
                                  name.stem() == mission &&
                                  (extension == ".dkx" || extension == ".dkd");
        return mission_file || left_out(name);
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
    if (whole_files_left_out(options))
        link_world(into, options);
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
        world_to_write_in(dir_, options);
    }
    data = opened(dir_);
}

SyntheticGame::SyntheticGame(const MissionText& text, const WorldOptions& options,
                             const std::string& name)
    : own_(std::make_unique<TempDir>()), dir_(own_->path()), mission(name) {
    if (!whole_world(options)) own_sprites_ = std::make_unique<SpriteTables>();
    if (whole_files_left_out(options))
        link_world(dir_, options, name);
    else
        write_world(dir_, options);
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
