// The stop that a call must raise.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rt/io.h"

namespace testing_support {

// Runs f, which must stop the run with exit status 1; returns the stop text.
template <class F> std::string stop_of(F f) {
    try {
        f();
    } catch (const rt::Stop& stop) {
        EXPECT_EQ(stop.status, 1);
        return stop.text;
    }
    ADD_FAILURE() << "the run did not stop";
    return {};
}

} // namespace testing_support
