// A text of many lines served to the free-form reader one line at a time, as a loaded file
// serves its records.
#pragma once

#include <cstddef>
#include <string_view>

#include "rt/records.h"

namespace bench_support {

class BlockSource : public rt::RecordSource {
  public:
    explicit BlockSource(std::string_view text) : text_(text) {}
    int next_record(std::string_view& record) override {
        if (at_ >= text_.size())
            return rt::kReadEnd;
        const std::size_t end = text_.find('\n', at_);
        record = text_.substr(at_, end - at_);
        at_ = end + 1;
        return rt::kReadOk;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace bench_support
