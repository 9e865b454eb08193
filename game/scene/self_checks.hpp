#pragma once
// How often the checked build redoes an answer the slow way to compare it
// with the fast one: a walk of the whole object list behind each lookup,
// a compare of a memo's whole input behind each answer kept by generation.
// Done on every call, those two were a third of a long match's time in the
// sanitized build. A fault they guard against (an index or a memo that a
// writer left stale) lasts until the next rebuild, so it meets a check
// within a few calls; a release build does none of them.

namespace saltmarch {

// True on one call in eight, per thread.
inline bool self_check_due() {
    thread_local unsigned calls = 0;
    return ++calls % 8 == 0;
}

} // namespace saltmarch
