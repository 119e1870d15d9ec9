/*
 * Turns a semicolon-separated text file into a table of transition probabilities and serves it,
 * with the constant class limits, through indices that start at 1. The loader cuts and checks each
 * line, fills a local table and hands it to the object once it is complete. The shared library is
 * filled by the first call of DefaultMarkovKt, which also keeps the outcome in gDefaultError. That
 * variable is written inside the once-only block, so it must be read after DefaultMarkovKt has
 * returned.
 */
#include "meteo/markov_kt.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik {

namespace {

// Limits of the daily index per monthly class, thousandths (the ranges of the published matrices).
constexpr std::array<uint16_t, kNKtClasses> kKtMin{31, 58, 51, 52, 28, 53, 44, 85, 10, 319};
constexpr std::array<uint16_t, kNKtClasses> kKtMax{705, 694, 753, 753, 807, 856, 818, 846, 842, 865};

void CheckIndex(int i, const char* what) {
  if (i < 1 || i > kNKtClasses) throw std::out_of_range(std::string(what) + " index out of 1..10");
}

// The carriage return is cut at the end because the file is opened in binary mode, where lines may
// still carry it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The ';'-separated integers of a line; false when a field is no integer or there are not n of them.
bool ParseInts(std::string_view line, int* out, int n) {
  int count = 0;
  size_t pos = 0;
  // With "<=" an empty field after a last ';' is still seen and refused: "1;2;" is no pair of
  // integers.
  while (pos <= line.size()) {
    size_t end = line.find(';', pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = Trim(line.substr(pos, end - pos));
    if (count >= n) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // would otherwise pass as 12.
    if (ec != std::errc() || p != field.data() + field.size() || field.empty()) return false;
    out[count++] = v;
    pos = end + 1;
  }
  return count == n;
}

tErrorRec gDefaultError;

}  // namespace

uint16_t KtMinF(int ikt) {
  CheckIndex(ikt, "KtMinF");
  return kKtMin[ikt - 1];
}

uint16_t KtMaxF(int ikt) {
  CheckIndex(ikt, "KtMaxF");
  return kKtMax[ikt - 1];
}

uint16_t TMarkovKtLibrary::Markov(int ikt, int j, int k) const {
  CheckIndex(ikt, "Markov class");
  CheckIndex(j, "Markov state");
  CheckIndex(k, "Markov next state");
  return At(ikt, j, k);
}

tErrorRec TMarkovKtLibrary::LoadFromFile(const std::string& path) {
  tErrorRec rec;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    rec.SetError(ebIOF_FileNotFound, {}, path);
    rec.EFileName = path;
    return rec;
  }
  // Filled in place of fP, so that a failure halfway leaves the object as it was.
  decltype(fP) p{};
  std::array<std::array<bool, kNKtClasses>, kNKtClasses> seen{};
  std::string line;
  int lineNo = 0;
  bool header = true;
  auto fail = [&](int no) {
    rec.SetError(efGEN_FieldReadError, {}, std::to_string(no), path);
    rec.IValue = no;
    rec.EFileName = path;
    return rec;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string_view s = Trim(line);
    if (s.empty() || s.front() == '#') continue;
    // Only the first line of content may be titles, and it may be absent; a later "class" line
    // fails as data.
    if (header) {  // the column titles
      header = false;
      if (s.substr(0, 5) == "class") continue;
    }
    int v[12];
    if (!ParseInts(s, v, 12)) return fail(lineNo);
    const int ikt = v[0], j = v[1];
    if (ikt < 1 || ikt > kNKtClasses || j < 1 || j > kNKtClasses || seen[ikt - 1][j - 1]) return fail(lineNo);
    for (int k = 0; k < kNKtClasses; ++k) {
      if (v[2 + k] < 0 || v[2 + k] > 1000) return fail(lineNo);
      p[ikt - 1][j - 1][k] = static_cast<uint16_t>(v[2 + k]);
    }
    seen[ikt - 1][j - 1] = true;
  }
  // A missing row has no line of its own, so the number of the last line read is reported.
  for (const auto& cls : seen)
    for (bool b : cls)
      if (!b) return fail(lineNo);
  fP = p;
  fLoaded = true;
  return rec;
}

const TMarkovKtLibrary& DefaultMarkovKt() {
  static TMarkovKtLibrary lib;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string path = RuntimeEnv().DataROPath + std::string(kMarkovKtFileName);
    gDefaultError = lib.LoadFromFile(path);
    if (gDefaultError.NotEmpty())
      WriteLogMsg("Markov matrices of daily clearness indices not read: " + path, "TMarkovKtLibrary",
                  "DefaultMarkovKt", ltErr);
  });
  return lib;
}

tErrorRec LastDefaultMarkovKtError() {
  // This call makes sure the read has taken place; without it the error would be empty before
  // first use.
  DefaultMarkovKt();
  return gDefaultError;
}

}  // namespace tarvik
