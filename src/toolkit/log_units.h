// Units of the run's log files, written by every subsystem.
#pragma once

namespace toolkit {

constexpr int kInfoLog = 51;     // "debug\pluvex_info.txt", opened by the driver
constexpr int kTraceLog = 63;    // trace and echo lines, written to its default file
constexpr int kWarningsLog = 98; // warnings log, written to its default file

} // namespace toolkit
