#include "driver/run.h"

#include <exception>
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
    } catch (const std::exception& fault) {
        // Anything else that ends the run early still leaves every file complete.
        io.close_all();
        std::cout << "Fatal error: " << fault.what() << '\n';
        return 1;
    }
}

} // namespace driver
