// The program's entry: runs the whole precipitation distribution and returns the exit status.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

namespace rt {
class Io;
}

namespace driver {

// Runs the program with its command line; returns 0 after a normal ending, 1 after a stop.
int main_program(int argc, char** argv);

// The same on a given console and keyboard, with the arguments after the program's name.
// Every unit is flushed and closed before it returns.
int run_pluvex(rt::Io& io, std::span<const std::string_view> args);

// The console line of a fault that ended the run without a stop of its own. A failed allocation
// names where the run was in its input (`whereabouts`, see rt::Io::reading_whereabouts): "Fatal
// error: out of memory while reading basin\example_shd.r2c, line 12"; any other fault gives its
// own text.
std::string fatal_error_line(const std::exception& fault, std::string_view whereabouts);

} // namespace driver
