/*
 * Turns air mass and precipitable water into a spectral factor through six coefficients, taken
 * from a table by module technology or entered by hand. The set and the coefficients are kept in
 * step: choosing a set refills the six values, and editing one value makes the set custom. Before
 * a run ConfigureSpectCorr settles which hourly variables the list holds, and CalculateSpectCorr
 * relies on that list for each hour. Unusable coefficients or results lead to a factor of 1, while
 * missing variables lead to NaN.
 */
#include "project/losses/spectral_correction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "simvars/var_simul_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/regex.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

using TCoeffRow = std::array<double, TSpectralCorrection::kNCoefficients>;

// Published coefficient sets of the First Solar spectral model (c0..c5), rows in the order scCdTe..scCdTeFS42.
constexpr std::array<TCoeffRow, 7> kCoeffTable = {{
    {0.86273, -0.038948, -0.012506, 0.098871, 0.084658, -0.0042948},   // CdTe
    {0.85914, -0.02088, -0.0058853, 0.12029, 0.026814, -0.001781},     // monocrystalline Si
    {0.8409, -0.027539, -0.0079224, 0.1357, 0.038024, -0.0021218},     // polycrystalline Si
    {0.85252, -0.022314, -0.0047216, 0.13666, 0.013342, -0.0008945},   // CIGS
    {1.12094, -0.04762, -0.0083627, -0.10443, 0.098382, -0.0033818},   // amorphous Si
    {0.79418, -0.049883, -0.013402, 0.16766, 0.083377, -0.0044007},    // First Solar series 4-1 and earlier
    {0.86273, -0.038948, -0.012506, 0.098871, 0.084658, -0.0042948},   // First Solar series 4-2 and later
}};

// Relies on the table's sets being consecutive in the enum; scNone and scCustom fall outside,
// which keeps the row index within 0..6.
bool IsPredefined(TSpectCorrCoeffSet s) { return s >= scCdTe && s <= scCdTeFS42; }

}  // namespace

TSpectralCorrection::TSpectralCorrection() = default;

std::unique_ptr<TTaggedObject> TSpectralCorrection::NewInstance() const {
  return std::make_unique<TSpectralCorrection>();
}

void TSpectralCorrection::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  // The block has no end line of its own: the array's closing line of the block's tag ends it. Without that stop
  // the reader would take the array's next tags (its sub-arrays) for lines of this block.
  if ((aOptions & 1) != 0) l.EndTag = "SpectralCorrection";
  l.AddNew<TTagEnum>("CoeffSet", &fCoeffSet, ind, kTagOptEnumWriteFirst);
  // Outside that option only a custom set lists its values: those of a predefined set are rebuilt
  // from the table by AfterRead.
  if ((aOptions & 1) != 0 || fCoeffSet == scCustom)
    l.AddNew<TTagRealNewDynArray>("Coefficients", &fCoefficients, ind, kTagRealSignif, 6, kNCoefficients, 6);
  l.AddNew<TTagBool>("UseRelHum", &fUseRelHum, ind);
}

void TSpectralCorrection::AfterRead() {
  // Values read along with a set other than custom are overwritten. BeforeRead sets scNone, so a
  // block that names no set ends with six zeros, for which the model returns 1.
  if (fCoeffSet != scCustom) SetCoefficientsFromSet();
  // A custom list read short keeps what it holds; the model then declines to correct.
}

void TSpectralCorrection::CopyInst(const TSpectralCorrection& aSource) {
  fCoeffSet = aSource.fCoeffSet;
  fCoefficients = aSource.fCoefficients;
  fUseRelHum = aSource.fUseRelHum;
}

void TSpectralCorrection::SetCoefficientsFromSet() {
  if (IsPredefined(fCoeffSet)) {
    const TCoeffRow& row = kCoeffTable[static_cast<size_t>(fCoeffSet - scCdTe)];
    fCoefficients.assign(row.begin(), row.end());
  } else {
    // Both scNone and scCustom come here, so choosing custom through SetCoeffSet clears the values
    // held before.
    fCoefficients.assign(kNCoefficients, 0.0);
  }
}

void TSpectralCorrection::SetCoeffSet(TSpectCorrCoeffSet aCoeffSet) {
  fCoeffSet = aCoeffSet;
  SetCoefficientsFromSet();
}

void TSpectralCorrection::SetCoeffSetInt(int aCoeffSet) {
  if (aCoeffSet >= 0 && aCoeffSet <= static_cast<int>(scCustom)) SetCoeffSet(static_cast<TSpectCorrCoeffSet>(aCoeffSet));
}

std::string TSpectralCorrection::GetCoeffSetStr(TSpectCorrCoeffSet aCoeffSet) {
  switch (aCoeffSet) {
    case scCdTe: return "CdTe";
    case scSiMono: return "Monocrystalline Si";
    case scSiPoly: return "Polycrystalline Si";
    case scCIGS: return "CIGS";
    case scSiAm: return "Amorphous Si";
    case scCdTeFS41: return "CdTe FirstSolar Series 4-1 and Earlier";
    case scCdTeFS42: return "CdTe FirstSolar Series 4-2 and Later";
    case scCustom: return "Custom";
    default: return "";
  }
}

