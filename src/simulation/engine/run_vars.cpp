#include "simulation/engine/run_vars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

bool HoldsValues(const TVarSimul& v) { return v.VarStore == vsSimul || v.VarStore == vsMeas; }

int64_t Bits(double x) { return static_cast<int64_t>(std::llround(x)); }

}  // namespace

namespace {

// Weighted, flags, summed: the order of the three lists of a group.
int ModeSsRank(const TVarSimul& v) {
  switch (v.VarModeSs) {
    case vmAver: return 0;
    case vmFlags: return 1;
    // Energies, currents and every quantity without a weighting rule add up.
    default: return 2;
  }
}

}  // namespace

std::vector<TVarIdent> TVarGroup::SlotOrder(TVarSimulList& aList, std::span<const TVarIdent> aIdents) {
  std::vector<TVarIdent> order;
  for (int rank = 0; rank < 3; ++rank)
    for (TVarIdent id : aIdents)
      if (const TVarSimul* v = aList.VarSimulByIdent(id); v != nullptr && HoldsValues(*v) && ModeSsRank(*v) == rank)
        order.push_back(id);
  return order;
}

void TVarGroup::Bind(TVarSimulList& aList, std::span<const TVarIdent> aIdents) {
  fVars.clear();
  fWeighted.clear();
  fFlags.clear();
  fSummed.clear();
  fCellsH = fCellsA = fCellsB = nullptr;
  fRuns.Clear();
  for (TVarIdent id : aIdents)
    if (TVarSimul* v = aList.VarSimulByIdent(id); v != nullptr && HoldsValues(*v)) {
      fVars.push_back(v);
      switch (ModeSsRank(*v)) {
        case 0: fWeighted.push_back(v); break;
        case 1: fFlags.push_back(v); break;
        default: fSummed.push_back(v); break;
      }
    }
  // The arrays serve when every cell of each kind follows the one before in the lists' order (a variable may appear
  // twice under two identifiers: it then does not).
  if (fVars.empty()) return;
  std::vector<TVarSimul*> ordered(fWeighted);
  ordered.insert(ordered.end(), fFlags.begin(), fFlags.end());
  ordered.insert(ordered.end(), fSummed.begin(), fSummed.end());
  const auto follows = [](const double& a, const double& b) {
    return reinterpret_cast<std::uintptr_t>(&b) == reinterpret_cast<std::uintptr_t>(&a) + sizeof(double);
  };
  for (size_t k = 1; k < ordered.size(); ++k) {
    const TVarSimul& a = *ordered[k - 1];
    const TVarSimul& b = *ordered[k];
    if (!follows(a.ValHSim(), b.ValHSim()) || !follows(a.ValASim(), b.ValASim()) ||
        !follows(a.ValBSim(), b.ValBSim()))
      return;
  }
  fCellsH = &ordered.front()->ValHSim();
  fCellsA = &ordered.front()->ValASim();
  fCellsB = &ordered.front()->ValBSim();
  // Three runs at most: the weighted, the flags and the summed variables in that order.
  const size_t nW = fWeighted.size(), nF = fFlags.size();
  fRuns.Append(fCellsH, fCellsA, nW, TCellRuns::kWeighted);
  fRuns.Append(fCellsH + nW, fCellsA + nW, nF, TCellRuns::kFlags);
  fRuns.Append(fCellsH + nW + nF, fCellsA + nW + nF, fVars.size() - nW - nF, TCellRuns::kSummed);
}

void TVarGroup::ClearVars(int aOption) const {
  if (aOption & 1)
    for (TVarSimul* v : fVars) v->ValHSim() = 0.0;
  if (aOption & 2)
    for (TVarSimul* v : fVars) v->ValASim() = 0.0;
  if (aOption & 4)
    for (TVarSimul* v : fVars) v->ValBSim() = 0.0;
}

// Each variable is in one of the three lists and its sum reads only its own values, so clearing the hour value as
// it is added gives what clearing them all afterwards would, in one walk.
template <bool Reset>
static void AccumLists(double aFrac, const std::vector<TVarSimul*>& aWeighted, const std::vector<TVarSimul*>& aFlags,
                       const std::vector<TVarSimul*>& aSummed) {
  for (TVarSimul* v : aWeighted) {
    v->ValASim() += aFrac * v->ValHSim();
    if constexpr (Reset) v->ValHSim() = 0.0;
  }
  for (TVarSimul* v : aFlags) {
    v->ValASim() = static_cast<double>(Bits(v->ValASim()) | Bits(v->ValHSim()));
    if constexpr (Reset) v->ValHSim() = 0.0;
  }
  for (TVarSimul* v : aSummed) {
    v->ValASim() += v->ValHSim();
    if constexpr (Reset) v->ValHSim() = 0.0;
  }
}

