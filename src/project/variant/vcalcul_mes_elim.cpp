// Data elimination in a measured-data variant: the special condition of a comparison, and the elimination flags
// carried between a comparison's values, the variant's flags variable and the measured data's flags variable.
#include <algorithm>
#include <cmath>
#include <vector>

#include "meteo/meteo.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// Where the flags of a comparison's value are memorised: in the variant's flags variable, or in the measured data's.
constexpr int kElimInVariant = 2;
constexpr int kElimInMeasured = 3;

// The number (from 1) of the value of aVar at accumulation aVarAcc that holds aDate; 0 when the accumulation has
// no such values. The sixth byte of a comparison's date holds flags, not seconds: only the first four bytes count.
int FlagsPosition(const TVarSimul& aVar, TDate aDate, tVarAcc aVarAcc) {
  aDate.Minute = 0;
  aDate.Second = 0;
  TDate start = aVar.DateDebut;
  start.Minute = 0;
  start.Second = 0;
  switch (aVarAcc) {
    case vaHour: return TDateHourDiff(aDate, start) + 1;
    case vaDay: return TDateDayDiff(aDate, start) + 1;
    default: return 0;
  }
}

}  // namespace

int TVCalculMes::CurrentHourNo() const {
  const TVarSimulList* sim = SimList();
  if (sim == nullptr) return 0;
  return TDateHourDiff(sim->DateSim, sim->DateBeg) + 1;
}

double TVCalculMes::SimulatedHour(TVarIdent aVarIdent, int aNoVal) const {
  const TVarSimulList* sim = SimList();
  const TVarSimul* var = sim != nullptr ? sim->VarSimulByIdent(aVarIdent) : nullptr;
  if (var == nullptr) return 0.0;
  // The hour's stored value when the variable keeps its hours, else the value of the hour being simulated.
  if (var->IsValHorSingleAssigned() && aNoVal >= 1 && aNoVal <= var->NValHor) return var->GetValHorSingle(aNoVal);
  return var->GetValHSim();
}

bool TVCalculMes::ElimCondSpeciale(int aNoCompareMes) const {
  const TCompareMes* c = CompareMes(aNoCompareMes);
  if (c == nullptr) return false;
  const int noVal = CurrentHourNo();
  double x = 0.0;
  if (c->TypeVarCond == 1)
    x = MeasuredHour(c->VarIDCond, noVal);
  else if (c->TypeVarCond == 2)
    x = SimulatedHour(c->VarIDCond, noVal);
  const double lo = c->CondMinMax[0], hi = c->CondMinMax[1];
  return (std::fabs(lo) > 1e-9 && x < lo) || (std::fabs(hi) > 1e-9 && x > hi);
}

void TVCalculMes::TransferElim_CompareMes_VarList(int aNoCompareMes, int aOption) {
  TCompareMes* c = CompareMes(aNoCompareMes);
  if (c == nullptr) return;
  for (int target : {kElimInVariant, kElimInMeasured}) {
    TVarSimulList* list = target == kElimInVariant ? VarList.get() : (MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr);
    TVarSimul* flags = list != nullptr ? list->VarSimulByIdent(viFlags) : nullptr;
    if (flags == nullptr || !flags->IsValHorWordAssigned()) continue;
    const std::vector<uint16_t> before = flags->ValHorWord;
    SetFlagsDay_InDateMes(*c);
    if (target == c->ElimMemC) {
      const size_t n = std::min({static_cast<size_t>(std::max(c->NValeurs, 0)), c->DateMes.size()});
      for (size_t i = 0; i < n; ++i) {
        TDate& d = c->DateMes[i];
        const int pos = FlagsPosition(*flags, d, c->VarAccC);
        if (pos >= 1) flags->SetFlags(pos, aOption, d.Second, c->VarAccC);
        d.Second = 0;
      }
    }
    if (flags->ValHorWord != before) {
      if (target == kElimInVariant)
        SetModifBit(kModifDataElim);
      else
        MeteoSimul->SetModifBit(kModifDataElim);
    }
    flags->SetFlagsDays();
  }
}

void TVCalculMes::TransferElim_DataMes_VCalcul_CompareMes(int aNoCompareMes) {
  TCompareMes* c = CompareMes(aNoCompareMes);
  if (c == nullptr) return;
  const TVarSimul* flags = VarList ? VarList->VarSimulByIdent(viFlags) : nullptr;
  const size_t n = std::min(static_cast<size_t>(std::max(c->NValeurs, 0)), c->DateMes.size());
  for (size_t i = 0; i < n; ++i) {
    TDate& d = c->DateMes[i];
    d.Second = 0;
    if (flags == nullptr) continue;
    const int pos = FlagsPosition(*flags, d, c->VarAccC);
    // The elimination flags are the low byte of the words.
    d.Second = static_cast<uint8_t>(flags->GetFlags(pos, 2, c->VarAccC) & 0xFFu);
  }
}

void TVCalculMes::OldFlagsToVariant() {
  for (int i = 1; i <= static_cast<int>(CompareMesList.size()); ++i) {
    TCompareMes* c = CompareMes(i);
    if (c == nullptr) continue;
    c->ElimMemC = kElimInVariant;
    for (TDate& d : c->DateMes) d.Second = TVarSimul::FlagsNew(d.Second);
    if (MeteoSimul) TransferElim_CompareMes_VarList(i, 0);
  }
}

}  // namespace tarvik
