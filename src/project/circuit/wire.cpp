#include "project/circuit/wire.h"

#include <array>
#include <cmath>
#include <limits>

#include "project/array/wire_sections.h"
#include "base/environment/params.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kWireNaN = std::numeric_limits<double>::quiet_NaN();

struct TStdCrossectRow {
  double Section;
  const char* Name;
};

constexpr std::array<TStdCrossectRow, scsSomething - scsCustom - 1> kStdCrossectRows{{
#define TARVIK_STD_CROSSECT(id, mm2, name) {mm2, name},
#include "project/circuit/std_crossects.def"
#undef TARVIK_STD_CROSSECT
}};

const TStdCrossectRow* WireRowOf(TStdCrossect aStd) {
  if (aStd <= scsCustom || aStd >= scsSomething) return nullptr;
  return &kStdCrossectRows[static_cast<size_t>(aStd - scsCustom - 1)];
}

// Two quantities are the same within a relative 1e-6.
bool WireSameValue(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

double StdCrossectSection(TStdCrossect aStd) {
  const TStdCrossectRow* r = WireRowOf(aStd);
  return r != nullptr ? r->Section : kWireNaN;
}

std::string StdCrossectName(TStdCrossect aStd) {
  if (aStd == scsCustom) return "Custom";
  const TStdCrossectRow* r = WireRowOf(aStd);
  if (r == nullptr) return {};
  if (IsAWGStdCrossect(aStd)) return r->Name;
  return ReStrCompact(r->Section, 1) + " mm²";
}

TStdCrossect StdCrossectOfWireNo(int32_t aNoWire) {
  if (aNoWire < 1 || aNoWire > 33) return scsNone;
  return static_cast<TStdCrossect>(aNoWire + 2);
}

bool IsISOStdCrossect(TStdCrossect aStd) { return aStd >= scsISO60228_1 && aStd <= scsISO60228_100000; }
bool IsAWGStdCrossect(TStdCrossect aStd) { return aStd >= scsAWG_0000 && aStd <= scsAWG_17; }

TWire::TWire(TWireMaterial aMaterial, int32_t aNoWire) : fMaterial(aMaterial) {
  const TStdCrossect s = StdCrossectOfWireNo(aNoWire);
  fStdCrossect = s == scsNone ? scsISO60228_35 : s;
}

TWire& TWire::operator=(const TWire& aSource) {
  if (this == &aSource) return *this;
  TTaggedObject::CopyInst(aSource);
  fCustomResPerLength = aSource.fCustomResPerLength;
  fResistancePerLength = aSource.fResistancePerLength;
  fResistivity = aSource.fResistivity;
  fCrossSection = aSource.fCrossSection;
  fMaterial = aSource.fMaterial;
  fStdCrossect = aSource.fStdCrossect;
  return *this;
}

double TWire::Section(int32_t aNoWire) { return WireSection(aNoWire); }

double TWire::MaterialResistivity(TWireMaterial aMaterial) {
  switch (aMaterial) {
    case wmCopper: return GlobalParams().GetVal(pi_CopperRes, 18.8);
    case wmAluminium: return GlobalParams().GetVal(pi_AluRes, 31.5);
    default: return 18.8;
  }
}

double TWire::SpecResistance(int32_t aNoSection, TWireMaterial aMaterial) {
  return MaterialResistivity(aMaterial) / Section(aNoSection);
}

double TWire::Resistance(int32_t aNoSection, double aLength, TWireMaterial aMaterial) {
  return aLength * SpecResistance(aNoSection, aMaterial);
}

double TWire::MaxCurrent(TWireMaterial aMaterial, int32_t aNoWire) {
  const double s = Section(aNoWire);
  const double smax = GlobalParams().GetVal(pi_MaxWireSection, 300);
  const double k = aMaterial == wmAluminium ? 10.5 : 13.5;
  double i = k * std::pow(std::min(s, smax), 0.625);
  if (s > smax) i *= s / smax;
  return i * GlobalParams().GetVal(pi_MaxCurrentDerate, 1);
}

int32_t TWire::NoSectionMin(double aCurrent, TWireMaterial aMaterial) {
  int32_t n = 1;
  while (aCurrent > MaxCurrent(aMaterial, n) && n < 33) ++n;
  return n;
}

int32_t TWire::NoSectionSup(double aSection) { return WireNoSectionSup(aSection); }

double TWire::Resistivity() const {
  return fMaterial == wmCustomResistivity ? fResistivity : MaterialResistivity(fMaterial);
}

void TWire::SetResistivity(double aValue) {
  fResistivity = aValue;
  fCustomResPerLength = false;
  fMaterial = wmCustomResistivity;
}

void TWire::SetMaterial(TWireMaterial aMaterial) {
  // A custom resistivity starts from the material's own.
  if (aMaterial == wmCustomResistivity) fResistivity = Resistivity();
  fMaterial = aMaterial;
}

double TWire::CrossSection() const { return fStdCrossect == scsCustom ? fCrossSection : StdCrossectSection(fStdCrossect); }

void TWire::SetStdCrosSect(TStdCrossect aStd) {
  if (aStd == scsCustom && fStdCrossect != scsCustom) {
    const double s = StdCrossectSection(fStdCrossect);
    if (!std::isnan(s)) fCrossSection = s;
  }
  fStdCrossect = aStd;
}

void TWire::SetCrossSection(double aValue) {
  fCrossSection = aValue;
  fStdCrossect = scsCustom;
  fCustomResPerLength = false;
}

double TWire::ResPerLength() const {
  if (fCustomResPerLength) return fResistancePerLength;
  const double s = CrossSection();
  // A wire without a positive section tells no resistance: never an infinite or negative one.
  if (!(s > 0)) return kWireNaN;
  return Resistivity() / s;
}

void TWire::SetResPerLength(double aValue) {
  fResistancePerLength = aValue;
  // The section that gives that resistance with the wire's resistivity, in mm² (mΩ·mm²/m over mΩ/m).
  if (fCustomResPerLength && aValue > 1e-9) fCrossSection = Resistivity() / aValue;
  fCustomResPerLength = true;
}

void TWire::SetCustomResPerLength(bool aOn) {
  if (aOn && !fCustomResPerLength) fResistancePerLength = ResPerLength();
  fCustomResPerLength = aOn;
}

bool TWire::IsEqual(const TWire& r) const {
  if (fCustomResPerLength != r.fCustomResPerLength) return false;
  if (fCustomResPerLength) return WireSameValue(fResistancePerLength, r.fResistancePerLength);
  if (fStdCrossect != r.fStdCrossect) return false;
  if (fStdCrossect == scsCustom && !WireSameValue(fCrossSection, r.fCrossSection)) return false;
  if (fMaterial != r.fMaterial) return false;
  return fMaterial != wmCustomResistivity || WireSameValue(fResistivity, r.fResistivity);
}

std::string TWire::ToString() const {
  if (fCustomResPerLength) return "ResistancePerLength: " + ReStrCompact(fResistancePerLength, 6) + " mOhm/m";
  return "CrossSection: " + ReStrCompact(CrossSection(), 3) + " mm2, Resistivity: " + ReStrCompact(Resistivity(), 4) +
         " mOhm.mm2/m";
}

TCable& TCable::operator=(const TCable& aSource) {
  if (this == &aSource) return *this;
  TTaggedObject::CopyInst(aSource);
  fResistance = aSource.fResistance;
  fCustomResistance = aSource.fCustomResistance;
  fLength = aSource.fLength;
  fWireType = aSource.fWireType;
  return *this;
}

double TCable::Resistance() const {
  if (fCustomResistance) return fResistance;
  return fLength * fWireType.ResPerLength() / 1000.0;
}

void TCable::SetCustomResistance(bool aOn) {
  if (aOn && !fCustomResistance) fResistance = Resistance();
  fCustomResistance = aOn;
}

void TCable::SetLengthForResistance(double aOhm) {
  if (fCustomResistance) {
    fResistance = aOhm;
    return;
  }
  const double r = fWireType.ResPerLength();
  // A wire without resistance per length cannot give a length: the cable keeps the resistance itself.
  if (!(r > 0)) {
    fResistance = aOhm;
    fCustomResistance = true;
    return;
  }
  fLength = aOhm * 1000.0 / r;
}

bool TCable::IsEqual(const TCable& r) const {
  if (fCustomResistance != r.fCustomResistance) return false;
  if (fCustomResistance) return WireSameValue(fResistance, r.fResistance);
  return WireSameValue(fLength, r.fLength) && fWireType.IsEqual(r.fWireType);
}

std::string TCable::ToString() const {
  if (fCustomResistance) return "Resistance: " + ReStrCompact(fResistance, 6) + " Ohm";
  return "Length: " + ReStrCompact(fLength, 3) + " m, WireType: " + fWireType.ToString();
}

}  // namespace tarvik