bool TCellRuns::Append(double* aH, double* aA, size_t aN, TKind aKind) {
  if (aN == 0) return true;
  if (fCount > 0) {
    TRun& last = fRuns[fCount - 1];
    if (last.Kind == aKind && last.H + last.N == aH && last.A + last.N == aA) {
      last.N += aN;
      return true;
    }
  }
  if (fCount == fRuns.size()) return false;
  fRuns[fCount++] = {aH, aA, aN, aKind};
  return true;
}

bool TCellRuns::Append(const TCellRuns& aOther) {
  for (size_t k = 0; k < aOther.fCount; ++k) {
    const TRun& r = aOther.fRuns[k];
    if (!Append(r.H, r.A, r.N, r.Kind)) return false;
  }
  return true;
}

// The flags of a run, bit by bit (rare: out of line, so that the sums' walk keeps its registers to itself).
template <bool Reset>
[[gnu::noinline]] static void AccumFlagsRun(double* aH, double* aA, size_t aN) {
  for (size_t k = 0; k < aN; ++k) {
    aA[k] = static_cast<double>(Bits(aA[k]) | Bits(aH[k]));
    if constexpr (Reset) aH[k] = 0.0;
  }
}

// The hour and accumulator cells of a run never overlap: restrict lets the compiler pair the cells without a check.
template <bool Reset>
static void AccumWeightedRun(double aFrac, double* __restrict aH, double* __restrict aA, size_t aN) {
  for (size_t k = 0; k < aN; ++k) {
    aA[k] += aFrac * aH[k];
    if constexpr (Reset) aH[k] = 0.0;
  }
}

template <bool Reset>
static void AccumSummedRun(double* __restrict aH, double* __restrict aA, size_t aN) {
  for (size_t k = 0; k < aN; ++k) {
    aA[k] += aH[k];
    if constexpr (Reset) aH[k] = 0.0;
  }
}

template <bool Reset>
void TCellRuns::AccumAll(double aFrac) const {
  for (const TRun* r = fRuns.data(); r != fRuns.data() + fCount; ++r) {
    if (r->Kind == kWeighted)
      AccumWeightedRun<Reset>(aFrac, r->H, r->A, r->N);
    else if (r->Kind == kSummed)
      AccumSummedRun<Reset>(r->H, r->A, r->N);
    else
      AccumFlagsRun<Reset>(r->H, r->A, r->N);
  }
}

bool TCellRuns::HasFlags() const {
  for (size_t k = 0; k < fCount; ++k)
    if (fRuns[k].Kind == kFlags) return true;
  return false;
}

void TCellRuns::AccumHA(double aFrac, bool aReset) const {
  if (aReset)
    AccumAll<true>(aFrac);
  else
    AccumAll<false>(aFrac);
}

void TVarGroup::AccumListsHA(double aFrac, bool aReset) const {
  if (aReset)
    AccumLists<true>(aFrac, fWeighted, fFlags, fSummed);
  else
    AccumLists<false>(aFrac, fWeighted, fFlags, fSummed);
}

void TVarGroup::TransferAH() const {
  if (fCellsH != nullptr) {
    std::copy_n(fCellsA, fVars.size(), fCellsH);
    std::fill_n(fCellsA, fVars.size(), 0.0);
    return;
  }
  for (TVarSimul* v : fVars) {
    v->ValHSim() = v->ValASim();
    v->ValASim() = 0.0;
  }
}

THourVars::THourVars() {
  for (size_t i = 0; i < fH.size(); ++i) {
    fH[i] = &fScratch[i];
    fScratchOwner[i] = static_cast<TVarIdent>(i);
  }
}

