// The program's entry: runs the whole precipitation distribution and returns the exit status.
#pragma once

namespace driver {

// Runs the program with its command line; returns 0 after a normal ending, 1 after a stop.
int main_program(int argc, char** argv);

} // namespace driver
