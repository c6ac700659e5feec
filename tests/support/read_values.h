// Storage for the targets of a read, of every type a read fills. Shared by the list reader's
// tests and the free-form read fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rt/records.h"

namespace testing_support {

// A target's storage; a text's initial value also sets its fixed length.
using ReadValue = std::variant<std::int32_t, std::int16_t, float, std::string, double>;

// The targets that fill `values`, in order; they point into `values`, which must not grow.
inline std::vector<rt::ReadTarget> targets_of(std::vector<ReadValue>& values) {
    std::vector<rt::ReadTarget> targets;
    for (ReadValue& v : values)
        std::visit([&](auto& x) { targets.emplace_back(&x); }, v);
    return targets;
}

} // namespace testing_support
