// The gauge weights W(row, column, gauge) held compactly: each gauge keeps only the box of cells
// in which it can be relevant, every weight outside the box being 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace interp {

// The cells of one gauge's box, rows row_first..row_last by columns col_first..col_last; its
// weights sit column after column (rows fastest, as the grids P and S are laid out) from
// `offset` on in the storage. An empty box has row_last < row_first.
struct GaugeBox {
    std::int32_t row_first = 1, row_last = 0;
    std::int32_t col_first = 1, col_last = 0;
    std::size_t offset = 0;

    bool empty() const { return row_last < row_first || col_last < col_first; }
    std::int32_t height() const { return empty() ? 0 : row_last - row_first + 1; }
    std::int32_t width() const { return empty() ? 0 : col_last - col_first + 1; }
    std::size_t cells() const {
        return static_cast<std::size_t>(height()) * static_cast<std::size_t>(width());
    }
};

class CompactWeights {
  public:
    // Gives W the extents rows x columns x gauges with every weight 0, as allocating a dense W
    // does; the storage already held is kept for reuse. False when the memory cannot be had.
    bool allocate(std::int32_t rows, std::int32_t cols, std::int32_t gauges);
    bool allocated() const { return allocated_; }

    std::int32_t rows() const { return rows_; }
    std::int32_t cols() const { return cols_; }
    std::int32_t gauges() const { return gauges_; }

    // The weight of gauge n in cell (i, j), 0 outside the gauge's box.
    float operator()(std::int32_t i, std::int32_t j, std::int32_t n) const;

    const GaugeBox& box(std::int32_t n) const { return boxes_[static_cast<std::size_t>(n - 1)]; }
    // The weights of a gauge's box, column after column.
    float* values(std::int32_t n) { return storage_.get() + box(n).offset; }
    const float* values(std::int32_t n) const { return storage_.get() + box(n).offset; }

    // Calls f(j, first_row, last_row, w) for every column j of gauge n's box within rows
    // 1..ycount and columns 1..xcount, w pointing at the weight of (first_row, j).
    template <class F>
    void for_each_column(std::int32_t n, std::int32_t ycount, std::int32_t xcount, F&& f) const {
        const GaugeBox& b = box(n);
        const std::int32_t last_row = b.row_last < ycount ? b.row_last : ycount;
        const std::int32_t last_col = b.col_last < xcount ? b.col_last : xcount;
        if (b.empty() || last_row < b.row_first)
            return;
        const float* w = values(n);
        for (std::int32_t j = b.col_first; j <= last_col; ++j, w += b.height())
            f(j, b.row_first, last_row, w);
    }

    // Lays out new boxes for gauges 1..boxes.size() (gauges after them become empty), growing
    // the storage when it holds fewer than `room` cells or fewer than the boxes need; the
    // weights in the boxes are left for the caller to write. False when the storage cannot grow.
    bool lay_out(const std::vector<GaugeBox>& boxes, std::size_t room);

    // Bytes held for the weights: the storage and the box table.
    std::size_t memory_bytes() const {
        return capacity_ * sizeof(float) + boxes_.capacity() * sizeof(GaugeBox);
    }

  private:
    std::int32_t rows_ = 0, cols_ = 0, gauges_ = 0;
    bool allocated_ = false;
    std::vector<GaugeBox> boxes_;
    std::unique_ptr<float[]> storage_;
    std::size_t capacity_ = 0;
};

} // namespace interp
