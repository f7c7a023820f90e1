// The kova program: the command line over the job driver.
#include "cli/command_line.h"

int main(int argc, char** argv) { return kova::cli::main(argc, argv); }
