// Texts of a variable list: labels by identifier, titles of unit kinds, the result export lines, the names of the
// variables, the headless tree and lists of variables, the definition table for the clipboard and two
// developer's dumps.
#include "simvars/var_list_texts.h"

#include <cstdio>

#include "simvars/var_labels.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The process's unit table, or the initial choices when the environment has not made one (tools, tests).
const TUnits& Units() {
  // Built on the first call that finds no GlobalUnits and then kept for the life of the process.
  // GlobalUnits is looked at again on each call, so a table made later takes over from then on.
  static const TUnits kInitialUnits;
  return GlobalUnits ? *GlobalUnits : kInitialUnits;
}

// Adds to n without resetting it, so the caller must start it at zero. Parents count as well as
// children: two groups holding three and one variables give 6.
void CountNodes(const std::vector<TVarTreeNode>& nodes, int& n) {
  for (const TVarTreeNode& node : nodes) {
    ++n;
    CountNodes(node.Children, n);
  }
}

// Depth-first search: a node is tested before its children, and its children before its next
// sibling, so the first match in display order wins. The pointer goes into the vector's own
// storage, and adding nodes to that vector can invalidate it.
TVarTreeNode* FindNode(std::vector<TVarTreeNode>& nodes, TVarIdent aData) {
  for (TVarTreeNode& node : nodes) {
    if (node.Data == aData) return &node;
    if (TVarTreeNode* found = FindNode(node.Children, aData)) return found;
  }
  return nullptr;
}