void TSpectralCorrection::SetCoefficient(int aIdx, double aValue) {
  if (aIdx < 0 || aIdx >= static_cast<int>(fCoefficients.size())) return;
  fCoefficients[static_cast<size_t>(aIdx)] = aValue;
  // The set is assigned directly: SetCoeffSet would zero all six values, whereas here the other
  // five stay as the starting point of the custom set.
  fCoeffSet = scCustom;
}

double TSpectralCorrection::GetCoefficient(int aIdx) const {
  if (aIdx < 0 || aIdx >= static_cast<int>(fCoefficients.size())) return 0.0;
  return fCoefficients[static_cast<size_t>(aIdx)];
}

TSpectCorrCoeffSet TSpectralCorrection::GetDefaultCoeffSet(const TPVModule* aPanneauPV) {
  if (aPanneauPV == nullptr) return scCustom;
  TSpectCorrCoeffSet result;
  switch (aPanneauPV->Technol) {
    case mtSiMono: result = scSiMono; break;
    case mtSiPoly:
    case mtSiEFG: result = scSiPoly; break;
    case mtasiH_Single:
    case mtasiH_Tandem:
    case mtasiH_Tripple: result = scSiAm; break;
    case mtCdTe: result = scCdTe; break;
    case mtCIS: result = scCIGS; break;
    default: result = scCustom; break;
  }
  // Only CdTe modules with commercial data go on to the series test, which reads the manufacturer
  // and the model name.
  if (result != scCdTe || !aPanneauPV->Commercial) return result;
  if (UpperCaseStr(TrimSpaces(aPanneauPV->Commercial->Manufacturer)) != "FIRST SOLAR") return result;
  // Group 1 takes the digits after FS, group 2 those after an optional A and separator. Digits
  // 4110 followed by 2 give the later set, 4110 alone the earlier one, and 6420 the later one.
  static const TRegex kSeries(".*FS[_-]*([0-9]*)A?[_-]?([0-9]*)");
  const std::string model = aPanneauPV->Commercial->Model;
  const TRegexMatch m = kSeries.Match(model);
  if (!m) return result;
  const std::string s(m.Group(1)), f(m.Group(2));
  if (s.size() >= 4 && s >= "4000" && s < "5000" && f >= "2") return scCdTeFS42;
  // The comparisons are textual, so the length is tested first: as text, "600" would rank above
  // "5000".
  if (s.size() < 4 || s < "5000") return scCdTeFS41;
  return scCdTeFS42;
}

void TSpectralCorrection::ConfigureSpectCorr(TErrorList& aMessages, TVarSimulList& aVarList) {
  auto has = [&](TErrorCode c) {
    for (const tErrorRec& r : aMessages)
      if (r.ErrCode == c) return true;
    return false;
  };
  // Humidity serves as a substitute, used only when the check reported no precipitable water in
  // the data but did report humidity.
  fUseRelHum = !has(eiSPC_PrecWatAvailable) && has(eiSPC_RelHumAvailable);
  if (has(ewSPC_PrecWatNotAvailable) || has(ewSPC_SeveralModuleTypes)) {
    // Without viSpctCor in the list CalculateSpectCorr returns NaN, which is how the correction is
    // switched off for the run.
    aVarList.RemoveVariable(viSpctCor);
    return;
  }
  if (!fUseRelHum) return;
  if (!aVarList.Contains(viRelHum)) aVarList.CreateAndAddVarSimul(viRelHum, vaHour, vsSimul, smSingle);
  if (!aVarList.Contains(viPrecWat)) aVarList.CreateAndAddVarSimul(viPrecWat, vaHour, vsSimul, smSingle);
  aMessages.Add(ewSPC_UseRelHum, tErrOptions{});
}

double TSpectralCorrection::CalculateSpectCorr(const TVarSimulList& aVarList, double aAirMass) const {
  if (!aVarList.Contains(viPrecWat) || !aVarList.Contains(viSpctCor)) return std::numeric_limits<double>::quiet_NaN();
  // The factor 100 brings the listed value to the centimetres the model expects: 0.02 becomes 2
  // cm.
  return FirstSolarSpectCorr(aVarList.GetValHSim(viPrecWat) * 100.0, aAirMass);
}

double TSpectralCorrection::FirstSolarSpectCorr(double aPrecWat, double aAirMass) const {
  if (fCoefficients.size() < kNCoefficients) return 1.0;
  const std::vector<double>& c = fCoefficients;
  // Negative inputs are raised to 0, since their square roots would be NaN.
  const double w = std::max(aPrecWat, 0.0), am = std::max(aAirMass, 0.0);
  const double sw = std::sqrt(w);
  // The floor of 0.5 on the root keeps the last term finite in very dry air, below 0.25 cm. For
  // monocrystalline Si at air mass 1 and 1 cm the sum is 0.978.
  const double m = c[0] + c[1] * am + c[2] * w + c[3] * std::sqrt(am) + c[4] * sw + c[5] * am / std::max(sw, 0.5);
  // A result out of range is dropped for 1, not clamped to the nearer limit.
  if (m < 0.4 || m > 1.6) return 1.0;
  return m;
}

}  // namespace tarvik
