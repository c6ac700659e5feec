// The text of a free-form line as a unit or the console receives it, for expected outputs.
#pragma once

#include <string>

#include "rt/format.h"
#include "rt/records.h"

namespace testing_support {

// A free-form line (leading blank, line end included).
template <class... A> std::string free_form(const A&... a) {
    std::string line;
    if constexpr (sizeof...(A) == 0) {
        rt::list_write(line, {});
    } else {
        const rt::WriteArg items[] = {rt::WriteArg(a)...};
        rt::list_write(line, items);
    }
    return line;
}

} // namespace testing_support
