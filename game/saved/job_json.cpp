/*
 * Instantiates the eight job, step, spell-request, fleet-order and zone-owner codecs that the
 * header declares extern; several are named by the type of a value member, exactly as there.
 */
#include "game/saved/job_json.hpp"

namespace saltmarch {

template struct JsonCompiled<decltype(PartOp::value)>;
template struct JsonCompiled<decltype(PartAfter::value)>;
template struct JsonCompiled<OrderStep>;
template struct JsonCompiled<CastAsk>;
template struct JsonCompiled<decltype(computer::Job::value)>;
template struct JsonCompiled<decltype(brain::Job::value)>;
template struct JsonCompiled<decltype(FleetOrder::value)>;
template struct JsonCompiled<decltype(ZoneGroup::value)>;

} // namespace saltmarch
