/*
 * Compiles the codecs of the campaign report's records once for the program.
 */
#include "game/saved/campaign_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Carried>;
template struct JsonCompiled<Carry>;
template struct JsonCompiled<ReportBody>;

} // namespace saltmarch
