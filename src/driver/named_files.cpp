#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "config/event_record.h"
#include "driver/gauge_input.h"
#include "driver/stages.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/file_kinds.h"

namespace driver {

namespace {

// The whole message is one text, so no number meets a text in it.
[[noreturn]] void refuse_unnamed_file(rt::Io& io, const AreaTalveros& at, const ModeFiles& files,
                                      std::int32_t slot, std::string_view use) {
    const std::string user =
        files.runmode.empty() ? std::string("the run") : fmt::format("mode {}", files.runmode);
    io.put(rt::kConsole,
           fmt::format("ERROR: {} names no {} file, which {} {}",
                       rt::trimmed(at.FLN(kEventFileSlot)), config::file_keyword(slot), user, use));
    io.stop("Pluvex aborted: the event file names no file for a slot the run uses");
}

// Outside a netCDF run the output is written as r2c frames, under a name of that kind only: any
// other would leave the run ending normally with nothing written.
void require_r2c_output(rt::Io& io, const AreaTalveros& at) {
    if (at.netcdfoutflg == "y" || writes_r2c_frames(at))
        return;
    io.put(rt::kConsole,
           fmt::format("ERROR: {} names {} as its {}, which the run writes as r2c frames: the name "
                       "must be of the kind r2c (\".r2c\" after its name, in any case), or of "
                       "the kind nc with :netcdfoutflg y in the first event file",
                       rt::trimmed(at.FLN(kEventFileSlot)), rt::trimmed(at.FLN(kOutputSlot)),
                       config::file_keyword(kOutputSlot)));
    io.stop("Pluvex aborted: the gridded output is named for a kind the run does not write");
}

} // namespace

void require_named_files(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    const ModeFiles& files = mode_files(d.runmode);
    const auto require = [&](std::int32_t slot, std::string_view use) {
        if (!config::names_a_file(at.FLN(slot)))
            refuse_unnamed_file(io, at, files, slot, use);
    };
    // In the modes with files of their own, slot 5's kind still chooses the gauge reader and slot
    // 10's kind the output form: the mode's station table is read only after a "tb0" name in slot
    // 5, and its r2c output written only after an "r2c" name in slot 10 (a netCDF run writes slot
    // 10 in every mode).
    const bool own_files = files.slot != kGaugeSlot;
    if (at.id == 1) {
        require(kShedSlot, "reads");
        require(kGridDescriptionSlot, "reads");
    }
    require(kGaugeSlot, own_files ? "needs" : "reads");
    if (own_files && at.FLTYPE(kGaugeSlot) == "tb0")
        require(files.slot, "reads");
    require(kOutputSlot, own_files ? "needs" : "writes");
    require_r2c_output(io, at);
    if (own_files && writes_r2c_frames(at))
        require(files.output_slot, "writes");
}

bool writes_r2c_frames(const AreaTalveros& at) {
    return toolkit::is_kind_in_any_case(at.FLTYPE(kOutputSlot), "r2c");
}

} // namespace driver
