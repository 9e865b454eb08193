#pragma once
// The saved form of the guarding task's block. Its five lists may be left
// out of the object form (they are then absent) but hold their place, as
// null when absent, in the array form.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/guard_block.hpp"

namespace saltmarch {

template <>
struct JsonEnum<GuardMode> : NumberedEnum {};

template <>
struct JsonRecord<GuardBlock::Post> {
    static constexpr std::string_view name = "Post";
    static constexpr auto fields = std::tuple{
        field("ship", &GuardBlock::Post::ship),
        field("x", &GuardBlock::Post::x),
        field("y", &GuardBlock::Post::y),
        field("tick", &GuardBlock::Post::tick),
    };
};
extern template struct JsonCompiled<GuardBlock::Post>;

template <>
struct JsonRecord<GuardBlock::Engaged> {
    static constexpr std::string_view name = "Engaged";
    static constexpr auto fields = std::tuple{
        field("ship", &GuardBlock::Engaged::ship),
        field("target", &GuardBlock::Engaged::target),
        field("x", &GuardBlock::Engaged::x),
        field("y", &GuardBlock::Engaged::y),
    };
};
extern template struct JsonCompiled<GuardBlock::Engaged>;

template <>
struct JsonRecord<GuardBlock> {
    using Rect = AsTuple<CellRect>;
    static constexpr std::string_view name = "GuardBlock";
    static constexpr auto fields = std::tuple{
        field("made", &GuardBlock::made),           field<Rect>("rect", &GuardBlock::rect),
        field("mask", &GuardBlock::mask),           field("flags", &GuardBlock::flags),
        field("mode", &GuardBlock::mode),           field("corner", &GuardBlock::corner),
        field("pull_back", &GuardBlock::pull_back), field("engaged_at", &GuardBlock::engaged_at),
        field<Rect>("rect2", &GuardBlock::rect2),   field("spots", &GuardBlock::spots),
        field("posts", &GuardBlock::posts),         field("engaged", &GuardBlock::engaged),
        field("patrol", &GuardBlock::patrol),
    };
};
extern template struct JsonCompiled<GuardBlock>;

} // namespace saltmarch
