#pragma once
// The variable list: the ordered set of simulation variables that one owner keeps (the hourly data of a meteo file
// or of measured data, the results of a calculation variant, the variables of one simulation of a series). The
// list owns its variables, gives them their common period, file version and system kind, stores the whole set as
// one block of its owner's tagged file, finds variables by identifier through a fixed index (no search on the
// hourly path), and drives the running values of all its variables during a simulation.
//
// Owners reach the list through TVarOwnerContext (var_context.h) and the list holds them without owning them:
// a calculation or measured-data variant (period DateDebS..DateFinS, version, system, array), a meteo file or
// measured data (period, version; measured data also its system kind and nominal power), one simulation of an
// ageing or batch series (IsSimulSpec: its period fDateBegF..fDateEndF, its list fVarSimulList stored as
// "VarSimList", always in the tagged form). A list without owner keeps zero dates until given a period.
//
// Blocks written by the owners (TTagVarSimulList):
//   "VarList"    calculation variant, option bits 12 and 13 (empty lines around the block and each variable)
//   "VarMeteo"   meteo file and measured data, option bits 2, 12 and 13
//   "VarSimList" one simulation of a series, no option
// Identifier lists: TTagVarIdentDynArray / TTagVarIdentList ("VarIdentWr=viGlobHor,viE_Grid," with
// tfEnumWithPrefix, "fResultIdents=GlobHor,E_Grid," without).
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simvars/var_context.h"
#include "simvars/var_ident.h"
#include "simvars/var_list_texts.h"
#include "simvars/var_tags.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TTagReader;
class TTaggedObject;
class TVarSimul;
class TVarSimulList;

// The kind of a list's owner. The list itself only sets ptUndef, ptMeteo, ptVCalcul and ptSimulSpec; every rule
// treats ptDataMes like ptMeteo and ptVCalculMes like ptVCalcul.
enum tParentType : uint8_t { ptUndef, ptMeteo, ptDataMes, ptVCalcul, ptVCalculMes, ptHourlyParam, ptSimulSpec };

// The hourly irradiance a meteo file can hold, W/m2: from the small negative offsets of a sensor at night to
// somewhat above the solar constant (a clear sky with bright clouds around); the run takes no hour outside it.
constexpr double kHourlyIrradMinWm2 = -10.0;
constexpr double kHourlyIrradMaxWm2 = 1600.0;

// Walks the list in a for-in manner; the caller owns it. MoveNext is false past the end and on a nil entry.
class TVarSimulListEnumerator {
 public:
  explicit TVarSimulListEnumerator(const TVarSimulList* aList) : FList(aList) {}
  bool MoveNext();
  TVarSimul* Current() const { return FCurrent; }

  const TVarSimulList* FList;
  int32_t FCurrentIdx = -1;
  TVarSimul* FCurrent = nullptr;
};

class TVarSimulList {
 public:
  // Number of identifiers (viNone .. viLast): size of the lookup index.
  static constexpr int kIndexSize = kVarIdentCount;
  // The laid-out running values of each kind come in whole blocks of this many cells (see TRunSlots).
  static constexpr size_t kCellBlock = 8;

  // Owner kind, period (limited to one year) and version from the owner; aParent may be null.
  explicit TVarSimulList(const TVarOwnerContext* aParent = nullptr);
  ~TVarSimulList();
  TVarSimulList(const TVarSimulList&) = delete;
  TVarSimulList& operator=(const TVarSimulList&) = delete;

  // ---- The base list (positions from 0) ----
  int Count() const { return static_cast<int>(fItems.size()); }
  TVarSimul* Items(int index) const { return fItems[static_cast<size_t>(index)].get(); }
  // Appends (the list takes ownership) and returns the position.
  int Add(std::unique_ptr<TVarSimul> aVarSimul);
  void Insert(int index, std::unique_ptr<TVarSimul> aVarSimul);
  // Removes and frees the entry at a position.
  void Delete(int index);
  int IndexOf(const TVarSimul* aVarSimul) const;
  // Frees every variable and empties the list.
  void Clear();

  // Range-for over the entries as plain pointers: for (TVarSimul* v : list).
  class const_iterator {
   public:
    explicit const_iterator(const std::unique_ptr<TVarSimul>* p) : fP(p) {}
    TVarSimul* operator*() const { return fP->get(); }
    const_iterator& operator++() {
      ++fP;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return fP != o.fP; }
    bool operator==(const const_iterator& o) const { return fP == o.fP; }

