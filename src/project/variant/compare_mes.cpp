#include "project/variant/compare_mes.h"

#include <cmath>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"

namespace tarvik {

TCompareMes::TCompareMes() : TObjPV(pvCompareMes, nullptr) { TCompareMes::InitInst(0); }

std::unique_ptr<TTaggedObject> TCompareMes::NewInstance() const { return std::make_unique<TCompareMes>(); }

void TCompareMes::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  VarIdentC = viNone;
  VarAccC = vaDay;
  VarIDCond = viGlobInc;
  TypeVarCond = 2;
  Conditions = 1;
  CondMinMax = {0, 0};
  DatesC = {kDefaultDate, ThreadGlobalVars().DateMax};
  NValAcc = 0;
  RAZData();
}

void TCompareMes::RAZData() {
  Calcul = 0;
  MaskElimC = 0;
  ElimAffC = 2;
  ElimMemC = 3;
  ElimMinC.fill(0);
  ElimMaxC.fill(0);
  ElimSeuilC.fill(0);
  NValeurs = 0;
  DateMes.clear();
  ValMes.clear();
  ValSimul.clear();
}

void TCompareMes::AddValue(const TDate& aDate, double aMeasured, double aSimulated) {
  DateMes.push_back(aDate);
  ValMes.push_back(aMeasured);
  ValSimul.push_back(aSimulated);
  NValeurs = static_cast<int32_t>(DateMes.size());
}

void TCompareMes::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  TTagFlags coded;
  coded.Include(tfACoded);
  l.AddNew<TTagEnum>("VarIdentC", &VarIdentC, ind);
  l.AddNew<TTagEnum>("VarIDCond", &VarIDCond, ind);
  l.AddNew<TTagEnum>("VarAccC", &VarAccC, ind);
  l.AddNew<TTagByte>("TypeVarCond", &TypeVarCond, ind);
  l.AddNew<TTagLongWord>("Conditions", &Conditions, ind, kTagOptHex);
  l.AddNew<TTagRealArray>("CondMin_Max", CondMinMax.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagDateArray>("DateBeg_EndC", DatesC.data(), ind, 0, 2);
  l.AddNew<TTagRealArray>("ElimMinC", ElimMinC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagRealArray>("ElimMaxC", ElimMaxC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagRealArray>("ElimThreshC", ElimSeuilC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagWord>("MaskElimC", &MaskElimC, ind, kTagOptHex);
  l.AddNew<TTagByte>("ElimAffC", &ElimAffC, ind);
  l.AddNew<TTagByte>("ElimMemC", &ElimMemC, ind);
  l.AddNew<TTagInteger>("NValeurs", &NValeurs, ind);
  l.AddNew<TTagDateDynArray>("DateMes", &DateMes, ind, kTagDateCoded, NValeurs);
  l.AddNew<TTagRealDynArray>("ValMes", &ValMes, ind, coded, 3, 5);
  l.AddNew<TTagRealDynArray>("ValSimul", &ValSimul, ind, coded, 3, 5);
}

int TCompareMes::Write(TDOSStr& S) {
  NValeurs = static_cast<int32_t>(DateMes.size());
  Calcul = NValeurs > 0 ? (Calcul | 1u) : (Calcul & ~1u);
  MaskElimC = static_cast<uint16_t>(MaskElimC & ~(1u << 7));
  Calcul = MaskElimC != 0 ? (Calcul | 2u) : (Calcul & ~2u);
  return TObjPV::Write(S);
}

void TCompareMes::CopyInst(const TObjPV& aSource) {
  const auto* s = dynamic_cast<const TCompareMes*>(&aSource);
  if (s == nullptr) return;
  TObjPV::CopyInst(aSource);
  VarIdentC = s->VarIdentC;
  VarAccC = s->VarAccC;
  VarIDCond = s->VarIDCond;
  TypeVarCond = s->TypeVarCond;
  Conditions = s->Conditions;
  CondMinMax = s->CondMinMax;
  DatesC = s->DatesC;
  MaskElimC = s->MaskElimC;
  ElimAffC = s->ElimAffC;
  ElimMemC = s->ElimMemC;
  ElimMinC = s->ElimMinC;
  ElimMaxC = s->ElimMaxC;
  ElimSeuilC = s->ElimSeuilC;
  NValeurs = s->NValeurs;
  DateMes = s->DateMes;
  ValMes = s->ValMes;
  ValSimul = s->ValSimul;
  NValAcc = s->NValAcc;
}

uint32_t TCompareMes::Compare(const TCompareMes& o) const {
  uint32_t d = 0;
  if (NValeurs == 0 && o.NValeurs > 0) d |= 1u << 0;
  if (NValeurs > 0 && o.NValeurs == 0) d |= 1u << 1;
  if (Comment != o.Comment) d |= 1u << 2;
  if (Calcul != o.Calcul) d |= 1u << 3;
  if (VarIdentC != o.VarIdentC) d |= 1u << 4;
  if (VarAccC != o.VarAccC || VarIDCond != o.VarIDCond || TypeVarCond != o.TypeVarCond || Conditions != o.Conditions ||
      std::fabs(CondMinMax[0] - o.CondMinMax[0]) > 1e-9 || std::fabs(CondMinMax[1] - o.CondMinMax[1]) > 1e-9 ||
      DatesC != o.DatesC)
    d |= 1u << 5;
  return d;
}

void SetFlagsDay_InDateMes(TCompareMes& c) {
  if (c.VarAccC != vaHour || c.DateMes.empty()) return;
  std::vector<TDate>& dates = c.DateMes;
  size_t begin = 0;
  while (begin < dates.size()) {
    size_t end = begin;
    bool all = true;
    while (end < dates.size() && dates[end].Year == dates[begin].Year && dates[end].Month == dates[begin].Month &&
           dates[end].Day == dates[begin].Day) {
      if ((dates[end].Second & kCompareElimMask) == 0) all = false;
      ++end;
    }
    if (all)
      for (size_t i = begin; i < end; ++i) dates[i].Second = static_cast<uint8_t>(dates[i].Second | kCompareDayElimBit);
    begin = end;
  }
}

bool RegisterCompareMesClass() {
  return RegisterObjPVClass(pvCompareMes, [] { return std::unique_ptr<TObjPV>(new TCompareMes()); });
}

}  // namespace tarvik
