#pragma once

// Loaded once per process even when both the host and the report module link it.
#define KAVRO_SQLITE_EXPORT __attribute__((visibility("default")))
