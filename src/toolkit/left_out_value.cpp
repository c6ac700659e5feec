#include "toolkit/left_out_value.h"

#include <algorithm>

#include <fmt/format.h>

#include "rt/list_read.h"
#include "rt/text.h"

namespace toolkit {

LeadingValue leading_value(std::string_view word, std::string_view rest, SlashInValue slash) {
    const bool slash_ends = slash == SlashInValue::EndsIt;
    const auto separates = [&](char c) {
        return rt::is_blank_char(c) || c == ',' || (slash_ends && c == '/');
    };
    word = rt::trimmed(word);
    std::size_t item_end = 0;
    while (item_end < word.size() && !separates(word[item_end]))
        ++item_end;
    std::int32_t repeat = 0;
    const std::size_t count = rt::repeat_prefix(word.substr(0, item_end), repeat);
    // A null value: a comma where the value begins, or a repeat count with nothing to repeat.
    std::size_t by = 0;
    if (!word.empty() && (word[0] == ',' || (slash_ends && word[0] == '/')))
        by = 1;
    else if (count > 0 && count == item_end && repeat > 0)
        by = count;
    if (by == 0)
        return {};
    // The values end at a slash (in a file name, at one that stands alone) and at a note, a word
    // that begins with "#": what follows is never the line's next value.
    bool ended = false;
    const auto next_value = [&](std::string_view text) {
        std::size_t b = 0;
        while (b < text.size() && (rt::is_blank_char(text[b]) || text[b] == ','))
            ++b;
        const bool lone_slash = b < text.size() && text[b] == '/' &&
                                (b + 1 == text.size() || rt::is_blank_char(text[b + 1]));
        if (b < text.size() && (text[b] == '#' || lone_slash || (slash_ends && text[b] == '/'))) {
            ended = true;
            return std::string_view();
        }
        std::size_t e = b;
        if (e < text.size() && rt::is_quote(text[e]))
            e = std::min(text.find(text[e], e + 1), text.size() - 1) + 1;
        else
            while (e < text.size() && !separates(text[e]))
                ++e;
        return text.substr(b, e - b);
    };
    std::string_view further = next_value(word.substr(by));
    if (further.empty() && !ended)
        further = next_value(rt::trimmed(rest));
    return {true, word.substr(0, by), further};
}

std::string left_out_value_text(std::string_view place, std::string_view name,
                                const LeadingValue& value, std::string_view name_kind) {
    const std::string stated = fmt::format("Error reading {}: the value of {} is left out by the "
                                           "\"{}\" before \"{}\"; ",
                                           place, name, value.left_out_by, value.further);
    // What follows a slash is a note to the read, so it is never offered as the value.
    if (value.left_out_by.starts_with('/'))
        return stated + fmt::format("what follows a slash is a note: write the value after the {} "
                                    "and a blank, before the slash",
                                    name_kind);
    return stated + fmt::format("write the value after the {} and a blank: {} {}", name_kind, name,
                                value.further);
}

void stop_on_left_out_value(rt::Io& io, std::string_view name, const LeadingValue& value,
                            std::string_view name_kind) {
    io.stop(left_out_value_text(io.last_read_place(), name, value, name_kind));
}

} // namespace toolkit
