/*
 * Sorts weighted samples into equal-width bins and works out statistics from the bins, not from
 * the samples. Accumule fills the bins and counters, and Statistiques later condenses them into
 * stored results that go stale as soon as the bins change. GaussAmplitude refreshes those results
 * itself, while the other queries read the bins directly. Read and Write choose between tagged
 * text and a binary record by NSPIndent, and Read ends by matching the array lengths to NCan. An
 * optional array counts as unused while it is empty, so code tests its size before indexing it.
 */
#include "util/math/histogram.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/statistics.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr uint16_t kHistoBinaryMark = 1190;

// Without this test a negative count would turn into a huge size_t; -1 gives 0 bins instead.
size_t BinCount(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }
}  // namespace

// The requested count is clamped before narrowing to 16 bits, so 40000 becomes 32767 bins rather
// than wrapping to a negative number.
THistogramme::THistogramme(double aXInf, double aXPas, int32_t aNCan, int32_t aOptions)
    : NCan(static_cast<int16_t>(std::clamp<int32_t>(aNCan, INT16_MIN, INT16_MAX))), XInf(aXInf), XPas(aXPas) {
  NSPIndent = 0;
  const size_t n = BinCount(NCan);
  Accum.assign(n, 0.0);
  if (BitOnI(aOptions, 0)) AccumA.assign(n, 0.0);
  if (BitOnI(aOptions, 1)) AccumN.assign(n, 0);
  if (BitOnI(aOptions, 2)) {
    AccumPDC.assign(n, 0.0);
    AccumPAC.assign(n, 0.0);
  }
  RAZ();
}

std::unique_ptr<TTaggedObject> THistogramme::NewInstance() const { return std::make_unique<THistogramme>(); }

// NSPIndent is not taken over, so the target keeps its own storage form. Its statistics still
// describe its former content until Statistiques runs.
void THistogramme::CopyInst(const THistogramme& source) {
  if (this == &source) return;
  NCan = source.NCan;
  XInf = source.XInf;
  XPas = source.XPas;
  NAcc = source.NAcc;
  NAccLim = source.NAccLim;
  CentreBin = source.CentreBin;
  AccInf = source.AccInf;
  AccSup = source.AccSup;
  Accum = source.Accum;
  AccumN = source.AccumN;
  AccumA = source.AccumA;
  AccumPDC = source.AccumPDC;
  AccumPAC = source.AccumPAC;
}

// The bin layout (NCan, XInf, XPas, CentreBin) survives, so filling can restart at once.
void THistogramme::RAZ() {
  NAcc = NAccLim = 0;
  AccInf = AccSup = 0.0;
  SPoids = SPoidsA = 0.0;
  SNacces = 0;
  Moyenne = Sigma = BinXMax = BinVMax = 0.0;
  std::fill(Accum.begin(), Accum.end(), 0.0);
  std::fill(AccumN.begin(), AccumN.end(), 0);
  std::fill(AccumA.begin(), AccumA.end(), 0.0);
  std::fill(AccumPDC.begin(), AccumPDC.end(), 0.0);
  std::fill(AccumPAC.begin(), AccumPAC.end(), 0.0);
}

void THistogramme::Accumule(double x, double w, double wAux) {
  if (std::fabs(XPas) < 1e-9) {
    ShowWarning("Histo: XPas = 0 !", T("Error"));
    return;
  }
  ++NAcc;
  // Half a width turns centred bins into edge-based ones. With XInf 0 and XPas 2, x = 5 becomes 6
  // and lands in bin 4, whose centre is 6; uncentred it gives 2.5, hence bin 3.
  if (CentreBin) x += XPas / 2.0;
  // The 1e-9 keeps a value lying on an edge from dropping one bin through rounding: 0.3 / 0.1
  // comes out just under 3 in floating point.
  const double t = std::trunc((x + 1e-9 - XInf) / XPas);  // toward zero: just below XInf still gives bin 1
  if (std::isnan(t)) return;
  if (t < 0.0) {
    // Weights outside the bins raise NAcc but not NAccLim.
    AccInf += w;
  } else if (t >= static_cast<double>(NCan) || t >= static_cast<double>(Accum.size())) {
    AccSup += w;
  } else {
    // The range was tested on the double first, because converting an infinite or too large value
    // to an integer is undefined.
    const size_t k = static_cast<size_t>(t);  // bin k + 1
    Accum[k] += w;
    ++NAccLim;
    if (k < AccumN.size()) AccumN[k] += 1;
    if (k < AccumA.size()) AccumA[k] += wAux;
  }
}

