/*
 * Turns the simulated yearly energy of a variant into a normal distribution and reads exceedance
 * energies from it. The variant is reached through ParentObj, and the energy flows from
 * E_AvailSimulation through the meteo correction into P50_Energy, while AverageRMS_PC supplies the
 * spread in percent. SigmaEnergy joins the two and PXX_Energy steps down from the P50 by a number
 * of sigmas. Nothing is cached, so each call works from the current fields and the current results
 * of the variant. The remaining code stores, copies and compares the settings, and decides whether
 * they differ from the defaults.
 */
#include "project/project/p50_p90.h"

#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "project/system/system.h"
#include "util/files/dos_str.h"
#include "util/math/statistics.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

// The four technical uncertainties come from the global parameters and replace the initial values
// in the class. IsDefined compares against the same parameters with the same second arguments, so
// a change here must be made there too, or a fresh object would count as edited.
TP50_P90::TP50_P90(TObjPV* aParent) : ParentObj(aParent) {
  const TParams& p = GlobalParams();
  PVModelVariab = p.GetVal(pi_P90PVModelUncert, 2);
  InverterVariab = p.GetVal(pi_P90InverterUncert, 0.5);
  SoilingVariab = p.GetVal(pi_P90SoilingUncert, 1);
  DegradVariab = p.GetVal(pi_P90DegradUncert, 1);
}

// The new object has no parent, so until one is set its energies are 0 and its default meteo
// variability is 5 %.
std::unique_ptr<TTaggedObject> TP50_P90::NewInstance() const { return std::make_unique<TP50_P90>(); }

// Gives null when there is no parent or when the parent is not a TSystemVariantLinks, so callers
// must test the result.
TSystemVariantLinks* TP50_P90::Links() const { return dynamic_cast<TSystemVariantLinks*>(ParentObj); }

void TP50_P90::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagEnum>("MeteoKind", &MeteoKind, ind);
  list.AddNew<TTagByte>("P90Custom", &P90Custom, ind);
  list.AddNew<TTagByte>("PxxCustom", &PxxCustom, ind);
  list.AddNew<TTagBool>("PxxReport", &PxxReport, ind);
  list.AddNew<TTagBool>("PxxMainResults", &PxxMainResults, ind);
  list.AddNew<TTagByte>("PlotKind", &PlotKind, ind);
  list.AddNew<TTagReal>("ClimateChange", &ClimateChange, ind, 0, 3);
  list.AddNew<TTagReal>("YearDevFromAver", &YearDevFromAver, ind, 0, 3);
  // 0 % is a variability of its own: written, so that it does not read back as the "not given" (-1) of a block
  // without the tag, which takes the site's.
  list.AddNew<TTagReal>("MeteoAnnualVariab", &MeteoAnnualVariab, ind, kTagOptWriteZero, 3);
  list.AddNew<TTagReal>("PVModelVariab", &PVModelVariab, ind, 0, 3);
  list.AddNew<TTagReal>("InverterVariab", &InverterVariab, ind, 0, 3);
  list.AddNew<TTagReal>("SoilingVariab", &SoilingVariab, ind, 0, 3);
  list.AddNew<TTagReal>("DegradVariab", &DegradVariab, ind, 0, 3);
  list.AddNew<TTagReal>("CustomVariab", &CustomVariab, ind, 0, 3);
  list.AddNew<TTagString>("CustomVarLabel", &CustomVarLabel, ind);
}

tErrorRec TP50_P90::Read(TDOSStr& S) {
  // The tag list must be built before reading, since it binds each tag to the address of a field.
  if (NSPIndent > 0) {
    SetTagList(1);
    return TagList->ReadTagList(S);
  }
  // The older record has a fixed layout: 8 bytes, 10 reals, the end of that line, then the label
  // on its own line. The unused bytes and reals must still be read, or the label would be taken
  // from the wrong place. P90Custom, PxxReport and PxxMainResults are not set from this record and
  // keep their values.
  uint8_t bytes[8];
  for (uint8_t& b : bytes) b = S.ReadByte();
  // A code beyond the last known kind becomes mkNone, which means no correction of the P50.
  MeteoKind = bytes[0] <= mkMeasured ? static_cast<tMeteoKind>(bytes[0]) : mkNone;
  PxxCustom = bytes[1];
  PlotKind = bytes[2];
  double r[10];
  for (double& x : r) x = S.ReadReal();
  ClimateChange = r[0];
  YearDevFromAver = r[1];
  MeteoAnnualVariab = r[2];
  PVModelVariab = r[3];
  InverterVariab = r[4];
  SoilingVariab = r[5];
  DegradVariab = r[6];
  CustomVariab = r[7];
  S.ReadLn();
  CustomVarLabel = S.ReadLn(0, kStripSpaces);
  tErrorRec rec;
  if (S.IOError != 0) rec = StreamErrorRec(S, "TP50_P90.Read");
  return rec;
}

