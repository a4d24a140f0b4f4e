/*
 * Builds the check that admits a seed only as plain digits that fit 64 bits; an empty result means
 * accepted, as CLI11 expects.
 */
#include "app/SeedOption.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace app {

CLI::Validator SeedDigits() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        std::uint64_t value = 0;
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // 18446744073709551616 passes the digit test, but from_chars sets ec to out of range.
        if (digits && ec == std::errc() && end == text.data() + text.size()) return {};
        return "\"" + text + "\" is not a number from 0 to 18446744073709551615";
      },
      "0..2^64-1");
}

}  // namespace app
