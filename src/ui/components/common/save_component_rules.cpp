/*
 * Decides from an object's kind, name and change flags what the save dialog may offer and accept,
 * keeping no state between calls. SaveComponentButtons answers when the dialog is filled,
 * SaveNameRefusal when a changed component is about to be saved, as its name may have changed in
 * between. Both rest on the same name checks.
 */
#include "ui/components/common/save_component_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "project/economics/price_list.h"
#include "util/files/path_utils.h"
#include "util/text/text_tokens.h"

namespace tarvik::ui {

namespace {

// Strips blanks from both ends and upper-cases the rest, so " default_a.rlt " gives
// "DEFAULT_A.RLT". A text of blanks gives an empty string. The casts to unsigned char matter: the
// character functions are undefined for negative values.
std::string SaveRulesUpperTrim(std::string_view aText) {
  size_t b = 0, e = aText.size();
  while (b < e && std::isspace(static_cast<unsigned char>(aText[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(aText[e - 1]))) --e;
  std::string s(aText.substr(b, e - b));
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool SaveRulesNameInvalid(const TObjPV& aObj) {
  return VerifNomFichStrict(aObj.NomF, ObjPVTypeExt(aObj.ObjPVType, false), false) != 0;
}

}  // namespace

bool IsDefaultRegulator(const TObjPV& aObj) {
  if (aObj.ObjPVType != pvRegulator && aObj.ObjPVType != pvRegulPumping) return false;
  const std::string name = SaveRulesUpperTrim(aObj.NomF);
  // These must stay in upper case and keep their extension, because the whole upper-cased file
  // name is compared with them.
  static const std::array<std::string_view, 3> kDefaults = {"UNIVERSAL_CONTROLLER_LA_DIRECT.RLT",
                                                            "UNIVERSAL_CONTROLLER_LA_MPPT.RLT",
                                                            "UNIVERSAL_CONTROLLER_LA_DCDC.RLT"};
  if (std::find(kDefaults.begin(), kDefaults.end(), name) != kDefaults.end()) return true;
  // Matches the prefix at position 0 only: default_a.rlt passes, my_default_a.rlt does not.
  return name.rfind("DEFAULT_", 0) == 0;
}

// The price-only case comes last because it overrides the rest: an object whose file is missing
// first loses Save, then gets it back when only its prices changed. In every outcome Save or Save
// as is offered.
TSaveComponentButtons SaveComponentButtons(const TObjPV& aObj, bool aComponentChanged, bool aPriceChanged,
                                           bool aFileExists) {
  TSaveComponentButtons b;
  b.SaveMode = aObj.ObjPVType == pvModule || aObj.ObjPVType == pvGInverter;
  if (aObj.IsNewComment() || SaveRulesNameInvalid(aObj) || !aFileExists || IsDefaultRegulator(aObj) ||
      aObj.ObjPVType == pvMeteoTransp)
    b.Save = false;
  if (aPriceChanged && !aComponentChanged) {
    b.Save = true;
    b.SaveAs = false;
    b.SaveMode = false;
  }
  return b;
}

// The kinds listed first accept whatever name they carry. The default controller test precedes the
// general one, so a controller failing both is reported as a default; the form then asks
// SaveNameNotSignificant itself to show both messages.
tSaveNameRefusal SaveNameRefusal(const TObjPV& aObj) {
  switch (aObj.ObjPVType) {
    case pvMeteoTransp:
    case pvHorizon:
    case pvVCalcul:
    case pvDimensGrid:
    case pvDimensIsole:
      return tSaveNameRefusal::None;
    default:
      break;
  }
  if (IsDefaultRegulator(aObj)) return tSaveNameRefusal::DefaultRegulator;
  if (SaveNameNotSignificant(aObj)) return tSaveNameRefusal::NotSignificant;
  return tSaveNameRefusal::None;
}

bool SaveNameNotSignificant(const TObjPV& aObj) {
  // The extension is dropped on both sides, so a new object's name is recognised whatever its
  // extension or case. A kind without such a name is judged on validity alone.
  const std::string newName = SaveRulesUpperTrim(NomFichSansExt(ObjPVTypeNewFileName(aObj.ObjPVType)));
  return SaveRulesNameInvalid(aObj) || (!newName.empty() && SaveRulesUpperTrim(NomFichSansExt(aObj.NomF)) == newName);
}

std::string SaveAsFileMask(tObjPVType aKind, std::string_view aProjectFile) {
  if (aKind == pvVCalcul) return NomFichSansExt(aProjectFile) + ".V??";
  if (aKind == pvVCalculMes) return NomFichSansExt(aProjectFile) + ".CM?";
  return "*" + ObjPVTypeExt(aKind, true);
}

bool SaveAsUsesObjectList(tObjPVType aKind) {
  switch (aKind) {
    case pvSite:
    case pvModule:
    case pvGInverter:
    case pvDCConverter:
    case pvBattery:
    case pvPump:
    case pvAddress:
    case pvClient:
      return true;
    default:
      return false;
  }
}

bool IsCommercialComponentKind(tObjPVType aKind) {
  switch (aKind) {
    case pvModule:
    case pvGInverter:
    case pvDCConverter:
    case pvBattery:
    case pvRegulator:
    case pvGenerator:
    case pvPump:
    case pvRegulPumping:
      return true;
    default:
      return false;
  }
}

// DC converters are left out although they count as commercial. A component without commercial
// data also falls back to the file name.
std::string SaveComponentFileLine(const TObjPV& aObj) {
  if (aObj.ObjPVType != pvDCConverter && IsCommercialComponentKind(aObj.ObjPVType))
    if (const TCommercial* c = ComponentCommercial(&aObj)) return c->Model + "  of  " + c->Manufacturer;
  return aObj.NomF;
}

// The result carries extra characters and is meant for display; file access needs the unwrapped
// path.
std::string WrapPathForLabel(const std::string& aPath, int aWidth) {
  // A break after a folder separator lets the word-wrapping label fold the path at its own width; "/" is this
  // platform's separator, the backslash is kept for a path written on another machine. The break is a zero-width
  // space rather than a blank: the label folds there all the same, and a path it need not fold shows no blank that
  // would read as part of a folder's name.
  return InsertLineBreaks(aPath, aWidth, kPathBreak, "/\\");
}

}  // namespace tarvik::ui
