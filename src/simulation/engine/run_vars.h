#pragma once
// The hourly values of a run's variables reached by index: the hour loop never looks a variable up by name or walks
// the list to find one. Bind takes the address of every present variable's hour value once before the loop; an
// absent variable reads and writes a scratch cell that StartHour clears, so a step may write every quantity it
// computes and read it back without asking whether the variant keeps it.
//
// The constant groups of variables that the system steps clear, accumulate and transfer as one are bound to the
// list's variables once (TVarGroup) and walked as plain arrays.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "simvars/var_ident.h"

namespace tarvik {

class TVarSimul;
class TVarSimulList;

// The incident irradiance of an orientation.
inline constexpr TVarIdent kIncidentVarIdents[] = {viGincThr, viGlobInc, viDifSInc, viAlb_Inc};

// The 40 orientation-dependent variables.
inline constexpr TVarIdent kOpticalVarIdents[] = {
    viGlobHrz, viHrzBLss, viHrzCLss, viHrzDLss, viHrzALss, viGlobShd, viShdBLss, viShdCLss, viShdDLss, viShdALss,
    viShdBLML, viGlobIAM, viIAMBLss, viIAMCLss, viIAMDLss, viIAMALss, viGlobSlg, viSlgBLss, viSlgCLss, viSlgDLss,
    viSlgALss, viGlobEff, viTArray,  viTArrWtd, viDTArrGl, viGlobGnd, viReflLss, viBkVFLss, viBackShd, viDifSBak,
    viBmIncBk, viBmSFBak, viBIAMFBk, viBeamBak, viGlobBak, viReflFrt, viReflBck, viDifLoss, viFocLoss, viI_Boost};

// The 17 array losses in the order of the loss diagram.
inline constexpr TVarIdent kArrayLossVarIdents[] = {viEArrNom, viDegrLss, viGIncLss, viTempLss, viSpctCor, viShdElec,
                                                    viOP_Pmin, viOP_Pmax, viOP_Imax, viOP_Oper, viLigSoak, viModQual,
                                                    viLIDLoss, viMisLoss, viMismBak, viOhmLoss, viMixLoss};

inline constexpr TVarIdent kArrayOutputVarIdents[] = {viEArrMPP, viEArray, viUArray, viIArray, viArrayON, viEArUfix};

// The inverter and grid variables of a grid-connected step.
inline constexpr TVarIdent kInverterGridVarIdents[] = {viIL_Pmin, viIL_Pmax, viIL_Vmin, viIL_Vmax, viIL_Imax,
                                                       viIL_Nigh, viEOutInv, viAux_Lss, viEACOhmL, viEMVOhmL,
                                                       viEHVOhmL, viEMVTrfL, viEHVTrfL, viUnavLss, viE_Grid,
                                                       viEGrdLim, viE_Avail, viE_User, viEApGrid};

// Laid-out hour and accumulator cells in runs of one combination over sub-arrays each (weighted, flags, summed): the
// hour's sums over sub-arrays walk a handful of plain ranges, a run that continues the one before it joined to it.
class TCellRuns {
 public:
  enum TKind : uint8_t { kWeighted, kFlags, kSummed };
  void Clear() { fCount = 0; }
  // False when the runs are full (the caller then keeps its own walk).
  bool Append(double* aH, double* aA, size_t aN, TKind aKind);
  bool Append(const TCellRuns& aOther);
  // As TVarGroup::AccumHA over every run.
  void AccumHA(double aFrac, bool aReset) const;
  bool HasFlags() const;

 private:
  struct TRun {
    double* H;
    double* A;
    size_t N;
    TKind Kind;
  };
  template <bool Reset>
  void AccumAll(double aFrac) const;
  std::array<TRun, 12> fRuns{};
  size_t fCount = 0;
};

// The present variables of one group, in the group's order.
class TVarGroup {
 public:
  void Bind(TVarSimulList& aList, std::span<const TVarIdent> aIdents);
  // The group's present stored variables in the order that lets Bind find their running values contiguous: by
  // their combination over sub-arrays (weighted, flags, summed), each in the group's order.
  static std::vector<TVarIdent> SlotOrder(TVarSimulList& aList, std::span<const TVarIdent> aIdents);
  // Hour (bit 1), accumulator (bit 2) and sub-interval (bit 4) buffers set to 0. Called several times an hour: the
  // laid-out case is inline.
  void Clear(int aOption) const {
    if (fCellsH == nullptr) {
      ClearVars(aOption);
      return;
    }
    const size_t n = fVars.size();
    if (n <= 4) {
      // The incident group, cleared at every hour's start: a few stores in place of three calls to fill memory.
      if (aOption & 1) ZeroFew(fCellsH, n);
      if (aOption & 2) ZeroFew(fCellsA, n);
      if (aOption & 4) ZeroFew(fCellsB, n);
      return;
    }
    if (aOption & 1) std::fill_n(fCellsH, n, 0.0);
    if (aOption & 2) std::fill_n(fCellsA, n, 0.0);
    if (aOption & 4) std::fill_n(fCellsB, n, 0.0);
  }
  // Adds each hour value into the accumulator: summed quantities as they are, averaged ones weighted by aFrac,
  // flags bit by bit; the hour value is then cleared with aReset. Called for every sub-array and hour: the laid-out
  // case goes straight to the runs.
  void AccumHA(double aFrac, bool aReset) const {
    if (fCellsH != nullptr)
      fRuns.AccumHA(aFrac, aReset);
    else
      AccumListsHA(aFrac, aReset);
  }
  // Hour value := accumulator, accumulator := 0.
  void TransferAH() const;
  size_t Size() const { return fVars.size(); }
  // The laid-out hour and accumulator cells of the group (null when the group is not laid out as one range).
  double* CellsH() const { return fCellsH; }
  double* CellsA() const { return fCellsA; }
  // The runs of the laid-out cells (null when the group is not laid out).
  const TCellRuns* Runs() const { return fCellsH != nullptr ? &fRuns : nullptr; }