   private:
    const std::unique_ptr<TVarSimul>* fP;
  };
  const_iterator begin() const { return const_iterator(fItems.data()); }
  const_iterator end() const { return const_iterator(fItems.data() + fItems.size()); }
  std::unique_ptr<TVarSimulListEnumerator> GetEnumerator() const {
    return std::make_unique<TVarSimulListEnumerator>(this);
  }

  // ---- Owner, file forms, copy ----
  void SetSystemParams();
  tErrorRec Read(TDOSStr& S);
  tErrorRec ReadTagList(TDOSStr& S);
  tErrorRec ReadBinary(TDOSStr& S);
  tErrorRec ReadTagReader(TDOSStr& S);
  tErrorRec GetFromTagReader(const TTagReader& TagReader);
  int Write(TDOSStr& S);
  static bool IsObsoleteVarIdent(std::string_view aString);
  void CopyInst(const TVarSimulList* aVarSimulList);
  uint32_t IsEqual(const TVarSimulList* aVarSimulList) const;

  // ---- Lookups ----
  bool Contains(TVarIdent aVarIdent) const { return VarSimulByIdent(aVarIdent) != nullptr; }
  // Through the fixed index; nil for viNone, viLast and identifiers the list lacks.
  TVarSimul* VarSimulByIdent(TVarIdent aVarIdent) const;
  TVarSimul* GetVarSimul(int Index) const;
  TVarSimul* VarSimulByOldIndex(int aOldIndex) const;
  TVarIdent VarIdentByOldIndex(int aOldIndex);
  // Rebuilds the identifier index (needed only when a caller changed the identifier of a listed variable).
  void RebuildIndex();

  // ---- Adding and removing ----
  TVarSimul* CreateAndAddVarSimul(TVarIdent aVarIdent, tVarAcc aVarAcc, tVarStore aVarStore, tStoreMode aStoreMode);
  void AddVariable(TVarIdent aVarIdent);
  void RemoveVariable(TVarIdent aVarIdent);
  void KeepVariables(const std::vector<TVarIdent>& aVarIdentList);
  void SetVarStore(TVarIdent aVarIdent, tVarStore aVarStore);
  int NVarStored() const;
  // The hourly variables of the user's choice: the duration of each hour and the flags the list keeps for itself
  // are no choice of the user's, whatever their step.
  int NVarHour() const;
  // Whether the list holds nothing but the variables a value asked of it adds when missing (the duration of each
  // hour, the useful energy): none of a run's or of its defaults.
  bool HoldsOnlyLookupVariables() const;
  tStoreMode StoreMode() const;
  const TSystemContext* SystemeParent() const;
  const TArrayContext* MainArrayParent() const;
  void ClearData();

  // ---- Hourly variables ----
  // The duration of each hour (viTMeas) and the flags of measured data (viFlags): the list's own, kept at the step
  // they were made with, never counted, given or changed as the user's hourly choice.
  static bool IsInternalVar(TVarIdent aVarIdent) { return aVarIdent == viTMeas || aVarIdent == viFlags; }
  void InitVarHour(tSystemType lSystemType);
  void SetDefaultValHour(tSystemType aSystemType);
  // The variables SetDefaultValHour keeps per hour: those of every system kind, then those of aSystemType.
  static TVarIdentSet DefaultHourlyVars(tSystemType aSystemType);
  void SetValHorDependencies();
  void GetValHorSet();
  void SetValHorSet();
  bool SetHourlyVars(const TVarIdentSet& aVarIdentSet);
  TVarIdentSet GetHourlyVars();

