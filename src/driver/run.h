// The program's entry: runs the whole precipitation distribution and returns the exit status.
#pragma once

#include <span>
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

} // namespace driver
