#pragma once
// Checks of command-line values that CLI11's own would let through (it reads "nan" as a number
// and clamps "-1" into an unsigned seed). Each refusal names the value and what is expected;
// CLI11 puts the option's name before it.
#include <CLI/CLI.hpp>

namespace cab::app {

// A whole number from 0 to 2^64 - 1, digits only.
const CLI::Validator& SeedCheck();
// A finite number from `min` to `max`.
CLI::Validator NumberCheck(double min, double max);

}  // namespace cab::app
