// Saved-game files and their gzip packing through zlib.

#include "game/saved/save_file.hpp"

#include "formats/files.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace saltmarch {

namespace {

// Output leaves zlib in rounds of at most 32768 bytes, so neither packing nor unpacking has to
// know the final size beforehand.
constexpr std::size_t staging_size = std::size_t{32} << 10;

std::unexpected<SaveFileError> chain(std::vector<std::string> messages) {
    return std::unexpected(SaveFileError{std::move(messages)});
}

// The operating system's own text for a file error.
std::string system_text(const FormatError& error) {
    // Only the Io case carries a system error code; the other cases give their own display text.
    if (const auto* io = std::get_if<FormatError::Io>(&error.value)) return io->code.message();
    return error.display();
}

// zlib may set no message, and then the general text for the code stands in. The message belongs
// to the stream, so it is copied here before the stream is ended.
std::string zlib_text(const z_stream& stream, int code) {
    return stream.msg != nullptr ? std::string(stream.msg) : std::string(zError(code));
}

// A view without a copy: the text must outlive the bytes.
Bytes as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// zlib counts its input in 32-bit units; feeds the next piece of `rest`.
void feed(z_stream& stream, Bytes& rest) {
    // Input zlib has not yet taken must not be overwritten, so a new piece is handed over only
    // when avail_in is 0.
    if (stream.avail_in != 0 || rest.empty()) return;
    // With a 64-bit size_t, 5 GiB goes in as 4294967295 bytes and then 1073741825.
    const std::size_t n = std::min<std::size_t>(rest.size(), UINT_MAX);
    stream.next_in = const_cast<Bytef*>(rest.data());
    stream.avail_in = static_cast<uInt>(n);
    rest = rest.subspan(n);
}

} // namespace

ErrorChain to_error_chain(const SaveFileError& error) {
    if (error.messages.empty()) return ErrorChain(std::string());
    // Built from the innermost message outwards: for {a, b, c} the chain starts as c, then b wraps
    // it, then a. A single message skips the loop.
    ErrorChain chain(error.messages.back());
    for (std::size_t i = error.messages.size() - 1; i-- > 0;)
        chain = ErrorChain::wrap(error.messages[i], std::move(chain));
    return chain;
}

std::string SaveFileError::text() const {
    std::string out;
    for (const auto& message : messages) {
        if (!out.empty()) out += ": ";
        out += message;
    }
    return out;
}

std::expected<std::vector<std::uint8_t>, std::string> gzip_pack(Bytes content) {
    // Zeroed fields make zlib use its own allocator and leave msg null until it has something to
    // say.
    z_stream stream{};
    // 16 + 15: a gzip wrapper around a full 32 KiB window.
    int code = deflateInit2(&stream, 6, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) return std::unexpected(zlib_text(stream, code));
    gz_header header{};
    header.os = 255;
    // Has to come after deflateInit2 and before the first deflate; zlib keeps the pointer, so
    // header must stay alive while the gzip header is written.
    deflateSetHeader(&stream, &header);

    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, staging_size> staging{};
    Bytes rest = content;
    do {
        feed(stream, rest);
        stream.next_out = staging.data();
        stream.avail_out = static_cast<uInt>(staging.size());
        // Z_FINISH is given from the moment the last piece is handed over, not once it is used up.
        // Empty content therefore finishes at once and still yields a whole gzip member.
        code = deflate(&stream, rest.empty() ? Z_FINISH : Z_NO_FLUSH);
        if (code == Z_STREAM_ERROR) break;
        // next_out stands just past the last byte written, so only the filled part of staging is
        // added.
        out.insert(out.end(), staging.data(), stream.next_out);
    } while (code != Z_STREAM_END);
    // The text is taken before deflateEnd frees the stream's state; an empty text means success.
    std::string why = code == Z_STREAM_END ? std::string() : zlib_text(stream, code);
    deflateEnd(&stream);
    if (!why.empty()) return std::unexpected(std::move(why));
    return out;
}

