// STAND-IN, to be removed: the parameter file reader and the legacy gauge reader are being
// built on their own branches. Until each lands, this header gives the driver a minimal version
// of it; once its header exists, the real reader is used and the stand-in drops out.
#pragma once

#if __has_include("params/par_reader.h")
#include "params/par_reader.h"
#else
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace params {

// Takes the few global values the driver reads from "keyword,value," lines; stops when the file
// is missing.
inline void READ_PAR_PARSER(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t unit,
                            std::int32_t file_slot) {
    const std::string& name = at.FLN(file_slot);
    if (io.open(unit, name, rt::OpenMode::Old) != 0)
        io.stop("Program aborted in read_par_parser @ 280");
    at.ddsflg = 0;
    std::string line(512, ' ');
    while (io.read_record(unit, line) == rt::kReadOk) {
        const std::string_view text = rt::trimmed(line);
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            continue;
        const std::string keyword(text.substr(0, comma));
        std::string value(text.substr(comma + 1));
        for (char& c : value)
            if (c == ',')
                c = ' ';
        if (keyword == ":rlapse")
            io.text(value, at.rlapse);
        else if (keyword == ":radiusinflce")
            io.text(value, at.radinfl);
        else if (keyword == ":smoothdist")
            io.text(value, at.smoothdist);
        else if (keyword == ":a12")
            io.text(value, at.a12);
        else if (keyword == ":iopt")
            io.text(value, at.iopt);
        else if (keyword == ":ddsflg")
            io.text(value, at.ddsflg);
    }
    io.close(unit);
}

} // namespace params
#endif

#if __has_include("gauges/legacy_gauge_file.h")
#include "gauges/legacy_gauge_file.h"
#else
#include <cstdint>
#include <string>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace gauges {

constexpr std::size_t kFileFormatLength = 10;

struct LegacyGaugeState {
    std::string newfmtflg = rt::unassigned(1);
};

inline bool gauges_in_grid_cells(const LegacyGaugeState& state) {
    return rt::eq_padded(state.newfmtflg, "n");
}

// Reads nothing yet: a legacy gauge file ends the run.
inline void RDRAG(rt::Io& io, toolkit::AreaTalveros& /*at*/, LegacyGaugeState& /*state*/,
                  std::int32_t& /*nhours*/, float& /*conv*/, std::int32_t& /*ng*/,
                  std::string& /*FILEFORMAT*/) {
    io.stop("legacy gauge files cannot be read yet");
}

} // namespace gauges
#endif
