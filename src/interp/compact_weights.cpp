/*
 * Keeps each gauge's weights only inside its box of cells, all the boxes packed one after another
 * in one float storage. allocate sets the extents and empties every box. lay_out then places the
 * boxes' offsets and grows the storage only when needed. operator() finds a weight through its
 * gauge's box and gives 0 outside it.
 */
#include "interp/compact_weights.h"

#include <algorithm>
#include <new>

#include "rt/allocation.h"

namespace interp {

bool CompactWeights::allocate(std::int32_t rows, std::int32_t cols, std::int32_t gauges) {
    // Negative counts are clamped to 0 here and for the extents below.
    const auto count = static_cast<std::size_t>(std::max(gauges, 0));
    if (!rt::try_allocation({count}, sizeof(GaugeBox), [&] { boxes_.assign(count, GaugeBox{}); })) {
        // On failure the extents keep whatever the previous allocation set; only the flag changes.
        allocated_ = false;
        return false;
    }
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    gauges_ = std::max(gauges, 0);
    allocated_ = true;
    return true;
}

float CompactWeights::operator()(std::int32_t i, std::int32_t j, std::int32_t n) const {
    const GaugeBox& b = box(n);
    if (i < b.row_first || i > b.row_last || j < b.col_first || j > b.col_last)
        return 0.0f;
    // Column-major within the box. For example, a box of rows 3..5 and columns 2..4 has height 3,
    // so (4, 3) lies at k = 1*3 + 1 = 4.
    const std::size_t k =
        static_cast<std::size_t>(j - b.col_first) * static_cast<std::size_t>(b.height()) +
        static_cast<std::size_t>(i - b.row_first);
    return storage_[b.offset + k];
}

bool CompactWeights::lay_out(const std::vector<GaugeBox>& boxes, std::size_t room) {
    std::size_t needed = 0;
    for (const GaugeBox& b : boxes)
        needed += b.cells();
    // The storage grows to the larger of the boxes' total and room, so room can reserve space
    // ahead of need.
    needed = std::max(needed, room);
    if (needed > capacity_) {
        // Only a wider layout of gauges than any before comes here; every later call with the
        // same gauges reuses the storage.
        std::unique_ptr<float[]> fresh;
        if (!rt::try_allocation({needed}, sizeof(float), [&] { fresh.reset(new float[needed]); }))
            return false;
        storage_ = std::move(fresh);
        capacity_ = needed;
    }
    std::size_t offset = 0;
    // Boxes beyond the gauge count set by allocate are ignored, and gauges beyond the given boxes
    // are emptied below; offsets are packed in gauge order from 0.
    const std::size_t laid = std::min(boxes.size(), boxes_.size());
    for (std::size_t n = 0; n < laid; ++n) {
        boxes_[n] = boxes[n];
        boxes_[n].offset = offset;
        offset += boxes[n].cells();
    }
    for (std::size_t n = laid; n < boxes_.size(); ++n)
        boxes_[n] = GaugeBox{};
    return true;
}

} // namespace interp