int TP50_P90::Write(TDOSStr& S) {
  // Writing goes through the tags whatever NSPIndent is; the older record is only read.
  SetTagList(0);
  const int n = TagList->WriteTagList(S);
  SetObjectSaved();
  return n;
}

void TP50_P90::CopyInst(const TP50_P90* aSource) {
  if (aSource == nullptr || aSource == this) return;
  // The parent pointer is copied as well, so the copy evaluates the same variant as the source. It
  // does not own that variant.
  ParentObj = aSource->ParentObj;
  MeteoKind = aSource->MeteoKind;
  P90Custom = aSource->P90Custom;
  PxxCustom = aSource->PxxCustom;
  PxxReport = aSource->PxxReport;
  PxxMainResults = aSource->PxxMainResults;
  PlotKind = aSource->PlotKind;
  ClimateChange = aSource->ClimateChange;
  YearDevFromAver = aSource->YearDevFromAver;
  MeteoAnnualVariab = aSource->MeteoAnnualVariab;
  PVModelVariab = aSource->PVModelVariab;
  InverterVariab = aSource->InverterVariab;
  SoilingVariab = aSource->SoilingVariab;
  DegradVariab = aSource->DegradVariab;
  CustomVariab = aSource->CustomVariab;
  CustomVarLabel = aSource->CustomVarLabel;
}

// With Options = 0x20 only ClimateChange is compared, and the result is 0x20 if it differs, else
// 0.
int TP50_P90::IsEqual(const TP50_P90& r, int Options) const {
  int d = 0;
  auto cmp = [&](int bit, bool differs) {
    if ((Options >> bit) & 1 && differs) d |= 1 << bit;
  };
  // An absolute tolerance: 2.0 and 2.0005 count as equal, 2.0 and 2.002 do not.
  auto dr = [](double a, double b) { return std::fabs(a - b) > 0.001; };
  cmp(0, MeteoKind != r.MeteoKind);
  cmp(2, PxxCustom != r.PxxCustom);
  cmp(3, PlotKind != r.PlotKind);
  cmp(5, dr(ClimateChange, r.ClimateChange));
  cmp(6, dr(YearDevFromAver, r.YearDevFromAver));
  cmp(7, dr(MeteoAnnualVariab, r.MeteoAnnualVariab));
  cmp(8, dr(PVModelVariab, r.PVModelVariab));
  cmp(9, dr(InverterVariab, r.InverterVariab));
  cmp(10, dr(SoilingVariab, r.SoilingVariab));
  cmp(11, dr(DegradVariab, r.DegradVariab));
  cmp(12, dr(CustomVariab, r.CustomVariab));
  cmp(13, TrimSpaces(CustomVarLabel) != TrimSpaces(r.CustomVarLabel));
  return d;
}

// Tries the site, then the meteo file, then an estimate from the yearly irradiation, and ends at 5
// %. A stored variability of 0.1 or less counts as not given and passes to the next source.
double TP50_P90::MeteoAnnualVariabDefault() const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr) return 5.0;
  if (const TGeoSite* site = links->SiteSimul(); site && site->YrToYrVariability > 0.1) return site->YrToYrVariability;
  if (const TMeteo* m = links->MeteoSimul(); m && m->SiteMet.YrToYrVariability > 0.1) return m->SiteMet.YrToYrVariability;
  if (links->HasValidResults()) {
    const double g = links->YearlyGlobHor_kWhm2();
    const TParams& p = GlobalParams();
    const double a = p.GetVal(pi_P90MeteoVariab900, 8.0), b = p.GetVal(pi_P90MeteoVariab1700, 2.5);
    // Linear between the two parameters: with a = 8 and b = 2.5, g = 1300 gives 2.5 + 5.5 / 800 *
    // 400 = 5.25 %. Above 1700 the value stays at b; below 900 the line goes on rising past a.
    return g > 1700 ? b : b + (a - b) / 800.0 * (1700.0 - g);
  }
  return 5.0;
}

