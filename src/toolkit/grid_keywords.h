// Keyword parsers of r2c grid headers: the grid keywords every grid shares (PARSER2CPARAM) and
// one parser per kind of grid file, which tries its own keywords first and hands the rest on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// (record, lower-cased keyword, its trimmed length, value part) -> 1 taken, 0 unknown to the
// whole chain, -1 value blank or refused. Unmatched keywords go on to the common header
// keywords and then to the coordinate-system keywords.
std::int32_t PARSER2CPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);
std::int32_t PARSESHEDPARAM(rt::Io& io, ShedParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);
std::int32_t PARSERAINPARAM(rt::Io& io, RainParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);
std::int32_t PARSETEMPPARAM(rt::Io& io, TempParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);
std::int32_t PARSEGSMPARAM(rt::Io& io, GSMParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);
std::int32_t PARSESWEPARAM(rt::Io& io, SWEParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);

} // namespace toolkit