 private:
  // aN <= 4 cells set to 0.
  static void ZeroFew(double* p, size_t aN) {
    switch (aN) {
      case 4: p[3] = 0.0; [[fallthrough]];
      case 3: p[2] = 0.0; [[fallthrough]];
      case 2: p[1] = 0.0; [[fallthrough]];
      case 1: p[0] = 0.0; [[fallthrough]];
      default: break;
    }
  }
  void AccumListsHA(double aFrac, bool aReset) const;
  void ClearVars(int aOption) const;
  TCellRuns fRuns;
  std::vector<TVarSimul*> fVars;
  // The same variables by their combination over sub-arrays, sorted once at Bind.
  std::vector<TVarSimul*> fWeighted, fFlags, fSummed;
  // When the list laid their running values out in that order (weighted, flags, summed), the hour and accumulator
  // cells of the first; the steps then walk the arrays. Null otherwise.
  double* fCellsH = nullptr;
  double* fCellsA = nullptr;
  double* fCellsB = nullptr;
};

// The variables some step of the hour writes through THourVars::SetH<v> or AddH<v>: each use of those enters its
// variable here while the program starts (the table is written before main and only read after). An absent variable
// outside the table is never written by a step, so its scratch cell stays 0 without the hour's clear.
bool IsHourWrittenVar(TVarIdent v);
namespace hour_vars_detail {
bool EnterWrittenVar(TVarIdent v);
template <TVarIdent V>
struct TWrittenVar {
  static inline const bool Entered = EnterWrittenVar(V);
};
}  // namespace hour_vars_detail

class THourVars {
 public:
  THourVars();
  // Lays out the running values of aList's stored variables (the groups first, each contiguous) and takes their
  // hour cells; everything else goes to the scratch cells. Other bindings of the run's cells come after it.
  void Bind(TVarSimulList& aList);
  // The scratch cells start the hour at 0: those that a step may write (the table above, and those written by a
  // variable named at run time), the others being 0 since Bind.
  void StartHour() { std::fill_n(fScratch.begin(), fNScratch, 0.0); }
  // TransferAH of the five groups; with aArrayGroupsKept, of the incident and optical groups only (the others hold
  // their hour values already, see ArrayGroupsPassThrough).
  void TransferGroupsAH(bool aArrayGroupsKept = false) const;
  // AccumHA(aFrac, true) of the array losses, the array outputs and the inverter and grid variables.
  void AccumArrayGroupsHA(double aFrac) const;
  // Whether those three groups hold only sums and weighted values: then the hour of a sub-array that is the whole
  // array (share 1, nothing added to the accumulators before) is already the system's, and adding it to the empty
  // accumulator and handing it back would leave it as it is.
  bool ArrayGroupsPassThrough() const { return fPassThrough; }

  bool Has(TVarIdent v) const { return fVar[v] != nullptr; }
  double H(TVarIdent v) const { return *fH[v]; }
  // The steps' writes, the variable named where it is written (entered in the table of written variables).
  template <TVarIdent v>
  void SetH(double x) {
    static_cast<void>(&hour_vars_detail::TWrittenVar<v>::Entered);
    *fH[v] = x;
  }
  template <TVarIdent v>
  void AddH(double x) {
    static_cast<void>(&hour_vars_detail::TWrittenVar<v>::Entered);
    *fH[v] += x;
  }
  // A write to a variable named at run time: an absent variable outside the cleared cells first moves into them.
  void SetH(TVarIdent v, double x) { *Writable(v) = x; }
  void AddH(TVarIdent v, double x) { *Writable(v) += x; }
  // The accumulator (0 for an absent variable).
  double A(TVarIdent v) const;
  void AddA(TVarIdent v, double x);
  TVarSimul* Var(TVarIdent v) const { return fVar[v]; }

  TVarGroup Incident, Optical, ArrayLoss, ArrayOutput, InverterGrid;

 private:
  double* Writable(TVarIdent v) {
    if (fH[v] >= fScratch.data() + fNScratch && fH[v] < fScratch.data() + fScratch.size()) ClearEachHour(v);
    return fH[v];
  }
  // Moves absent variable v's cell (0, never written) into the cells the hour clears.
  void ClearEachHour(TVarIdent v);
  std::array<double*, kVarIdentCount> fH{};
  // The variable of each scratch cell.
  std::array<TVarIdent, kVarIdentCount> fScratchOwner{};
  std::array<TVarSimul*, kVarIdentCount> fVar{};
  // The absent variables' cells, the first fNScratch those that steps write (cleared each hour), the others 0; on a
  // cache line's start, as the hour's clear of them is quickest there.
  alignas(64) std::array<double, kVarIdentCount> fScratch{};
  size_t fNScratch = kVarIdentCount;
  // When the five groups lie side by side in the layout: their hour and accumulator cells as one range.
  double* fGroupsH = nullptr;
  double* fGroupsA = nullptr;
  size_t fNGroups = 0;
  size_t fNFrontGroups = 0;  // the incident and optical groups at the front of that range
  // The runs of the three groups that a sub-array's hour adds into the system's, when all three are laid out.
  TCellRuns fArrayRuns;
  bool fArrayRunsSet = false;
  bool fPassThrough = false;  // ArrayGroupsPassThrough, settled by Bind (asked every hour)
};

}  // namespace tarvik
