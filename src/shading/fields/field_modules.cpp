// The modules of a field: its module text (model;width;length), the module's size along and across its tables,
// how many modules fit a table, the table size a number of modules gives, and the fit of a table to whole modules.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "shading/objects/shd_field.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace field_modules_detail {

// Field k (from 1) of a module text as a real; 0 when the text is empty or the field not a number.
double ModTextReal(const std::string& text, int k) {
  if (text.empty()) return 0.0;
  const double v = ValR(TrimSpaces(NthField(text, k, ';')));
  return std::isfinite(v) ? v : 0.0;
}

// A module's text as the array writes it: model;width;length, metres with 3 decimals.
std::string ModText(const TPVModule& m, double width, double length) {
  const std::string model = m.Commercial ? m.Commercial->Model : std::string();
  return model + ";" + ReStrN(width, 3) + ";" + ReStrN(length, 3);
}

}  // namespace field_modules_detail

int TShdField::ModulesFitIdentified(double aExtent, tModuleOrient aModOrient, bool aAcross) const {
  if (PVModuleF == nullptr || (aModOrient != moLandScape && aModOrient != moPortrait)) return 0;
  // Landscape lays the module's length along the table.
  const bool lengthAlong = (aModOrient == moLandScape) != aAcross;
  const double d = lengthAlong ? PVModuleF->LongEff() : PVModuleF->LargEff();
  const double step = d + (aAcross ? ModSpacingY : ModSpacingX);
  if (!(step > 1e-9) || !std::isfinite(aExtent)) return 0;
  const double n = std::floor((aExtent + 0.01) / step);
  return n > 0 ? static_cast<int>(std::min(n, 1e6)) : 0;
}

void TShdField::IdentifyPVModule() {
  using namespace field_modules_detail;
  if (PVModuleF != nullptr) return;
  const TShdSceneContext* scene = SceneContext();
  if (scene == nullptr) return;
  const std::vector<TPVModule*> types = scene->PVModuleTypes();
  if (types.empty()) return;
  TPVModule* sameSize = nullptr;
  if (!PVModSizeStr.empty())
    for (TPVModule* m : types) {
      if (m == nullptr) continue;
      if (ModText(*m, m->LargEff(), m->LongEff()) == PVModSizeStr) PVModuleF = m;
      // A text of the right size under another model name finds that size rather than the first module.
      if (sameSize == nullptr && std::fabs(m->LargEff() - ModWidth()) <= 0.0005 + 1e-12 &&
          std::fabs(m->LongEff() - ModLength()) <= 0.0005 + 1e-12)
        sameSize = m;
    }
  if (PVModuleF == nullptr) PVModuleF = sameSize != nullptr ? sameSize : types.front();
  if (PVModuleF != nullptr && PVModuleF->Commercial)
    PVModSizeStr = ModText(*PVModuleF, PVModuleF->Commercial->Largeur, PVModuleF->Commercial->Hauteur);
}

double TShdField::ModLength() const { return field_modules_detail::ModTextReal(PVModSizeStr, 3); }
double TShdField::ModWidth() const { return field_modules_detail::ModTextReal(PVModSizeStr, 2); }

double TShdField::ModLengthInTable() const {
  if (ModuleOrient == moLandScape) return ModLength();
  if (ModuleOrient == moPortrait) return ModWidth();
  return 0.0;
}

double TShdField::ModHeightInTable() const {
  if (ModuleOrient == moLandScape) return ModWidth();
  if (ModuleOrient == moPortrait) return ModLength();
  return 0.0;
}

tErrorRec TShdField::SetSensitiveLength(double /*length*/, int /*noTable*/, double /*tol*/) {
  tErrorRec e;
  e.SetError(ewBTM_NonPertinentParameter, {}, "Attempting to set length on TShdField");
  return e;
}

tErrorRec TShdField::SetSensitiveHeight(double /*height*/, int /*noTable*/, double /*tol*/) {
  tErrorRec e;
  e.SetError(ewBTM_NonPertinentParameter, {}, "Attempting to set width on TShdField");
  return e;
}

int TShdField::GetNModInLength(int noTable, double tol) const {
  if (PVModSizeStr.empty()) return 0;
  const double l = GetSensitiveLength(noTable);
  const double m = ModLengthInTable();
  if (!(l > 0) || !(m > 0) || !(m + ModSpacingX > 0)) return 0;
  const double n = std::trunc((l + tol + ModSpacingX) / (m + ModSpacingX));
  return n > 0 && n < 1e6 ? int(n) : 0;
}

int TShdField::GetNModInHeight(int noTable, double tol) const {
  if (PVModSizeStr.empty()) return 0;
  const double h = GetSensitiveHeight(noTable);
  const double m = ModHeightInTable();
  if (!(h > 0) || !(m > 0) || !(m + ModSpacingY > 0)) return 0;
  const double n = std::trunc((h + tol + ModSpacingY) / (m + ModSpacingY));
  return n > 0 && n < 1e6 ? int(n) : 0;
}

