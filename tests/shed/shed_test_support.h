// Shared set-up of the watershed reader tests: a run's shared state with its file table, a
// console to read back, and helpers to build header records and expected free-form lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/free_form.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"
#include "toolkit/header_records.h"

namespace shed_testing {

using testing_support::free_form;

// Runs f, which must stop the run; returns the stop text.
template <class F> std::string stop_text_of(F f) {
    try {
        f();
    } catch (const rt::Stop& stop) {
        return stop.text;
    }
    ADD_FAILURE() << "the run did not stop";
    return {};
}

// Appends an attribute with its values (row after row) to a header record.
inline void add_attribute(toolkit::ShedParam& header, std::string_view name,
                          std::initializer_list<float> values) {
    toolkit::EnSimParam& ensim = header.r2c.ensim;
    toolkit::Attribute& a = ensim.ATTLIST(++ensim.attCount);
    a.name = rt::fixed(name, 64);
    a.VAL.allocate(static_cast<std::int64_t>(values.size()));
    std::int64_t k = 0;
    for (float v : values)
        a.VAL(++k) = v;
}

struct ShedFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;

    ShedFixture() { fresh_run(); }

    // A new run's shared state, with the file table and the first event.
    void fresh_run() {
        at = toolkit::AreaTalveros{};
        at.FLN.allocate(toolkit::kFileSlots);
        at.id = 1;
    }

    void set_fln(std::int32_t slot, std::string_view name) { at.FLN(slot) = rt::fixed(name, 256); }

    // Sets the grid size and counts as the front would; the caller allocates the arrays.
    void set_counts(std::int32_t xcount, std::int32_t ycount, std::int32_t na, std::int32_t naa,
                    std::int32_t classcount) {
        at.xcount = xcount;
        at.ycount = ycount;
        at.na = na;
        at.naa = naa;
        at.classcount = classcount;
    }
};

} // namespace shed_testing
