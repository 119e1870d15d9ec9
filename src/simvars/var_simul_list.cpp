// The variable list: membership, owner data, file forms, copy, comparison and the choice of hourly variables.
// The simulation buffers are in var_list_buffers.cpp, the texts in var_list_texts.cpp, the tag elements in
// var_tags.cpp.
#include "simvars/var_simul_list.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <utility>

#include "base/objects/obj_pv.h"
#include "simvars/var_accum_plan.h"
#include "simvars/var_simul.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tags_enum.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Identifiers that keep hourly values by default, for every system kind and for each kind.
constexpr TVarIdent kHourCommon[] = {
    viHSol,    viAzSol,   viAngInc,  viAngProf, viPlTilt,  viPlAzim,  viPhiAng,  viPhiInFr, viGlobHor, viDiffHor,
    viT_Amb,   viPrecWat, viDifIHor, viCircHor, viHBndVrt, viAlbVrt,  viCircNor, viBeamTrp, viDifITrp, viCircTrp,
    viHBndTrp, viAlbTrp,  viGlobTrp, viGincThr, viGlobInc, viDifSInc, viAlb_Inc, viCircInc, viGlobEff, viDiffEff,
    viAlb_Eff, viSpctCor, viArrayON, viTArray,  viTArrWtd, viPRTAux,  viGlobGnd, viBkVFLss, viBackShd, viDifSBak,
    viGlobBak, viReflFrt, viReflBck, viBmIncBk, viBmSFBak, viBIAMFBk, viBeamBak, viEArrNom, viEArrMPP, viEArray,
    viIArray,  viUArray};
// These tables hold only what a system kind adds; DefaultHourlyVars and SetDefaultValHour both
// take them together with kHourCommon, so a change here reaches both.
constexpr TVarIdent kHourGrid[] = {viInvLoss, viEACOhmL, viEMVOhmL, viEHVOhmL, viEMVTrfL, viEHVTrfL, viEOutInv,
                                   viE_Grid,  viE_Avail, viE_User,  viEBatCh,  viEBatDis, viSOC_End, viSOWCycl,
                                   viSOWStat, viEUnused, viEFrGrid, viEReGrid, viEApGrid};
constexpr TVarIdent kHourDCGrid[] = {viMPPLoss, viEUnused, viLigLoss, viE_User};
constexpr TVarIdent kHourBattery[] = {viEUnused, viSOC_End, viU_Batt,  viIBatCh, viIBatDis,
                                      viSOWCycl, viSOWStat, viE_User, viE_Load};
constexpr TVarIdent kHourPumping[] = {viU_Pump, viI_Pump, viE_PmpOp, viPump_ON,
                                      viFlRate, viH_Pump, viWPumped, viWStored};

// N is deduced from the table, so an entry can be added to a table without keeping a count in
// step.
template <size_t N>
bool InArray(const TVarIdent (&a)[N], TVarIdent v) {
  return std::find(std::begin(a), std::end(a), v) != std::end(a);
}

