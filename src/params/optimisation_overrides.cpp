// The optimisation-run overrides: the override file that turns an optimisation file into a
// production run, the quiet echo level and the wetland pair's shared values.
#include <span>
#include <string_view>

#include "params/par_phases.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::kConsole;

constexpr int kOverrideUnit = 99;
constexpr std::string_view kOverrideFile = "ddsflg_override.txt";

void read_override_file(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    if (at.ddsflg < 1 || !rt::file_exists(kOverrideFile))
        return;
    if (const int status = io.open(kOverrideUnit, kOverrideFile, rt::OpenMode::Old); status != 0) {
        io.put(kConsole);
        io.put(kConsole, "Fatal error");
        io.put(kConsole, "the file ", kOverrideFile, " exists but cannot be opened");
        io.write_line(kConsole, rt::open_failure_line(kOverrideFile, status));
        io.put(kConsole);
        io.stop("Program aborted in read_par_parser: ddsflg_override.txt cannot be opened");
    }
    // A value left out (",0", "/") would keep the parameter file's flag and so the optimisation
    // run the file is there to turn off.
    const rt::ReadTarget flag = &at.ddsflg;
    io.read_list_or_stop(kOverrideUnit, std::span(&flag, 1), rt::LeftOut::Refused);
    // The same lines whatever value the file holds.
    io.put(kConsole, "---------------------------------------------");
    io.put(kConsole, "DDS_flag set to `0` for normal production run");
    io.put(kConsole);
    io.close(kOverrideUnit);
}

bool is_wetland(const std::string& name) {
    return std::string_view(name).substr(0, 7) == "wetland";
}

// In optimisation runs the two wetland classes are tuned as one.
void share_wetland_values(ParReader& rd) {
    AT& at = rd.at;
    const std::int32_t wetland = at.classcount - 2;
    const std::int32_t below = at.classcount - 3;
    if (at.ddsflg != 1 || below < 1)
        return;
    if (!(is_wetland(at.NCLASS(wetland)) && is_wetland(at.NCLASS(below))))
        return;
    for (rt::Array1<float> AT::*table : {&AT::FRATIO, &AT::FM, &AT::BASE, &AT::SUBLIM_RATE})
        (at.*table)(wetland) = (at.*table)(below);
    rd.io.put(kConsole, "fratio, fm, base & subl set equal for wl classes");
}

} // namespace

void apply_optimisation_overrides(ParReader& rd) {
    read_override_file(rd);
    if (rd.at.ddsflg == 1)
        rd.at.iopt = 0;
    share_wetland_values(rd);
}

} // namespace params
