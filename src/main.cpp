/*
 * Hands the command-line arguments to the driver and returns its status.
 */
#include "driver/run.h"

int main(int argc, char** argv) {
    return driver::main_program(argc, argv);
}
