#pragma once
// Recording stand-ins for the battle services still pending. Included by
// exactly one file of a test program, they take the place of the library's
// neutral answers.

#include "game/scene/combat/combat_ii.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {

struct CombatStandIns {
    std::vector<std::string> calls;
};

inline CombatStandIns& combat_stand_ins() {
    static CombatStandIns state;
    return state;
}

template <typename... Args>
void note_combat(const char* name, const Args&... args) {
    std::ostringstream out;
    out << name << "(";
    bool first = true;
    ((out << (first ? "" : ", ") << args, first = false), ...);
    out << ")";
    combat_stand_ins().calls.push_back(out.str());
}

void release_held_treasures(Scene&, ObjectId id, const GameData&, SpriteTables&) {
    note_combat("release_held_treasures", id);
}

void dissolve_settlement(Scene&, ObjectId id, const GameData&, SpriteTables&) {
    note_combat("dissolve_settlement", id);
}

void hit_gorgon(Scene&, ObjectId id, float damage, std::optional<Side>) {
    note_combat("hit_gorgon", id, damage);
}

} // namespace saltmarch
