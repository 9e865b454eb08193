#include "tests/support/cd_writer.hpp"

#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/pe_writer.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace saltmarch::test {

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders first, so callers can name nested paths freely. A failed open is
// caught by the check after the write, since writing to an unopened stream leaves it in a failed
// state.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> text(std::string_view s) {
    return {s.begin(), s.end()};
}

} // namespace

InstalledFiles build_fake_cd(const fs::path& root, const FakeCd& given) {
    InstalledFiles installed;
    // Writes one payload under its CD name and records it under its installed name. The write must
    // come first, because the move empties `bytes`.
    auto both = [&](const std::string& on_cd, const std::string& installed_as,
                    std::vector<std::uint8_t> bytes) {
        write_bytes(root / on_cd, bytes);
        installed[installed_as] = std::move(bytes);
    };

    const auto objects =
        build_archive({{.name = "SHIP", .type_code = 1, .bytes = text("hull")},
                       {.name = "SAIL", .bytes = text("canvas"), .compressed = true}});
    both("DATA/OBJECTS.DKX", "data/objects.dkx", objects.index);
    both("DATA/OBJECTS.DKD", "data/objects.dkd", objects.data);
    write_bytes(root / "DATA/Extra/NOTE.TXT", text("not copied"));
    // The target is relative to the link's own folder, so it resolves to DATA/OBJECTS.DKX. DATA
    // already exists from the writes above.
    fs::create_symlink("OBJECTS.DKX", root / "DATA/Link.dkx");
    both("Sound/Boom.WAV", "sound/boom.wav", text("RIFF boom"));
    if (given.video) {
        both("VIDEO/INTRO.AVI", "video/intro.avi", text("RIFF intro"));
    } else {
        // Something else at the top, so only the folder is missing.
        write_bytes(root / "README.TXT", text("no videos on this one"));
    }
    if (given.id_cd) both("ID_CD.DSK", "id_cd.dsk", text("HARROWMERE 1.0"));

    // A palette the dump command can take its colours from.
    const auto maplib = build_archive({bitmap_entry(
        "PALETTE", {.width = 1, .height = 1, .colours = {{7, 7, 7}}, .pixels = {0}})});
    std::vector<std::uint8_t> exe = write_pe_strings({}).bytes;
    std::vector<SetupMember> members = {
        {.name = "MAPLIB.DKX", .bytes = maplib.index},
        {.name = "*INSTALL.INF", .bytes = text("[install]")},
        {.name = "maplib.DKD", .bytes = maplib.data, .block_size = 512},
        {.name = "SYSTEM\\WING.DLL", .bytes = text("MZ")},
        {.name = "HARROW.EXE", .bytes = exe},
    };
    installed["maplib.dkx"] = maplib.index;
    installed["maplib.dkd"] = maplib.data;
    installed["harrow.exe"] = exe;
    // Extra members reach SETUP.DAT but not `installed`, so a test that expects them installed
    // must add them to the result itself.
    members.insert(members.end(), given.extra_members.begin(), given.extra_members.end());
    write_bytes(root / "SETUP.DAT", build_setup(members));
    return installed;
}

void build_world_cd(const fs::path& root, const fs::path& world) {
    std::vector<fs::directory_entry> entries(fs::directory_iterator(world), {});
    // Directory iteration has no specified order; sorting gives SETUP.DAT the same member order on
    // every run.
    std::sort(entries.begin(), entries.end());
    std::vector<SetupMember> members;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            std::string upper = name;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            fs::create_directories(root / upper);
            // Goes one level deep and keeps file names as they are; only the folder's name is
            // upper-cased.
            for (const auto& file : fs::directory_iterator(entry.path()))
                fs::copy_file(file.path(), root / upper / file.path().filename());
        } else if (name == "id_cd.dsk") {
            fs::copy_file(entry.path(), root / "ID_CD.DSK");
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            members.push_back(
                {.name = name,
                 .bytes = std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
        }
    }
    write_bytes(root / "SETUP.DAT", build_setup(members));
}

InstalledFiles files_under(const fs::path& root) {
    InstalledFiles out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // is_directory follows links, so the second test keeps a link to a folder from being
        // skipped as a plain folder. Empty folders leave no entry.
        if (entry.is_directory() && !entry.is_symlink()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out[fs::relative(entry.path(), root).generic_string()] =
            std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

} // namespace saltmarch::test
