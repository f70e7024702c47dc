#pragma once

// The base library is shared, like the engine: the engine, the module and the host all see the
// one message language it holds. Only what carries this mark is visible outside.
#define BASE_EXPORT __attribute__((visibility("default")))
