#include "toolkit/column_metadata.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "rt/list_read.h"
#include "rt/text.h"
#include "toolkit/keyword_fields.h"

namespace toolkit {

namespace {

// A column keyword and the per-column array it fills.
template <class Columns> struct ColumnKeyword {
    std::string_view keyword;
    std::string_view array_name; // as an allocation failure names it
    std::variant<rt::Array1<float> Columns::*, rt::Array1<double> Columns::*,
                 rt::TextArray<1> Columns::*>
        array;
    // What a real element holds when the line leaves it unread (after a slash or a null value).
    float unread = 0.0f;
    // A slash inside a word is part of the entry, as in units such as mm/h; elsewhere it ends
    // the list.
    bool slash_in_word = false;
};

void allocate_or_stop(rt::Io& io, bool allocated, std::string_view array_name) {
    if (!allocated)
        io.stop_on_failed_allocation("**Allocation failed for " + std::string(array_name) + "**");
}

// Replaces the array with a new one of n elements, each holding the value of an unread entry.
template <class T>
void renew(rt::Io& io, rt::Array1<T>& array, std::string_view array_name, std::int32_t n,
           float unread) {
    allocate_or_stop(io, array.allocate(n), array_name);
    array.fill(static_cast<T>(unread));
}
void renew(rt::Io& io, rt::TextArray<1>& array, std::string_view array_name, std::int32_t n,
           float) {
    allocate_or_stop(io, array.allocate(n), array_name); // blank texts
}

// The part of a column record that every table kind has.
TB0ColumnMetaData& common_part(TB0ColumnMetaData& columns) {
    return columns;
}
template <class Columns> TB0ColumnMetaData& common_part(Columns& columns) {
    return columns.columns;
}

// A value of nothing but blanks and commas, or one that a slash begins, gives no entry: the line
// is refused as a blank one is, whatever the keyword's list holds.
bool gives_no_entry(std::string_view work) {
    const std::size_t first = work.find_first_not_of(" \t,");
    return first == std::string_view::npos || work[first] == '/';
}

// The entries of a column line, as a free-form read sees them: blanks and commas separate, a
// quoted text is one entry, an item r*c or r* counts r, a null value between two commas counts
// one, and a slash ends the list, on a line of numbers as on one of texts, so that a note may
// follow it and a table can tell a line that does not hold one entry per column. Repeat counts
// can announce any number of entries: the cap bounds the array sized for them, and a table, which
// needs a name for every column, holds no more names than half its line length.
std::int32_t line_entries(std::string_view work) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(rt::count_line_values(work).values, kMostColumns));
}

// The stand-in for a slash inside a word while a free-form read, which ends at every slash, counts
// and reads the entries: a control character no table line holds, or 0 when the line holds them
// all.
char slash_stand_in(std::string_view work) {
    for (char c = 1; c < ' '; ++c)
        if (c != '\t' && work.find(c) == std::string_view::npos)
            return c;
    return 0;
}

// The line with every slash that follows a character of a word made `stand_in`.
std::string with_word_slashes(std::string_view work, char stand_in) {
    std::string text(work);
    for (std::size_t k = 1; k < text.size(); ++k)
        if (text[k] == '/' && !rt::is_blank_char(text[k - 1]) && text[k - 1] != ',')
            text[k] = stand_in;
    return text;
}

void restore_word_slashes(rt::TextArray<1>& texts, char stand_in) {
    for (std::string& text : texts)
        std::replace(text.begin(), text.end(), stand_in, '/');
}
template <class T> void restore_word_slashes(rt::Array1<T>&, char) {}

// A line is read in one free-form read, as it was counted. A number left out by a null value or a
// slash is a value missing (-1); a text left out is blank, as the renewed array holds it.
template <class A>
std::int32_t read_entries(rt::Io& io, std::string_view keyword, std::string_view work, A& array) {
    std::vector<rt::ReadTarget> targets;
    targets.reserve(array.size());
    for (auto& element : array)
        targets.emplace_back(&element);
    return read_value_text(io, keyword, work, targets, rt::LeftOut::Refused);
}

// When the keyword is one of `own`, counts the entries of the value text, which make the count
// of columns, replaces the keyword's array with one element per entry and reads the entries into
// it. Nothing when the keyword is not one of them.
template <class Columns>
std::optional<std::int32_t>
take_column_line(rt::Io& io, Columns& columns, std::span<const ColumnKeyword<Columns>> own,
                 std::string_view keyword, std::int32_t keyLen, std::string_view line) {
    const auto match = std::find_if(own.begin(), own.end(), [&](const ColumnKeyword<Columns>& k) {
        return keyword_is(keyword, keyLen, k.keyword);
    });
    if (match == own.end())
        return std::nullopt;
    // The blanks that pad the line to its length are passed over once, not by every scan below.
    std::string_view work = rt::trimmed(line.substr(0, std::min(line.size(), kColumnWorkLength)));
    if (gives_no_entry(work))
        return -1;
    const char stand_in = match->slash_in_word ? slash_stand_in(work) : 0;
    std::string kept_slashes;
    if (stand_in != 0) {
        kept_slashes = with_word_slashes(work, stand_in);
        work = kept_slashes;
    }
    const std::int32_t entries = line_entries(work);
    common_part(columns).columnCount = entries;
    return std::visit(
        [&](auto member) {
            auto& array = columns.*member;
            renew(io, array, match->array_name, entries, match->unread);
            const std::int32_t taken = read_entries(io, match->keyword, work, array);
            if (stand_in != 0)
                restore_word_slashes(array, stand_in);
            return taken;
        },
        match->array);
}

