// The questions a variant asks around a run: before simulating a variant that has results, after a run whose
// results are not saved, and about measured data that the user edited. Each goes through the message services,
// which hand a worker's question to the main thread and answer for themselves on the command line.
#include "base/environment/init_var.h"
#include "meteo/meteo.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

int TVCalcul::ComputeShdTableMessage() {
  const int answer = MessageBoxPSafe(T("ShdTableOldVersion") + "\r\n\n" + T("ShdTableProceed"),
                                     T("Information", toCapital), kMbYesNo | kMbIconInformation);
  // Yes: the tables of an older program are dropped, so that the run computes them again.
  if (answer == kIdYes)
    if (TVariantScene* scene = Scene()) scene->RAZTablesOmbrage(false);
  return answer;
}

int TVCalcul::VariantComputedMessage() {
  if (InitVar && InitVar->SimStartDontWarn) return kIdYes;
  bool dontAsk = false;
  const int answer = MessageDlgDontAsk(T("ThisVariantComputed") + "\r\n\n" + T("DoYouWishSimulAgain"), mtInformation,
                                       DlgButtons({mbYes, mbNo}), kNoDefaultButton, dontAsk, T("Warning", toCapital),
                                       T("DontAskMeAgain") + ", " + T("AlwaysRun"));
  if (InitVar) InitVar->SimStartDontWarn = dontAsk;
  return answer;
}

int TVCalcul::VariantSaveMessage() {
  int answer = 0;
  const bool dontAskToSave = InitVar && InitVar->SimEndDontAskToSave;
  if (NeedsSavingLog(false) && HasValidResults() && !dontAskToSave) {
    bool dontAsk = false;
    answer = MessageDlgDontAsk(T("DoYouWantToSaveTheVariantXX", {Comment}), mtInformation, DlgButtons({mbYes, mbNo}),
                               kNoDefaultButton, dontAsk, T("SimulationEndedSucess"),
                               T("DontAskMeAgain") + " " + T("ICanSaveLater", toBrackets));
    if (InitVar) InitVar->SimEndDontAskToSave = dontAsk;
  }
  if (answer != kIdYes && GetModifBit(kModifDataElim))
    answer = MessageBoxSafe(T("YouPerformedDataElim", toPointAfter) + "\r\n" + T("DoYouWantSaveInSimulComp"),
                            T("Warning", toCapital), kMbYesNo | kMbIconQuestion);
  return answer;
}

bool TVCalcul::MeasuredDataElimChanged() const {
  return ObjPVType == pvVCalculMes && MeteoSimul && MeteoSimul->GetModifBit(kModifDataElim);
}

std::string TVCalcul::DataElimSaveText() const {
  return T("YouPerformedDataElim") + " " + T("InTheMeasuredSourceFile") + "  \"" +
         (MeteoSimul ? MeteoSimul->NomF : std::string()) + "\".\r\n\n" + T("DoYouWantToSaveModif");
}

int TVCalcul::DataElimSaveMessage() {
  if (!MeasuredDataElimChanged()) return 0;
  return MessageBoxSafe(DataElimSaveText(), T("Warning", toCapital), kMbYesNo | kMbIconQuestion);
}

}  // namespace tarvik
