#pragma once
// The measured-data variant (TVCalculMes, kind pvVCalculMes, files ".CM0" ...): a calculation variant simulated
// over the period of the measured data of a monitored system (held in MeteoSimul), whose run compares measured
// variables with their simulated counterparts hour by hour in a list of comparisons (TCompareMes).
//
// A run calls VerifCompareMes, DefaultCompareMes and CompareMesInit at its start, CompareMesAccum after every
// hour (VarList's DateSim is the hour) and CompareMesMoyennes at its end. The series are sized at the start, so
// the hourly accumulation allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "project/variant/compare_mes.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

class TVCalculMes : public TVCalcul {
 public:
  explicit TVCalculMes(std::shared_ptr<TProjet> aProjet = nullptr);
  ~TVCalculMes() override;

  std::string_view ClassName() const override { return "TVCalculMes"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void CopyInst(const TObjPV& aSource) override;
  // The variant's file, then its measured data from the file NomDataMes (a bare name in the measured data's
  // folder): a missing or unreadable file is reported in the result and the variant stays loaded.
  tErrorRec Read(TDOSStr& S) override;
  void RAZSimul() override;

  // Aligns the period, the result dates and the site on the measured data held in MeteoSimul; a result list of
  // more than 10 variables gets the flags variable, which takes the measured data's eliminations.
  void OnLoadDataMeas();
  // The measured data's elimination flags merged into the variant's flags variable.
  void TransferElim_DataMes_VCalcul();
  // Drops the comparisons of variables the measured data lack, and limits the others to their period.
  void VerifCompareMes();
  // An hourly and a daily comparison of each measured variable from viGlobInc on that none compares yet.
  void DefaultCompareMes();
  // The comparison of that number (from 1); null out of range.
  TCompareMes* CompareMes(int aNoCompareMes) const;
  void CompareMesInit() override;
  void CompareMesAccum() override;
  void CompareMesMoyennes() override;
  // A simulation run of the variant works on a variable list of its own: from the run's start to its end the
  // comparisons read the hours of aRunList. The start checks the comparisons, adds the defaults and sizes the
  // series; each hour (given the day's sunrise and sunset, legal hours) accumulates; the end of a successful run
  // closes the last values.
  void CompareMesRunStart(TVarSimulList& aRunList);
  void CompareMesRunHour(double aHLever, double aHCoucher);
  void CompareMesRunEnd(bool aSuccessful);
  void CompareMesClearData();
  void CompareMesClearAll() { CompareMesList.clear(); }

  // ---- Data elimination ----
  // The special condition of a comparison at the hour being simulated: its condition variable (measured, or
  // simulated, by TypeVarCond) below CondMin or above CondMax, a bound of magnitude at most 1e-9 not applied.
  bool ElimCondSpeciale(int aNoCompareMes) const;
  // The flags of a comparison's values written into the flags variable its ElimMemC names (2 the variant's, 3 the
  // measured data's; aOption 0 adds them, 1 replaces them), the values' flags then cleared; a flags variable
  // whose hours changed marks its owner with the modification bit of eliminated data; its day flags rebuilt.
  void TransferElim_CompareMes_VarList(int aNoCompareMes, int aOption);
  // A comparison's value flags taken from the variant's flags variable (hour words, or day words).
  void TransferElim_DataMes_VCalcul_CompareMes(int aNoCompareMes);
  // The repair of files of 3.3.9 and older, run by Read: the comparisons' value flags brought from the older
  // layout to the present one and memorised in the variant's flags variable.
  void OldFlagsToVariant();

  std::string NomDataMes;
  std::vector<std::unique_ptr<TObjPV>> CompareMesList;  // TCompareMes each
  int32_t NoCompareMes = 0;
  // Sunrise and sunset of the simulated day (legal hours), set by the run for the daylight filters.
  double HLever = 0, HCoucher = 24;

 protected:
  void AddOwnTagsAfter(const std::string& aTagName, TTagList& aList, bool aReading) override;

 private:
  // The simulated variables: those of the run under way, else the variant's.
  TVarSimulList* SimList() const { return fRunList != nullptr ? fRunList : VarList.get(); }
  TVarSimulList* fRunList = nullptr;
  bool Accepts(int aNoCompareMes, const TCompareMes& aCompare, int aNoVal, int aHour) const;
  double MeasuredHour(TVarIdent aVarIdent, int aNoVal) const;
  double SimulatedHour(TVarIdent aVarIdent, int aNoVal) const;
  // The number (from 1) of the hour being simulated in the result list.
  int CurrentHourNo() const;
};

bool RegisterVCalculMesClass();

}  // namespace tarvik
