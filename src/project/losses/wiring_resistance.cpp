#include "project/losses/wiring_resistance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Sections in mm², ascending, number n at index n - 1. The numbers are what files store, so
// inserting or reordering entries would change the wires of existing projects.
constexpr std::array<double, TWiringResistance::kNSections> kSections = {
    1.5,  2.5,  4,    6,    10,   16,   25,    35,    50,    70,    95,    120,   150,    185,   240,   300,  400,
    500,  700,  1000, 1200, 1500, 2000, 2500,  3000,  4000,  5000,  10000, 15000, 20000,  30000, 50000, 100000};

// Densities (g/cm³, that is kg per metre of wire per 1000 mm² of section) of the metals themselves: copper is
// 8.96 and aluminium 2.70. The figures 7.87 and 4.5 once used are iron's and titanium's, which put a copper wire
// 12 % too light and an aluminium one two thirds too heavy in the wire mass the wiring dialog shows.
constexpr double kCopperDensity = 8.96;
constexpr double kAluminiumDensity = 2.70;

}  // namespace

// The sub-array may be null, as NewInstance leaves it; the methods that use it test for that. The
// preference for the loss is in percent and kept as a fraction: 1.5 becomes 0.015.
TWiringResistance::TWiringResistance(const TWiringSubArray* aSubArray) : SubArray(aSubArray) {
  const TParams& p = GlobalParams();
  Resistivity = p.GetVal(pi_CopperRes, 18.8);
  TargetLoss = p.GetVal(pi_WiringLossDef, 1.5) / 100.0;
  SetPricesFromPreferences();
}

std::unique_ptr<TTaggedObject> TWiringResistance::NewInstance() const {
  return std::make_unique<TWiringResistance>();
}

void TWiringResistance::SetPricesFromPreferences() {
  // Prices are cleared first, so sections 17 and up, which the preferences do not cover, stay at
  // 0.
  Price.fill(0.0);
  NomMonnWires.clear();
  if (!InitVar) return;
  NomMonnWires = InitVar->WireCurrency;
  if (InitVar->WirePrices1.empty()) return;
  // Eight prices per text, as the wire properties dialog writes them: sections 1 to 8, then 9 to 16.
  for (int n = 1; n <= 8; ++n) Price[static_cast<size_t>(n)] = ValR(NthField(InitVar->WirePrices1, n));
  for (int n = 9; n <= 16; ++n) Price[static_cast<size_t>(n)] = ValR(NthField(InitVar->WirePrices2, n - 8));
}

void TWiringResistance::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  l.AddNew<TTagSmallInt>("TypeLayout", &TypeLayout, ind);
  l.AddNew<TTagSmallInt>("TypeMetal", &TypeMetal, ind);
  l.AddNew<TTagSmallInt>("NPannS", &NPannS, ind);
  l.AddNew<TTagSmallInt>("NPannP", &NPannP, ind);
  l.AddNew<TTagSmallInt>("NGroupS", &NGroupS, ind);
  l.AddNew<TTagSmallInt>("NGroupP", &NGroupP, ind);
  l.AddNew<TTagSmallInt>("NChamp", &NMPPTEff, ind);
  l.AddNew<TTagReal>("LongString", &LongString, ind, 0, 1, 4);
  l.AddNew<TTagReal>("LongGroup", &LongGroup, ind, 0, 1, 4);
  l.AddNew<TTagReal>("LongChamp", &LongChamp, ind, 0, 1, 4);
  l.AddNew<TTagReal>("Resistivity", &Resistivity, ind, 0, 3, 4);
  l.AddNew<TTagReal>("TargetLoss", &TargetLoss, ind, 0, 3, 4);
  // Starts at element 1 and takes three entries, one for each circuit.
  l.AddNew<TTagIntArray>("NoSect", &NoSect[1], ind, 0, 3);
  double sum = 0;
  for (int n = 1; n <= kNSections; ++n) sum += Price[static_cast<size_t>(n)];
  // Prices are left out unless the option bit is set or they add up to more than 1, so an unpriced
  // wiring stores neither prices nor currency.
  if ((aOptions & 1) != 0 || sum > 1) {
    l.AddNew<TTagString>("NomMonnWires", &NomMonnWires, ind);
    l.AddNew<TTagRealArray>("Price", &Price[1], ind, 0, kNSections, 2);
  }
}