void THourVars::Bind(TVarSimulList& aList) {
  // The groups' variables first, each group contiguous in the order its steps walk it.
  std::vector<TVarIdent> order;
  for (std::span<const TVarIdent> group : {std::span<const TVarIdent>(kIncidentVarIdents),
                                           std::span<const TVarIdent>(kOpticalVarIdents),
                                           std::span<const TVarIdent>(kArrayLossVarIdents),
                                           std::span<const TVarIdent>(kArrayOutputVarIdents),
                                           std::span<const TVarIdent>(kInverterGridVarIdents)}) {
    const std::vector<TVarIdent> part = TVarGroup::SlotOrder(aList, group);
    order.insert(order.end(), part.begin(), part.end());
  }
  aList.LayOutRunSlots(order);
  fVar.fill(nullptr);
  for (TVarSimul* v : aList) {
    if (v == nullptr || !HoldsValues(*v)) continue;
    const size_t i = v->VarIdent;
    if (i == 0 || i >= fH.size()) continue;
    fVar[i] = v;
  }
  // The absent variables share the scratch, those that steps write at its front, so that the hour clears only
  // what they use. A cell of a variable no step writes is 0 from here on.
  fNScratch = 0;
  for (size_t i = 0; i < fH.size(); ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (fVar[i] != nullptr)
      fH[i] = &fVar[i]->ValHSim();
    else if (IsHourWrittenVar(v)) {
      fScratchOwner[fNScratch] = v;
      fH[i] = &fScratch[fNScratch++];
    }
  }
  size_t unwritten = fNScratch;
  for (size_t i = 0; i < fH.size(); ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (fVar[i] != nullptr || IsHourWrittenVar(v)) continue;
    fScratchOwner[unwritten] = v;
    fH[i] = &fScratch[unwritten++];
  }
  fScratch.fill(0.0);
  Incident.Bind(aList, kIncidentVarIdents);
  Optical.Bind(aList, kOpticalVarIdents);
  ArrayLoss.Bind(aList, kArrayLossVarIdents);
  ArrayOutput.Bind(aList, kArrayOutputVarIdents);
  InverterGrid.Bind(aList, kInverterGridVarIdents);
  // The groups were laid out one after the other: when each is one range and the next begins where it ends, the
  // hand-back of the hour is one walk over them all.
  fGroupsH = fGroupsA = nullptr;
  fNGroups = 0;
  double *nextH = nullptr, *nextA = nullptr;
  bool joined = true;
  for (const TVarGroup* g : {&Incident, &Optical, &ArrayLoss, &ArrayOutput, &InverterGrid}) {
    if (g->Size() == 0) continue;
    if (g->CellsH() == nullptr || (nextH != nullptr && (g->CellsH() != nextH || g->CellsA() != nextA))) {
      joined = false;
      break;
    }
    if (nextH == nullptr) {
      fGroupsH = g->CellsH();
      fGroupsA = g->CellsA();
    }
    nextH = g->CellsH() + g->Size();
    nextA = g->CellsA() + g->Size();
    fNGroups += g->Size();
  }
  if (!joined) {
    fGroupsH = fGroupsA = nullptr;
    fNGroups = 0;
  }
  fNFrontGroups = Incident.Size() + Optical.Size();
  fArrayRuns.Clear();
  fArrayRunsSet = true;
  for (const TVarGroup* g : {&ArrayLoss, &ArrayOutput, &InverterGrid})
    if (g->Size() > 0) fArrayRunsSet = fArrayRunsSet && g->Runs() != nullptr && fArrayRuns.Append(*g->Runs());
  fPassThrough = fArrayRunsSet && !fArrayRuns.HasFlags();
  StartHour();
}

void THourVars::AccumArrayGroupsHA(double aFrac) const {
  if (fArrayRunsSet) {
    fArrayRuns.AccumHA(aFrac, true);
    return;
  }
  ArrayLoss.AccumHA(aFrac, true);
  ArrayOutput.AccumHA(aFrac, true);
  InverterGrid.AccumHA(aFrac, true);
}

void THourVars::TransferGroupsAH(bool aArrayGroupsKept) const {
  if (fGroupsH != nullptr) {
    const size_t n = aArrayGroupsKept ? fNFrontGroups : fNGroups;
    std::copy_n(fGroupsA, n, fGroupsH);
    std::fill_n(fGroupsA, n, 0.0);
    return;
  }
  Incident.TransferAH();
  Optical.TransferAH();
  if (aArrayGroupsKept) return;
  ArrayLoss.TransferAH();
  ArrayOutput.TransferAH();
  InverterGrid.TransferAH();
}

void THourVars::ClearEachHour(TVarIdent v) {
  // v's cell and the first cell past the cleared ones change owners; both hold 0, as neither was written.
  const auto mine = static_cast<size_t>(fH[v] - fScratch.data());
  const TVarIdent other = fScratchOwner[fNScratch];
  fH[other] = &fScratch[mine];
  fScratchOwner[mine] = other;
  fH[v] = &fScratch[fNScratch];
  fScratchOwner[fNScratch++] = v;
}

namespace {
// Zero before any start-up code runs; written only while the program starts.
constinit std::array<bool, kVarIdentCount> gHourWrittenVars{};
}  // namespace

bool hour_vars_detail::EnterWrittenVar(TVarIdent v) {
  gHourWrittenVars[static_cast<size_t>(v)] = true;
  return true;
}

bool IsHourWrittenVar(TVarIdent v) { return gHourWrittenVars[static_cast<size_t>(v)]; }

double THourVars::A(TVarIdent v) const { return fVar[v] != nullptr ? fVar[v]->ValASim() : 0.0; }

void THourVars::AddA(TVarIdent v, double x) {
  if (fVar[v] != nullptr) fVar[v]->ValASim() += x;
}

}  // namespace tarvik