double TShdField::GetLengthFromModules(int noTable) const {
  if (PVModSizeStr.empty() || ObjPVType == pvShdArrayPoly || ModuleOrient == moUndef) return 0.0;
  const int n = ObjPVType == pvShdArrayRect ? GetNModInLength(noTable, 0.03) : NModInLength;
  return n * (ModLengthInTable() + ModSpacingX) - ModSpacingX;
}

double TShdField::GetHeightFromModules(int noTable) const {
  if (PVModSizeStr.empty() || ObjPVType == pvShdArrayPoly || ModuleOrient == moUndef) return 0.0;
  const int n = ObjPVType == pvShdArrayRect ? GetNModInHeight(noTable, 0.03) : NModInHeight;
  return n * (ModHeightInTable() + ModSpacingY) - ModSpacingY;
}

bool TShdField::IsEqualModSize(int option, const std::string& other) const {
  using namespace field_modules_detail;
  if (PVModSizeStr.empty() || other.empty()) return false;
  if (option & 1) {
    if (std::fabs(ModTextReal(PVModSizeStr, 2) - ModTextReal(other, 2)) > 0.0005) return false;
    if (std::fabs(ModTextReal(PVModSizeStr, 3) - ModTextReal(other, 3)) > 0.0005) return false;
  }
  if (option & 2)
    return SameTextAscii(TrimSpaces(NthField(PVModSizeStr, 1, ';')), TrimSpaces(NthField(other, 1, ';')));
  return true;
}

void TShdField::CheckModSizeInArray(int option) {
  const TShdSceneContext* scene = SceneContext();
  std::vector<std::string> list;
  // A field outside a system keeps its text.
  if (scene == nullptr || !scene->ModSizeList(list)) return;
  if (list.empty()) {
    PVModSizeStr.clear();
    if (option & 4) SetDefByModules(false);
    return;
  }
  if (std::find(list.begin(), list.end(), PVModSizeStr) != list.end()) return;
  const auto same = std::find_if(list.begin(), list.end(), [this](const std::string& e) { return IsEqualModSize(1, e); });
  if (same != list.end()) {
    PVModSizeStr = *same;
    return;
  }
  // Another module altogether: a field that kept its orientation for the former one no longer holds whole modules.
  PVModSizeStr = list.front();
  if (IsDefByModules() && GetModOrientFixed() && (option & 4)) SetDefByModules(false);
}