tErrorRec TWiringResistance::Read(TDOSStr& S) {
  // Tells a binary record from text by its first byte: it belongs to the small layout number,
  // while a text line starts with a tab (9) or a higher character. The end of file is tested
  // before peeking.
  const bool binary = NSPIndent <= 0 && !S.EndFile() && static_cast<unsigned char>(S.ReadTest(1)[0]) < 0x09;
  tErrorRec rec = binary ? ReadLegacyRecord(S) : TTaggedObject::Read(S);
  // Older files stored the section numbers shifted by bytes.
  for (int n = 1; n <= 3; ++n) {
    // Dividing until the number fits a byte undoes a shift of one or more bytes: 327680 gives
    // 1280, then 5.
    int32_t& s = NoSect[static_cast<size_t>(n)];
    while (s > 255) s /= 256;
  }
  return rec;
}

tErrorRec TWiringResistance::ReadLegacyRecord(TDOSStr& S) {
  tErrorRec rec;
  const int64_t start = S.Position();
  const int rs = S.FormatDble ? 8 : 6;
  // 7 counts, 5 + 16 reals, the currency, 6 integers and at least a line end.
  const int64_t size = 7 * 2 + 21 * rs + 6 + 6 * 4 + 1;
  // Checked before the first read, so a short record leaves the members untouched. The size is 213
  // bytes with 8-byte reals and 171 with 6-byte ones.
  if (S.Size() - start < size) {
    S.IOError = kIOErrRead;
    S.ErrorBuf += "Error reading TWiringResistance, PosInt = 0\r\n";
    rec.SetError(efIOF_Generic_IOError);
    rec.EMessage = FileErrorText(S.IOError);
    rec.EContext = "TWiringResistance";
    return rec;
  }
  // The order of these reads is the layout of the record; the values thrown away below must still
  // be read to reach the next ones.
  for (int16_t* f : {&TypeLayout, &TypeMetal, &NPannS, &NPannP, &NGroupS, &NGroupP, &NMPPTEff}) *f = S.ReadInt();
  for (double* f : {&LongString, &LongGroup, &LongChamp, &Resistivity, &TargetLoss}) *f = S.ReadReal();
  for (int n = 0; n < 16; ++n) S.ReadReal();  // prices of the file's own currency
  for (int n = 0; n < 6; ++n) S.ReadByte();   // the currency: a length byte and five characters
  for (int n = 1; n <= 3; ++n) NoSect[static_cast<size_t>(n)] = S.ReadInteger();
  for (int n = 0; n < 3; ++n) S.ReadInteger();
  S.ReadLn();
  // Prices are those of the user's preferences: a file's prices in its own currency would not compare.
  SetPricesFromPreferences();
  return rec;
}

void TWiringResistance::CopyInst(const TWiringResistance* aSource) {
  if (aSource == nullptr) return;
  TTaggedObject::CopyInst(*aSource);
  TypeLayout = aSource->TypeLayout;
  TypeMetal = aSource->TypeMetal;
  NPannS = aSource->NPannS;
  NPannP = aSource->NPannP;
  NGroupS = aSource->NGroupS;
  NGroupP = aSource->NGroupP;
  NMPPTEff = aSource->NMPPTEff;
  NInvEff = aSource->NInvEff;
  LongString = aSource->LongString;
  LongGroup = aSource->LongGroup;
  LongChamp = aSource->LongChamp;
  Resistivity = aSource->Resistivity;
  LossType = aSource->LossType;
  TargetLoss = aSource->TargetLoss;
  Price = aSource->Price;
  NoSect = aSource->NoSect;
  NoSectOpt = aSource->NoSectOpt;
  NomMonnWires = aSource->NomMonnWires;
}

// Returns a mask of differences, so 0 means equal: 1 layout or metal, 2 counts, 4 lengths,
// resistivity, target or sections, 8 currency, 16 prices.
uint32_t TWiringResistance::IsEqual(const TWiringResistance& r) const {
  uint32_t d = 0;
  if (TypeLayout != r.TypeLayout || TypeMetal != r.TypeMetal) d |= 1u;
  if (NPannS != r.NPannS || NPannP != r.NPannP || NGroupS != r.NGroupS || NGroupP != r.NGroupP ||
      NMPPTEff != r.NMPPTEff)
    d |= 2u;
  bool b2 = std::fabs(LongString - r.LongString) > 0.1 || std::fabs(LongGroup - r.LongGroup) > 0.1 ||
            std::fabs(LongChamp - r.LongChamp) > 0.1 || std::fabs(Resistivity - r.Resistivity) > 0.001 ||
            std::fabs(TargetLoss - r.TargetLoss) > 0.001;
  for (int n = 1; n <= 3; ++n) b2 = b2 || NoSect[static_cast<size_t>(n)] != r.NoSect[static_cast<size_t>(n)];
  if (b2) d |= 4u;
  if (TrimSpaces(NomMonnWires) != TrimSpaces(r.NomMonnWires)) d |= 8u;
  for (int n = 1; n <= kNSections; ++n)
    if (std::fabs(Price[static_cast<size_t>(n)] - r.Price[static_cast<size_t>(n)]) > 0.01) d |= 16u;
  return d;
}