using Tb0 = TB0ColumnMetaData;
const ColumnKeyword<Tb0> kTableColumnKeywords[] = {
    {":columnlocationx", "collocx", &Tb0::COLLOCX},
    {":columnlocationy", "collocy", &Tb0::COLLOCY},
    {":columnlocationx1", "collocx1", &Tb0::COLLOCX1},
    {":columnlocationy1", "collocy1", &Tb0::COLLOCY1},
    {":columnname", "colname", &Tb0::COLNAME},
    // Spelled without the n of column, as the table files write it.
    {":columclasscount", "coltype", &Tb0::COLTYPE},
    {":columnunits", "colunits", &Tb0::COLUNITS, 0.0f, true},
    {":elevation", "elevation", &Tb0::ELEVATION, kUnknownElevation},
};

using Flow = FlowColumnMetaData;
const ColumnKeyword<Flow> kFlowColumnKeywords[] = {
    {":coeff1", "colcoeff1", &Flow::COLCOEFF1}, {":coeff2", "colcoeff2", &Flow::COLCOEFF2},
    {":coeff3", "colcoeff3", &Flow::COLCOEFF3}, {":coeff4", "colcoeff4", &Flow::COLCOEFF4},
    {":value1", "colvalue1", &Flow::COLVALUE1},
};

using Resv = ResvColumnMetaData;
const ColumnKeyword<Resv> kResvColumnKeywords[] = {
    {":coeff1", "colcoeff1", &Resv::COLCOEFF1}, {":coeff2", "colcoeff2", &Resv::COLCOEFF2},
    {":coeff3", "colcoeff3", &Resv::COLCOEFF3}, {":coeff4", "colcoeff4", &Resv::COLCOEFF4},
    {":coeff5", "colcoeff5", &Resv::COLCOEFF5}, {":coeff6", "colcoeff6", &Resv::COLCOEFF6},
    {":coeff7", "colcoeff7", &Resv::COLCOEFF7},
};

using Div = DivColumnMetaData;
const ColumnKeyword<Div> kDivColumnKeywords[] = {
    {":value1", "colvalue1", &Div::COLVALUE1},
};

using ResvIn = ResvInColumnMetaData;
const ColumnKeyword<ResvIn> kResvInColumnKeywords[] = {
    {":value1", "colvalue1", &ResvIn::COLVALUE1},
};

// A wrapper's own keywords first, then the column keywords of every table kind.
template <class Columns>
std::int32_t parse_with_own(rt::Io& io, Columns& columns,
                            std::span<const ColumnKeyword<Columns>> own, std::string_view keyword,
                            std::int32_t keyLen, std::string_view line) {
    if (const auto taken = take_column_line(io, columns, own, keyword, keyLen, line))
        return *taken;
    return PARSETB0COLUMNMETADATA(io, columns.columns, keyword, keyLen, line);
}

} // namespace

std::int32_t PARSETB0COLUMNMETADATA(rt::Io& io, TB0ColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line) {
    const auto taken =
        take_column_line<Tb0>(io, columns, kTableColumnKeywords, keyword, keyLen, line);
    if (!taken)
        return 0;
    // A units line starts the elevations afresh: any given before it are dropped.
    if (*taken == 1 && keyword_is(keyword, keyLen, ":columnunits"))
        renew(io, columns.ELEVATION, "elevation", columns.columnCount, kUnknownElevation);
    return *taken;
}

std::int32_t PARSEFLOWCOLUMNMETADATA(rt::Io& io, FlowColumnMetaData& columns,
                                     std::string_view keyword, std::int32_t keyLen,
                                     std::string_view line) {
    return parse_with_own<Flow>(io, columns, kFlowColumnKeywords, keyword, keyLen, line);
}

std::int32_t PARSERESVCOLUMNMETADATA(rt::Io& io, ResvColumnMetaData& columns,
                                     std::string_view keyword, std::int32_t keyLen,
                                     std::string_view line) {
    return parse_with_own<Resv>(io, columns, kResvColumnKeywords, keyword, keyLen, line);
}

std::int32_t PARSEDIVCOLUMNMETADATA(rt::Io& io, DivColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line) {
    return parse_with_own<Div>(io, columns, kDivColumnKeywords, keyword, keyLen, line);
}

std::int32_t PARSERESVINCOLUMNMETADATA(rt::Io& io, ResvInColumnMetaData& columns,
                                       std::string_view keyword, std::int32_t keyLen,
                                       std::string_view line) {
    return parse_with_own<ResvIn>(io, columns, kResvInColumnKeywords, keyword, keyLen, line);
}

std::int32_t PARSERAGCOLUMNMETADATA(rt::Io& io, RagColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line) {
    return PARSETB0COLUMNMETADATA(io, columns.columns, keyword, keyLen, line);
}

std::int32_t PARSECOURSECOLUMNMETADATA(rt::Io& io, CourseColumnMetaData& columns,
                                       std::string_view keyword, std::int32_t keyLen,
                                       std::string_view line) {
    return PARSETB0COLUMNMETADATA(io, columns.columns, keyword, keyLen, line);
}

std::int32_t PARSELVLCOLUMNMETADATA(rt::Io& io, LvlColumnMetaData& columns,
                                    std::string_view keyword, std::int32_t keyLen,
                                    std::string_view line) {
    return PARSETB0COLUMNMETADATA(io, columns.columns, keyword, keyLen, line);
}

} // namespace toolkit
