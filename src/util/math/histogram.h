#pragma once
// THistogramme: weighted values distributed into NCan equal bins starting at XInf (or centred on
// XInf + (i - 1) XPas with CentreBin), with the weights below and above the bins; the mean and deviation of the
// binned distribution, the largest bin, a secondary maximum and the amplitude of the matching Gauss curve.
// Optionally per bin an auxiliary weight (AccumA), a count of entries (AccumN) and two arrays the owner fills
// (AccumPDC, AccumPAC).
//
// Stored inside other objects: as tagged text when NSPIndent > 0 (end line "End of THistogramme"), else in the
// legacy binary record. Bins are numbered 1..NCan; bin i is at position i - 1 of the arrays.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/bit_sets.h"  // RealI
#include "util/tags/tagged_object.h"

namespace tarvik {

// Create options.
inline constexpr int32_t kHistoAuxWeights = 1 << 0;  // AccumA
inline constexpr int32_t kHistoCounts = 1 << 1;      // AccumN
inline constexpr int32_t kHistoOwnerArrays = 1 << 2;  // AccumPDC and AccumPAC

class THistogramme : public TTaggedObject {
 public:
  THistogramme(double aXInf = 0.0, double aXPas = 1.0, int32_t aNCan = 0, int32_t aOptions = 0);

  std::string_view ClassName() const override { return "THistogramme"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // NCan to AccSup, and copies of the five arrays (not the statistics).
  void CopyInst(const THistogramme& source);
  // Counts, sums, statistics and every array element to 0 (lengths kept).
  void RAZ();
  // Adds w (and wAux) in the bin of x. A zero bin width warns and adds nothing; a value that is not a number is
  // counted in NAcc only.
  void Accumule(double x, double w, double wAux = 0.0);
  // SPoids, SPoidsA, SNacces, Moyenne, Sigma, BinXMax, BinVMax.
  void Statistiques();
  // Every bin weight times aMult (AccInf, AccSup and the other arrays unchanged).
  void MultYValues(double aMult);
  // Upper edge of the highest bin at or above 1e-9 (XInf when there is none).
  double XMaxValue() const;
  // Largest bin weight, 0 at least.
  double YMaxValue() const;
  double SumBins() const;
  // Number of the first strictly largest bin; 0 when no bin is above 0.
  int32_t NoBinMaxValue() const;
  // A bin weight standing apart from the larger ones (R) and its rank 0 to 3 (I).
  RealI SecundaryMaxValue(double aOver) const;
  // NAccLim divided by the summed Gauss density at the bin edges (0 when that sum is 0); runs Statistiques.
  double GaussAmplitude();
  std::string DisplayStr(int32_t aOption) const;

  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;

  int16_t NCan = 0;
  double XInf = 0.0;
  double XPas = 1.0;
  int32_t NAcc = 0;
  int32_t NAccLim = 0;
  bool CentreBin = false;
  double AccInf = 0.0;
  double AccSup = 0.0;
  std::vector<double> Accum;
  std::vector<int32_t> AccumN;
  std::vector<double> AccumA;
  std::vector<double> AccumPDC;
  std::vector<double> AccumPAC;
  double SPoids = 0.0;
  double SPoidsA = 0.0;
  int32_t SNacces = 0;
  double Moyenne = 0.0;
  double Sigma = 0.0;
  double BinXMax = 0.0;
  double BinVMax = 0.0;

 private:
  // After a read: the bin weights have NCan entries and the optional arrays present have as many.
  void FitArraysToNCan();
};

}  // namespace tarvik
