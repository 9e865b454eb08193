#pragma once
// Archive entries of one-row pictures told apart by their widths, for the
// readers that find pictures by name.

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace saltmarch::test {

inline EntryData sprite(const std::string& name, std::uint32_t width) {
    return sprite_entry(name, opaque_picture(width, 1, 9));
}

inline EntryData bitmap(const std::string& name, std::int32_t width, Rgb colour = Rgb{1, 2, 3}) {
    BitmapSpec picture{.width = width, .height = 1, .colours = {Rgb{}, colour}};
    picture.pixels.assign(static_cast<std::size_t>(width), 1);
    return bitmap_entry(name, picture);
}

} // namespace saltmarch::test
