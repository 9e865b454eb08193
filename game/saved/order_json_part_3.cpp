// One quarter of the order's variants: their readers and writers.

#include "game/saved/order_variants.hpp"

namespace saltmarch {

template struct JsonCompiledPart<OrderVariant, 3>;

} // namespace saltmarch
