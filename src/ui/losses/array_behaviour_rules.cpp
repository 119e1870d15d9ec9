/*
 * Keeps the dependent values of the mismatch and shaded-cell studies consistent after an entry
 * changes. The functions hold no state: they edit the study passed in, and the sender argument
 * tells which entry the user changed, so that it stays the source and the others follow from it.
 */
#include "ui/losses/array_behaviour_rules.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "plot/array/shaded_cell_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/mismatch.h"

namespace tarvik::ui {

// The early return matters: a second switch to cells would overwrite the kept module counts with
// cell counts.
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

// Without a valid module model nothing changes. The nominal current and voltage are recomputed
// only for senders that affect them; other edits reuse the stored ones.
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
    // The share is a fraction despite its name: 0.16 over 8 gives 0.02. A near-zero nominal value
    // leaves it unchanged.
    if (m.ISCEff > 1e-9) m.ISCPourCent = m.ISCRMS / m.ISCEff;
  } else {
    m.ISCRMS = m.ISCPourCent * m.ISCEff;
  }
  if (s == TMisSender::msVocRms) {
    if (m.VocEff > 1e-9) m.VocPourCent = m.VocRMS / m.VocEff;
  } else {
    m.VocRMS = m.VocPourCent * m.VocEff;
  }
  // Only the absolute voltage spread is cleared for cells; its share survives for a return to
  // modules.
  if (m.CellsGr) m.VocRMS = 0;
}

bool MisTakeArray(TMismatch& m, const TMainArray& aArray) {
  if (!m.TakeArrayDesign(aArray)) return false;
  // Set directly, since MisSetGrouping would write the kept counts over the study's.
  m.CellsGr = false;
  return true;
}

int32_t ShdDefaultDiodes(int32_t aNCelS) { return aNCelS <= 36 ? 2 : aNCelS <= 72 ? 3 : 4; }

// Order matters: the diode count fixes the sub-modules, which fix the cells in each, which limit
// the shaded cells.
TShdPageFigures ShdFollowStudy(TShadedCellStudy& s, const TPVModule& aModule, TShdSender aSender) {
  TShdPageFigures f;
  const int32_t nCelS = std::max<int32_t>(aModule.NCelS, 1), nCelP = std::max<int32_t>(aModule.NCelP, 1);
  if (s.StudyKind == tShdCellStudy::scOneModule) {
    s.NSubMod1Shaded = 1;
    s.NModSerie = 1;
    s.NModParall = 1;
  }
  // The string study starts with the module's diodes; without them its string has none.
  if (aSender == TShdSender::ssArrayStudy) s.UsesDiode = true;
  if (s.StudyKind == tShdCellStudy::scStringArray) s.NDiodeReq = s.UsesDiode ? std::max<int32_t>(aModule.NDiode, 0) : 0;
  f.NDiodeMax = nCelS;
  s.NDiodeReq = std::clamp<int32_t>(s.NDiodeReq, 0, f.NDiodeMax);
  s.NModSerie = std::max<int32_t>(s.NModSerie, 1);
  s.NModParall = std::max<int32_t>(s.NModParall, 1);
  s.NSubModTot = s.NDiodeReq > 0 ? s.NDiodeReq * s.NModSerie : s.NModSerie;
  if (aSender == TShdSender::ssStringCounts) {
    s.NSubMod1Shaded = std::min(s.NSubMod1Shaded, s.NSubModTot);
    s.NSubMod2Shaded = std::min(s.NSubMod2Shaded, s.NSubModTot);
  }
  f.NSubModMax = s.NSubModTot;
  f.CellsPerDiode = s.NDiodeReq > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(nCelS) / s.NDiodeReq)) : 0;
  // Without diodes the whole string counts as one group: 2 modules of 72 cells give 144, and the
  // shaded-cell limit below stops at 100.
  s.NCellSubMod = s.NDiodeReq > 0 ? f.CellsPerDiode : s.NModSerie * nCelS;
  f.NCellShadedMax = std::clamp<int32_t>(s.NCellSubMod, 1, 100);
  s.NCellShaded = std::clamp<int32_t>(s.NCellShaded, 1, f.NCellShadedMax);
  // A module without bypass diodes is one sub-module.
  const int32_t subsPerString = s.NModSerie * std::max<int32_t>(aModule.NDiode, 1);
  f.SubModShadedPc = 100.0 * s.NSubMod1Shaded / subsPerString;
  // The second string's shading counts only when strings are in parallel.
  f.ShadedCells = s.NCellShaded * s.NSubMod1Shaded + (s.NModParall > 1 ? s.NCellShaded * s.NSubMod2Shaded : 0);
  f.ShadedCellsPc = 100.0 * f.ShadedCells / (static_cast<double>(s.NModParall) * s.NModSerie * nCelS * nCelP);
  return f;
}

}  // namespace tarvik::ui
