/*
 * Turns a list of members into one archive held in memory. Each member passes through pack(), its
 * blocks go straight to the output and their sizes into a SetupRecord, which record_bytes() later
 * serialises. The directory comes after the payloads because its offset and the block sizes are
 * known only then. Overrides change the stored figures, not the payloads, so a test can build an
 * archive that contradicts itself.
 */
#include "tests/support/setup_writer.hpp"

#include "tests/support/le_bytes.hpp"
#include "tests/support/lz_writer.hpp"

#include <algorithm>

namespace saltmarch::test {

namespace {

constexpr std::size_t kNameField = 525;

std::vector<std::vector<std::uint8_t>> pack(const SetupMember& m) {
    if (m.raw_blocks) return *m.raw_blocks;
    std::vector<std::vector<std::uint8_t>> blocks;
    // At least 1, since a block size of 0 would never advance the loop. Ten bytes at size 4 give
    // blocks of 4, 4 and 2; no bytes give no blocks.
    const std::size_t step = std::max<std::size_t>(m.block_size, 1);
    for (std::size_t at = 0; at < m.bytes.size(); at += step) {
        const std::size_t n = std::min(step, m.bytes.size() - at);
        blocks.push_back(lz_compress(Bytes(m.bytes).subspan(at, n)));
    }
    return blocks;
}

std::vector<std::uint8_t> record_bytes(const SetupRecord& r) {
    std::vector<std::uint8_t> body;
    put32(body, 0);
    const SetupWords& w = r.words;
    put16(body, w.word_4);
    std::vector<std::uint8_t> name = r.name;
    // Cuts a longer name as well as padding a shorter one, so what follows keeps its place.
    name.resize(kNameField, 0);
    body.insert(body.end(), name.begin(), name.end());
    // The numbers in the names are byte offsets in the body: 4 + 2 + 525 = 531 for the first.
    for (std::uint16_t word : {w.word_531, w.word_533, std::uint16_t{0}, w.word_537, w.word_539,
                               w.word_541, w.word_543, std::uint16_t{0}}) {
        put16(body, word);
    }
    put32(body, r.block_count.value_or(static_cast<std::uint32_t>(r.blocks.size())));
    put32(body, 0);
    for (std::uint32_t size : r.blocks)
        put32(body, size);

    std::vector<std::uint8_t> out;
    // Leaves out its own four bytes: two blocks give 555 + 8 = 563.
    put32(out, r.record_size.value_or(static_cast<std::uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> build_setup(const std::vector<SetupMember>& members,
                                      const SetupLayout& layout) {
    std::vector<std::uint8_t> out = layout.preamble;
    std::vector<SetupRecord> records;
    for (const auto& m : members) {
        SetupRecord r;
        r.name.assign(m.name.begin(), m.name.end());
        for (const auto& block : pack(m)) {
            out.insert(out.end(), block.begin(), block.end());
            r.blocks.push_back(static_cast<std::uint32_t>(block.size()));
        }
        r.words = m.words;
        if (layout.tamper) layout.tamper(r);
        records.push_back(std::move(r));
    }
    const auto directory = static_cast<std::uint32_t>(out.size());
    for (const auto& r : records) {
        const auto bytes = record_bytes(r);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    put32(out, layout.directory_offset.value_or(directory));
    put32(out, layout.member_count.value_or(static_cast<std::uint32_t>(records.size())));
    return out;
}

} // namespace saltmarch::test
