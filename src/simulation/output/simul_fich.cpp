/*
 * Gives the definition of a simulation's output file its starting values and default name, and
 * converts it to and from its stored forms. The variable list travels as text between the
 * definition and the preferences, and the whole definition travels as a block of lines kept by the
 * variant. Both the default name and the preferred variables depend on the parent being a variant;
 * under another parent, or none, the name is fixed and the list empty. The output folder takes no
 * part in the stored block.
 */
#include "simulation/output/simul_fich.h"

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "util/files/file_utils.h"
#include "util/files/dos_str.h"
#include "util/files/path_utils.h"
#include "util/tags/opaque_block.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/core/global_vars.h"

namespace tarvik {

TSimulFich::TSimulFich(TObjPV* aParent, std::string_view aDataPath) : TObjPV(pvSimulFile, aParent) {
  SetOutputOn(true);
  if (GlobalUnits) {
    UnitWE = GlobalUnits->EnergyUnitPref;
    UnitWR = GlobalUnits->IrradUnitPref;
    UnitWF = GlobalUnits->FlowRUnitPref;
    UnitWH = GlobalUnits->HeadUnitPref;
  }
  const TGlobalVars& gv = ThreadGlobalVars();
  // The step through unsigned char keeps characters above 127 in the 8-bit range: where char is
  // signed, the byte 0xA7 would otherwise become 0xFFA7 instead of 0x00A7.
  Separateur = gv.CSVCar != '\0' ? static_cast<char16_t>(static_cast<unsigned char>(gv.CSVCar)) : u';';
  DecimalSep = gv.DecCar != '\0' ? static_cast<char16_t>(static_cast<unsigned char>(gv.DecCar)) : u'.';
  // The folder has to be set before the default name, because NomFichWRDefault searches it for
  // files that already exist.
  NomChemin = AddChemin(aDataPath, "UserHourly");
  NomFichWr = NomFichWRDefault();
  GetVariablesFromInitVar();
}

namespace {
// Null when there is no parent or the parent is not a variant, so callers need a single test.
const TVCalcul* ParentVariant(const TObjPV* aParent) { return dynamic_cast<const TVCalcul*>(aParent); }
}  // namespace

std::string TSimulFich::NomFichWRDefault() const {
  const TVCalcul* v = ParentVariant(GetParentObj());
  if (v == nullptr) return "Hourly_Results.CSV";
  return NomFichWRDefault(v->Projet ? v->Projet->NomF : std::string(), v->NomF);
}

bool TSimulFich::ExistVariable(TVarIdent v) const {
  const TVCalcul* variant = ParentVariant(GetParentObj());
  return variant != nullptr && variant->VarList != nullptr && variant->VarList->Contains(v);
}

void TSimulFich::GetVariablesFromInitVar() {
  // Only variables the variant's results hold: without a variant list, none.
  const TVCalcul* variant = ParentVariant(GetParentObj());
  // The list is emptied rather than left alone, so no variables from an earlier parent or text
  // remain.
  if (!InitVar || variant == nullptr || variant->VarList == nullptr) {
    VarIdentWr.clear();
    return;
  }
  GetVariablesFromText(InitVar->ResultFileVal, &*variant->VarList);
}

void TSimulFich::SetVariablesToInitVar() const {
  if (InitVar) InitVar->ResultFileVal = VariablesText();
}

TSimulFich::~TSimulFich() = default;

std::unique_ptr<TTaggedObject> TSimulFich::NewInstance() const { return std::make_unique<TSimulFich>(); }

// The copy takes over folder and file name as they are, so it points to the same file as the
// source until one of them is changed.
void TSimulFich::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TSimulFich*>(&source);
  if (src == nullptr) return;  // only from another output file definition
  TObjPV::CopyInst(source);
  NomFichWr = src->NomFichWr;
  NomChemin = src->NomChemin;
  VarIdentWr = src->VarIdentWr;
  UnitWE = src->UnitWE;
  UnitWR = src->UnitWR;
  UnitWF = src->UnitWF;
  UnitWH = src->UnitWH;
  Separateur = src->Separateur;
  NCarCol = src->NCarCol;
  ASCIIFmt = src->ASCIIFmt;
  DatesFmt = src->DatesFmt;
  TypeValW = src->TypeValW;
  DecimalSep = src->DecimalSep;
}

void TSimulFich::SetOutputOn(bool aOn) {
  // Only the one bit changes: a Calcul of 2 (silent) becomes 3 when the output is switched on and
  // 2 again when it is switched off.
  Calcul = aOn ? (Calcul | kSimulFichOutputOn) : (Calcul & ~kSimulFichOutputOn);
}

