#pragma once
// The public face of the orders: the queries and commands the rest of the
// scene calls. Other folders include this header, not the module headers
// behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/orders/cargo_lists.hpp"
#include "game/scene/orders/cargo_transfer.hpp"
#include "game/scene/orders/halt.hpp"
#include "game/scene/orders/loading.hpp"
#include "game/scene/orders/order_checks.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/orders/quay.hpp"
#include "game/scene/orders/repair.hpp"
#include "game/scene/orders/ship_worth.hpp"
#include "game/scene/orders/tables.hpp"
