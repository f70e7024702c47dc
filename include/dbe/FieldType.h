/*
 * The column types a ResultSet reports; a ColumnInfo starts as Unknown.
 */
#pragma once

namespace dbe {

enum class FieldType { Unknown, Integer, Float, Text, Date, DateTime, Blob };

} // namespace dbe
