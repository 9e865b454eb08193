#pragma once
// One callable from several lambdas, for std::visit over a variant: each
// alternative goes to the lambda that takes it.

namespace saltmarch {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace saltmarch