void THistogramme::Statistiques() {
  SPoids = SPoidsA = 0.0;
  SNacces = 0;
  Moyenne = Sigma = BinXMax = BinVMax = 0.0;
  // Places x at the bin's centre: with XInf 0 and XPas 2, bin 3 gives 5, or 4 when CentreBin is
  // set.
  const double c = CentreBin ? 1.0 : 0.5;
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = 0; i < Accum.size(); ++i) {
    const double a = Accum[i];
    const double x = XInf + XPas * (static_cast<double>(i + 1) - c);
    SPoids += a;
    s1 += x * a;
    s2 += x * x * a;
    if (a > BinVMax) {
      BinXMax = x;
      BinVMax = a;
    }
    if (i < AccumA.size()) SPoidsA += AccumA[i];
    if (i < AccumN.size()) SNacces += AccumN[i];
  }
  if (SPoids > 1e-9) {
    Moyenne = s1 / SPoids;
    // Variance as mean square minus squared mean. Equal weights of 1 at centres 1 and 5 give 26 /
    // 2 - 9 = 4, so Sigma is 2. Rounding can push a tiny variance below zero, hence the threshold
    // before the square root.
    const double v = std::max(s2, 0.0) / SPoids - Moyenne * Moyenne;
    if (v > 1e-9) Sigma = std::sqrt(v);
  }
}

void THistogramme::MultYValues(double aMult) {
  for (double& a : Accum) a *= aMult;
}

double THistogramme::XMaxValue() const {
  // Counts bin numbers down to 1, not positions down to 0, since an unsigned index would wrap
  // instead of ending the loop.
  for (size_t i = Accum.size(); i >= 1; --i)
    if (Accum[i - 1] >= 1e-9) return XInf + XPas * static_cast<double>(i);
  return XInf;
}

double THistogramme::YMaxValue() const {
  double m = 0.0;
  for (double a : Accum) m = std::max(m, a);
  return m;
}

double THistogramme::SumBins() const {
  double s = 0.0;
  for (double a : Accum) s += a;
  return s;
}

int32_t THistogramme::NoBinMaxValue() const {
  int32_t k = 0;
  double m = 0.0;
  for (size_t i = 0; i < Accum.size(); ++i) {
    if (Accum[i] > m) {
      m = Accum[i];
      k = static_cast<int32_t>(i + 1);
    }
  }
  return k;
}

RealI THistogramme::SecundaryMaxValue(double aOver) const {
  RealI result;
  result.R = YMaxValue();
  result.I = 0;
  // The five largest weights, taken out one after the other from a copy of the bins.
  THistogramme work(XInf, XPas, NCan, 0);
  work.CopyInst(*this);
  std::array<double, 5> v{};
  for (double& vk : v) {
    const int32_t b = work.NoBinMaxValue();
    vk = b == 0 ? 0.0 : work.Accum[static_cast<size_t>(b - 1)];
    // Clearing the bin just taken lets the next search find the following rank; equal weights
    // therefore each get a rank.
    if (b != 0) work.Accum[static_cast<size_t>(b - 1)] = 0.0;
  }
  // The values descend, so a positive fifth one guarantees nonzero divisors below. With fewer than
  // five filled bins the result stays the plain maximum.
  if (v[4] > 1e-9) {
    if (v[0] / v[1] > aOver && aOver > v[1] / v[2]) {
      result.R = v[1];
      result.I = 1;
    } else if (v[1] / v[2] > aOver && aOver > v[2] / v[3]) {
      result.R = v[2];
      result.I = 2;
    } else if (v[2] / v[3] > aOver && aOver > v[3] / v[4]) {
      result.R = v[3];
      result.I = 3;
    } else {
      result.R = v[0];
      result.I = 0;
    }
  }
  return result;
}

double THistogramme::GaussAmplitude() {
  // Must come first: the density below needs the current Moyenne and Sigma.
  Statistiques();
  const double c = CentreBin ? 0.5 : 1.0;
  double g = 0.0;
  for (size_t i = 0; i < Accum.size(); ++i)
    g += GaussDensity(XInf + XPas * (static_cast<double>(i + 1) - c), Moyenne, Sigma);
  // No density at any edge (no spread, or every edge beyond the cut-off): no curve to scale.
  const double result = g > 0.0 ? NAccLim / g : 0.0;
  WriteLogMsg("NAccLim = " + IntStr(NAccLim) + ", lGaussIntegral = " + ReStr(g, 0, 3) + ", Moyenne = " +
                  ReStr(Moyenne, 0, 3) + ", Sigma = " + ReStr(Sigma, 0, 3) + ", Result  = " + ReStr(result, 0, 3) +
                  ", ValueMax = " + ReStr(YMaxValue(), 0, 3),
              "THistogramme", "GaussAmplitude", ltNorm);
  return result;
}

