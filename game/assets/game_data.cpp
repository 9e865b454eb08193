/*
 * Opens a data folder and decodes what the whole program shares from it, then finds missions,
 * terrain maps, videos and tunes on request. File lookups go through find_file, which compares
 * names against the folder's listing, so callers need not know the case used on disk. Errors from
 * the readers pass through open_named or of_file, which attach the file name before they travel
 * upwards. Optional pieces turn lookup failures into empty values, while required ones end the
 * opening at once.
 */
#include "game/assets/game_data.hpp"

#include "formats/files.hpp"
#include "formats/try.hpp"
#include "formats/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace saltmarch {

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only and ignores the locale, so bytes of multi-byte UTF-8 characters are
// compared exactly.
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool folded_equal(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal is given no end for b and would read past it if
    // b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

std::unexpected<DataError> failure(std::string text) {
    return std::unexpected(DataError(std::move(text)));
}

// The reader's errors name the structure, the boundary names the file.
DataExpected<Archive> open_named(const fs::path& path) {
    Expected<Archive> archive = open_archive(path);
    if (!archive) return std::unexpected(DataError(std::move(archive.error())).in_file(path));
    return std::move(*archive);
}

template <typename T>
DataExpected<T> of_file(Expected<T> read, const fs::path& path) {
    // Takes the result by value so that both the error and the value can be moved out.
    if (!read) return std::unexpected(DataError(std::move(read.error())).in_file(path));
    return std::move(*read);
}

// A subfolder of the data folder is looked up like any file, so a copy made
// from the CD with capitalised folder names reads the same. A subfolder that
// is not there is the same as a file that is not there.
DataExpected<std::optional<fs::path>>
find_in_subfolder(const fs::path& dir, std::string_view folder, std::string_view name) {
    SALTMARCH_TRY(const std::optional<fs::path> sub, find_file(dir, folder));
    // A plain file that happens to bear the folder's name counts as absent. Without the is_dir
    // test, find_file would report it as an error, which would matter for callers that treat the
    // file as optional.
    if (!sub || !is_dir(*sub)) return std::nullopt;
    return find_file(*sub, name);
}

DataExpected<Archive> open_required(const fs::path& dir, std::string_view folder,
                                    std::string_view name) {
    SALTMARCH_TRY(const std::optional<fs::path> path, find_in_subfolder(dir, folder, name));
    // The message uses the names asked for, since there is no path on disk to show.
    if (!path) return failure(fmt::format("{}/{} missing from the game data", folder, name));
    return open_named(*path);
}

// A missing or unlisted file leaves the archive out; one that is there but
// cannot be opened is an error.
DataExpected<std::optional<Archive>>
open_optional(const DataExpected<std::optional<fs::path>>& found) {
    if (!found || !*found) return std::nullopt;
    SALTMARCH_TRY(Archive archive, open_named(**found));
    return std::optional<Archive>(std::move(archive));
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // word is not replaced again. The searched word must not be empty, or the loop would match at
    // each new position and never end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The game's buildings were renamed after its strings were written; the
// interface says "port" wherever the executable still says "moorage".
void fix_port_words(ExeStrings& strings) {
    for (auto& [number, text] : strings) {
        if (text.find("MOORAGE") == std::string::npos &&
            text.find("moorage") == std::string::npos &&
            text.find("Moorage") == std::string::npos) {
            continue;
        }
        // Three passes keep the case of the word: "Moorage fee" becomes "Port fee" and "MOORAGE"
        // becomes "PORT". Other mixtures of case are left as they are.
        replace_all(text, "MOORAGE", "PORT");
        replace_all(text, "Moorage", "Port");
        replace_all(text, "moorage", "port");
    }
}

// Everything that goes wrong on the way gives an empty table: the strings
// only name things the archives also name.
ExeStrings exe_strings_of(const fs::path& dir) {
    const DataExpected<std::optional<fs::path>> found = find_file(dir, "harrow.exe");
    if (!found || !*found) return {};
    const Expected<std::vector<std::uint8_t>> bytes = read_file(**found);
    if (!bytes) return {};
    Expected<ExeStrings> strings = read_exe_strings(*bytes);
    if (!strings) return {};
    fix_port_words(*strings);
    return std::move(*strings);
}

// A name that came from a peer or a saved game must name a file of the data
// folder itself.
bool could_leave_folder(std::string_view name) {
    // The length is given because the set contains a NUL, at which a plain C string would end.
    // Both kinds of slash are refused, whatever the platform.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return true;
    // This matches two dots anywhere, so a harmless name such as "a..b" is refused too.
    if (name.find("..") != std::string_view::npos) return true;
    const bool letter =
        !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    // A drive prefix such as "c:" can lead out of the folder without any slash.
    return letter && name.size() >= 2 && name[1] == ':';
}

} // namespace

std::string DataError::display() const {
    const auto* format = std::get_if<FormatError>(&value);
    std::string text = format != nullptr ? format->display() : std::get<std::string>(value);
    return file.empty() ? text : fmt::format("{}: {}", file, text);
}

// Works on an expiring error, changing it in place and moving it out. A file that is already set
// is kept, so the innermost caller that names one wins and an outer call does no harm.
DataError DataError::in_file(const fs::path& path) && {
    const auto* format = std::get_if<FormatError>(&value);
    // An I/O error with its path, and a missing entry (named with its
    // archive), say where already.
    const auto* io = format != nullptr ? std::get_if<FormatError::Io>(&format->value) : nullptr;
    const bool missing =
        format != nullptr && std::holds_alternative<FormatError::NotFound>(format->value);
    if (file.empty() && !missing && (io == nullptr || io->path.empty()))
        file = replace_invalid_utf8(path.native());
    return std::move(*this);
}

DataExpected<std::optional<fs::path>> find_file(const fs::path& folder, std::string_view name) {
    // Checked before listing so that a wrong folder gives a message naming it. The three outcomes
    // stay distinct: an error when the folder cannot be searched, an empty optional when no name
    // matches, and a path otherwise.
    if (!is_dir(folder)) return failure(fmt::format("{} is not a directory", folder.string()));
    SALTMARCH_TRY(const std::vector<DirEntry> entries, list_dir(folder));
    for (const DirEntry& entry : entries) {
        // The path is built from the stored name, not the requested one, because a case-sensitive
        // file system would not open the latter.
        if (folded_equal(entry.name, name)) return folder / entry.name;
    }
    return std::nullopt;
}

DataExpected<GameData> open_game_data(const fs::path& dir) {
    GameData data;
    // maplib.dkx is looked for first, as its absence is the sign that this is no data folder at
    // all; the message then tells the user how to make one. The palette, cycles and tile sets
    // below are read out of this archive, so it has to be open before them.
    SALTMARCH_TRY(const std::optional<fs::path> maplib, find_file(dir, "maplib.dkx"));
    if (!maplib) {
        return failure(fmt::format("no game data in {}? (expected maplib.dkx); run "
                                   "`saltmarch-extract install <cd> {}` first",
                                   dir.string(), dir.string()));
    }
    SALTMARCH_TRY(data.maplib, open_named(*maplib));
    // Refers into the optional above, which lives until the function returns; it serves only to
    // name the file in errors.
    const fs::path& maplib_file = *maplib;
    SALTMARCH_TRY(data.objects, open_required(dir, "data", "objects.dkx"));
    SALTMARCH_TRY(data.controlg, open_required(dir, "data", "controlg.dkx"));
    SALTMARCH_TRY(data.controlm, open_optional(find_file(dir, "controlm.dkx")));
    SALTMARCH_TRY(data.sounds, open_optional(find_in_subfolder(dir, "sound", "sounds.dkx")));

    SALTMARCH_TRY(const std::vector<std::uint8_t> palette,
                  of_file(load_entry(data.maplib, "PALETTE", EntryKind::Bitmap), maplib_file));
    SALTMARCH_TRY(data.palette, of_file(palette_from_bitmap(palette), maplib_file));

    // Cannot fail the opening: a missing or unreadable executable leaves the table empty.
    data.strings = exe_strings_of(dir);

    const ArchiveEntry* cycles =
        find_entry(data.maplib, "ANIM_PALETTE", EntryKind::PaletteAnimation);
    // The entry is looked up separately instead of through load_entry because its param_a is
    // needed to decode the bytes.
    if (cycles == nullptr) return failure("ANIM_PALETTE missing from maplib");
    SALTMARCH_TRY(const std::vector<std::uint8_t> cycle_bytes,
                  of_file(read_entry(data.maplib, *cycles), maplib_file));
    SALTMARCH_TRY(data.cycles,
                  of_file(decode_palette_animation(cycle_bytes, cycles->param_a), maplib_file));

    SALTMARCH_TRY(
        const std::vector<std::uint8_t> library,
        of_file(load_entry(data.maplib, "b_ALIB", EntryKind::TileSetLibrary), maplib_file));
    SALTMARCH_TRY(data.tile_sets, of_file(decode_tile_sets(library), maplib_file));

    // Turns the list of cycles into a direct lookup by palette index, so it must follow the
    // decoding. Several cycles on one index simply set the same flag.
    for (const PaletteCycle& cycle : data.cycles)
        data.animated[cycle.palette_index] = true;
    data.dir = dir;
    return data;
}

DataExpected<std::vector<std::string>> list_missions(const GameData& data) {
    SALTMARCH_TRY(const std::vector<DirEntry> entries, list_dir(data.dir));
    std::vector<std::string> names;
    for (const DirEntry& entry : entries) {
        // A view into the entry's own name, which stays valid because the listing is not changed
        // during the loop.
        const std::string_view file = entry.name;
        // ".dkx" alone has no base name, so it has no extension either.
        if (file.size() <= 4 || !folded_equal(file.substr(file.size() - 4), ".dkx")) continue;
        const Expected<Archive> archive = open_archive(data.dir / entry.name);
        // An archive that does not open is passed over, so one damaged file does not hide the
        // other missions. Only a failed listing of the folder is returned as an error.
        if (!archive || find_entry(*archive, "b_MAPA", EntryKind::MapGrid) == nullptr) continue;
        // "Reef.DKX" is listed as "reef". The lowered name still works in open_mission, since
        // find_file ignores the case of ASCII letters.
        std::string name = ascii_lower(file.substr(0, file.size() - 4));
        // Compared after lowering, so "DEMO.dkx" is left out as well.
        if (name == "demo") continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

DataExpected<Archive> open_mission(const GameData& data, std::string_view name) {
    const auto not_found = [&] {
        return failure(fmt::format("mission {} not found in {}", name, data.dir.string()));
    };
    // Must come before the name is made into a file name. A refused name gives the same message as
    // an absent mission, so the caller has one case to handle.
    if (could_leave_folder(name)) return not_found();
    SALTMARCH_TRY(const std::optional<fs::path> path,
                  find_file(data.dir, fmt::format("{}.dkx", name)));
    if (!path) return not_found();
    return open_named(*path);
}

DataExpected<CellGrid> load_terrain_map(const Archive& mission, std::string_view name) {
    const ArchiveEntry* entry = find_entry(mission, "b_MAPA", EntryKind::MapGrid);
    if (entry == nullptr) return failure(fmt::format("{} has no terrain map", name));
    SALTMARCH_TRY(const std::vector<std::uint8_t> bytes,
                  of_file(read_entry(mission, *entry), mission.path()));
    // The grid's bytes are decoded with the two parameters of its archive entry, so the entry is
    // needed as well as its data. Errors name the mission's archive file, not the name passed in.
    return of_file(decode_map_grid(bytes, entry->param_a, entry->param_b), mission.path());
}

std::optional<fs::path> video_path(const GameData& data, std::string_view file) {
    const DataExpected<std::optional<fs::path>> found = find_in_subfolder(data.dir, "video", file);
    // A folder that cannot be searched and a file that is not there both give an empty result, so
    // callers see only whether there is a video to play.
    return found ? *found : std::nullopt;
}

std::optional<fs::path> midi_tune_path(const fs::path& folder, std::uint32_t n) {
    const DataExpected<std::optional<fs::path>> found =
        find_file(folder, fmt::format("harrow{}.mid", n));
    return found ? *found : std::nullopt;
}

} // namespace saltmarch
