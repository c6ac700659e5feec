#include "shed/shed_attributes.h"

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "rt/io.h"
#include "rt/text.h"
#include "shed/watershed_squares.h"
#include "toolkit/parse_utilities.h"

namespace shed {

namespace {

using toolkit::AreaTalveros;

constexpr std::size_t kAttributeNameLength = 64;

using RealCells = rt::Array1<float> AreaTalveros::*;
using IntegerCells = rt::Array1<std::int32_t> AreaTalveros::*;
struct FetchDirection {
    int direction;
};
struct GridArea {};
struct OldFormat {};
using Store = std::variant<RealCells, IntegerCells, FetchDirection, GridArea, OldFormat>;

struct AttributeWord {
    std::string_view word;
    Store store;
};

// Known attribute names, in the order they are tested.
const AttributeWord kWords[] = {
    {"next", &AreaTalveros::NEXT},
    {"da", &AreaTalveros::DA},
    {"bankfull", &AreaTalveros::BNKFLL},
    {"chnlslope", &AreaTalveros::SLOPE},
    {"elev", &AreaTalveros::ELEV},
    {"chnllength", &AreaTalveros::RL},
    {"iak", &AreaTalveros::IBN},
    {"intslope", &AreaTalveros::SL1},
    {"chnl", &AreaTalveros::ICHNL},
    {"reach", &AreaTalveros::IREACH},
    {"flz", &AreaTalveros::FLZ},
    {"pwr", &AreaTalveros::PWR},
    {"r1n", &AreaTalveros::R1N},
    {"r2n", &AreaTalveros::R2N},
    {"mndr", &AreaTalveros::MNDR},
    {"aa2", &AreaTalveros::AA2},
    {"aa3", &AreaTalveros::AA3},
    {"aa4", &AreaTalveros::AA4},
    {"widep", &AreaTalveros::WIDEP},
    {"gridarea", GridArea{}},
    {"frac", OldFormat{}},
    {"fetchne", FetchDirection{1}},
    {"fetche", FetchDirection{2}},
    {"fetchse", FetchDirection{3}},
    {"fetchs", FetchDirection{4}},
    {"fetchsw", FetchDirection{5}},
    {"fetchw", FetchDirection{6}},
    {"fetchnw", FetchDirection{7}},
    {"fetchn", FetchDirection{8}},
};

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// The name lower-cased in its 64-character work copy, without trailing blanks.
std::string attribute_name(std::string_view name) {
    std::string work(kAttributeNameLength, ' ');
    rt::assign(work, name);
    toolkit::TOLOWERCASE(work);
    work.resize(rt::trim_len(work));
    return work;
}

bool name_is(std::string_view lowered, std::string_view word) {
    return rt::eq_padded(lowered, word);
}

const AttributeWord* known_word(std::string_view lowered) {
    for (const AttributeWord& w : kWords)
        if (name_is(lowered, w.word))
            return &w;
    return nullptr;
}

// Truncation toward zero; a value outside the integer range (or not a number) gives the
// smallest integer, as the processor's conversion does.
std::int32_t truncated(float v) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    const double t = std::trunc(static_cast<double>(v));
    if (!(t >= lo && t <= hi))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// The cell number of a square from its "rank" value. A value that cannot address a cell of
// the per-cell arrays or fit the 16-bit grid stops the run; 0 and below mark squares outside the
// watershed and stay as they are.
std::int16_t cell_number(rt::Io& io, const AreaTalveros& at, float v, std::int32_t i,
                         std::int32_t j, std::string_view file_name) {
    const auto refuse = [&](std::string_view why) {
        io.stop(fmt::format("Error in watershed file {}: rank {} in row {} column {} {}", file_name,
                            v, i, j, why));
    };
    if (std::isnan(v))
        refuse("is not a number");
    const double t = std::trunc(static_cast<double>(v));
    if (t > at.na)
        refuse(fmt::format("is above the number of cells {}", at.na));
    if (t < std::numeric_limits<std::int16_t>::min() ||
        t > std::numeric_limits<std::int16_t>::max())
        refuse("does not fit a 16-bit cell number");
    return static_cast<std::int16_t>(t);
}

void fill_cell_numbers(rt::Io& io, AreaTalveros& at, const rt::Array1<float>& values,
                       std::string_view file_name) {
    std::int64_t k = 0;
    for (std::int32_t i = 1; i <= at.ycount; ++i)
        for (std::int32_t j = 1; j <= at.xcount; ++j)
            at.S(i, j) = cell_number(io, at, values(++k), i, j, file_name);
}

bool has_watershed_square(const AreaTalveros& at) {
    bool found = false;
    for_each_watershed_square(at, [&](auto...) { found = true; });
    return found;
}

[[noreturn]] void refuse_old_format(rt::Io& io) {
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Error: old format shd file found");
    io.put(rt::kConsole, "Please create a new bsnm_shd.r2c file using the");
    io.put(rt::kConsole, "current version of kartex.exe");
    io.put(rt::kConsole);
    io.stop("Program aborted in read_shed_ef @ 447");
}

void store_attribute(AreaTalveros& at, const Store& store, const rt::Array1<float>& values) {
    const float* v = values.data();
    std::visit(Overloaded{
                   [&](RealCells cells) {
                       auto& a = at.*cells;
                       for_each_watershed_square(
                           at, [&](std::int32_t n, std::int64_t k, auto...) { a(n) = v[k - 1]; });
                   },
                   [&](IntegerCells cells) {
                       auto& a = at.*cells;
                       for_each_watershed_square(at, [&](std::int32_t n, std::int64_t k, auto...) {
                           a(n) = truncated(v[k - 1]);
                       });
                   },
                   [&](FetchDirection d) {
                       for_each_watershed_square(at, [&](std::int32_t n, std::int64_t k, auto...) {
                           at.FETCH(n, d.direction) = v[k - 1];
                       });
                   },
                   [&](GridArea) {
                       for_each_watershed_square(at, [&](std::int32_t n, std::int64_t k, auto...) {
                           at.GRID_AREA(n) = v[k - 1];
                           at.FRAC(n) = (at.GRID_AREA(n) / at.al) / at.al;
                       });
                   },
                   [&](OldFormat) {},
               },
               store);
}

} // namespace

AttributeUse attribute_use(std::string_view name) {
    const std::string lowered = attribute_name(name);
    if (name_is(lowered, "rank"))
        return AttributeUse::Rank;
    const AttributeWord* w = known_word(lowered);
    if (w == nullptr)
        return AttributeUse::None;
    return std::holds_alternative<OldFormat>(w->store) ? AttributeUse::OldFormat
                                                       : AttributeUse::Stored;
}

void store_named_attributes(rt::Io& io, AreaTalveros& at, const toolkit::ShedParam& header,
                            std::int32_t attcount, std::string_view file_name) {
    const toolkit::AttributeList& list = header.r2c.ensim.ATTLIST;
    const std::int32_t m = attcount - at.classcount;

    at.FETCH.fill(0.0f);

    // Every "rank" replaces the whole grid, so only the last one decides the cell numbers and
    // only its values are checked: an earlier one never addresses a cell.
    std::int32_t rank = 0;
    for (std::int32_t l = 1; l <= m; ++l)
        if (attribute_use(list(l).name) == AttributeUse::Rank)
            rank = l;
    if (rank == 0)
        io.stop(fmt::format("Error in watershed file {}: no attribute named rank", file_name));
    fill_cell_numbers(io, at, list(rank).VAL, file_name);

    // The old form is refused as soon as its "frac" would be stored for a watershed square.
    for (std::int32_t l = 1; l <= m; ++l)
        if (attribute_use(list(l).name) == AttributeUse::OldFormat && has_watershed_square(at))
            refuse_old_format(io);

    // Attribute by attribute gives each cell the same values as square by square: for every
    // array element the last store comes from the last square and the last attribute.
    for (std::int32_t l = 1; l <= m; ++l)
        if (const AttributeWord* w = known_word(attribute_name(list(l).name)))
            store_attribute(at, w->store, list(l).VAL);
}

} // namespace shed
