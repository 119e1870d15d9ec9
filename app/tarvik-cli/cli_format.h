#pragma once
// Small helpers shared by the commands: argument parsing, fixed-decimal output, the error exit.
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::cli {

// Prints "cmd: error (see tarvik-cli cmd --help)" on standard error, the error on one line; returns the exit code of a
// usage error (2).
int FailCommand(std::string_view cmd, const std::string& error);
// A message on one line: the line breaks of the readers' messages (and the blank lines between their parts) become
// single blanks, and the ends are trimmed.
std::string OneLine(std::string_view text);
// An option given as the last word, without its value: a known valued option is missing its value, anything else
// is named as an unknown option (rather than asking a value for it). Prints the reason and returns 2.
int FailOptionWithoutValue(std::string_view cmd, std::string_view name, std::initializer_list<std::string_view> valued);

// An input file named on the command line, as an absolute path resolved against the current folder (the object
// readers would otherwise look for a bare name in the workspace's folders only). When no such file exists, or it is
// a folder, the reason is printed as FailCommand does and nothing is returned: the caller exits with 2.
std::optional<std::string> InputFile(std::string_view cmd, std::string_view arg);
// The same without printing: the path, or nothing with the reason in error.
std::optional<std::string> ResolveInputFile(std::string_view arg, std::string& error);

// An output file named on the command line, checked by the rule every writer follows (CheckOutputPath): an
// existing, writable folder; never one of aInputs (the files the command reads); aExtension (".pdf") when given.
// Its absolute path, held until the process ends (HoldOutput), or nothing with the reason printed as FailCommand
// does: the caller exits with 2.
std::optional<std::string> OutputFile(std::string_view cmd, std::string_view arg,
                                      const std::vector<std::string>& aInputs = {}, std::string_view aExtension = {});

// Holds the output aPath (a file; aFolder: a folder the command fills) until the process ends (HoldOutputUntilExit,
// given back by EndProcess), so that a second run writing the same output meanwhile is refused, told that this one
// writes it. OutputFile holds the files it checks. False with the reason printed as FailCommand does: the caller
// exits with 2.
bool HoldOutput(std::string_view cmd, const std::string& aPath, bool aFolder = false);

// A whole argument as a finite real / an integer; nothing else accepted (no blanks, no trailing text).
std::optional<double> ParseRealArg(std::string_view s);
template <class T = int>
std::optional<T> ParseIntArg(std::string_view s) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// A value with a fixed number of decimals, without "-0.00" for values that round to zero.
std::string FixedStr(double v, int decimals);

}  // namespace tarvik::cli
