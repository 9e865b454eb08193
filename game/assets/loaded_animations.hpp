#pragma once
// The looks the tick can give an object, read from the objects archive once
// so that the tick reads no archive.

#include "formats/anim.hpp"
#include "formats/bytes.hpp"
#include "formats/image.hpp"
#include "game/assets/image.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

// The sequences and composites the tick shows, by upper-case name, and every
// picture they name, as the archive gave them (errors too); the shadow sets
// it reads with their own load options, the fire masks and the creatures'
// hit masks. Read when a scene is made or restored; shared by the scene's
// copies, never saved, and never changed but for the ships' frames below.
struct LoadedAnimations {
    std::map<std::string, Expected<std::shared_ptr<const std::vector<std::string>>>, std::less<>>
        sequences;
    std::map<std::string, Expected<std::shared_ptr<const CompositeImage>>, std::less<>> composites;
    std::map<std::string, Expected<std::optional<SharedImage>>, std::less<>> pictures;
    // By upper-case name and the key of load_sprite's options.
    std::map<std::pair<std::string, std::uint32_t>, Expected<std::vector<Frame>>> sprite_sets;
    // None for a mask that does not decode: it lights no fire.
    std::map<std::string, std::optional<MaskImage>, std::less<>> masks;
    std::map<std::string, FrameSet, std::less<>> frame_sets;
    // Each building composite's frames as the composite and its pictures
    // above give them, by upper-case name, made once with the table: a
    // building takes its frames anew on every hit it survives, and neither
    // input ever changes. A composite whose frames met an error is absent.
    std::map<std::string, std::vector<Frame>, std::less<>> building_frames;
    // Each sequence's frames as its pictures above give them, by upper-case
    // name, made once with the table for the same reason: shots, walkers and
    // spells take them by name every time one starts. One that met an error
    // is absent.
    std::map<std::string, std::vector<Frame>, std::less<>> sequence_frames;
    // Each ship's frames by class, nation, player and layer mask, as the
    // composite and its pictures above give them, made on the first ask: a
    // ship takes new frames at every change of its damage stage, ram or
    // armour, and the composites and pictures never change, so an answer
    // once made is the answer ever after. Too many keys to make them all
    // with the table; the answers that met an error are not kept.
    mutable std::map<std::array<std::uint32_t, 4>, std::vector<Frame>> ship_frames;
};

} // namespace saltmarch