bool InSet(const TVarIdentSet& set, TVarIdent v) { return std::find(set.begin(), set.end(), v) != set.end(); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Enumerator

bool TVarSimulListEnumerator::MoveNext() {
  // The index moves before it is tested, so an enumerator has to start one place before the first
  // item. A null item ends the walk just as the end of the list does.
  ++FCurrentIdx;
  if (FList == nullptr || FCurrentIdx >= FList->Count()) return false;
  FCurrent = FList->Items(FCurrentIdx);
  return FCurrent != nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation and the base list

TVarSimulList::TVarSimulList(const TVarOwnerContext* aParent) : Parent(aParent) {
  NSPIndent = 0;
  ParentType = ptUndef;
  if (Parent != nullptr) {
    // The class tests of the owner, in this order: a variant (a measured-data variant too), a meteo object
    // (measured data too), one simulation of a series.
    if (Parent->IsCalcVariant() || Parent->IsMeasVariant())
      ParentType = ptVCalcul;
    else if (Parent->IsMeteo() || Parent->IsDataMes())
      ParentType = ptMeteo;
    else if (Parent->IsSimulSpec())
      ParentType = ptSimulSpec;
  }
  DateBeg = TDate{0, 0, 0, 0, 0, 0};
  DateEnd = TDate{0, 0, 0, 0, 0, 0};
  // An owner of another class gets a warning, a null owner none: a list without owner is a normal
  // case and simply has no period.
  if (ParentType == ptUndef) {
    if (Parent != nullptr) ShowWarning("Autres parents: à développer", "TVarSimulList.Create");
  } else {
    // The result can be ignored: when the owner has no period, OwnerPeriod leaves both dates at
    // the zeros set above, and the month test below then skips the one-year rule.
    OwnerPeriod(DateBeg, DateEnd);
  }
  // A list without a period keeps its zero dates: the one-year rule needs a calendar date to count from.
  if (DateBeg.Month != 0) DateEnd = TDateOneYearEnd(DateBeg, DateEnd);
  // The running program's version stands until SetSystemParams replaces it with the one stored in
  // the owner.
  FileVersion = RuntimeVersion();
}

TVarSimulList::~TVarSimulList() { Clear(); }

int TVarSimulList::Add(std::unique_ptr<TVarSimul> aVarSimul) {
  // The raw pointer is taken before the move, which leaves aVarSimul empty. As the new variable
  // comes last, IndexAdd is enough: an earlier one with the same identifier keeps its index entry,
  // and no rebuild is needed.
  TVarSimul* v = aVarSimul.get();
  fItems.push_back(std::move(aVarSimul));
  fAccumPlan.reset();
  IndexAdd(v);
  return Count() - 1;
}

void TVarSimulList::Insert(int index, std::unique_ptr<TVarSimul> aVarSimul) {
  // A negative index inserts at the front and one past the end appends, so the iterator below
  // stays within the list.
  index = std::clamp(index, 0, Count());
  fItems.insert(fItems.begin() + index, std::move(aVarSimul));
  fAccumPlan.reset();
  RebuildIndex();  // the inserted variable may now come before another of the same identifier
}

void TVarSimulList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // The variable is moved out before the erase, so it stays alive while the two calls below
  // compare its address with the raw pointers the list keeps. It is freed on return, when none of
  // those pointers names it any more.
  std::unique_ptr<TVarSimul> v = std::move(fItems[static_cast<size_t>(index)]);
  fItems.erase(fItems.begin() + index);
  fAccumPlan.reset();
  ForgetRunSlot(v.get());
  AfterRemoval(v.get());
}

void TVarSimulList::ForgetRunSlot(const TVarSimul* v) {
  if (!fRunSlots) return;
  // The slots are plain pointers that own nothing. The loop goes through all of them, so a
  // variable standing in several slots is cleared from each.
  for (TVarSimul*& slot : fRunSlots->Vars)
    if (slot == v) slot = nullptr;
}

// Compares addresses, not identifiers, so two variables with the same identifier are told apart.
// Gives -1 when the variable is not in the list.
int TVarSimulList::IndexOf(const TVarSimul* aVarSimul) const {
  for (int i = 0; i < Count(); ++i)
    if (fItems[static_cast<size_t>(i)].get() == aVarSimul) return i;
  return -1;
}

// The index, the run slots and the two named pointers all point into the items without owning
// them, so they have to be emptied together with the list.
void TVarSimulList::Clear() {
  for (auto& v : fItems) v.reset();
  fItems.clear();
  fAccumPlan.reset();
  fRunSlots.reset();
  fIndex.fill(nullptr);
  VarSimulTMeas = nullptr;
  VarSimulFlags = nullptr;
}

void TVarSimulList::IndexAdd(TVarSimul* v) {
  if (v == nullptr) return;
  const int id = static_cast<int>(v->VarIdent);
  // The first variable of an identifier takes the entry and later duplicates leave it alone, so
  // VarSimulByIdent returns the one that stands first in the list. Identifier 0 and values beyond
  // the table are not indexed.
  if (id > 0 && id < kIndexSize && fIndex[static_cast<size_t>(id)] == nullptr) fIndex[static_cast<size_t>(id)] = v;
}

// Expects that the variable has already left fItems, otherwise the rebuild would index it again.
// The pointer is only compared, never followed.
void TVarSimulList::AfterRemoval(TVarSimul* v) {
  if (v == VarSimulTMeas) VarSimulTMeas = nullptr;
  if (v == VarSimulFlags) VarSimulFlags = nullptr;
  RebuildIndex();
}

void TVarSimulList::RebuildIndex() {
  fAccumPlan.reset();
  fIndex.fill(nullptr);
  // Going through the items in list order is what gives each entry to the first variable of its
  // identifier.
  for (auto& v : fItems) IndexAdd(v.get());
}

// ---------------------------------------------------------------------------------------------------------------
// Owner data

bool TVarSimulList::OwnerPeriod(TDate& dateBeg, TDate& dateEnd) const {
  if (Parent == nullptr || ParentType == ptUndef) return false;
  // The dates of a variant come before the general period of an owner. When the result is false,
  // neither argument has been written, and the constructor relies on that.
  if (const TVariantContext* variant = Parent->AsVariant()) {
    dateBeg = variant->DateDebS();
    dateEnd = variant->DateFinS();
    return true;
  }
  if (!Parent->HasPeriod()) return false;
  dateBeg = Parent->PeriodBegin();
  dateEnd = Parent->PeriodEnd();
  return true;
}

TTaggedObject* TVarSimulList::OwnerObject() const { return Parent != nullptr ? Parent->AsObjPV() : nullptr; }

// Copies into the list what reading needs to know about its owner; the three readers call it
// before their first variable. A field the owner's class does not provide keeps its former value.
void TVarSimulList::SetSystemParams() {
  if (Parent == nullptr) return;
  if (Parent->IsCalcVariant() || Parent->IsMeasVariant()) {
    if (Parent->HasVersion()) FileVersion = Parent->GetVersion();
    SystemType = Parent->SystemType();
    PNomArray = Parent->PNomArray();
    IsConcentrating = Parent->IsConcentrating();
  }
  if (Parent->IsMeteo() || Parent->IsDataMes()) {
    if (Parent->HasVersion()) FileVersion = Parent->GetVersion();
  }
  if (Parent->IsDataMes()) {
    if (Parent->HasVersion()) FileVersion = Parent->GetVersion();
    SystemType = Parent->SystemType();
    PNomArray = Parent->PNomArray();
  }
}

// Null unless the owner is a variant. The constructor gives ptVCalcul to measured-data variants as
// well, so these pass the first test too.
const TSystemContext* TVarSimulList::SystemeParent() const {
  if (Parent == nullptr || ParentType != ptVCalcul) return nullptr;
  const TVariantContext* variant = Parent->AsVariant();
  return variant != nullptr ? variant->Systeme() : nullptr;
}

const TArrayContext* TVarSimulList::MainArrayParent() const {
  if (Parent == nullptr || ParentType != ptVCalcul) return nullptr;
  const TVariantContext* variant = Parent->AsVariant();
  return variant != nullptr ? variant->MainArray() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Reading and writing

void TVarSimulList::AddFullDurationVar(int aIndex) {
  // Builds the duration variable with 1.0 in each hour. The caller makes sure that the list has
  // none yet.
  TVarSimul* tMeas = CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
  VarSimulTMeas = tMeas;
  // The count is held to both NValHor and the real buffer size, with a negative NValHor taken as
  // 0, so the fill cannot run past the buffer.
  const size_t n = std::min(static_cast<size_t>(std::max(tMeas->NValHor, 0)), tMeas->ValHorSingle.size());
  std::fill(tMeas->ValHorSingle.begin(), tMeas->ValHorSingle.begin() + static_cast<std::ptrdiff_t>(n), 1.0f);
  tMeas->Accum_SetWordMode();
  // The new variable was appended, so turning the tail brings it to aIndex and moves the others
  // one place back: with A, B, C, T and aIndex 1 the list becomes A, T, B, C. An index of -1
  // leaves it at the end. Only the owning pointers move, so the identifier index stays valid.
  if (aIndex >= 0 && aIndex < Count() - 1)
    std::rotate(fItems.begin() + aIndex, fItems.end() - 1, fItems.end());
}

tErrorRec TVarSimulList::Read(TDOSStr& S) {
  tErrorRec result;
  try {
    // A positive indentation or a series simulation means the tagged text form, anything else the
    // binary records.
    result = (NSPIndent > 0 || ParentType == ptSimulSpec) ? ReadTagList(S) : ReadBinary(S);
    // A file without duration variable counts every hour in full.
    if (VarSimulTMeas == nullptr && TDateDayDiff(DateEnd, DateBeg) > 0) AddFullDurationVar(-1);
    WriteLogMsg("Sortie, read " + std::to_string(Count()) + " variables", "TVarSimulList", "Read", ltNorm);
  } catch (const std::exception& e) {
    // A reader gives its failure back as a record: the caller stops on it, nothing unwinds through the callers.
    ReportError(e.what(), "TVarSimulList", "Read");
    // Whatever the reader had recorded is discarded, so the record describes the exception alone.
    // Position and size tell how far the reading got; variables added before the failure remain in
    // the list.
    result = {};
    result.SetError(efGEN_ReadFileAbort, {}, std::to_string(S.Position()), std::to_string(S.Size()),
                    S.NomFich.empty() ? std::string(e.what()) : S.NomFich + ": " + e.what());
    result.EFileName = S.NomFich;
  }
  return result;
}

// Names that ReadTagList skips without the warning it logs for other unknown identifiers.
bool TVarSimulList::IsObsoleteVarIdent(std::string_view aString) {
  return SameStrOpt("DifAInc", aString, 15) || SameStrOpt("P_I_Dif", aString, 15);
}

// Reads one line at a time. A header starts a variable, which then reads its own block from the
// stream; the block of a refused identifier is skipped, and a few stray lines between blocks are
// tolerated. Accumulation comes after the loop, once all variables are present.
tErrorRec TVarSimulList::ReadTagList(TDOSStr& S) {
  tErrorRec result;
  (void)InitSimulData(smSingle);
  SetSystemParams();

  bool skipping = false;
  // A variable the list held but did not write (the duration, every hour in full) leaves a gap in the file's
  // numbering: the first gap's place in the list, where the list read back keeps it, so that the list written
  // again numbers its variables as the file does.
  int expected = 1, gapAt = -1;
  // The first of a run of stray lines is remembered, so that the reader can go back to it and name
  // its tag if no header follows soon.
  bool strayKept = false;
  int64_t strayPos = 0;
  int32_t strayLine = 0;
  std::string strayTag;
  std::string line;

  while (true) {
    // Position and line number are taken before the line is read, and before any blank lines ahead
    // of it, so that a Seek back makes the same line readable again.
    const int64_t pos = S.Position();
    const int32_t lineNo = S.NoLigne;
    bool got = false;
    while (S.ReadLine(line, 0, kStripSpaces)) {
      if (TagReadTrace)
        WriteLogMsg("*** Read next Varsimul       , Line effect. read = " + line, "TVarSimulList", "Read", ltDev);
      if (!TrimSpacesView(line).empty()) {
        got = true;
        break;
      }
    }
    if (!got) break;  // end of the file
    // Splits at the first equals sign: "VarSimul_3 = Name" gives the tag "VarSimul_3" and the
    // value "Name". A line without the sign is all tag, with an empty value.
    const size_t eq = line.find('=');
    const std::string tag = TrimSpaces(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
    const std::string value = eq == std::string::npos ? std::string() : TrimSpaces(std::string_view(line).substr(eq + 1));

    // Tested before the skipping state, so a refused block that lacks its end line cannot swallow
    // the end of the list.
    if (SameStrOpt("End of the List", tag, 15)) break;
    if (skipping) {
      skipping = !SameStrOpt("End of VarSimul", tag, 15);
      continue;
    }
    if (tag.compare(0, 8, "VarSimul") != 0 || tag.size() < 8) {
      if (strayKept) {
        // With the first stray line at 100, further ones are passed over up to 105; one at 106
        // sends the stream back to 100 and sets the error. The break still leads to the steps
        // after the loop, so the variables read so far are accumulated, whereas a fatal error
        // inside a variable returns at once.
        if (lineNo > strayLine + 5) {
          S.Seek(strayPos);
          S.NoLigne = strayLine;
          result.SetError(efIOE_UnexpectedTag, {}, "VarSimul_", strayTag);
          break;
        }
      } else {
        strayKept = true;
        strayPos = pos;
        strayLine = lineNo;
        strayTag = tag;
      }
      continue;
    }
    // A variable header.
    const int number = tag.size() > 9 && tag[8] == '_' ? static_cast<int>(ValLongInt(tag.substr(9))) : 0;
    // With headers 1, 2 and 4, the 4 arrives while 3 is expected and two variables are held, so
    // gapAt becomes 2, the third place. A refused variable also moves expected on, so it does not
    // look like a gap.
    if (number > expected && gapAt < 0) gapAt = Count();
    if (number > 0) expected = number + 1;
    TVarIdent id = StrToVarIdent(value);
    // The name is tried as written first; only if that fails is it tried again through
    // LegacyEnumName.
    if (id == viNone) id = StrToVarIdent(LegacyEnumName(value));
    if (id != viNone && id != viLast) {
      auto v = std::make_unique<TVarSimul>(this, OwnerObject(), id);
      // This reader is the tagged form: a variable given an indentation of 0 or less would take its block for a
      // binary record (a series list is stored at the owner's own indentation, which may be 0).
      v->NSPIndent = NSPIndent > 0 ? NSPIndent : 2;
      result = v->Read(S);
      if (!result.HasNoFatalError()) return result;  // the variable is freed; nothing is accumulated
      TVarSimul* raw = v.get();
      Add(std::move(v));
      if (raw->VarIdent == viFlags) VarSimulFlags = raw;
      if (raw->VarIdent == viTMeas) VarSimulTMeas = raw;
    } else {
      if (!IsObsoleteVarIdent(value)) {
        tErrorRec unknown;
        // The record serves only for its message text. It is not put into the result, so an
        // unknown identifier costs its own block and the reading goes on.
        unknown.SetError(efIOE_InvalidVarident, {}, value);
        WriteLogMsg(unknown.EMessage, "TVarSimulList", "ReadTagList", ltWarn);
      }
      skipping = true;
    }
    // Any header, accepted or refused, clears the stray lines before it, so the tolerance starts
    // afresh for each run of them.
    strayKept = false;
  }
  // Done before the accumulation so that the duration is there when the sums are formed. Without a
  // gap nothing is added here, and Read appends the variable at the end.
  if (VarSimulTMeas == nullptr && gapAt >= 0 && TDateDayDiff(DateEnd, DateBeg) > 0) AddFullDurationVar(gapAt);
  if (ParentType == ptVCalcul || ParentType == ptVCalculMes) {
    // A variant's stored results keep their hours as the file gives them: coded again on 16 bits, a second save
    // would write other codes than the first (the file's codes are finer than the words).
    for (TVarSimul* v : GetAccumOrder())
      if (v->VarMode != vmNone && v->GetStoreMode() == smSingle) {
        v->AccumAllData();
        v->RestoreStoredMonths();
      }
  } else {
    // Measured data keep what was measured: their run drops such an hour with its warning.
    if ((ParentType == ptMeteo || ParentType == ptDataMes) && Parent != nullptr && !Parent->IsDataMes())
      DropImpossibleHours();
    // The impossible hours are zeroed before this call, so they enter the sums as zero.
    AccumValuesFromHours();
  }
  return result;
}

void TVarSimulList::DropImpossibleHours() {
  // Tests the hourly irradiance variables hour by hour. One value out of range sets that hour to
  // zero in all of them, so no hour keeps part of its irradiances while another part was dropped.
  NDroppedHours = 0;
  FirstDroppedHour.clear();
  constexpr double kWm2 = 0.0036;  // MJ/m2 in one hour of 1 W/m2
  // The single precision of the stored values: 1600 W/m2 reads 1600.00006.
  constexpr double kTol = 1e-3;
  std::vector<TVarSimul*> irrad;
  for (const auto& item : fItems)
    if (TVarSimul* v = item.get(); v != nullptr && v->VarAcc == vaHour && v->VarType == tUnitVarType::vtIrrad && !v->ValHorSingle.empty())
      irrad.push_back(v);
  if (irrad.empty()) return;
  // The first variable gives the number of hours to go through; the size tests inside the loop
  // protect those with fewer values.
  const size_t n = irrad.front()->ValHorSingle.size();
  for (size_t h = 0; h < n; ++h) {
    TVarSimul* bad = nullptr;
    double wm2 = 0;
    for (TVarSimul* v : irrad) {
      if (h >= v->ValHorSingle.size()) continue;
      // Stored values are MJ/m2 per hour: 3.6 divided by 0.0036 gives 1000 W/m2.
      const double x = v->ValHorSingle[h] / kWm2;
      // Written as a negated range test because a NaN fails both comparisons and is then caught as
      // impossible. Two direct tests for too low and too high would let it through.
      if (!(x >= kHourlyIrradMinWm2 - kTol && x <= kHourlyIrradMaxWm2 + kTol)) {
        bad = v;
        wm2 = x;
        break;
      }
    }
    if (bad == nullptr) continue;
    for (TVarSimul* v : irrad)
      if (h < v->ValHorSingle.size()) v->ValHorSingle[h] = 0.0f;
    // Counts hours, not values. The text is built for the first dropped hour only, from the first
    // variable found out of range there.
    if (NDroppedHours++ == 0) {
      TDate d = bad->DateDebut;
      // Value h lies h hours after the variable's first date, so h = 25 is one day and one hour
      // later.
      TDateAddHours(d, static_cast<int>(h));
      char value[40];
      std::snprintf(value, sizeof value, "%.6g", wm2);
      FirstDroppedHour = bad->Acronym + " " + DateStr(d, "dd/mm/yy hh:nn") + " " + value + " W/m²";
    }
  }
}

tErrorRec TVarSimulList::ReadBinary(TDOSStr& S) {
  tErrorRec result;
  (void)InitSimulData(smWord);
  SetSystemParams();
  VarSimulTMeas = nullptr;
  VarSimulFlags = nullptr;
  while (!S.EndFile()) {
    // Each record opens with the two bytes "vi"; anything else belongs to the owner, who reads on from there.
    const int64_t start = S.Position();
    // Both bytes are read before either is tested, so two bytes are consumed whichever of them
    // differs, and the step back below can rely on that. For a real record, the variable's own
    // Read starts just after "vi".
    const uint8_t b1 = S.ReadByte();
    const uint8_t b2 = S.ReadByte();
    if (b1 != 'v' || b2 != 'i') {
      if (S.Position() - start == 2) S.Seek(start);
      break;
    }
    auto v = std::make_unique<TVarSimul>(this, OwnerObject(), viNone);
    v->NSPIndent = NSPIndent;
    (void)v->Read(S);
    // The variable was created as viNone and gets its identifier from the record, so the tests for
    // viFlags and viTMeas have to come after Read.
    TVarSimul* raw = v.get();
    Add(std::move(v));
    if (raw->VarIdent == viFlags) VarSimulFlags = raw;
    if (raw->VarIdent == viTMeas) VarSimulTMeas = raw;
  }
  return result;
}

// Loads the block as a tree first and takes the variables from it afterwards. On a failure the
// stream returns to where it stood at the start, but variables already added stay. Unlike
// ReadTagList, it neither accumulates nor adds a duration variable.
tErrorRec TVarSimulList::ReadTagReader(TDOSStr& S) {
  (void)InitSimulData(smSingle);
  SetSystemParams();
  const int64_t pos = S.Position();
  TTagReader tree("VarList");
  tree.Read(S);
  tErrorRec result = GetFromTagReader(tree);
  if (result.NotEmpty()) S.Seek(pos);
  return result;
}

tErrorRec TVarSimulList::GetFromTagReader(const TTagReader& TagReader) {
  tErrorRec result;
  for (const auto& node : TagReader) {
    // Nodes whose tag does not contain "VarSimul" are passed over without error.
    if (node->TagName().find("VarSimul") == std::string::npos) continue;
    auto v = std::make_unique<TVarSimul>(this, OwnerObject(), viNone);
    v->NSPIndent = NSPIndent;
    result = v->GetFromTagReader(*node);
    // The first failing variable ends the work: it is freed here, and those before it remain in
    // the list.
    if (result.NotEmpty()) return result;
    TVarSimul* raw = v.get();
    Add(std::move(v));
    if (raw->VarIdent == viFlags) VarSimulFlags = raw;
    if (raw->VarIdent == viTMeas) VarSimulTMeas = raw;
  }
  return result;
}

int TVarSimulList::Write(TDOSStr& S) {
  int total = 0;
  for (auto& v : fItems) {
    if (v == nullptr) continue;
    // A variable is written only if its store kind is one of these three and it is significant.
    // The result adds up what the variables' own Write calls return.
    if ((v->VarStore == vsSimul || v->VarStore == vsMeas || v->VarStore == vsShow) && v->IsSignificant())
      total += v->Write(S);
  }
  return total;
}

// ---------------------------------------------------------------------------------------------------------------
// Copy and comparison

void TVarSimulList::CopyInst(const TVarSimulList* aVarSimulList) {
  // Copying a list onto itself has to stop here, because the Clear below would empty the source
  // before its items are read.
  if (aVarSimulList == nullptr || aVarSimulList == this) return;
  const TVarSimulList& src = *aVarSimulList;
  Parent = src.Parent;
  ParentType = src.ParentType;
  NSPIndent = src.NSPIndent;
  FileVersion = src.FileVersion;
  SystemType = src.SystemType;
  PNomArray = src.PNomArray;
  IsConcentrating = src.IsConcentrating;
  DateBeg = src.DateBeg;
  DateEnd = src.DateEnd;
  NoValASim = src.NoValASim;
  NoValBSim = src.NoValBSim;
  NoValHSim = src.NoValHSim;
  NoValDSim = src.NoValDSim;
  NoValMSim = src.NoValMSim;
  DateSim = src.DateSim;
  DateSimMI = src.DateSimMI;
  DayEnd = src.DayEnd;
  MonthEnd = src.MonthEnd;
  SimulEnd = src.SimulEnd;
  DaySim = src.DaySim;
  MonthSim = src.MonthSim;
  Clear();
  fItems.reserve(src.fItems.size());
  for (const auto& sv : src.fItems) {
    if (sv == nullptr) continue;
    auto v = std::make_unique<TVarSimul>(nullptr, nullptr, viNone);
    v->CopyInst(*sv);
    v->Parent = sv->Parent;  // a copy still names the source's owner
    // Set after CopyInst, so that the copy belongs to this list whatever that call leaves in the
    // field.
    v->ParentList = this;
    Add(std::move(v));
  }
  // Looked up again instead of copied, because the source's pointers name variables that the
  // source owns.
  VarSimulTMeas = VarSimulByIdent(viTMeas);
  VarSimulFlags = VarSimulByIdent(viFlags);
}

// Returns bits: 0 for equal, 1 for a null argument, 4 when a variable exists on one side only, 8
// when a shared one differs. One missing and one differing variable give 12. The order of the
// variables does not count, and those that are not significant are ignored.
uint32_t TVarSimulList::IsEqual(const TVarSimulList* aVarSimulList) const {
  uint32_t result = 0;
  if (aVarSimulList == nullptr) return 1u;
  using TKey = std::pair<int, int>;
  // The key joins identifier and accumulation, so a variable that is hourly in one list and
  // monthly in the other counts as missing on both sides, not as different. Of two variables with
  // the same key, the later one is compared.
  const auto mapOf = [](const TVarSimulList& l) {
    std::map<TKey, TVarSimul*> m;
    for (const auto& v : l.fItems)
      if (v != nullptr && v->IsSignificant()) m[{static_cast<int>(v->VarIdent), static_cast<int>(v->VarAcc)}] = v.get();
    return m;
  };
  const auto mine = mapOf(*this);
  const auto other = mapOf(*aVarSimulList);
  for (const auto& [key, v] : mine) {
    const auto it = other.find(key);
    if (it == other.end())
      result |= 1u << 2;
    else if (v->IsEqual(it->second) != 0)
      result |= 1u << 3;
  }
  // The first loop cannot see variables that only the other list holds; this one adds them. Shared
  // ones have been compared already.
  for (const auto& [key, v] : other)
    if (mine.find(key) == mine.end()) result |= 1u << 2;
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups

TVarSimul* TVarSimulList::VarSimulByIdent(TVarIdent aVarIdent) const {
  // A table access, without a search through the list. Callers may pass viNone and get null, which
  // SetValHorDependencies uses for its empty places.
  const int id = static_cast<int>(aVarIdent);
  if (id <= 0 || id >= kIndexSize - 1) return nullptr;  // viNone and viLast
  return fIndex[static_cast<size_t>(id)];
}

TVarSimul* TVarSimulList::GetVarSimul(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Items(Index);
}

TVarSimul* TVarSimulList::VarSimulByOldIndex(int aOldIndex) const {
  // Zero and negative numbers are never matched, so variables that carry no old index are not
  // returned by mistake.
  if (aOldIndex <= 0) return nullptr;
  for (const auto& v : fItems)
    if (v != nullptr && v->OldIndex == aOldIndex) return v.get();
  return nullptr;
}

TVarIdent TVarSimulList::VarIdentByOldIndex(int aOldIndex) {
  // A scratch variable takes each identifier in turn and is given its defaults until its OldIndex
  // matches. It is never added, so the list stays unchanged, and identifiers the list does not
  // hold are found too.
  TVarSimul probe(this, OwnerObject(), viNone);
  for (int i = 1; i <= static_cast<int>(viLast) - 1; ++i) {
    probe.VarIdent = static_cast<TVarIdent>(i);
    probe.SetDefaultValues('*', 0xFFFF);
    if (probe.OldIndex == aOldIndex) return static_cast<TVarIdent>(i);
  }
  return viNone;
}

// ---------------------------------------------------------------------------------------------------------------
// Adding and removing

TVarSimul* TVarSimulList::CreateAndAddVarSimul(TVarIdent aVarIdent, tVarAcc aVarAcc, tVarStore aVarStore,
                                               tStoreMode aStoreMode) {
  // A variable already present is used again: it keeps its place and address, but its settings
  // return to the defaults and its data are initialised anew.
  TVarSimul* v = VarSimulByIdent(aVarIdent);
  std::unique_ptr<TVarSimul> created;
  if (v == nullptr) {
    created = std::make_unique<TVarSimul>(this, OwnerObject(), aVarIdent);
    v = created.get();
  }
  // The defaults come first, because they would otherwise overwrite the store kind and
  // accumulation the caller asked for.
  v->SetDefaultValues('*', 0xFFFF);
  v->VarStore = aVarStore;
  v->VarAcc = aVarAcc;
  const tErrorRec rec = v->InitSimulData(aStoreMode, aVarAcc);
  // Added even when InitSimulData reported a problem, so the caller gets a usable pointer in every
  // case; the problem itself goes to a warning or the log.
  if (created) Add(std::move(created));
  if (rec.HasErrorOrWarning()) {
    const std::string text = "Variable " + VarIdentToStr(aVarIdent) + ": Error in InitSimulData, \r\nfor StoreMode = " +
                             StoreModeToStr(v->fStoreMode) + "\r\n" + rec.EMessage;
    if (RuntimeEnv().Debug)
      ShowWarning(text + "\r\n" + v->DisplayStr(1), "TVarSimulList.CreateAndAddVarSimul");
    else
      WriteLogMsg(text, "TVarSimulList", "CreateAndAddVarSimul", ltErr);
  }
  return v;
}

void TVarSimulList::AddVariable(TVarIdent aVarIdent) {
  if (Contains(aVarIdent)) return;
  auto v = std::make_unique<TVarSimul>(this, OwnerObject(), aVarIdent);
  v->SetDefaultValues('*', 0xFFFF);
  v->DateDebut = DateBeg;
  // The place is before the first variable with a larger identifier: with identifiers 3, 7 and 9,
  // an 8 goes to index 2. A list sorted by identifier therefore stays sorted.
  int pos = Count();
  for (int i = 0; i < Count(); ++i) {
    const TVarSimul* e = Items(i);
    if (e != nullptr && e->VarIdent > aVarIdent) {
      pos = i;
      break;
    }
  }
  if (pos == Count())
    Add(std::move(v));
  else
    Insert(pos, std::move(v));
}

void TVarSimulList::RemoveVariable(TVarIdent aVarIdent) {
  // Removes the first variable of this identifier. If the list holds a second one, the rebuild in
  // Delete makes that the one found from then on.
  TVarSimul* v = VarSimulByIdent(aVarIdent);
  if (v != nullptr) Delete(IndexOf(v));
}

void TVarSimulList::KeepVariables(const std::vector<TVarIdent>& aVarIdentList) {
  // One bit per identifier makes the test in the loop independent of the length of the requested
  // list.
  std::bitset<kIndexSize> keep;
  for (TVarIdent id : aVarIdentList)
    if (static_cast<int>(id) < kIndexSize) keep.set(static_cast<size_t>(id));
  bool removed = false;
  // Runs backwards so that an erase does not shift the items still to be visited. Null items are
  // removed as well.
  for (int i = Count() - 1; i >= 0; --i) {
    TVarSimul* v = Items(i);
    const int id = v != nullptr ? static_cast<int>(v->VarIdent) : 0;
    if (v != nullptr && id < kIndexSize && keep.test(static_cast<size_t>(id))) continue;
    // The erase frees the variable, so the two named pointers are cleared first. The index is
    // rebuilt once, after the loop.
    if (v == VarSimulTMeas) VarSimulTMeas = nullptr;
    if (v == VarSimulFlags) VarSimulFlags = nullptr;
    fItems.erase(fItems.begin() + i);
    removed = true;
  }
  if (removed) RebuildIndex();
}

void TVarSimulList::SetVarStore(TVarIdent aVarIdent, tVarStore aVarStore) {
  if (TVarSimul* v = VarSimulByIdent(aVarIdent)) v->VarStore = aVarStore;
}

int TVarSimulList::NVarStored() const {
  int n = 0;
  // Counts vsSimul only; the measured and shown variables that Write also accepts are not
  // included.
  for (const auto& v : fItems)
    if (v != nullptr && v->VarStore == vsSimul) ++n;
  return n;
}

int TVarSimulList::NVarHour() const {
  int n = 0;
  // Internal variables are left out, so a list whose only hourly variables are internal gives 0
  // and SetDefaultValHour still applies its defaults.
  for (const auto& v : fItems)
    if (v != nullptr && v->VarAcc == vaHour && !IsInternalVar(v->VarIdent)) ++n;
  return n;
}

bool TVarSimulList::HoldsOnlyLookupVariables() const {
  // ValueN makes these two when asked for them: a list of nothing else was never given a run's variables.
  return std::all_of(fItems.begin(), fItems.end(), [](const auto& v) {
    return v == nullptr || v->VarIdent == viTMeas || v->VarIdent == viEUseful;
  });
}

tStoreMode TVarSimulList::StoreMode() const {
  // The first variable answers for the whole list. An empty list gives smNone.
  if (fItems.empty() || fItems.front() == nullptr) return smNone;
  return fItems.front()->fStoreMode;
}

void TVarSimulList::ClearData() {
  // Frees the values only; the variables stay in the list with their settings.
  for (auto& v : fItems)
    if (v != nullptr) v->FreeData();
}

// ---------------------------------------------------------------------------------------------------------------
// Hourly variables

void TVarSimulList::InitVarHour(tSystemType lSystemType) {
  // A choice kept in ValHourSet takes precedence; the defaults of the system kind apply only when
  // there is none.
  if (ValHourSet.empty())
    SetDefaultValHour(lSystemType);
  else
    SetValHorSet();
}

TVarIdentSet TVarSimulList::DefaultHourlyVars(tSystemType aSystemType) {
  // Gives the defaults as a set without touching a variable. A system kind without its own table
  // gets the common identifiers alone.
  TVarIdentSet r(std::begin(kHourCommon), std::end(kHourCommon));
  auto add = [&r](const auto& aTable) { r.insert(r.end(), std::begin(aTable), std::end(aTable)); };
  switch (aSystemType) {
    case stGrid: add(kHourGrid); break;
    case stDCGrid: add(kHourDCGrid); break;
    case stBattery: add(kHourBattery); break;
    case stPumping: add(kHourPumping); break;
    default: break;
  }
  return r;
}

void TVarSimulList::SetDefaultValHour(tSystemType aSystemType) {
  // One hourly variable is enough to show that a choice exists, and the defaults must not
  // overwrite it.
  if (NVarHour() > 0) return;
  for (auto& v : fItems) {
    if (v == nullptr || IsInternalVar(v->VarIdent)) continue;
    // Each variable first goes back to monthly and is raised to hourly only if a table names it.
    v->VarAcc = vaMonth;
    const TVarIdent id = v->VarIdent;
    bool hourly = InArray(kHourCommon, id);
    switch (aSystemType) {
      case stGrid:
        hourly = hourly || InArray(kHourGrid, id);
        break;
      case stDCGrid:
        hourly = hourly || InArray(kHourDCGrid, id);
        break;
      case stBattery:
        hourly = hourly || InArray(kHourBattery, id);
        break;
      case stPumping:
        hourly = hourly || InArray(kHourPumping, id);
        break;
      default:
        break;
    }
    if (hourly) v->VarAcc = vaHour;
  }
}

void TVarSimulList::SetValHorDependencies() {
  // Passes repeat until nothing changes, because a need can have needs of its own. If shown
  // variable B stands before A, A needs B and B needs C, the first pass makes B hourly, the second
  // C, and the third finds nothing. It must end, since variables only move to hourly here and
  // never back.
  bool changed = true;
  while (changed) {
    changed = false;
    for (auto& v : fItems) {
      if (v == nullptr || v->VarStore != vsShow || v->VarAcc != vaHour) continue;
      TVarIdent needs[8] = {v->VarAssoc1, v->VarAssoc2, v->VarAssoc3, v->VarAssoc4, viNone, viNone, viNone, viNone};
      // These two need more variables than the four association fields can name, so the rest are
      // given here.
      if (v->VarIdent == viCnvLoss) {
        needs[4] = viCL_Vmax;
      } else if (v->VarIdent == viIL_Oper) {
        needs[4] = viIL_Vmin;
        needs[5] = viIL_Vmax;
        needs[6] = viIL_Imax;
        needs[7] = viIL_Nigh;
      }
      for (TVarIdent need : needs) {
        TVarSimul* n = VarSimulByIdent(need);
        if (n != nullptr && n->VarAcc != vaHour) {
          n->VarAcc = vaHour;
          changed = true;
        }
      }
    }
  }
}

void TVarSimulList::GetValHorSet() {
  ValHourSet.clear();
  // The reverse of SetValHorSet: it takes the choice from the variables' present accumulation.
  for (const auto& v : fItems)
    if (v != nullptr && v->VarAcc == vaHour && !IsInternalVar(v->VarIdent)) ValHourSet.push_back(v->VarIdent);
}

void TVarSimulList::SetValHorSet() {
  // An empty set means that no choice was made, not that nothing should be hourly, so the
  // variables are left as they are.
  if (ValHourSet.empty()) return;
  for (auto& v : fItems) {
    if (v == nullptr || IsInternalVar(v->VarIdent)) continue;
    if (InSet(ValHourSet, v->VarIdent))
      v->VarAcc = vaHour;
    else if (v->VarAcc == vaHour)
      v->VarAcc = vaMonth;
  }
}

bool TVarSimulList::SetHourlyVars(const TVarIdentSet& aVarIdentSet) {
  bool changed = false;
  for (auto& v : fItems) {
    if (v == nullptr || IsInternalVar(v->VarIdent)) continue;
    const bool wasHourly = v->VarAcc == vaHour;
    const bool hourly = InSet(aVarIdentSet, v->VarIdent);
    v->VarAcc = hourly ? vaHour : vaMonth;
    // The result compares the request with the state before the call. Variables that the
    // dependencies make hourly afterwards do not count.
    if (wasHourly != hourly) changed = true;
  }
  // The request is kept as given, including identifiers the list does not hold at present, so that
  // InitVarHour can apply it again later.
  ValHourSet.clear();
  for (TVarIdent id : aVarIdentSet)
    if (!IsInternalVar(id)) ValHourSet.push_back(id);
  // Has to come last, because the loop above sets to monthly whatever was not requested, including
  // variables that a shown hourly one needs.
  SetValHorDependencies();
  return changed;
}

TVarIdentSet TVarSimulList::GetHourlyVars() {
  // The stored choice is applied before the set is rebuilt from the list, so the call can change
  // accumulations. Identifiers the list does not hold drop out of ValHourSet.
  SetValHorSet();
  GetValHorSet();
  return ValHourSet;
}

}  // namespace tarvik
