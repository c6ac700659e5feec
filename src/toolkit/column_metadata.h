// Column-metadata parsers of tb0 tables: one keyword line gives one value per data column, which
// replaces the keyword's per-column array; one wrapper per kind of table.
//
// Arguments and results as for the table-header parsers: 1 the line was taken, -1 the keyword
// is known but the line holds no value, 0 the keyword is not one of the chain's. The chain ends
// here: header keywords met inside the column-metadata block give 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// What ELEVATION holds for a column whose elevation no line gave.
constexpr float kUnknownElevation = -999.0f;

// The column parsers see at most this much of a value text.
constexpr std::size_t kColumnWorkLength = 32768;

// The most columns a table can have: a column line gives no more entries than its value text has
// characters, and one whose repeat counts announce more counts this many.
constexpr std::int32_t kMostColumns = static_cast<std::int32_t>(kColumnWorkLength);

// The column keywords of every table kind. ":columnunits" also replaces ELEVATION with
// kUnknownElevation for every column, so ":elevation" must follow it.
std::int32_t PARSETB0COLUMNMETADATA(rt::Io& io, TB0ColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line);

// ":coeff1" to ":coeff4" and ":value1" in front of the common column keywords.
std::int32_t PARSEFLOWCOLUMNMETADATA(rt::Io& io, FlowColumnMetaData& columns,
                                     std::string_view keyword, std::int32_t keyLen,
                                     std::string_view line);
// ":coeff1" to ":coeff7" (the first five as doubles) in front of the common column keywords.
std::int32_t PARSERESVCOLUMNMETADATA(rt::Io& io, ResvColumnMetaData& columns,
                                     std::string_view keyword, std::int32_t keyLen,
                                     std::string_view line);
// ":value1" in front of the common column keywords.
std::int32_t PARSEDIVCOLUMNMETADATA(rt::Io& io, DivColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line);
std::int32_t PARSERESVINCOLUMNMETADATA(rt::Io& io, ResvInColumnMetaData& columns,
                                       std::string_view keyword, std::int32_t keyLen,
                                       std::string_view line);
// Table kinds without column keywords of their own.
std::int32_t PARSERAGCOLUMNMETADATA(rt::Io& io, RagColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line);
std::int32_t PARSECOURSECOLUMNMETADATA(rt::Io& io, CourseColumnMetaData& columns,
                                       std::string_view keyword, std::int32_t keyLen,
                                       std::string_view line);
std::int32_t PARSELVLCOLUMNMETADATA(rt::Io& io, LvlColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line);

} // namespace toolkit
