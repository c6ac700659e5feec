// Keyword parsers of tb0 table headers: the table keywords every table has (":deltat",
// ":unitconversion", ":name"), one wrapper per kind of table, and the hand-over of any other
// keyword to the common header and coordinate-system parsers.
//
// Every parser takes the lower-cased keyword, its significant length and the value text, and
// returns 1 (value stored), -1 (keyword known, value missing or refused) or 0 (no parser of the
// chain knows the keyword). The value text may be overwritten by the common header parsers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// ":deltat", ":unitconversion", ":name", then the common header and coordinate-system keywords.
std::int32_t PARSETB0PARAM(rt::Io& io, TB0Param& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);

// ":routingdeltat" and ":fillflag" in front of the table keywords.
std::int32_t PARSEFLOWPARAM(rt::Io& io, FlowParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);

// Table kinds without keywords of their own: the line goes straight to PARSETB0PARAM.
std::int32_t PARSETEMP2PARAM(rt::Io& io, Temp2Param& header, std::string_view keyword,
                             std::int32_t keyLen, std::string& line);
std::int32_t PARSERAGPARAM(rt::Io& io, RagParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);
std::int32_t PARSERESVPARAM(rt::Io& io, ResvParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);
std::int32_t PARSERESVINPARAM(rt::Io& io, ResvInParam& header, std::string_view keyword,
                              std::int32_t keyLen, std::string& line);
std::int32_t PARSEDIVPARAM(rt::Io& io, DivParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);
std::int32_t PARSECOURSEPARAM(rt::Io& io, CourseParam& header, std::string_view keyword,
                              std::int32_t keyLen, std::string& line);
std::int32_t PARSELVLPARAM(rt::Io& io, LvlParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line);

} // namespace toolkit
