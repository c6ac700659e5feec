#include "driver/run.h"

#include <iostream>

#include "rt/io.h"

namespace driver {

int main_program(int /*argc*/, char** /*argv*/) {
    rt::Io io(std::cout, std::cin);
    try {
        // The event loop arrives with the distribution driver.
        io.flush_all();
        return 0;
    } catch (const rt::Stop& stop) {
        return stop.status;
    }
}

} // namespace driver