void TSimulFich::SetSilent(bool aSilent) {
  Calcul = aSilent ? (Calcul | kSimulFichSilent) : (Calcul & ~kSimulFichSilent);
}

std::string TSimulFich::FilePath() const { return AddChemin(NomChemin, NomFichWr); }

std::string TSimulFich::SeparatorText() const {
  // Fixed width comes first, so the chosen Separateur has no effect in that layout.
  if (ASCIIFmt == kSimulFichFixedWidth) return " ";
  if (Separateur == 0) return {};
  // The separator is a character of the 8-bit range (';', ',', tab, space ...).
  return std::string(1, static_cast<char>(Separateur & 0xFF));
}

// For a project "Demo.PRJ" and a variant "Demo.VC1" the base is "Demo", the extension without its
// dot "VC1", and the name "Demo_VC1_HourlyRes_0.CSV". The folder is searched only when one is set
// and that name is already taken in it.
std::string TSimulFich::NomFichWRDefault(std::string_view aProjectFile, std::string_view aVariantFile) const {
  if (aProjectFile.empty()) return "Hourly_Results.CSV";
  const std::string base = NomFichSansExt(NomFichSansChemin(aProjectFile));
  std::string variantExt = ExtensionFich(aVariantFile);
  if (!variantExt.empty() && variantExt[0] == '.') variantExt.erase(0, 1);
  std::string name = base + "_" + variantExt + "_HourlyRes_0.CSV";
  if (!NomChemin.empty() && FichExiste(AddChemin(NomChemin, name))) {
    // The character before ".CSV" is the fifth from the end.
    const std::string next = GetNextFreeFileName(NomChemin, name, 2, 5);
    // An empty answer means no free name was found; the name ending in 0 then stays, although that
    // file exists.
    if (!next.empty()) name = next;
  }
  if (ASCIIFmt == kSimulFichFixedWidth) name = ChangeExtensionFich(name, "DAT");
  return name;
}

// Replaces the current list. Blanks around a name are ignored, and empty names, names that give
// viNone and variables absent from aList are skipped without an error.
void TSimulFich::GetVariablesFromText(std::string_view aText, const TVarSimulList* aList) {
  VarIdentWr.clear();
  size_t start = 0;
  while (start < aText.size()) {
    size_t end = aText.find(';', start);
    if (end == std::string_view::npos) end = aText.size();
    std::string_view name = aText.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const TVarIdent v = name.empty() ? viNone : StrToVarIdent(name);
    if (v != viNone && (aList == nullptr || aList->Contains(v))) VarIdentWr.push_back(v);
    // Steps over the separator. With "A;B;" the separators are at 1 and 3, so start becomes 4, the
    // length of the text, and the final ";" adds no empty name.
    start = end + 1;
  }
}

std::string TSimulFich::VariablesText() const {
  std::string s;
  for (TVarIdent v : VarIdentWr) s += VarIdentToStr(v) + ";";
  return s;
}

// The stored lines are joined again into a text stream, so that the block goes through the same
// Read as a definition in a file.
tErrorRec ReadSimulFichBlock(const TOpaqueBlock& aBlock, TSimulFich& bDef) {
  if (aBlock.IsEmpty()) return {};
  std::string text;
  for (const std::string& l : aBlock.Lines) text += l + "\r\n";
  auto stream = TDOSStr::FromString(std::move(text));
  const std::string folder = bDef.NomChemin;
  tErrorRec rec = bDef.Read(*stream);
  // Put back whether or not Read reported an error, so the caller's folder survives a failed
  // reading too.
  bDef.NomChemin = folder;
  return rec;
}

void WriteSimulFichBlock(TSimulFich& aDef, TOpaqueBlock& bBlock, int aIndent) {
  // Taken before the block is replaced below: a block that had content keeps its blank lines
  // before it, and a new one gets 1.
  const int32_t blank = bBlock.IsEmpty() ? 1 : bBlock.BlankBefore;
  auto out = TDOSStr::FromString({}, dosCreate);
  // The name and the indent are set on the definition itself and remain there after the writing.
  aDef.VarName = "SimulFich";
  aDef.NSPIndent = aIndent;
  aDef.Write(*out);
  bBlock = TOpaqueBlock{};
  bBlock.Lines = SplitLines(out->Text());
  while (!bBlock.Lines.empty() && bBlock.Lines.back().empty()) bBlock.Lines.pop_back();
  bBlock.BlankBefore = blank;
}

// The factory makes the object without a parent, so it starts with no variables and the name
// "Hourly_Results.CSV" until its reader fills it.
bool RegisterSimulFichClass() {
  return RegisterObjPVClass(pvSimulFile, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TSimulFich>(); });
}

}  // namespace tarvik