double TWiringResistance::Section(int32_t aNoWire) {
  // Clamping keeps the table index valid: an unset number 0 gives the smallest section, one past
  // the end the largest.
  const int32_t n = std::clamp(aNoWire, 1, kNSections);
  return kSections[static_cast<size_t>(n - 1)];
}

double TWiringResistance::Diameter(int32_t aNoWire) { return 2.0 * std::sqrt(Section(aNoWire) / std::numbers::pi); }

double TWiringResistance::SpecResistance(int32_t aNoSection) const {
  if (aNoSection <= 0 || aNoSection >= 256) aNoSection = 1;
  // With Resistivity 18.8 a wire of 2.5 mm² has 7.52 milliohms per metre.
  return Resistivity / Section(aNoSection);
}

double TWiringResistance::Resistance(int32_t aNoSection, double aLength) const {
  return aLength * SpecResistance(aNoSection);
}

double TWiringResistance::SpecMass(int32_t aNoWire) const {
  // Kilograms per metre: 10 mm² of copper weigh 10 * 0.001 * 8.96 = 0.0896. A metal code other
  // than 2 counts as copper.
  return Section(aNoWire) * 0.001 * (TypeMetal == 2 ? kAluminiumDensity : kCopperDensity);
}

bool TWiringResistance::GetLossType() const { return SubArray != nullptr && SubArray->ConverterIsMPPT(); }

double TWiringResistance::NString() const { return SubArray != nullptr ? SubArray->NStringCh() : 1.0; }

// Current in one branch of a circuit. With 10 A modules and 12 strings, a string carries 10 A,
// each of 3 groups 40 A and each of 2 array circuits 60 A. A zero count gives 0 instead of a
// division by zero.
double TWiringResistance::Current(int32_t aNoCircuit) const {
  const double imp = SubArray != nullptr ? SubArray->ModuleImp() : 0.0;
  switch (aNoCircuit) {
    case 1: return imp;
    case 2: return TypeLayout == 2 && NGroupP > 0 ? imp * NString() / NGroupP : 0.0;
    case 3: return NMPPTEff > 0 ? imp * NString() / NMPPTEff : 0.0;
    default: return 0.0;
  }
}

double TWiringResistance::MaxCurrent(int32_t aNoWire) const {
  const double s = Section(aNoWire);
  const double smax = GlobalParams().GetVal(pi_MaxWireSection, 300);
  // The power law holds up to smax; beyond it the current grows in proportion to the section, like
  // parallel wires of smax. Copper of 16 mm² takes 76.4 A before derating, and with smax 300 a
  // 1200 mm² section takes four times the current of 300.
  double i = (TypeMetal == 2 ? 10.5 : 13.5) * std::pow(std::min(s, smax), 0.625);
  if (s > smax && smax > 0) i = i * s / smax;
  return i * GlobalParams().GetVal(pi_MaxCurrentDerate, 1);
}

int32_t TWiringResistance::NoSectMin(double aCurrent) const {
  for (int32_t n = 1; n <= kNSections; ++n)
    if (MaxCurrent(n) >= aCurrent) return n;
  // When no section carries the current the largest is returned, so the result alone does not
  // prove that it suffices.
  return kNSections;
}

double TWiringResistance::ResistCircuit(int32_t aNoCircuit) const {
  switch (aNoCircuit) {
    case 1: return LongString * SpecResistance(NoSect[1]);
    case 2: return TypeLayout == 2 ? LongGroup * SpecResistance(NoSect[2]) : 0.0;
    case 3: return LongChamp * SpecResistance(NoSect[3]);
    default: return 0.0;
  }
}

// Each circuit's branches are in parallel and the three circuits in series: 60 milliohms over 12
// strings, 30 over 3 groups and 8 over 2 array circuits give 5 + 10 + 4 = 19.
double TWiringResistance::ResGlobal() const {
  const double ns = NString();
  double r = ns > 0 ? ResistCircuit(1) / ns : 0.0;
  if (NGroupP > 0) r += ResistCircuit(2) / NGroupP;
  if (NMPPTEff > 0) r += ResistCircuit(3) / NMPPTEff;
  return r;
}

// Follows one path from a string to the inverter, each stretch with the current it carries;
// milliohms times amperes times 0.001 gives volts.
double TWiringResistance::VoltageDropGlobal() const {
  const double imax = SubArray != nullptr ? SubArray->ModuleIMax() : 0.0;
  const double ns = NString();
  double u = ResistCircuit(1) * imax;
  if (NGroupP > 0) u += ResistCircuit(2) * imax * ns / NGroupP;
  if (NMPPTEff > 0) u += ResistCircuit(3) * imax * ns / NMPPTEff;
  return u * 0.001;
}

