// Frame lines of multi-frame r2c files (":frame", frame number, step number, quoted time stamp)
// and the time stamps they carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// Parses one ":frame" line into the frame record. `line` is the value text after the keyword;
// it is overwritten with what follows the frame number and then the step number.
// Returns 1 when the stamp was accepted, -1 when a word is missing or the stamp refused, 0 for
// any other keyword (nothing changed).
std::int32_t PARSEFRAMELINE(rt::Io& io, FrameRecord& frame, std::string_view keyword,
                            std::int32_t keyLen, std::string& line);

// Parses "yyyy/mm/dd hh:mm:ss.fff" or the time alone "hh:mm:ss.fff" (minute, second and
// millisecond may be left off from the right) into the stamp; parts not given keep their values.
// Returns 1 when at least the hour was read, 0 for a text of another form. An unreadable year,
// month, day or hour is reported to the warnings log and the console and stops the run.
std::int32_t PARSETIMESTAMP(rt::Io& io, TimeStamp& stamp, std::string_view text);

} // namespace toolkit