bool TShdField::CheckDefByModules(int option, int noTable, double tol) {
  if (noTable <= 0) noTable = 1;
  CheckModSizeInArray(option);
  if (PVModSizeStr.empty()) return false;
  if (IsNewObj()) {
    if (!(option & 16)) return false;
    ModuleOrient = moLandScape;
    switch (ObjPVType) {
      case pvShdArrayTable:
      case pvShdArrayShed:
      case pvShdArrayDome: NModInLength = 5, NModInHeight = 2; break;
      case pvShdArrayRect: NModInLength = 4, NModInHeight = 2; break;
      case pvShdArrayPoly: NModInLength = 5, NModInHeight = 4; break;
      case pvShdArraySunShield: NModInLength = 6, NModInHeight = 1; break;
      default: break;
    }
    SetSensitiveLength(GetLengthFromModules(1), 1, 0.03);
    SetSensitiveHeight(GetHeightFromModules(1), 1, 0.03);
    SetDefByModules(true);
    return true;
  }
  const tModuleOrient m0 = ModuleOrient;
  const double l = GetSensitiveLength(noTable), h = GetSensitiveHeight(noTable);
  ModuleOrient = moLandScape;
  const int nl = GetNModInLength(noTable, tol), nh = GetNModInHeight(noTable, tol);
  const double dxl = l - nl * (ModLength() + ModSpacingX) + ModSpacingX;
  const double dyl = h - nh * (ModWidth() + ModSpacingY) + ModSpacingY;
  ModuleOrient = moPortrait;
  const int nlp = GetNModInLength(noTable, tol), nhp = GetNModInHeight(noTable, tol);
  const double dxp = l - nlp * (ModWidth() + ModSpacingX) + ModSpacingX;
  const double dyp = h - nhp * (ModLength() + ModSpacingY) + ModSpacingY;
  // A table that holds no module at all fits no orientation, whatever its residues.
  const bool fitL = nl > 0 && nh > 0 && std::fabs(dxl) < tol && std::fabs(dyl) < tol;
  const bool fitP = nlp > 0 && nhp > 0 && std::fabs(dxp) < tol && std::fabs(dyp) < tol;
  if ((IsDefByModules() && GetModOrientFixed()) || !(option & 1)) {
    ModuleOrient = m0;
  } else {
    bool l1 = fitL, p1 = fitP;
    if (l1 && p1) {
      if (std::fabs(dxl) < 0.001 || std::fabs(dyl) < 1.001) p1 = false;
      if (std::fabs(dxp) < 0.001 || std::fabs(dyp) < 1.001) p1 = true, l1 = false;
    }
    if (l1 && !p1) ModuleOrient = moLandScape;
    else if (p1 && !l1) ModuleOrient = moPortrait;
    else {
      const TFieldType ft = FieldType();
      if (ft == ftTrackHorizNSAxis || ft == ftTrackTiltedAxis) ModuleOrient = moPortrait;
      else if (GetModOrientFixed()) ModuleOrient = m0;
      else ModuleOrient = moLandScape;
    }
  }
  if (option & 2) {
    if (ModuleOrient == moLandScape) NModInLength = int16_t(nl), NModInHeight = int16_t(nh);
    else if (ModuleOrient == moPortrait) NModInLength = int16_t(nlp), NModInHeight = int16_t(nhp);
    else NModInLength = 1, NModInHeight = 1;
  }
  // Whole modules in either orientation define the field, whichever one it keeps: a field that fixed its
  // orientation still fits through the other, and is then resized below to the counts of the one it keeps.
  bool result = fitL || fitP;
  if (!result) result = RetryFitWithoutGap(option, noTable, tol);
  if (option & 4) {
    if (!GetModOrientFixed()) SetDefByModules(result);
    if (result && ObjPVType != pvShdArrayRect) {
      SetSensitiveLength(GetLengthFromModules(noTable), noTable, tol);
      SetSensitiveHeight(GetHeightFromModules(noTable), noTable, tol);
    }
  }
  if (option & 8) {
    constexpr const char* kEol = "\r\n";
    std::string t = Comment + kEol;
    t += "aOption = " + HexStrLW(uint32_t(option), 8).substr(1) + ", aTol = " + ReStrN(tol, 3) + kEol;
    t += "Sensitive  Length =" + ReStr(l, 7, 3) + ", Height =" + ReStr(h, 7, 3) + kEol;
    t += "Module     Length =" + ReStr(ModLength(), 7, 3) + ", Width  =" + ReStr(ModWidth(), 7, 3) + kEol;
    t += "Landscape: lNModLengthL =" + IntStr(nl, 2) + ", lNModHeightL =" + IntStr(nh, 2) + ", lDXL =" +
         ReStr(dxl, 7, 4) + ", lDYL =" + ReStr(dyl, 7, 4) + kEol;
    t += "Portrait:  lNModLengthP =" + IntStr(nlp, 2) + ", lNModHeightP =" + IntStr(nhp, 2) + ", lDXP =" +
         ReStr(dxp, 7, 4) + ", lDYP =" + ReStr(dyp, 7, 4) + kEol;
    t += "Result =  " + BoolStr(result, 5) + ", ModuleOrient = " + EnumCodeStr(ModuleOrient) + kEol;
    t += "           NModInLength = " + IntStr(NModInLength) + ", NModInHeight = " + IntStr(NModInHeight) + kEol;
    WriteLogMsg(t, "TShdField", "CheckDefByModules", ltDev);
  }
  return result;
}

}  // namespace tarvik

namespace tarvik {

tErrorRec TShdField::Read(TDOSStr& stream) {
  // A stored field is one table unless its record says how many ("NElemChamps", read with the object's tags).
  NTablesInArray = 1;
  tErrorRec e = TShdObject::Read(stream);
  DefModules = ((Calcul >> kShdFieldModulesBit) & 1u) ? foModules : foLinear;
  // Older files separated the module text's fields by "#".
  for (char& c : PVModSizeStr)
    if (c == '#') c = ';';
  return e;
}

uint32_t TShdField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  uint32_t res = TShdObject::IsEqual(ref, calculMask, compareComment);
  const auto* r = dynamic_cast<const TShdField*>(&ref);
  if (!r) return res | 1u;
  if (NTablesInArray != r->NTablesInArray) res |= 1u << 3;
  if (IsDefByModules() &&
      (TrimSpaces(PVModSizeStr) != TrimSpaces(r->PVModSizeStr) || std::fabs(ModSpacingX - r->ModSpacingX) > 0.001 ||
       std::fabs(ModSpacingY - r->ModSpacingY) > 0.001 || NModInHeight != r->NModInHeight ||
       NModInLength != r->NModInLength || ModuleOrient != r->ModuleOrient))
    res |= 1u << 4;
  const bool mine = DefModules == foModules, theirs = r->DefModules == foModules;
  if (mine != theirs ||
      (mine && (std::fabs(DXStrMod - r->DXStrMod) > 0.001 || std::fabs(DYStrMod - r->DYStrMod) > 0.001)))
    res |= 1u << 5;
  return res;
}

}  // namespace tarvik
