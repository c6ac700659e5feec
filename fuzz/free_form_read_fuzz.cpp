// Free-form reads of a file and of a text in memory. The first byte picks the item types a
// read asks for; every read of the file continues where the last one ended, as readers do.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support.h"
#include "support/read_values.h"

namespace {

// I: 32-bit integer, H: 16-bit integer, F: real, D: double, A: text of 12 characters.
constexpr std::array<std::string_view, 8> kShapes = {
    "I", "F", "A", "IFA", "FFFFFFFF", "AIIIFFD", "HDAF", "IIIIIIIIIIIIIIIIIIII",
};

std::vector<testing_support::ReadValue> values_of(std::string_view shape) {
    std::vector<testing_support::ReadValue> values;
    for (const char kind : shape) {
        switch (kind) {
        case 'I':
            values.emplace_back(std::int32_t{0});
            break;
        case 'H':
            values.emplace_back(std::int16_t{0});
            break;
        case 'F':
            values.emplace_back(0.0f);
            break;
        case 'D':
            values.emplace_back(0.0);
            break;
        default:
            values.emplace_back(std::string(12, ' '));
            break;
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view shape = kShapes[data[0] % kShapes.size()];
    return fuzz::run_input(data + 1, size - 1, "data.txt", [&](fuzz::Run& run) {
        std::vector<testing_support::ReadValue> values = values_of(shape);
        const std::vector<rt::ReadTarget> targets = testing_support::targets_of(values);
        std::int32_t number = 0;
        const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
        run.io.read_text(all.substr(0, all.find('\n')), targets);
        if (run.io.open(35, "data.txt", rt::OpenMode::Old) != 0)
            return;
        for (int reads = 0; reads < 64; ++reads)
            if (run.io.read_list(35, targets) == rt::kReadEnd)
                break;
        run.io.rewind(35);
        run.io.read_list_or_stop(35, targets);
        run.io.text_or_stop(all.substr(0, all.find('\n')), number);
    });
}
