/*
 * Lists the keys and members of the two founding records, from which JsonCompiled makes their
 * codecs; found_block_json.cpp holds the instantiations.
 */
#pragma once
// The saved form of the founding task's block and its sites.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/found_block.hpp"

namespace saltmarch {

// The key is "class" but the member is class_, because class is a reserved word in C++.
template <>
struct JsonRecord<FoundSite> {
    static constexpr std::string_view name = "FoundSite";
    static constexpr auto fields = std::tuple{
        field<AsTuple<CellRect>>("area", &FoundSite::area),
        field("third", &FoundSite::third),
        field("class", &FoundSite::class_),
    };
};
extern template struct JsonCompiled<FoundSite>;

// Since waiting is last and defaulted, an array of five entries that ends after sites still reads.
template <>
struct JsonRecord<FoundBlock> {
    static constexpr std::string_view name = "FoundBlock";
    static constexpr auto fields = std::tuple{
        field("class", &FoundBlock::class_), field<AsTuple<CellRect>>("area", &FoundBlock::area),
        field("third", &FoundBlock::third),  field("done", &FoundBlock::done),
        field("sites", &FoundBlock::sites),  field("waiting", &FoundBlock::waiting).defaulted(),
    };
};
extern template struct JsonCompiled<FoundBlock>;

} // namespace saltmarch