// Asks for the separator on each call instead of caching it, so a changed setting shows up in the
// next text produced.
std::string SepStr() { return std::string(1, GetSeparCar()); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The tree model

TVarTreeNode* TVarTreeModel::FindByData(TVarIdent aData) { return FindNode(Nodes, aData); }

int TVarTreeModel::NodeCount() const {
  int n = 0;
  CountNodes(Nodes, n);
  return n;
}

// ---------------------------------------------------------------------------------------------------------------
// By identifier

std::string TVarSimulList::Libelle(TVarIdent aVarIdent) {
  // The label does not need the variable to be in the list.
  TVarSimul probe(this, OwnerObject(), aVarIdent);
  // The probe is built from an identifier alone, so its fields are filled here before the label is
  // read from it.
  probe.SetDefaultValues('*', kAllVarCategories);
  return probe.Libelle(stNone, false, false);
}

// An identifier that is not in the list gives an empty string, which the caller cannot tell from a
// variable whose ShortLib is empty.
std::string TVarSimulList::ShortLib(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ShortLib : std::string();
}

std::string TVarSimulList::Acronym(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->Acronym : std::string();
}

// vtUndef stands for "not in the list", so callers need no separate check for presence.
tUnitVarType TVarSimulList::VarType(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->VarType : tUnitVarType::vtUndef;
}

tVarAcc TVarSimulList::VarAcc(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->VarAcc : vaNone;
}

std::string TVarSimulList::VarNameList() const {
  std::string s;
  for (const TVarSimul* v : *this) {
    if (v == nullptr) continue;
    // The separator goes before each name but the first, so the text has no trailing comma and an
    // empty list gives an empty string.
    if (!s.empty()) s += ", ";
    s += VarIdentToStr(v->VarIdent);
  }
  return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Titles and export lines

std::string TVarSimulList::VarTypeTitle(tUnitVarType aVarType, bool aUnits, tVarAcc aVarAcc, tUnitIdent aUnit) {
  using enum tUnitVarType;
  // Hourly values are titled as rates and longer steps as totals: vtEnergy reads "Power" with
  // vaHour but "Energy" with vaDay, vaMonth or vaYear. Types without such a pair keep one title.
  const bool hourly = aVarAcc == vaHour;
  std::string_view key;
  switch (aVarType) {
    case vtEnergy: key = hourly ? "Power" : "Energy"; break;
    case vtIrrad: key = hourly ? "Irradiance" : "Irradiation"; break;
    case vtTemper: key = "Temperature"; break;
    case vtWindVel: key = "WindVel"; break;
    case vtVoltage: key = "Voltage"; break;
    case vtCurrent: key = "Current"; break;
    case vtFlowR: key = hourly ? "Flowrate" : "Volume"; break;
    case vtHead: key = "Head"; break;
    case vtEffic: key = "Efficiency"; break;
    default: break;
  }
  // A type without a case above has no key, so T is not called and the title stays empty; with
  // aUnits set the text then begins with the two spaces that precede the unit.
  std::string title = key.empty() ? std::string() : T(key, toCapital);
  if (aUnits) {
    tUnitIdent unit = aUnit;
    // uiNone means that the caller leaves the choice to the unit table. Any other aUnit is shown
    // as given, without checking that it suits aVarType.
    if (unit == uiNone) {
      tUnitType unitType = utUndef;
      switch (aVarAcc) {
        case vaHour: unitType = utHour; break;
        case vaDay: unitType = utDay; break;
        case vaMonth: unitType = utMonth; break;
        case vaYear: unitType = utYear; break;
        default: break;
      }
      unit = Units().UnitByVType(aVarType, aVarAcc, unitType, ucCurrent, usUnits);
    }
    title += "  " + TUnits::UName(unit, true);
  }
  return title;
}

// Returns the names and fills bUnitLine in parallel, one field per identifier, so the columns of
// both lines match. Each field is followed by the separator, the last one too: two variables A and
// B with ';' give "A;B;". A variable missing from the list keeps its name and gets an empty unit
// field. Previous content of bUnitLine is discarded.
std::string TVarSimulList::ResultsVarLine(const std::vector<TVarIdent>& aVarResList, std::string& bUnitLine,
                                          const TUnits* aUnits, char aSepar) const {
  const std::string sep = aSepar != '\0' ? std::string(1, aSepar) : SepStr();
  const TUnits& units = aUnits != nullptr ? *aUnits : Units();
  std::string line;
  bUnitLine.clear();
  for (TVarIdent id : aVarResList) {
    line += VarIdentToStr(id) + sep;
    const TVarSimul* v = VarSimulByIdent(id);
    if (v != nullptr)
      bUnitLine += TUnits::UName(units.UnitByVType(v->VarType, vaYear, utGlob, ucCurrent, usUnits)) + sep;
    else
      bUnitLine += sep;
  }
  return line;
}

// Writes the values in the column order of ResultsVarLine. Both ask the unit table the same
// question (vaYear, utGlob, ucCurrent), so pass the same aVarResList, aUnits and aSepar to both,
// or values and units will no longer correspond.
std::string TVarSimulList::ResultsValuesLine(const std::vector<TVarIdent>& aVarResList, int aNCSignif,
                                             const TUnits* aUnits, char aSepar) {
  const std::string sep = aSepar != '\0' ? std::string(1, aSepar) : SepStr();
  const TUnits& units = aUnits != nullptr ? *aUnits : Units();
  // Keeps the count within 1 to 15, which also makes the narrowing to uint8_t below lossless and
  // nSignif - 1 never negative: 0 becomes 1, 20 becomes 15.
  const int nSignif = std::clamp(aNCSignif, 1, 15);
  std::string line;
  for (TVarIdent id : aVarResList) {
    TVarSimul* v = VarSimulByIdent(id);
    if (v != nullptr) {
      const tUnitIdent unit = units.UnitByVType(v->VarType, vaYear, utGlob, ucCurrent, usUnits);
      const double x = v->ValueN(14, vaYear, unit, 1.0);
      // Factors may use as many decimals as the significant digits allow, while other types stop
      // at 3. With aNCSignif = 6 a factor can show 5 decimals.
      const int maxDec = v->VarType == tUnitVarType::vtFactor ? nSignif - 1 : 3;
      line += ReStrSignif(x, 0, static_cast<uint8_t>(nSignif), static_cast<uint8_t>(maxDec));
    }
    // Written for a missing variable too, so that its empty field holds the column.
    line += sep;
  }
  return line;
}

// ---------------------------------------------------------------------------------------------------------------
// Tree and lists

void TVarSimulList::FillTreeView(TVarTreeModel* TreeView, bool aAcronym) {
  if (TreeView == nullptr) return;
  TreeView->Clear();
  // One scratch variable serves for all headings: SetGroupVar turns it into the group of the
  // variable at hand, and its VarIdent then identifies the group node.
  TVarSimul heading(this, OwnerObject(), viNone);
  for (TVarSimul* v : *this) {
    if (v == nullptr || v->VarIdent == viNone || v->VarIdent == viFlags || v->VarIdent == viTMeas) continue;
    heading.SetGroupVar(v->VarIdent);
    TVarTreeNode* group = TreeView->FindByData(heading.VarIdent);
    // Groups are looked up in the whole tree, so variables of one group end up under one node even
    // when they are not neighbours in the list. Groups appear in the order of their first
    // variable.
    if (group == nullptr) {
      TreeView->Nodes.push_back(
          TVarTreeNode{DelFirstChars(heading.Libelle(stNone, false, false), 4), heading.VarIdent, {}});
      // Taken after push_back, which may move the nodes; a pointer obtained earlier would dangle.
      group = &TreeView->Nodes.back();
    }
    std::string text = v->Libelle(stNone, false, false);
    if (aAcronym) text = VarIdentToStr(v->VarIdent) + " - " + text;
    group->Children.push_back(TVarTreeNode{std::move(text), v->VarIdent, {}});
  }
}

// Refills aStrings from scratch. Headings carry viNone as their data, which tells them apart from
// selectable entries. The result stays -1 when aVarIdSel matches no entry.
int TVarSimulList::FillListeVar(TVarStrings& aStrings, TVarIdent aVarIdSel, bool aInsertGroups, bool aPlotsDataMes,
                                bool aAffFlags) {
  int result = -1;
  aStrings.clear();
  TVarSimul heading(this, OwnerObject(), viNone);
  TVarIdent lastHeading = viNone;
  bool anyHeading = false;
  for (int i = 0; i < Count(); ++i) {
    TVarSimul* v = Items(i);
    if (v == nullptr || v->VarIdent == viTMeas) continue;
    // The flags variable is listed only on request, and only if at least one flag is set in the
    // hourly or daily values.
    if (v->VarIdent == viFlags && !(aAffFlags && (v->ORFlags(vaHour) != 0 || v->ORFlags(vaDay) != 0))) continue;
    if (aInsertGroups) {
      heading.SetGroupVar(v->VarIdent);
      // A heading is written whenever the group differs from that of the preceding entry, so a
      // group that comes back later gets a second heading, unlike in FillTreeView. anyHeading
      // forces the first one even if its identifier equals the initial viNone.
      if (!anyHeading || heading.VarIdent != lastHeading) {
        aStrings.push_back(TVarStringItem{heading.Libelle(stNone, false, false), viNone});
        lastHeading = heading.VarIdent;
        anyHeading = true;
      }
    }
    aStrings.push_back(TVarStringItem{v->Libelle(stNone, false, false), v->VarIdent});
    if (v->VarIdent == aVarIdSel) result = i;
  }
  if (aPlotsDataMes) {
    for (TVarIdent id : {viM_Graph, viMI_O, viMInvEff, viM_Yr, viM_YNorm, viM_FNorm, viM_PR}) {
      // The inverter efficiency entry is offered for grid systems only; the other plots do not
      // depend on SystemType.
      if (id == viMInvEff && SystemType != stGrid) continue;
      // These entries need not be variables of the list, which is why the label comes from the
      // lookup by identifier.
      aStrings.push_back(TVarStringItem{Libelle(id), id});
      if (id == aVarIdSel) result = static_cast<int>(aStrings.size());
    }
  }
  return result;
}

// Keeps only variables whose own VarAcc is vaHour; those with any other accumulation are left out.
void TVarSimulList::FillListeHor(TVarStrings& Strings) const {
  Strings.clear();
  for (TVarSimul* v : *this)
    if (v != nullptr && v->VarAcc == vaHour) Strings.push_back(TVarStringItem{v->Libelle(stNone, false, false), v->VarIdent});
}

// ---------------------------------------------------------------------------------------------------------------
// Definition table

std::vector<std::string> TVarSimulList::DefinitionLines() const {
  // Fetched once so that the heading and all rows use the same separator.
  const std::string s = SepStr();
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(Count()) + 1);
  std::string head;
  for (const char* title : {"No", "VarIdent", "VarType", "VarAcc", "VarMode", "VarStore", "VarAssoc1", "VarAssoc2",
                            "VarAssoc3", "VarAssoc4", "OldIndex", "Acronym", "Libelle", "ShortLib"}) {
    if (!head.empty()) head += s;
    head += title;
  }
  // The heading ends with a line break of its own, so that an empty line follows it.
  lines.push_back(head + "\r\n");
  int i = 0;
  for (TVarSimul* v : *this) {
    if (v == nullptr) {
      // An empty slot gives no row but still uses up its number, so "No" remains the position in
      // the list: with slot 1 empty the rows read 0, 2, 3.
      ++i;
      continue;
    }
    std::string line = std::to_string(i++);
    for (std::string_view name :
         {VarIdentName(v->VarIdent), EnumName(v->VarType), EnumName(v->VarAcc), EnumName(v->VarMode),
          EnumName(v->VarStore), VarIdentName(v->VarAssoc1), VarIdentName(v->VarAssoc2),
          VarIdentName(v->VarAssoc3), VarIdentName(v->VarAssoc4)}) {
      line += s;
      line += name;
    }
    // These fields complete the row in the order of the heading titles; a column added or moved
    // must change in both places.
    line += s + std::to_string(v->OldIndex) + s + v->Acronym + s + v->Libelle(stNone, false, false) + s + v->ShortLib;
    lines.push_back(std::move(line));
  }
  return lines;
}

void TVarSimulList::StoreValuesToClipBoard() const {
  TClipBStr clip(1, 2048);
  // In a command line run the same lines also go to standard output, besides the clipboard.
  const bool console = RuntimeEnv().RunContext == rcCommandLine;
  for (const std::string& line : DefinitionLines()) {
    clip.WriteLn(line);
    if (console) std::printf("%s\n", line.c_str());
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Developer's dumps

std::string TVarSimulList::DisplayStr(int Opt) {
  // Opt is a set of bits. Any of 2, 4 or 8 lists the variables; 4 adds the value and 8 the mode
  // and array address; 16 adds the current simulation indices. Opt = 20 therefore gives values and
  // indices, and Opt = 0 the date range alone.
  const auto date = [](const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", false, '/', ':'); };
  std::string s = "Values from " + date(DateBeg) + " to " + date(DateEnd);
  if (Opt & (2 | 4 | 8)) {
    s += "\r\n" + std::to_string(Count()) + " variables defined:";
    // The store mode belongs to the list, so it is formatted once and repeated on each row.
    const std::string storeMode = PadRight(StoreModeToStr(StoreMode()), 8);
    for (TVarSimul* v : *this) {
      if (v == nullptr) continue;
      s += "\r\n" + PadRight(VarIdentToStr(v->VarIdent), 12) + ",, StoreMode = vs" + storeMode + ", VarAcc = va" +
           PadRight(VarAccStr(v->VarAcc), 6);
      if (Opt & 4) {
        using enum tUnitVarType;
        // Fixed units keep the dump independent of the user's unit choices; types not named below
        // go on with uiNone.
        tUnitIdent unit = uiNone;
        switch (v->VarType) {
          case vtEnergy: unit = uikWh; break;
          case vtIrrad: unit = uikWh_m2; break;
          case vtTemper: unit = uiDegC; break;
          case vtWindVel: unit = uim_s; break;
          default: break;
        }
        s += ", Value = " + ReStr(v->ValueN(13, vaYear, unit, 1.0), 8, 2) + " " + TUnits::UName(unit);
      }
      if (Opt & 8) {
        s += "\r\nVarMode = " + VarModeToStr(v->VarMode) + ", ValHorSingle = " + ArrayAddressStr(v->ValHorSingle);
      }
    }
  }
  if (Opt & 16) {
    s += "\r\nNo actuel des variables de simulation:  DateSim = " + date(DateSim) + "\r\nNoValA/H/D/MSim = " +
         std::to_string(NoValASim) + ",  " + std::to_string(NoValHSim) + ",  " + std::to_string(NoValDSim) + ",  " +
         std::to_string(NoValMSim);
  }
  return s;
}

// An empty aVarIdents means every variable of the list. A filled one prints exactly its own
// members, including those the list lacks, which read "not defined". Output follows the numeric
// order of the identifiers, not that of the list.
std::string TVarSimulList::DisplayValues(const TVarIdentSet& aVarIdents, int aNoVal, tVarAcc aVarAcc) {
  const auto date = [](const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", false, '/', ':'); };
  std::string s;
  // The list's mode decides the header only, and a mode not tested here gives none. How each value
  // is read depends on the variable's own fStoreMode further down.
  const tStoreMode mode = StoreMode();
  if (mode == smWord || mode == smSingle)
    s = "Record " + VarAccStr(aVarAcc) + " no " + std::to_string(aNoVal) + ",  " + date(DateMes(aNoVal, aVarAcc)) +
        "\r\n\r\n";
  else if (mode == smSimul)
    s = "Simul. " + std::to_string(NoValHSim) + " / " + std::to_string(NValHour()) + ",  " + date(DateSim) + "\r\n";
  for (int i = 1; i <= static_cast<int>(kLastVarIdent); ++i) {
    const TVarIdent id = static_cast<TVarIdent>(i);
    if (aVarIdents.empty() ? !Contains(id) : !VarIdentInSet(id, aVarIdents)) continue;
    s += VarIdentToStr(id) + " = ";
    TVarSimul* v = VarSimulByIdent(id);
    if (v == nullptr) {
      s += " not defined";
    } else if (v->fStoreMode == smSimul) {
      // In simulation mode the value is the current hour, NoValHSim, so aNoVal and aVarAcc have no
      // effect here. A variable without data reports its VarStore instead of a number.
      if (v->HoldsData()) {
        // vtVolPmp is shown as a volume in uim3 instead of the hourly unit that the table would
        // choose.
        const tUnitIdent unit = v->VarType == tUnitVarType::vtVolPmp
                                    ? uim3
                                    : Units().UnitByVType(v->VarType, vaHour, utHour, ucCurrent, usUnits);
        s += ReStr(v->ValueN(NoValHSim, vaHour, unit, 1.0), 0, 3) + " " + TUnits::UName(unit);
      } else {
        s += " Not available: VarStore=" + VarStoreToStr(v->VarStore);
      }
    } else {
      const tUnitIdent unit = Units().UnitByVType(v->VarType, aVarAcc, utGlob, ucCurrent, usUnits);
      s += ReStr(v->ValueN(aNoVal, aVarAcc, unit, 1.0), 0, 3) + " " + TUnits::UName(unit);
    }
    s += "\r\n";
  }
  return s;
}

}  // namespace tarvik
