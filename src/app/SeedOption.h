#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace app {

// The check of every --seed: a 64-bit unsigned number in plain decimal digits. The parser alone
// would take "-1" as 2^64 - 1 and "1e23" or "2^64" as some other seed, silently.
CLI::Validator SeedDigits();

}  // namespace app