// Bit 0 gives the summary, bit 1 the line per bin; bits 2 to 4 only add columns to those lines, so
// 4 alone returns an empty text and 6 shows the bins with AccumA.
std::string THistogramme::DisplayStr(int32_t aOption) const {
  std::string s;
  if (BitOnI(aOption, 0)) {
    s += "Ncan = " + IntStr(NCan) + ", Pas = " + ReStr(XPas, 0, 3) + kLineEnd;
    s += "Xinf = " + ReStr(XInf, 0, 3) + ", XSup = " + ReStr(XInf + XPas * NCan, 0, 3) + kLineEnd;
    s += "NAcc = " + IntStr(NAcc) + ", NAcc dans les limites = " + IntStr(NAccLim) + kLineEnd;
    s += "ValueMax = " + ReStr(YMaxValue(), 0, 3) + kLineEnd;
  }
  if (BitOnI(aOption, 1)) {
    for (size_t k = 0; k < Accum.size(); ++k) {
      const int32_t i = static_cast<int32_t>(k + 1);
      s += IntStr(i, 3) + ", X = " + ReStr(XInf + (i - 1) * XPas, 6, 2) + ", Accum = " + ReStr(Accum[k], 6, 2);
      if (BitOnI(aOption, 2) && k < AccumA.size()) s += ", AccumA=" + ReStr(AccumA[k], 6, 2);
      if (BitOnI(aOption, 3) && k < AccumPDC.size()) s += ", AccumPDC=" + ReStr(AccumPDC[k], 6, 2);
      // The width is the step from the previous bin's AccumPDC, so bin 1 has none.
      if (BitOnI(aOption, 4) && k < AccumPDC.size() && k >= 1)
        s += ", Width=" + ReStr(AccumPDC[k] - AccumPDC[k - 1], 6, 2);
      s += kLineEnd;
    }
  }
  return s;
}

void THistogramme::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  const bool reading = (options & 1) != 0;
  TagList->AddNew<TTagSmallInt>("NCan", &NCan, ind, 0, 0xFFFF);
  TagList->AddNew<TTagInteger>("NAcc", &NAcc, ind, 0, 0xFFFFFFFFu);
  TagList->AddNew<TTagInteger>("NAccLim", &NAccLim, ind, 0, 0xFFFFFFFFu);
  TagList->AddNew<TTagBool>("BinCenter", &CentreBin, ind);
  TagList->AddNew<TTagReal>("XInf", &XInf, ind, 0, 3, 4, 1.0);
  TagList->AddNew<TTagReal>("XPas", &XPas, ind, 0, 3, 4, 1.0);
  TagList->AddNew<TTagReal>("AccInf", &AccInf, ind, 0, 3, 4, 1.0);
  TagList->AddNew<TTagReal>("AccSup", &AccSup, ind, 0, 3, 4, 1.0);
  TagList->AddNew<TTagRealDynArray>("Accum", &Accum, ind, TTagFlags{}, 2, NCan, 1.0);
  // When reading, the optional arrays are offered even if empty, so that stored ones can be
  // filled; when writing, empty ones are left out. AccumPDC and AccumPAC are never listed.
  if (reading || !AccumA.empty()) TagList->AddNew<TTagRealDynArray>("AccumA", &AccumA, ind, TTagFlags{}, 2, NCan, 1.0);
  if (reading || !AccumN.empty()) TagList->AddNew<TTagIntegerDynArray>("AccumN", &AccumN, ind, TTagFlags{});
  TagList->EndTag = "End of THistogramme";
}

// NCan and the arrays are read separately and may disagree: with NCan 10 and 8 weights two zeros
// are appended, with 12 the last two are dropped. Empty optional arrays stay empty, which keeps
// them unused.
void THistogramme::FitArraysToNCan() {
  if (NCan < 0) NCan = 0;
  const size_t n = BinCount(NCan);
  Accum.resize(n, 0.0);
  if (!AccumA.empty()) AccumA.resize(n, 0.0);
  if (!AccumN.empty()) AccumN.resize(n, 0);
  if (!AccumPDC.empty()) AccumPDC.resize(n, 0.0);
  if (!AccumPAC.empty()) AccumPAC.resize(n, 0.0);
}

tErrorRec THistogramme::Read(TDOSStr& stream) {
  tErrorRec rec;
  if (NSPIndent > 0) {
    SetTagList(1);
    rec = TagList->ReadTagList(stream);
  } else {
    // The reads from here on must keep the order of Write, as the record has no field names. Of
    // the arrays it holds Accum alone.
    stream.ReadWord();  // the record mark; its value is not checked
    NCan = stream.ReadInt();
    XInf = stream.ReadReal();
    XPas = stream.ReadReal();
    NAcc = stream.ReadInteger();
    NAccLim = stream.ReadInteger();
    CentreBin = stream.ReadBool();
    AccInf = stream.ReadReal();
    AccSup = stream.ReadReal();
    stream.ReadCLN(128);
    stream.ReadRealDynArray(Accum, NCan);
    if (stream.IOError != 0) rec.SetError(efIOF_ErrorReadingFile);
  }
  // Runs after a failed read too, so the lengths agree with NCan whatever was obtained.
  FitArraysToNCan();
  return rec;
}

int THistogramme::Write(TDOSStr& stream) {
  if (NSPIndent > 0) {
    // The list is rebuilt for each write, because the arrays in use at that moment decide which
    // tags it contains.
    SetTagList(0);
    return TagList->WriteTagList(stream, 0);
  }
  int n = stream.WriteWord(kHistoBinaryMark);
  n += stream.WriteInt(NCan);
  n += stream.WriteReal(XInf);
  n += stream.WriteReal(XPas);
  n += stream.WriteInteger(NAcc);
  n += stream.WriteInteger(NAccLim);
  n += stream.WriteBool(CentreBin);
  n += stream.WriteReal(AccInf);
  n += stream.WriteReal(AccSup);
  n += stream.WriteCLN();
  n += stream.WriteRealDynArray(Accum);
  return n;
}

}  // namespace tarvik
