/*
 * Turns a call into one line of text and keeps it, so a test can compare whole calls as strings.
 * note_call writes the name, passes each argument to the show overload for its type, and appends
 * the line to the state that stand_ins returns. Containers recurse into show for their elements,
 * so nested values need no code of their own.
 */
#pragma once
// Recording stand-ins for the services of subsystems still to come (the
// story's responses): each
// notes its call with the fields it was given and answers what the test set
// up. Included by exactly one file of a test program, it takes the place of
// the library's neutral answers (the linker then never pulls those in).

#include "game/assets/game_data.hpp"
#include "game/scene/objects.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {

struct StandIns {
    std::vector<std::string> calls;
    Refusal refusal;
};

// One state for the whole program, kept from one test to the next; assign StandIns{} to start with
// no calls.
inline StandIns& stand_ins() {
    static StandIns state;
    return state;
}

namespace stand_in_detail {

inline void show(std::ostream& out, bool v) {
    out << (v ? "true" : "false");
}
// A stream prints this type as a character, so 65 would read A without the widening.
inline void show(std::ostream& out, std::uint8_t v) {
    out << unsigned{v};
}
template <typename T>
    requires std::is_arithmetic_v<T>
void show(std::ostream& out, T v) {
    out << v;
}
inline void show(std::ostream& out, const std::string& v) {
    out << v;
}
inline void show(std::ostream& out, ObjectId v) {
    out << v.value;
}
// Declared ahead of the bodies so that nested containers compile: argument-dependent lookup does
// not search this namespace for standard types.
template <typename T>
void show(std::ostream& out, const std::optional<T>& v);
template <typename T>
void show(std::ostream& out, const std::vector<T>& v);
template <typename T, std::size_t N>
void show(std::ostream& out, const std::array<T, N>& v);
void show(std::ostream& out, const PlannedRoute& v);
template <typename T>
void show(std::ostream& out, const std::set<T>& v);
template <typename E>
    requires std::is_enum_v<E>
void show(std::ostream& out, E v);
template <typename A, typename B>
void show(std::ostream& out, const std::pair<A, B>& v) {
    out << "(";
    show(out, v.first);
    out << " ";
    show(out, v.second);
    out << ")";
}
template <typename T>
    requires std::same_as<T, Cell> || std::same_as<T, Pixel> || std::same_as<T, Point>
void show(std::ostream& out, const T& v) {
    out << "(" << v.x << " " << v.y << ")";
}
inline void show(std::ostream& out, const Side& v) {
    out << "(" << v.nation << " " << v.player << ")";
}
template <typename T>
void show(std::ostream& out, const std::vector<T>& v) {
    out << "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i != 0) out << " ";
        show(out, v[i]);
    }
    out << "]";
}
template <typename T>
void show(std::ostream& out, const std::optional<T>& v) {
    if (v)
        show(out, *v);
    else
        out << "none";
}
template <typename T, std::size_t N>
void show(std::ostream& out, const std::array<T, N>& v) {
    // Goes through the vector form, so an array of 1 and 2 also reads [1 2].
    show(out, std::vector<T>(v.begin(), v.end()));
}
inline void show(std::ostream& out, const PlannedRoute& v) {
    show(out, std::vector<Point>(v.begin(), v.end()));
}
template <typename T>
void show(std::ostream& out, const std::set<T>& v) {
    show(out, std::vector<T>(v.begin(), v.end()));
}
template <typename E>
    requires std::is_enum_v<E>
void show(std::ostream& out, E v) {
    out << static_cast<unsigned>(v);
}
// Writes only the index of the alternative held, so two values that differ inside the same
// alternative read alike.
inline void show(std::ostream& out, const UpgradeKind& v) {
    out << "kind" << v.value.index();
}
inline void show(std::ostream& out, const Treasure& v) {
    out << "treasure(" << unsigned{v.kind} << " " << v.param << " " << v.amount << ")";
}

} // namespace stand_in_detail

// note_call("f", 3, true) records f(3, true), and a call without arguments records f().
template <typename... Args>
void note_call(const char* name, const Args&... args) {
    std::ostringstream out;
    out << name << "(";
    // The comma fold below runs left to right, so arguments keep their order and only the first
    // goes without a separator.
    bool first = true;
    ((out << (first ? "" : ", "), first = false, stand_in_detail::show(out, args)), ...);
    out << ")";
    stand_ins().calls.push_back(out.str());
}

} // namespace saltmarch