  // ---- Simulation buffers ----
  tErrorRec InitSimulData(tStoreMode aStoreMode);
  int NValHour() const;
  int NValDay() const;
  int NValMonth() const;
  int NValMes(tVarAcc aVarAcc) const;
  int NoValSim(tVarAcc aVarAcc) const;
  TDate DateMes(int aNoMes, tVarAcc aVarAcc) const;
  // DateMes of every hour 1..NValHour, in one pass.
  std::vector<TDate> HourDates() const;
  int NoMesByDate(const TDate& aDateMes, tVarAcc aVarAcc) const;
  double ValueN(TVarIdent aVarIdent, int NoVal, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum);
  void SetNoValHSim();
  double GetValHSim(TVarIdent aVarIdent) const;
  double GetValASim(TVarIdent aVarIdent) const;
  double GetValBSim(TVarIdent aVarIdent) const;
  double GetValDSim(TVarIdent aVarIdent) const;
  double GetValMSim(TVarIdent aVarIdent) const;
  void SetValHSim(TVarIdent aVarIdent, double Value);
  void SetValASim(TVarIdent aVarIdent, double Value);
  void SetValBSim(TVarIdent aVarIdent, double Value);
  void SetValDSim(TVarIdent aVarIdent, double Value);
  void SetValMSim(TVarIdent aVarIdent, double Value);
  void RAZValSimul(const TDate& aDateSim);
  void RAZValH_Simul(int aOption, const TVarIdentSet& aVariables);
  void TransferValH_ASimul(const TVarIdentSet& aVariables);
  void TransferValH_BSimul(const TVarIdentSet& aVariables);
  void TransferValA_HSimul(const TVarIdentSet& aVariables);
  void AccumuleValH_ASimul(const TVarIdentSet& aVariables, double Frac, bool RAZValH);
  void AccumuleValB_HSimul(const TVarIdentSet& aVariables, double Interv);
  void AccumValH_ASimul();
  void GetAccumValA_HSimul();
  void RazAccum(tVarAcc aVarAcc);
  void SimulAccum(tVarAcc aVarAcc);
  void NormAverages(tVarAcc aVarAcc);
  // The hour loop of a run: FreezeSimulAccum sorts the stored variables by what their accumulation does and finds
  // their weight variables once, so that SimulAccum, NormAverages and RAZValSimul walk plain arrays each hour
  // instead of asking every variable for its store kind, mode and weight. The results are the same as without it.
  // Adding or removing a variable drops the frozen form (the steps go back to walking the list); a caller that
  // changes a variable's store kind or mode meanwhile freezes again. ReleaseSimulAccum drops it after the loop.
  void FreezeSimulAccum();
  void ReleaseSimulAccum();
  bool IsSimulAccumFrozen() const { return fAccumPlan != nullptr; }
  // The running values (A, B, H, D, M) of the stored variables laid out for a run as five contiguous arrays, the
  // variables in one order in each: aFirst's identifiers first, in that order, then the other stored variables in
  // list order. The present values move with them. The cells stay where they are until a layout over another set
  // or order of variables, or the end of the list, so that a run binds their addresses once after laying them out
  // (a second layout over the same variables in the same order moves nothing). A variable added afterwards keeps
  // its own cells. The frozen accumulation then clears and adds the hour's values as plain arrays.
  void LayOutRunSlots(std::span<const TVarIdent> aFirst = {});
  // Number of variables laid out (0 before a layout).
  size_t RunSlotCount() const;
  void SetWordMode();
  void SetSingleMode();
  void AccumValuesFromHours();
  // Meteo data: the hours where an irradiance variable holds a value outside kHourlyIrradMinWm2 ..
  // kHourlyIrradMaxWm2 (or no number) get no irradiance at all, as a run leaves such an hour dark; counted in
  // NDroppedHours, the first one told in FirstDroppedHour ("GlobHor 21/06/90 13:00 200000000 W/m²"). Run on the
  // single values just read, before they are accumulated or packed into words: one value of 2e8 W/m² packed
  // with the others brought the whole year to 0.
  void DropImpossibleHours();
  // The variables in accumulation order: each after the variable named by its VarAssoc1.
  std::vector<TVarSimul*> GetAccumOrder() const;
  // Monthly values of old variant files (NoMois 1..12, 14 the year).
  void StoreFromResults(int NoMois, const TResult* ResultM);

