#pragma once

// The engine is one shared library that the host and the report module both load, so that they
// share one engine session and its connections. Only what carries this mark is visible outside.
#define DBE_EXPORT __attribute__((visibility("default")))
