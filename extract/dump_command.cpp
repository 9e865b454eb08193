/*
 * Exports the entries of an archive into a folder. The archive, the palette and the filter are all
 * settled first, and only then is the folder created and each selected entry read, decoded if it
 * is a picture, and written. A picture that cannot be decoded falls back to its raw bytes with a
 * warning, whereas a failed read or write ends the run. The palette comes either from the option
 * or from a search near the archive, and both ways end in the same loader.
 */
#include "extract/dump_command.hpp"

#include "extract/archive_file.hpp"
#include "extract/png.hpp"
#include "formats/archive.hpp"
#include "formats/files.hpp"
#include "formats/install.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace saltmarch::extract {

namespace fs = std::filesystem;

namespace {

std::unexpected<CommandError> fail(std::string message) {
    return std::unexpected(CommandError{std::move(message), {}});
}

std::expected<Palette, CommandError> palette_of(const fs::path& archive_path,
                                                std::string_view entry) {
    auto archive = open_named_archive(archive_path);
    if (!archive) return std::unexpected(archive.error());
    // Looked up before loading, so that a wrong kind and an absent name each get their own
    // message.
    if (find_entry(*archive, entry, EntryKind::Bitmap) == nullptr) {
        // A name the archive holds under another kind is a wrong guess of
        // the user's, not a missing entry.
        for (const ArchiveEntry& other : archive->entries()) {
            if (ascii_iequals(other.name, entry)) {
                return fail(fmt::format("{}: the entry \"{}\" is a {}, not a Bitmap",
                                        archive_path.string(), other.name, other.kind.debug()));
            }
        }
        return fail(fmt::format("{}: no Bitmap entry named \"{}\"", archive_path.string(), entry));
    }
    auto bytes = load_entry(*archive, entry, EntryKind::Bitmap);
    // Failures to load and to decode both pass through entry_error, so the user sees which archive
    // and entry supplied the bad palette.
    if (!bytes) return std::unexpected(entry_error(bytes.error(), archive_path, entry));
    auto palette = palette_from_bitmap(*bytes);
    if (!palette) return std::unexpected(entry_error(palette.error(), archive_path, entry));
    return *palette;
}

// The picture of an entry that has one, or the decoding error.
std::expected<RgbaImage, FormatError> picture_of(const ArchiveEntry& entry, Bytes bytes,
                                                 const Palette& palette) {
    // A bitmap is coloured from its own palette; the one passed in serves sprites only.
    if (entry.kind == EntryKind::Bitmap) {
        auto bitmap = decode_bitmap(bytes);
        if (!bitmap) return std::unexpected(bitmap.error());
        return bitmap_rgba(*bitmap);
    }
    if (entry.kind == EntryKind::Sprite) {
        auto sprite = decode_sprite(bytes);
        if (!sprite) return std::unexpected(sprite.error());
        return sprite_rgba(*sprite, palette);
    }
    // Every other kind lands here, so the caller must pass only bitmaps, sprites and masks. Unlike
    // the other decoders, this one also needs the two parameters from the entry.
    auto mask = decode_mask(bytes, entry.param_a, entry.param_b);
    if (!mask) return std::unexpected(mask.error());
    return mask_rgba(*mask);
}

} // namespace

std::string sanitize_file_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // In UTF-8 the bytes after the first of a character have 10 as their top two bits, which
        // the 0xC0 mask tests. The two bytes C3 A9 thus give a single "_".
        if (c >= 0x80) {
            // One "_" for the whole character, not for each of its bytes.
            while (i + 1 < name.size() &&
                   (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
                ++i;
            }
            out += '_';
            continue;
        }
        // Slashes and backslashes are not kept, so "a/b" becomes "a_b" and names one file, not a
        // file in a subfolder.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '$';
        out += keep ? static_cast<char>(c) : '_';
    }
    return out;
}

std::expected<std::pair<fs::path, std::string>, CommandError>
parse_palette_option(std::string_view given) {
    // With "C:\data\maplib.dkx:PALETTE" the last colon is the one before PALETTE, so the drive
    // stays in the path. Either half may come out empty, as ":x" does.
    const auto colon = given.rfind(':');
    if (colon == std::string_view::npos) {
        return std::unexpected(CommandError{"--palette must be <archive>:<name>", {}});
    }
    return std::pair{fs::path(std::string(given.substr(0, colon))),
                     std::string(given.substr(colon + 1))};
}

