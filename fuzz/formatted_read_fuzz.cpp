// Formatted reads of a file with the kinds of formats the readers use, each record read then
// written back with the same format. The first byte picks the format.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rt/format.h"
#include "support.h"
#include "toolkit/log_units.h"

namespace {

// Each format is parsed once, on the first input, into the static vector below; the input's first
// byte modulo the count picks one, so byte 13 picks the fourth.
constexpr std::array<std::string_view, 10> kFormats = {
    "(2A20)",
    "(A25)",
    "(1200F8.0)",
    "(I5,9999(F9.1,A1))",
    "(5X,2I5,1X,A12,F10.3)",
    "(3I5,2E12.4)",
    "(I4,A1,I2,A1,I2)",
    "(A10,20F10.2)",
    "(I8.3,F5.1,/,2I3)",
    "(2(I3,1X),F6.0)",
};

enum class Kind { Integer, Real, Text };
// This caps the items one record asks for: (1200F8.0) fits whole, while (I5,9999(F9.1,A1)) stops
// at 1300 items instead of 19999.
constexpr std::size_t kMostItems = 1300;

// The item kinds the format's data descriptors ask for, groups expanded, at most kMostItems.
void collect(const std::vector<rt::Format::Node>& nodes, std::size_t& at, std::vector<Kind>& out,
             std::vector<int>& widths) {
    using K = rt::Format::Node::Kind;
    // An Open node recurses, and a Close node returns to that caller, so `at` is left just past
    // the group's closing node.
    while (at < nodes.size() && out.size() < kMostItems) {
        const rt::Format::Node& n = nodes[at++];
        if (n.kind == K::Close)
            return;
        if (n.kind == K::Open) {
            // Each repetition rereads the group's nodes from its start, so 2(I3,1X) gives two
            // Integer items.
            const std::size_t start = at;
            for (int r = 0; r < n.repeat && out.size() < kMostItems; ++r) {
                at = start;
                collect(nodes, at, out, widths);
            }
            continue;
        }
        const Kind kind = n.kind == K::Int                         ? Kind::Integer
                          : n.kind == K::Fixed || n.kind == K::Exp ? Kind::Real
                                                                   : Kind::Text;
        // Nodes other than the four data kinds, such as 1X or a slash, add no item.
        if (n.kind != K::Int && n.kind != K::Fixed && n.kind != K::Exp && n.kind != K::Text)
            continue;
        for (int r = 0; r < n.repeat && out.size() < kMostItems; ++r) {
            out.push_back(kind);
            // A width of zero or less gets a text buffer of 8 characters.
            widths.push_back(n.width > 0 ? n.width : 8);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const std::vector<rt::Format> formats(kFormats.begin(), kFormats.end());
    const rt::Format& format = formats[data[0] % formats.size()];
    return fuzz::run_input(data + 1, size - 1, "data.txt", [&](fuzz::Run& run) {
        std::vector<Kind> kinds;
        std::vector<int> widths;
        std::size_t at = 0;
        collect(format.nodes(), at, kinds, widths);
        // These vectors share their index with `kinds` and are never resized afterwards, so the
        // pointers the targets take stay valid.
        std::vector<std::int32_t> ints(kinds.size());
        std::vector<float> reals(kinds.size());
        std::vector<std::string> texts;
        std::vector<rt::ReadTarget> targets;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            texts.emplace_back(static_cast<std::size_t>(widths[k]), ' ');
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] == Kind::Integer)
                targets.emplace_back(&ints[k]);
            else if (kinds[k] == Kind::Real)
                targets.emplace_back(&reals[k]);
            else
                targets.emplace_back(&texts[k]);
        }
        // If the file cannot be opened, the input ends normally.
        if (run.io.open(35, "data.txt", rt::OpenMode::Old) != 0)
            return;
        std::vector<rt::WriteArg> items;
        // At most 32 records are read, and the first read that is not kReadOk ends the loop.
        for (int reads = 0; reads < 32; ++reads) {
            if (run.io.read_formatted(35, format, targets) != rt::kReadOk)
                break;
            items.clear();
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                if (kinds[k] == Kind::Integer)
                    items.emplace_back(ints[k]);
                else if (kinds[k] == Kind::Real)
                    items.emplace_back(reals[k]);
                else
                    items.emplace_back(std::string_view(texts[k]));
            }
            // Each record is written back to the info log with the same format.
            run.io.write_formatted(toolkit::kInfoLog, format, items);
        }
        // Rewinding lets the stop-on-error read start again at the first record, with the first
        // slot of each kind.
        run.io.rewind(35);
        run.io.getf_or_stop(35, "(I5,F10.2,A8)", ints[0], reals[0], texts[0]);
    });
}
