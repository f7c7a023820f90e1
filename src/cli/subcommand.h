// What a subcommand leaves for the program to do once the command line is parsed.
#pragma once

#include <functional>

namespace kova::cli {

// Set by a subcommand's callback; the program runs it and returns its exit status.
using CommandAction = std::function<int()>;

}  // namespace kova::cli
