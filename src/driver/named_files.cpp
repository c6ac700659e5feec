#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "config/event_record.h"
#include "driver/gauge_input.h"
#include "driver/stages.h"
#include "rt/io.h"
#include "rt/text.h"

namespace driver {

namespace {

// A slot whose file the event opens, or whose name's kind decides what the event opens, and
// what the run does with it ("reads", "writes" or "needs").
struct NeededFile {
    std::int32_t slot = 0;
    std::string_view use;
};

// At most the two first-event inputs, the gauge file and the output with the mode's own two.
using NeededFiles = std::array<NeededFile, 6>;

// In the modes with files of their own, slot 5's kind still chooses the gauge reader and slot
// 10's kind the output form: the mode's station table is read only after a "tb0" name in slot
// 5, and its r2c output written only after an "r2c" name in slot 10 (a netCDF run writes slot
// 10 in every mode).
std::size_t needed_files(const AreaTalveros& at, const ModeFiles& files, NeededFiles& needed) {
    const bool own_files = files.slot != kGaugeSlot;
    std::size_t n = 0;
    if (at.id == 1) {
        needed[n++] = {kShedSlot, "reads"};
        needed[n++] = {kGridDescriptionSlot, "reads"};
    }
    needed[n++] = {kGaugeSlot, own_files ? "needs" : "reads"};
    if (own_files && at.FLTYPE(kGaugeSlot) == "tb0")
        needed[n++] = {files.slot, "reads"};
    needed[n++] = {kOutputSlot, own_files ? "needs" : "writes"};
    if (own_files && at.FLTYPE(kOutputSlot) == "r2c")
        needed[n++] = {files.output_slot, "writes"};
    return n;
}

// The whole message is one text, so no number meets a text in it.
[[noreturn]] void refuse_unnamed_file(rt::Io& io, const AreaTalveros& at, const ModeFiles& files,
                                      const NeededFile& file) {
    const std::string user =
        files.runmode.empty() ? std::string("the run") : fmt::format("mode {}", files.runmode);
    io.put(rt::kConsole, fmt::format("ERROR: {} names no {} file, which {} {}",
                                     rt::trimmed(at.FLN(kEventFileSlot)),
                                     config::file_keyword(file.slot), user, file.use));
    io.stop("Pluvex aborted: the event file names no file for a slot the run uses");
}

} // namespace

void require_named_files(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    const ModeFiles& files = mode_files(d.runmode);
    NeededFiles needed;
    const std::size_t count = needed_files(at, files, needed);
    for (std::size_t k = 0; k < count; ++k)
        if (!config::names_a_file(at.FLN(needed[k].slot)))
            refuse_unnamed_file(io, at, files, needed[k]);
}

} // namespace driver
