/*
 * Writes help pages as items of 100 bytes laid end to end, with no header or count.
 * `help_page_entry` visits each variant, and the type it holds picks the `put_item` overload.
 */
#include "tests/support/help_writer.hpp"

#include "tests/support/le_bytes.hpp"

#include <algorithm>

namespace saltmarch::test {

namespace {

constexpr std::size_t kItem = 100;
constexpr std::size_t kText = 32;

void put_item(LeBytes& out, const HelpTextSpec& t) {
    const std::size_t start = out.size();
    out.u8(t.byte_0).u8(t.type_byte);
    const std::string stored = t.text.substr(0, std::min(t.text.size(), kText));
    out.text(stored).fill(kText - stored.size(), 0);
    out.u16(t.word_34).u16(t.word_36).fill(2).u16(t.word_40).u16(t.word_42);
    // The fields end at byte 44 of the item, and the rest is padded. The size is counted from
    // `start`, since earlier items already stand in `out`.
    out.size_to(start + kItem);
}

void put_item(LeBytes& out, const HelpPicture& p) {
    const std::size_t start = out.size();
    out.fill(1).u8(kHelpPictureType);
    const std::string stored = p.name.substr(0, std::min(p.name.size(), kText));
    out.text(stored).fill(kText - stored.size(), 0).fill(20);
    out.u32(p.dword_54).u32(p.dword_58).u32(p.dword_62).u32(p.dword_66);
    out.u16(p.word_70).u16(p.word_72);
    out.size_to(start + kItem);
}

} // namespace

std::vector<std::uint8_t> help_page_entry(const std::vector<HelpItemSpec>& items) {
    LeBytes out;
    for (const HelpItemSpec& item : items) {
        std::visit([&](const auto& given) { put_item(out, given); }, item);
    }
    return out.bytes;
}

} // namespace saltmarch::test
