/*
 * Prints the index of an archive as a text table, one row per entry, without reading or unpacking
 * the entries themselves. The rows go to one stream and the count to the other, so redirected
 * output holds only the table.
 */
#include "extract/list_command.hpp"

#include "extract/archive_file.hpp"

#include <fmt/format.h>

#include <ostream>

namespace saltmarch::extract {

namespace {

// A longer value widens its column; nothing is cut.
std::string table_row(std::string_view name, std::string_view kind, std::string_view size,
                      std::string_view stored, std::string_view w, std::string_view h) {
    return fmt::format("{:<32} {:>18} {:>9} {:>9} {:>4} {:>11}\n", name, kind, size, stored, w, h);
}

} // namespace

std::expected<void, CommandError> run_list(const List& command, std::ostream& out,
                                           std::ostream& err) {
    auto archive = open_named_archive(command.archive);
    if (!archive) return std::unexpected(archive.error());
    out << table_row("name", "kind", "size", "stored", "w", "h");
    for (const ArchiveEntry& entry : archive->entries()) {
        // An entry stored uncompressed shows "-" in place of a second size.
        out << table_row(entry.name, entry.kind.debug(), std::to_string(entry.unpacked_size),
                         entry.compressed ? std::to_string(entry.stored_size) : "-",
                         std::to_string(entry.param_a), std::to_string(entry.param_b));
    }
    // Pushes the table out before the count is written, which keeps their order when both streams
    // end at the same terminal.
    out.flush();
    const std::size_t count = archive->entries().size();
    err << fmt::format("{} {}\n", count, count == 1 ? "entry" : "entries");
    return {};
}

} // namespace saltmarch::extract
