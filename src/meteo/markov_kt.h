#pragma once
// The library of Markov transition matrices of daily clearness indices (Aguiar, Collares-Pereira and Conde, Solar
// Energy 40(3), 1988): ten matrices, one per class of monthly clearness index (below 0.30, 0.30-0.35, ...,
// 0.65-0.70, 0.70 and above), each giving in thousandths the probability that a day in state J (the J-th tenth of
// the class's range [KtMin, KtMax] of daily indices) is followed by a day in state K.
//
// The matrices are data: read from "MarkovKt.csv" of the read-only data folder (one line per class and state:
// class;state;K1..K10, '#' comment lines). The class limits are constants.
#include <array>
#include <cstdint>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

inline constexpr int kNKtClasses = 10;
inline constexpr std::string_view kMarkovKtFileName = "MarkovKt.csv";

// Lower and upper bounds (thousandths) of the daily clearness index in monthly class ikt = 1..10. Throws
// std::out_of_range for an index outside 1..10 (a programming fault: valid monthly values never give one).
uint16_t KtMinF(int ikt);
uint16_t KtMaxF(int ikt);

class TMarkovKtLibrary {
 public:
  // Reads the ten matrices from a file. Missing or unreadable file: ebIOF_FileNotFound (file name in EFileName);
  // a line that does not hold 12 integers, a class or state outside 1..10, a probability above 1000, a row given
  // twice or missing: efGEN_FieldReadError with the line number in IValue. The library is unchanged on failure.
  tErrorRec LoadFromFile(const std::string& path);
  bool IsLoaded() const { return fLoaded; }
  // Transition probability (thousandths); throws std::out_of_range for an index outside 1..10.
  uint16_t Markov(int ikt, int j, int k) const;
  // Unchecked access for the generation loops (indices 1..10, already limited by the caller).
  uint16_t At(int ikt, int j, int k) const { return fP[ikt - 1][j - 1][k - 1]; }

 private:
  std::array<std::array<std::array<uint16_t, kNKtClasses>, kNKtClasses>, kNKtClasses> fP{};
  bool fLoaded = false;
};

// The library of the read-only data folder (RuntimeEnv().DataROPath), read on first use (thread-safe). When the
// file cannot be read the returned library is not loaded and the error is logged once; LastDefaultMarkovKtError
// gives it.
const TMarkovKtLibrary& DefaultMarkovKt();
tErrorRec LastDefaultMarkovKtError();

}  // namespace tarvik
