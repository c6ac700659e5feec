#include "toolkit/attribute_data.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "rt/records.h"

namespace toolkit {

namespace {

constexpr std::size_t kProbeLength = 12;

// One free-form read of a row's values, asking for a status that is not examined: a row cut
// short by an unreadable value, a slash or the end of the file leaves the rest of its cells as
// they were, and the next row starts on the next line. A row of no columns still takes a line.
void read_row(rt::Io& io, int unit, std::vector<rt::ReadTarget>& targets, rt::Array1<float>& VAL,
              std::int64_t first, std::string& skipped) {
    if (targets.empty()) {
        io.read_record(unit, skipped);
        return;
    }
    float* row = &VAL(first);
    for (std::size_t c = 0; c < targets.size(); ++c)
        targets[c] = row + c;
    io.read_list(unit, targets);
}

} // namespace

void LOADATTRIBUTEDATA(rt::Io& io, R2CParam& header, std::int32_t xCount, std::int32_t yCount,
                       int unit) {
    // The product is taken wide so that no grid size can wrap into a too small array.
    const std::int64_t n = static_cast<std::int64_t>(xCount) * yCount;

    std::string LINE(kProbeLength, ' ');
    io.read_record_or_stop(unit, LINE);
    const bool separators = LINE[0] == '#';
    io.backspace(unit);

    std::vector<rt::ReadTarget> targets(static_cast<std::size_t>(std::max(xCount, 0)));
    std::string skipped(1, ' ');
    for (std::int32_t i = 1; i <= header.ensim.attCount; ++i) {
        rt::Array1<float>& VAL = header.ensim.ATTLIST(i).VAL;
        if (!VAL.allocate(std::max<std::int64_t>(n, 0)))
            io.stop(fmt::format("**Allocation failed for the values of attribute {}**", i));
        if (separators)
            io.list_or_stop(unit, LINE);
        for (std::int32_t r = 1; r <= yCount; ++r)
            read_row(io, unit, targets, VAL, static_cast<std::int64_t>(r - 1) * xCount + 1,
                     skipped);
    }
}

} // namespace toolkit
