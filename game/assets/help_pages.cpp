/*
 * Turns the help reader's items into page elements and decodes the pictures those elements name.
 * help_element converts one item; load_help_page_pictures then walks the converted elements,
 * passing texts through and sending each picture element to element_frames, which picks the
 * archive and the loader. Read and decode failures shorten the result and are not reported to the
 * caller.
 */
#include "game/assets/help_pages.hpp"

#include "formats/anim.hpp"
#include "game/assets/picture_series.hpp"

#include <bit>

namespace saltmarch {

namespace {

// An absent, unreadable or unparsable sequence gives an empty vector. Frames whose picture cannot
// be had are dropped, so the result can be shorter than the sequence.
std::vector<Image> sequence_pictures(const GameData& data, const Archive& archive,
                                     const std::string& name) {
    const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Sequence);
    if (entry == nullptr) return {};
    auto bytes = read_entry(archive, *entry);
    if (!bytes) return {};
    auto sequence = read_sequence(*bytes, *entry);
    if (!sequence) return {};
    return load_named_images(data, archive, sequence_frames(*sequence, archive));
}

std::vector<Image> element_frames(const GameData& data, const HelpPictureElement& element,
                                  char variant) {
    const Archive* archive = &data.controlg;
    if (element.controlm) {
        if (!data.controlm) return {};
        archive = &*data.controlm;
    }
    std::vector<Image> frames;
    // Only type 1 uses the variant letter; the other types look up the plain name.
    if (element.type_code == 1) {
        if (auto image = load_opaque_bitmap(variant, *archive, element.name))
            frames.push_back(std::move(*image));
    } else if (element.type_code == 7) {
        frames = sequence_pictures(data, *archive, element.name);
    } else {
        // The outer test is for a read or decode error, the inner one for a name that has no
        // picture.
        auto image = load_image(data, *archive, element.name, std::nullopt, false);
        if (image && *image) frames.push_back(std::move(**image));
    }
    return frames;
}

} // namespace

HelpElement help_element(const HelpItem& item) {
    if (const auto* text = std::get_if<HelpText>(&item))
        return HelpTextElement{.text = text->text,
                               .number = std::uint32_t{text->word_34} +
                                         65536u * std::uint32_t{text->word_36}};
    const auto& picture = std::get<HelpPicture>(item);
    // Only the low bits of each field count: an x word of 0xFFFE becomes -2, and a type word of
    // 0x0107 becomes 7.
    return HelpPictureElement{
        .name = picture.name,
        .x = std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(picture.dword_54 & 0xFFFF)),
        .y = std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(picture.dword_58 & 0xFFFF)),
        .number = static_cast<std::uint16_t>(picture.dword_62 & 0xFFFF),
        .controlm = picture.dword_66 != 0,
        .type_code = static_cast<std::uint8_t>(picture.word_70 & 0xFF),
    };
}

HelpPagePictures load_help_page_pictures(const GameData& data,
                                         const std::vector<HelpElement>& elements, char variant) {
    HelpPagePictures page;
    for (const HelpElement& element : elements) {
        if (const auto* text = std::get_if<HelpTextElement>(&element)) {
            page.texts.push_back(*text);
            continue;
        }
        const auto& picture = std::get<HelpPictureElement>(element);
        std::vector<Image> frames = element_frames(data, picture, variant);
        // A skipped element moves the later ones up, so an index into pictures is not an element
        // index.
        if (frames.empty()) continue;
        page.pictures.push_back(HelpPagePicture{
            .frames = std::move(frames), .x = picture.x, .y = picture.y, .number = picture.number});
    }
    return page;
}

} // namespace saltmarch
