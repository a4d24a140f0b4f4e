#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// The floating-point forms of <charconv> that the page's C++ library (libc++ 14) lacks: the
// shortest text that reads back to the same double, in the general or the fixed form, and the
// reading of such texts. They follow the standard's rules, so the page writes and reads the
// same texts as the desktop (stored scores, remote values). Plain C++, so the desktop tests
// compare them with its own library's.
namespace web {

struct ShortestDigits {
  char digits[32];  // significant digits, no point
  int count = 0;
  int exponent = 0;  // of the first digit: value = 0.d1d2... * 10^(exponent + 1)
  bool negative = false;
};

// The fewest significant digits that read back to value (finite, non-zero).
inline ShortestDigits Shortest(double value) {
  ShortestDigits out;
  out.negative = std::signbit(value);
  char text[64];
  for (int precision = 0; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, std::fabs(value));
    if (std::strtod(text, nullptr) == std::fabs(value) || precision == 17) break;
  }
  const char* e = std::strchr(text, 'e');
  out.exponent = std::atoi(e + 1);
  for (const char* c = text; c < e; ++c)
    if (*c >= '0' && *c <= '9') out.digits[out.count++] = *c;
  while (out.count > 1 && out.digits[out.count - 1] == '0')
    --out.count;
  return out;
}

inline std::string FixedText(const ShortestDigits& d) {
  std::string text = d.negative ? "-" : "";
  if (d.exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    text.append(d.digits, static_cast<std::size_t>(d.count));
    return text;
  }
  for (int i = 0; i <= d.exponent || i < d.count; ++i) {
    if (i == d.exponent + 1) text += '.';
    text += i < d.count ? d.digits[i] : '0';
  }
  return text;
}

inline std::string ScientificText(const ShortestDigits& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (d.count > 1) {
    text += '.';
    text.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return text + exponent;
}

inline std::string SpecialText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
  return std::signbit(value) ? "-0" : "0";
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// std::to_chars(first, last, value): the shorter of the fixed and the scientific form, fixed
// on a tie.
inline std::to_chars_result ShortestToChars(char* first, char* last, double value) {
  if (!std::isfinite(value) || value == 0) return Put(first, last, SpecialText(value));
  const ShortestDigits d = Shortest(value);
  const std::string fixed = FixedText(d);
  const std::string scientific = ScientificText(d);
  return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

// std::to_chars(first, last, value, std::chars_format::fixed). From 2^53 on every double is a
// whole number, which the fixed form writes out digit for digit.
inline std::to_chars_result FixedToChars(char* first, char* last, double value) {
  if (!std::isfinite(value) || value == 0) return Put(first, last, SpecialText(value));
  if (std::fabs(value) >= 9007199254740992.0) {
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%.0f", value);
    return Put(first, last, std::string(text, static_cast<std::size_t>(length)));
  }
  return Put(first, last, FixedText(Shortest(value)));
}

// std::from_chars for a double: an optional minus, digits with an optional point, and (unless
// fixed) an optional exponent; "inf" and "nan" as the standard reads them.
inline std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value,
                                              bool fixed) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto lower = [](char c) { return static_cast<char>(c | 0x20); };
  auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (lower(p[i]) != w[i]) return false;
    return true;
  };
  const char* end = nullptr;
  if (word("inf")) {
    end = p + (word("infinity") ? 8 : 3);
  } else if (word("nan")) {
    end = p + 3;
  } else {
    const char* digitsStart = p;
    int digits = 0;
    while (p < last && *p >= '0' && *p <= '9')
      ++p, ++digits;
    if (p < last && *p == '.') {
      ++p;
      while (p < last && *p >= '0' && *p <= '9')
        ++p, ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    (void)digitsStart;
    if (!fixed && p < last && lower(*p) == 'e') {
      const char* q = p + 1;
      if (q < last && (*q == '+' || *q == '-')) ++q;
      const char* expStart = q;
      while (q < last && *q >= '0' && *q <= '9')
        ++q;
      if (q > expStart) p = q;
    }
    end = p;
  }
  const std::string text(first, end);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (read == HUGE_VAL || read == -HUGE_VAL || read == 0))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace web

#ifdef __EMSCRIPTEN__
// Overloads the page's library lacks; exact matches, so they win over its deleted bool overload.
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return format == chars_format::fixed ? web::FixedToChars(first, last, value)
                                       : web::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return web::DoubleFromChars(first, last, value, format == chars_format::fixed);
}
}  // namespace std
#endif
