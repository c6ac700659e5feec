// The keywords every grid and table header shares: the common header (file type and data
// format, application, writer, dates, version, name, attribute definitions) and the coordinate
// system; and the test for geographic coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// Keyword parsers: (record, lower-cased keyword, its trimmed length, value part) -> 1 taken,
// 0 not a keyword of theirs, -1 value missing or refused. The common header parsers overwrite
// the value part with what follows its first word after ":filetype" r2c/tb0 and after a
// numbered ":attributename".
std::int32_t PARSEENSIMPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                             std::int32_t keyLen, std::string& line);
std::int32_t PARSECOORDSYSPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                                std::int32_t keyLen, std::string& line);
std::int32_t PARSEENSIMPARAMTB0(rt::Io& io, TB0Param& header, std::string_view keyword,
                                std::int32_t keyLen, std::string& line);
std::int32_t PARSECOORDSYSPARAMTB0(rt::Io& io, TB0Param& header, std::string_view keyword,
                                   std::int32_t keyLen, std::string& line);

// How many words of its value the common header parsers read after a keyword: two after
// ":filetype" (the file type and the data format) and ":attributename" (the number and the name),
// one after every other keyword of a grid or table header.
std::int32_t value_words_read(std::string_view keyword, std::int32_t keyLen);

// True when the projection, lower-cased, is exactly "latlong".
bool ISLATLONG(const CoordSysParam& coordsys);
// The same test on a coordinate system's name as the shared state keeps it (`COORDSYS1`).
bool is_lat_long(std::string_view projection);

} // namespace toolkit
