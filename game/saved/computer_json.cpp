/*
 * Compiles the codecs of one computer player and of their shared record.
 */
#include "game/saved/computer_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Computer>;
template struct JsonCompiled<Computers>;

} // namespace saltmarch