// MeteoKind stays as it was when there is no meteo or when no case below matches.
void TP50_P90::SetMeteoKindFromMETDefault() {
  const TSystemVariantLinks* links = Links();
  const TMeteo* m = links ? links->MeteoSimul() : nullptr;
  if (m == nullptr) return;
  if (m->isSynthetic() && m->IsGenerSyntheFromTARVIK()) {
    MeteoKind = mkMonthAverage;
  } else if (m->TypeM.find("TMY") != std::string::npos) {
    MeteoKind = mkTMY;
  } else {
    const std::string t = m->TypeM;
    // Checking for exactly four digits first keeps std::stoi from throwing on other text. "2005"
    // selects mkSpecYear, while "1990" changes nothing.
    bool digits = t.size() == 4;
    for (char c : t) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      const int y = std::stoi(t);
      if (y >= 1991 && y <= 2100) MeteoKind = mkSpecYear;
    }
  }
}

double TP50_P90::MeteoAnnualVariabUsed() const {
  return MeteoAnnualVariab >= 0 ? MeteoAnnualVariab : MeteoAnnualVariabDefault();
}

double TP50_P90::AverageRMS_PC() const {
  // A variability never given (-1) stands for the default the dialog shows and the report prints: squaring the -1
  // itself would spread the P90 by 1 % where the user was shown the site's value.
  double s = 0;
  // With 5, 2, 0.5, 1, 1 and 0 the sum of squares is 31.25, so the result is about 5.59 %.
  for (double v : {MeteoAnnualVariabUsed(), PVModelVariab, InverterVariab, SoilingVariab, DegradVariab, CustomVariab})
    s += v * v;
  return std::sqrt(s);
}

double TP50_P90::E_AvailSimulation() const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasValidResults()) return 0.0;
  double e = links->UsefulEnergy_kWh();
  if (links->IsP50_P90EApp()) {
    // The apparent energy needs the system's power factor; without a system the active energy stands.
    if (const TSysteme* sys = links->Systeme()) {
      const double c = sys->CosPhi(0);
      // A power factor of 0.95 turns 950 kWh into 1000 kVAh. One near zero is not divided by, and
      // the active energy is returned.
      if (c > 1e-9) e /= c;
    }
  }
  return e;
}

double TP50_P90::MeteoCorrection() const {
  switch (MeteoKind) {
    case mkMonthAverage:
    case mkTMY: return ClimateChange;
    case mkSpecYear:
    // The sign is reversed because the deviation belongs to the simulated year: a year 3 % above
    // average lowers the P50 by 3 %.
    case mkMeasured: return -YearDevFromAver;
    default: return 0.0;
  }
}

double TP50_P90::P50_Energy() const { return E_AvailSimulation() * (1.0 + MeteoCorrection() / 100.0); }

// The percentage applies to the corrected P50, not to the raw simulated energy.
double TP50_P90::SigmaEnergy() const { return P50_Energy() * AverageRMS_PC() / 100.0; }

double TP50_P90::PXX_Energy(int XX) const { return P50_Energy() - SigmaFromPxx(XX) * SigmaEnergy(); }

bool TP50_P90::IsDefined() const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasValidResults()) return false;
  bool defined = links->IsP50_P90EApp() || MeteoKind != mkNone || PxxCustom != 95 || std::fabs(ClimateChange) > 1e-9 ||
                 std::fabs(YearDevFromAver) > 1e-9 || std::fabs(CustomVariab) > 1e-9;
  // A stored variability that matches the default within 0.01 does not count as a user's choice,
  // nor does a negative one.
  if (MeteoAnnualVariab >= 0 && std::fabs(MeteoAnnualVariab - MeteoAnnualVariabDefault()) > 0.01) defined = true;
  const TParams& p = GlobalParams();
  if (std::fabs(PVModelVariab - p.GetVal(pi_P90PVModelUncert, 2)) > 1e-9 ||
      std::fabs(InverterVariab - p.GetVal(pi_P90InverterUncert, 0.5)) > 1e-9 ||
      std::fabs(SoilingVariab - p.GetVal(pi_P90SoilingUncert, 1)) > 1e-9 ||
      std::fabs(DegradVariab - p.GetVal(pi_P90DegradUncert, 1)) > 1e-9)
    return true;
  return defined;
}

}  // namespace tarvik
