/*
 * Splits a help page into fixed-size items and decodes each as a picture or a text, chosen by its
 * type byte.
 */
#include "formats/help.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

constexpr std::size_t kTextAt = 2;
constexpr std::size_t kTextSize = 32;

// Needs a whole item at p: the reads go as far as byte 73 without a check, and decode_help_page
// keeps this by refusing sizes that are not a multiple of the item size.
HelpItem decode_item(const std::uint8_t* p) {
    const std::uint8_t type = p[1];
    if (type == kHelpPictureType) {
        return HelpPicture{le32(p + 54), le32(p + 58),
                           le32(p + 62), le32(p + 66),
                           le16(p + 70), le16(p + 72),
                           type,         latin1_until_nul(Bytes(p + kTextAt, kTextSize))};
    }
    return HelpText{latin1_until_nul(Bytes(p + kTextAt, kTextSize)),
                    le16(p + 34),
                    le16(p + 36),
                    le16(p + 40),
                    le16(p + 42),
                    p[0],
                    type};
}

} // namespace

Expected<std::vector<HelpItem>> decode_help_page(Bytes entry) {
    // An empty entry passes and gives no items.
    if (entry.size() % kHelpItemSize != 0) {
        return invalid("help page", fmt::format("{} bytes", entry.size()));
    }
    std::vector<HelpItem> items;
    items.reserve(entry.size() / kHelpItemSize);
    for (std::size_t at = 0; at < entry.size(); at += kHelpItemSize) {
        items.push_back(decode_item(entry.data() + at));
    }
    return items;
}

} // namespace saltmarch
