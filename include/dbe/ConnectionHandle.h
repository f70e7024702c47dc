#pragma once

#include <cstdint>

namespace dbe {

// The opaque, pointer-sized handle of a connection that the engine issued. It is a token, never
// a pointer into the engine: the engine validates every handle it is given.
struct ConnectionToken;
using ConnectionHandle = ConnectionToken*;

} // namespace dbe
