/*
 * Parses version text into a SemVer and orders versions by precedence. parse_semver cuts from the
 * right, first the build metadata and then the pre-release, until only the three numbers are left.
 * The comparison looks at the numbers, then at the pre-release identifiers one by one, and relies
 * on the parser having refused leading zeros.
 */
#include "framework/core/semver.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace talvane::framework {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// The digit check comes first because from_chars would stop quietly at a stray character. A value
// past 64 bits, such as 18446744073709551616, is an error rather than a wrapped number.
Result<std::uint64_t> parse_number(std::string_view s, std::string_view what) {
  if (!is_digits(s)) return error("invalid " + std::string(what) + " number '" + std::string(s) + "'");
  if (s.size() > 1 && s.front() == '0')
    return error(std::string(what) + " number has a leading zero: '" + std::string(s) + "'");
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size())
    return error(std::string(what) + " number is too large: '" + std::string(s) + "'");
  return value;
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and empty text gives one empty part. That is
// how "1.0.0-" and "1.0.0+" come to be refused by is_identifier.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "." : "") + parts[i];
  return out;
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  std::string_view core = text;
  // The plus must be handled before the dash, because build metadata may contain dashes: in
  // "1.0.0+a-b" there is no pre-release.
  if (size_t plus = core.find('+'); plus != std::string_view::npos) {
    for (auto id : split(core.substr(plus + 1), '.')) {
      if (!is_identifier(id)) return error("invalid build metadata in '" + std::string(text) + "'");
      v.build.emplace_back(id);
    }
    core = core.substr(0, plus);
  }
  // Only the first dash separates, so "1.0.0-a-b" has the single identifier "a-b".
  if (size_t dash = core.find('-'); dash != std::string_view::npos) {
    for (auto id : split(core.substr(dash + 1), '.')) {
      if (!is_identifier(id)) return error("invalid pre-release in '" + std::string(text) + "'");
      // Refuses "01" but lets "0" and "01a" through, since the latter compares as text.
      if (is_digits(id) && id.size() > 1 && id.front() == '0')
        return error("pre-release number has a leading zero in '" + std::string(text) + "'");
      v.pre.emplace_back(id);
    }
    core = core.substr(0, dash);
  }
  auto numbers = split(core, '.');
  if (numbers.size() != 3) return error("expected major.minor.patch, got '" + std::string(text) + "'");
  auto major = parse_number(numbers[0], "major");
  if (!major) return Error{major.error()};
  auto minor = parse_number(numbers[1], "minor");
  if (!minor) return Error{minor.error()};
  auto patch = parse_number(numbers[2], "patch");
  if (!patch) return Error{patch.error()};
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

std::string SemVer::to_string() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) out += "-" + join(pre);
  if (!build.empty()) out += "+" + join(build);
  return out;
}

std::strong_ordering SemVer::operator<=>(const SemVer& o) const {
  if (auto c = std::tie(major, minor, patch) <=> std::tie(o.major, o.minor, o.patch); c != 0) return c;
  // False orders before true, so a version with a pre-release comes before one without; two plain
  // releases are equal here.
  if (pre.empty() || o.pre.empty()) return pre.empty() <=> o.pre.empty();
  for (size_t i = 0; i < std::min(pre.size(), o.pre.size()); ++i) {
    const auto &a = pre[i], &b = o.pre[i];
    bool an = is_digits(a), bn = is_digits(b);
    if (an && bn) {
      if (auto c = a.size() <=> b.size(); c != 0) return c;  // no leading zeros, so length orders
      if (auto c = a.compare(b) <=> 0; c != 0) return c;
    } else if (an != bn) {
      return an ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = a.compare(b) <=> 0; c != 0) {
      return c;
    }
  }
  return pre.size() <=> o.pre.size();
}

}  // namespace talvane::framework