std::expected<Palette, CommandError> find_default_palette(const fs::path& archive) {
    // From the absolute folder: the parent of "data" in "data/objects.dkx"
    // is the folder the user stands in, not nothing.
    std::error_code ec;
    fs::path whole = fs::absolute(archive, ec);
    if (ec) whole = archive;
    // For "/games/data/objects.dkx" the first folder is "/games/data" and the second "/games".
    // Normalising works on the text alone and does not follow symbolic links.
    fs::path first = whole.lexically_normal().parent_path();
    if (first.empty()) first = ".";
    fs::path second = first.parent_path();
    // At the root, or with the "." fallback, there is no parent to try, so the same folder is
    // simply searched twice.
    if (second.empty() || first == first.root_path()) second = first;
    for (const fs::path& folder : {first, second}) {
        auto found = find_in_dir(folder, "maplib.dkx");
        // The search has three outcomes: an error ends it, an empty result moves on to the next
        // folder, and a path is used.
        if (!found) return fail(found.error());
        // The first maplib.dkx found decides. If its palette cannot be read, that error is
        // returned and the second folder is not tried.
        if (*found) return palette_of(**found, "PALETTE");
    }
    return std::unexpected(
        CommandError{"could not find maplib.dkx for the default palette; pass --palette", {}});
}

std::expected<void, CommandError> run_dump(const Dump& command, std::ostream& out,
                                           std::ostream& err) {
    auto archive = open_named_archive(command.archive);
    if (!archive) return std::unexpected(archive.error());

    // Resolved even if no sprite is selected, so a missing palette stops the dump before anything
    // is written.
    std::expected<Palette, CommandError> palette;
    if (command.palette) {
        auto given = parse_palette_option(*command.palette);
        if (!given) return std::unexpected(given.error());
        palette = palette_of(given->first, given->second);
    } else {
        palette = find_default_palette(command.archive);
    }
    if (!palette) return std::unexpected(palette.error());

    // Lowered once here, while each name is lowered as it is tested: "Tree" selects "OAKTREE01".
    const std::optional<std::string> filter =
        command.filter ? std::optional(ascii_lower(*command.filter)) : std::nullopt;
    const auto selected = [&](const ArchiveEntry& entry) {
        return !filter || ascii_lower(entry.name).find(*filter) != std::string::npos;
    };
    // A filter that selects nothing is a mistake, and an empty folder would
    // hide it.
    if (filter && std::none_of(archive->entries().begin(), archive->entries().end(), selected)) {
        return fail(fmt::format("no entry of {} matches --filter \"{}\"", command.archive.string(),
                                *command.filter));
    }
    // Comes after the checks above so that their errors leave no new folder behind. An archive
    // without entries still gets here when no filter is given, and reports 0 entries.
    if (auto made = create_dirs(command.out); !made) return fail(made.error());

    std::uint32_t count = 0;
    for (const ArchiveEntry& entry : archive->entries()) {
        if (!selected(entry)) continue;
        auto bytes = read_entry(*archive, entry);
        // Without its bytes an entry has not even a raw form to write, so the dump stops; files
        // written earlier stay.
        if (!bytes) return std::unexpected(entry_error(bytes.error(), command.archive, entry.name));
        // An entry "a/b" with code 7 becomes "a_b.7", to which ".png" or ".bin" is added. For the
        // Other kind the code is taken from the kind itself.
        const std::string base = fmt::format(
            "{}.{}", sanitize_file_name(entry.name),
            entry.kind.tag() == EntryKind::Tag::Other ? entry.kind.other_code() : entry.type_code);
        const bool picture = entry.kind == EntryKind::Bitmap || entry.kind == EntryKind::Sprite ||
                             entry.kind == EntryKind::Mask;
        // Stays false for entries that are not pictures and for pictures that failed to decode,
        // sending both to the raw branch.
        bool written = false;
        if (picture) {
            auto image = picture_of(entry, *bytes, *palette);
            if (image) {
                auto png = write_png(command.out / (base + ".png"), image->bytes, image->width,
                                     image->height);
                if (!png) return std::unexpected(png.error());
                written = true;
            } else {
                err << fmt::format("warning: {}: {}; writing raw data\n", entry.name,
                                   image.error().display());
            }
        }
        if (!written) {
            // The lambda must write to the path it is handed, not to the final name.
            auto raw = write_in_place(command.out / (base + ".bin"),
                                      [&](const fs::path& to) { return write_file(to, *bytes); });
            if (!raw) return fail(raw.error());
        }
        ++count;
    }
    out << fmt::format("dumped {} {} to {}\n", count, count == 1 ? "entry" : "entries",
                       command.out.string());
    return {};
}

} // namespace saltmarch::extract