std::expected<std::vector<std::uint8_t>, std::string> gzip_unpack(Bytes packed, std::size_t limit) {
    z_stream stream{};
    int code = inflateInit2(&stream, 16 + 15);
    if (code != Z_OK) return std::unexpected(zlib_text(stream, code));

    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, staging_size> staging{};
    Bytes rest = packed;
    std::string why;
    for (;;) {
        feed(stream, rest);
        stream.next_out = staging.data();
        stream.avail_out = static_cast<uInt>(staging.size());
        code = inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<std::size_t>(stream.next_out - staging.data());
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR ||
            code == Z_STREAM_ERROR) {
            // Z_NEED_DICT is a status rather than an error in zlib, so it is reported with the
            // text for bad data.
            why = zlib_text(stream, code == Z_NEED_DICT ? Z_DATA_ERROR : code);
            break;
        }
        // out never exceeds limit, so the subtraction cannot wrap. With a limit of 100000 and
        // three full rounds held (98304 bytes), 1696 more are accepted and 1697 refused, before
        // anything is added.
        if (produced > limit - out.size()) {
            why = fmt::format("the unpacked content is larger than {} bytes", limit);
            break;
        }
        out.insert(out.end(), staging.data(), staging.data() + produced);
        // Tested after the insert, because the round that ends the member can still bring output.
        if (code == Z_STREAM_END) break;
        // No progress with all input taken: the member was cut short.
        if (code == Z_BUF_ERROR || (produced == 0 && stream.avail_in == 0 && rest.empty())) {
            why = "unexpected end of file";
            break;
        }
    }
    inflateEnd(&stream);
    if (!why.empty()) return std::unexpected(std::move(why));
    return out;
}

SaveFileResult<void> write_save_file(const SaveGame& save, const std::filesystem::path& path,
                                     bool pack) {
    // A bare file name has no parent path, and so no folder to create.
    if (path.has_parent_path()) {
        if (auto made = create_dirs(path.parent_path()); !made)
            return chain({system_text(made.error())});
    }
    auto text = write_checked_save_game(save);
    if (!text)
        return chain(
            {fmt::format("cannot save `{}`", text.error().field), text.error().error.text()});
    std::vector<std::uint8_t> packed;
    if (pack) {
        auto done = gzip_pack(as_bytes(*text));
        if (!done) return chain({std::move(done).error()});
        packed = std::move(*done);
    }
    // Only a view: packed and text both live until replace_file has returned.
    const Bytes bytes = pack ? Bytes(packed) : as_bytes(*text);
    if (auto written = replace_file(path, bytes); !written)
        return chain({fmt::format("writing {}", path.string()), system_text(written.error())});
    return {};
}

SaveFileResult<SaveGame> read_save_bytes(Bytes content) {
    std::vector<std::uint8_t> unpacked;
    // The size test keeps the two reads in range. Plain JSON cannot start with byte 1F, so the two
    // forms do not mix.
    if (content.size() >= 2 && content[0] == 0x1F && content[1] == 0x8B) {
        auto done = gzip_unpack(content, unpacked_save_limit);
        if (!done) return chain({"not a saved game", std::move(done).error()});
        unpacked = std::move(*done);
        // unpacked is declared outside this block because content now points into it and is read
        // after the block ends.
        content = unpacked;
    }
    auto save = read_save_game(content);
    if (!save) return chain({"not a saved game", save.error().text()});
    // Judged only after the whole parse: a file of another version whose
    // fields do not fit is simply not a saved game.
    if (save->version != 1)
        return chain({fmt::format("saved by an incompatible version ({})", save->version)});
    return std::move(*save);
}

SaveFileResult<SaveGame> read_save_file(const std::filesystem::path& path) {
    // No saved game, packed or not, is larger than its unpacked limit.
    auto content = read_file_at_most(path, unpacked_save_limit);
    if (!content)
        return chain({fmt::format("reading {}", path.string()), system_text(content.error())});
    auto save = read_save_bytes(*content);
    // The bytes' reader knows no file: the error names it here.
    if (!save && !save.error().messages.empty())
        save.error().messages.front() =
            fmt::format("{}: {}", path.string(), save.error().messages.front());
    return save;
}

} // namespace saltmarch
