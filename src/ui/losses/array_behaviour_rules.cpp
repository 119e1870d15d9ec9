#include "ui/losses/array_behaviour_rules.h"

#include <algorithm>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/mismatch.h"

namespace tarvik::ui {

void MisSetGrouping(TMismatch& m, bool aCells, TMisKeptCounts& bKept) {
  if (aCells == m.CellsGr) return;
  m.CellsGr = aCells;
  if (aCells) {
    bKept = {m.NSerieM, m.NParallM};
    if (const TPVModule* mod = m.PVModuleObj()) {
      m.NSerieM = std::max<int32_t>(mod->NCelS, 1);
      m.NParallM = std::max<int32_t>(mod->NCelP, 1);
    }
  } else {
    m.NSerieM = bKept.NSerie;
    m.NParallM = bKept.NParall;
  }
}

void MisUpdateSpread(TMismatch& m, TMisSender s) {
  TPVModule* mod = m.PVModuleObj();
  if (mod == nullptr || !mod->IsValidModel()) return;
  if (s == TMisSender::msNone || s == TMisSender::msConditions || s == TMisSender::msGrouping) {
    m.ISCEff = mod->CaractI(m.GlobInc, m.TempPann, 0, 1, 1e-6);
    m.VocEff = mod->CaractV(m.GlobInc, m.TempPann, 0, 1, 1e-5);
    if (m.CellsGr) {
      m.ISCEff /= std::max<int32_t>(mod->NCelP, 1);
      m.VocEff /= std::max<int32_t>(mod->NCelS, 1);
    }
  }
  if (s == TMisSender::msIscRms) {
    if (m.ISCEff > 1e-9) m.ISCPourCent = m.ISCRMS / m.ISCEff;
  } else {
    m.ISCRMS = m.ISCPourCent * m.ISCEff;
  }
  if (s == TMisSender::msVocRms) {
    if (m.VocEff > 1e-9) m.VocPourCent = m.VocRMS / m.VocEff;
  } else {
    m.VocRMS = m.VocPourCent * m.VocEff;
  }
  if (m.CellsGr) m.VocRMS = 0;
}

bool MisTakeArray(TMismatch& m, const TMainArray& aArray) {
  const TMainArray& a = aArray;
  TSubArray* sa = const_cast<TMainArray&>(a).SubArrayEff();
  if (sa == nullptr || sa->ModulePV() == nullptr) return false;
  m.SetPVModule(sa->ModulePV());
  m.CellsGr = false;
  m.NSerieM = std::clamp<int32_t>(sa->NModSerie, 1, 500);
  m.NParallM = std::clamp<int32_t>(sa->NStringCh / std::max<int32_t>(sa->NInverter, 1), 1, 500);
  return true;
}

}  // namespace tarvik::ui