  // ---- Texts, trees and exports ----
  std::string Libelle(TVarIdent aVarIdent);
  std::string ShortLib(TVarIdent aVarIdent) const;
  std::string Acronym(TVarIdent aVarIdent) const;
  tUnitVarType VarType(TVarIdent aVarIdent) const;
  tVarAcc VarAcc(TVarIdent aVarIdent) const;
  std::string VarNameList() const;
  static std::string VarTypeTitle(tUnitVarType aVarType, bool aUnits, tVarAcc aVarAcc, tUnitIdent aUnit);
  // The result export's lines: the process's display units and the thread's list separator unless the caller
  // gives its own (the export keeps its own energy unit and the separator its files were written with).
  std::string ResultsVarLine(const std::vector<TVarIdent>& aVarResList, std::string& bUnitLine,
                             const TUnits* aUnits = nullptr, char aSepar = '\0') const;
  std::string ResultsValuesLine(const std::vector<TVarIdent>& aVarResList, int aNCSignif,
                                const TUnits* aUnits = nullptr, char aSepar = '\0');
  void FillTreeView(TVarTreeModel* TreeView, bool aAcronym);
  int FillListeVar(TVarStrings& aStrings, TVarIdent aVarIdSel, bool aInsertGroups, bool aPlotsDataMes,
                   bool aAffFlags);
  void FillListeHor(TVarStrings& Strings) const;
  // The definition table as separated lines (also put on the clipboard by StoreValuesToClipBoard).
  std::vector<std::string> DefinitionLines() const;
  void StoreValuesToClipBoard() const;
  std::string DisplayStr(int Opt);
  std::string DisplayValues(const TVarIdentSet& aVarIdents, int aNoVal, tVarAcc aVarAcc);

  // ---- Fields ----
  const TVarOwnerContext* Parent = nullptr;
  tParentType ParentType = ptUndef;
  int32_t NDroppedHours = 0;     // hours of impossible irradiance dropped at reading (DropImpossibleHours)
  std::string FirstDroppedHour;  // the first of them: variable, date and value
  int32_t NSPIndent = 0;
  TVersion FileVersion;
  tSystemType SystemType = stNone;
  double PNomArray = 0.0;
  bool IsConcentrating = false;
  TDate DateBeg = kDefaultDate;
  TDate DateEnd = kDefaultDate;
  int32_t NoValASim = 0;
  int32_t NoValBSim = 0;
  int32_t NoValHSim = 0;
  int32_t NoValDSim = 0;
  int32_t NoValMSim = 0;
  TDate DateSim = kDefaultDate;
  TDate DateSimMI = kDefaultDate;
  bool DayEnd = false;
  bool MonthEnd = false;
  bool SimulEnd = false;
  int32_t DaySim = 0;
  int32_t MonthSim = 0;
  TVarSimul* VarSimulTMeas = nullptr;
  TVarSimul* VarSimulFlags = nullptr;
  TVarIdentSet ValHourSet;

 private:
  void IndexAdd(TVarSimul* v);
  void AfterRemoval(TVarSimul* v);
  // The owner's period; false for an owner of no known kind.
  bool OwnerPeriod(TDate& dateBeg, TDate& dateEnd) const;
  // The owner as the stored object that the variables name as their parent (nullptr when it is none).
  TTaggedObject* OwnerObject() const;

  // The frozen accumulation of a run (null outside the hour loop).
  struct TAccumPlan;
  std::unique_ptr<TAccumPlan> fAccumPlan;
  // The laid-out running values: Cells holds the A, H, B, D and M arrays one after the other (A and H side by side:
  // the hour's clear is one fill), each Stride long; a variable deleted since leaves a null entry (its cells unused).
  // Stride is the number of variables rounded up to whole blocks of kCellBlock cells, so that every array starts on
  // the block's 16-byte alignment and the hourly walks go block by block, two cells a step; the spare cells belong
  // to no variable and stay 0.
  struct TRunSlots {
    // The five arrays from Base, the first cache-line boundary in Cells: each then starts on a line of its own
    // (Stride is whole blocks of kCellBlock cells), which the hour's clears and walks go quickest over.
    std::vector<double> Cells;
    double* Base = nullptr;
    std::vector<TVarSimul*> Vars;
    size_t Stride = 0;
    double* Kind(size_t aKind) { return Base + aKind * Stride; }
  };
  std::unique_ptr<TRunSlots> fRunSlots;
  void ForgetRunSlot(const TVarSimul* v);
  std::vector<std::unique_ptr<TVarSimul>> fItems;
  // The duration variable of a list read without one (every hour in full), at aIndex of the list (-1: last).
  void AddFullDurationVar(int aIndex);
  // Identifier -> first variable of that identifier (nil when absent).
  std::array<TVarSimul*, kIndexSize> fIndex{};
  // Variables already reported for a missing accumulation mode between sub-arrays: reported once, not hourly.
  std::bitset<kIndexSize> fModeSsWarned;
};

}  // namespace tarvik
