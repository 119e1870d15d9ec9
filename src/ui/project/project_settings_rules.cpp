#include "ui/project/project_settings_rules.h"

#include "project/project/project.h"

namespace tarvik::ui {

TProjectSettingsValues TProjectSettingsValues::Of(const TProjet& aProject) {
  TProjectSettingsValues v;
  v.Albedo = aProject.Albedo;
  v.DesignTempMin = aProject.DesignTempMin;
  v.TempOperMin = aProject.TempOperMin;
  v.TempOper = aProject.TempOper;
  v.TempOperMax = aProject.TempOperMax;
  v.LimOverloadLoss = aProject.LimOverloadLoss;
  v.DiscrOrientDiff = aProject.DiscrOrientDiff;
  v.SpreadMaxDiff = aProject.SpreadMaxDiff;
  v.MaxSystem_ShdRatio = aProject.MaxSystem_ShdRatio;
  v.SiteMeteoMaxDistForList = aProject.SiteMeteoMaxDistForList;
  v.TranspositionAlgorithm = aProject.TranspositionAlgorithm;
  v.ACLossesRef = aProject.ACLossesRef;
  return v;
}

std::string ProjectTemperaturesFault(const TProjectSettingsValues& aValues) {
  const TProjectSettingsValues& v = aValues;
  // The string voltages are sized between the coldest array (its open-circuit voltage) and the hottest one (its
  // lowest MPP voltage): limits in another order would size them backwards.
  if (!(v.DesignTempMin <= v.TempOperMin && v.TempOperMin <= v.TempOper && v.TempOper <= v.TempOperMax))
    return "UiPrjSetTempOrder";
  return {};
}

bool ProjectSettingsChangeTheRun(const TProjectSettingsValues& aBefore, const TProjectSettingsValues& aAfter) {
  for (size_t m = 1; m <= 12; ++m)
    if (aBefore.Albedo[m] != aAfter.Albedo[m]) return true;
  return aBefore.TranspositionAlgorithm != aAfter.TranspositionAlgorithm || aBefore.ACLossesRef != aAfter.ACLossesRef;
}

}  // namespace tarvik::ui
