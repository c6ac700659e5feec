// Free-form reads of a file and of a text in memory. The first byte picks the item types a
// read asks for; every read of the file continues where the last one ended, as readers do.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support.h"

namespace {

// I: 32-bit integer, H: 16-bit integer, F: real, D: double, A: text of 12 characters.
constexpr std::array<std::string_view, 8> kShapes = {
    "I", "F", "A", "IFA", "FFFFFFFF", "AIIIFFD", "HDAF", "IIIIIIIIIIIIIIIIIIII",
};

struct Targets {
    std::vector<std::int32_t> i32;
    std::vector<std::int16_t> i16;
    std::vector<float> f32;
    std::vector<double> f64;
    std::vector<std::string> text;
    std::vector<rt::ReadTarget> all;

    explicit Targets(std::string_view shape)
        : i32(shape.size()), i16(shape.size()), f32(shape.size()), f64(shape.size()),
          text(shape.size(), std::string(12, ' ')) {
        for (std::size_t k = 0; k < shape.size(); ++k) {
            switch (shape[k]) {
            case 'I':
                all.emplace_back(&i32[k]);
                break;
            case 'H':
                all.emplace_back(&i16[k]);
                break;
            case 'F':
                all.emplace_back(&f32[k]);
                break;
            case 'D':
                all.emplace_back(&f64[k]);
                break;
            default:
                all.emplace_back(&text[k]);
                break;
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view shape = kShapes[data[0] % kShapes.size()];
    return fuzz::run_input(data + 1, size - 1, "data.txt", [&](fuzz::Run& run) {
        Targets t(shape);
        const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
        run.io.read_text(all.substr(0, all.find('\n')), t.all);
        if (run.io.open(35, "data.txt", rt::OpenMode::Old) != 0)
            return;
        for (int reads = 0; reads < 64; ++reads)
            if (run.io.read_list(35, t.all) == rt::kReadEnd)
                break;
        run.io.rewind(35);
        run.io.read_list_or_stop(35, t.all);
        run.io.text_or_stop(all.substr(0, all.find('\n')), t.i32[0]);
    });
}