double TWiringResistance::MassGlobal() const {
  if (TypeLayout != 1 && TypeLayout != 2) return 0.0;
  // The group wires count in layout 1 too: a length entered there is wire that exists.
  return LongString * NString() * SpecMass(NoSect[1]) + LongGroup * NGroupP * SpecMass(NoSect[2]) +
         LongChamp * NMPPTEff * SpecMass(NoSect[3]);
}

// Number of the last section before the price first drops. Missing prices are 0, so 0.5, 0.8, 1.1,
// 0 gives 3; a full rising list gives 16.
int32_t TWiringResistance::NoPrixMax() const {
  if (Price[1] == 0) return 0;
  for (int32_t n = 1; n <= 15; ++n)
    if (Price[static_cast<size_t>(n + 1)] < Price[static_cast<size_t>(n)]) return n;
  return 16;
}

double TWiringResistance::PrixGlobal() const {
  auto price = [&](int32_t no) { return Price[static_cast<size_t>(std::clamp(no, 1, kNSections))]; };
  return LongString * price(NoSect[1]) + LongGroup * price(NoSect[2]) + LongChamp * price(NoSect[3]);
}

double TWiringResistance::TargetResistance() const {
  if (GetLossType()) {
    const double rmpp = SubArray != nullptr ? SubArray->ResLoadMPP(1000, 25) : 0.0;
    // At equal current the power lost over the power produced is the wire resistance over the
    // array's, so a loss of 0.015 on 0.5 ohm allows 7.5 milliohms.
    return TargetLoss * 1000.0 * rmpp;
  }
  // Without MPP tracking the target is a voltage drop at the nominal current: the resistance that drops it.
  const double inom = SubArray != nullptr ? SubArray->INom() : 0.0;
  return inom > 1e-9 ? TargetLoss * 1000.0 / inom : 0.0;
}

double TWiringResistance::OptimizeSections(int32_t aMode) {
  Message.clear();
  const double target = TargetResistance();
  NoSectOpt = {0, 0, 0, 0};
  std::array<int32_t, 4> m{};
  // Each circuit starts at the smallest section that carries its current, but not below number 2
  // (2.5 mm²).
  for (int n = 1; n <= 3; ++n) m[static_cast<size_t>(n)] = std::max(NoSectMin(Current(n)), 2);
  // Width of the search window above those minima; without groups the second circuit has nothing
  // to vary.
  int32_t a = 5, c = 5, b = TypeLayout == 2 ? 5 : 1;
  while (true) {
    double bestValue = 1.79e308, bestMeasure = 0;
    for (int32_t ia = 0; ia < a; ++ia)
      for (int32_t ib = 0; ib < b; ++ib)
        for (int32_t ic = 0; ic < c; ++ic) {
          const int32_t s1 = m[1] + ia, s2 = m[2] + ib, s3 = m[3] + ic;
          // Sections beyond the table do not exist (and have no price).
          if (s1 > kNSections || s2 > kNSections || s3 > kNSections) continue;
          NoSect = {0, s1, s2, s3};
          const double measure = ResGlobal();
          if (measure > target) continue;
          // For modes other than 1 and 2 the value stays 0, so the first combination that meets
          // the target wins. The strict comparison likewise keeps the earlier of two equal ones.
          const double value = aMode == 1 ? MassGlobal() : aMode == 2 ? PrixGlobal() : 0.0;
          if (value < bestValue) {
            bestValue = value;
            bestMeasure = measure;
            NoSectOpt = NoSect;
          }
        }
    // The window widens before the result is tested, so the price check below looks at the next
    // window, and a solution can come with a message about missing prices.
    a += 1;
    c += 1;
    if (TypeLayout == 2) b += 1;
    const int32_t np = NoPrixMax();
    if (aMode == 2 && np < 16 && (m[1] + a - 1 > np || m[2] + b - 1 > np || m[3] + c - 1 > np) && Message.empty())
      Message = "\r\n" + T("DefineMoreWirePrices");
    // Section numbers start at 1, so a nonzero entry shows that this pass found a solution.
    if (NoSectOpt[1] != 0) {
      NoSect = NoSectOpt;
      return bestMeasure;
    }
    // Bounds the search: with groups the last window tried is 9 * 9 * 9, as 10 * 10 * 10 reaches
    // 1000; without them it is 31 * 31.
    if (a * b * c >= 1000 || !Message.empty()) break;
  }
  Message = T("NoWireRequirement") + "\r\n\n" + T("IncreaseTargeLossFractionLimit") + Message;
  return 0.0;
}

}  // namespace tarvik
