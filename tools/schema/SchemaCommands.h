#pragma once

#include "SchemaTarget.h"

#include <QString>
#include <functional>

// What kavro-db does, each step said on `report` as it happens.
namespace schema_tool {

using Report = std::function<void(const QString& line)>;

// The server objects into an empty database (or, with `replace`, over an install of ours): every
// schema, table, function and trigger with every migration recorded; on PostgreSQL also the
// application role and its grants. The embedded database's role gets `rolePassword`.
void install(const Target& target, bool replace, const QString& rolePassword, const Report& report);

// The migrations the database lacks, each in a transaction of its own with its record. Returns
// how many ran.
int upgrade(const Target& target, const Report& report);

// The database's state: installed or not, the migrations applied and pending. Returns the
// number pending, -1 when nothing of ours is installed.
int status(const Target& target, const Report& report);

} // namespace schema_tool
