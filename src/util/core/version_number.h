#pragma once
// The version record: the running program's version and the version stamped into every stored object.
#include <string>
#include <string_view>

namespace tarvik {

struct TVersion {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;

  constexpr TVersion() = default;
  constexpr TVersion(int major, int minor, int release, int build = 0)
      : Major(major), Minor(minor), Release(release), Build(build) {}
  static constexpr TVersion Create(int major, int minor, int release, int build = 0) {
    return TVersion(major, minor, release, build);
  }

  // Fills the record (first set to zero) from a text. The text is trimmed and every character other than a digit
  // or '.' is dropped; then "d.dd" (as "3.41") and "ddd" give Major, Minor and Release one digit each; any other text
  // is split at '.', and each of the first three parts that is a whole number gives Major, Minor and Release in that
  // order (a part that is not leaves its field 0); with exactly four parts the fourth gives Build.
  void Parse(std::string_view text);
  static TVersion FromString(std::string_view text) {
    TVersion v;
    v.Parse(text);
    return v;
  }

  // "Major.Minor.Release", or "Major.Minor" when minorOnly is set.
  std::string ToString(bool minorOnly = false) const;
  // The first parts (1 to 4, clamped) joined by '.': 1 "Major", 2 "Major.Minor", 3 as above, 4 with the build.
  std::string ToString(int parts) const;

  // Comparisons on Major, Minor and Release; the build number is ignored.
  bool Equals(const TVersion& other) const { return Compare(other.Major, other.Minor, other.Release) == 0; }
  bool Equals(int major, int minor, int release) const { return Compare(major, minor, release) == 0; }
  bool IsOlderThan(int major, int minor, int release) const { return Compare(major, minor, release) < 0; }
  bool IsOlderThanOrEqualTo(int major, int minor, int release) const { return Compare(major, minor, release) <= 0; }
  bool IsNewerThan(int major, int minor, int release) const { return Compare(major, minor, release) > 0; }
  bool IsNewerThan(const TVersion& other) const { return Compare(other.Major, other.Minor, other.Release) > 0; }
  bool IsNewerThanOrEqualTo(int major, int minor, int release) const { return Compare(major, minor, release) >= 0; }
  bool IsNewerThanOrEqualTo(const TVersion& other) const { return Compare(other) >= 0; }
  bool IsOlderThan(const TVersion& other) const { return Compare(other) < 0; }
  bool IsOlderThanOrEqualTo(const TVersion& other) const { return Compare(other) <= 0; }
  int Compare(const TVersion& other) const { return Compare(other.Major, other.Minor, other.Release); }

  // -1, 0 or 1 as this version is older than, equal to or newer than major.minor.release.
  int Compare(int major, int minor, int release) const {
    if (Major != major) return Major < major ? -1 : 1;
    if (Minor != minor) return Minor < minor ? -1 : 1;
    if (Release != release) return Release < release ? -1 : 1;
    return 0;
  }
};

}  // namespace tarvik
