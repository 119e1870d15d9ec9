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
  void CompareMesInit();
  void CompareMesAccum();
  void CompareMesMoyennes();
  void CompareMesClearData();
  void CompareMesClearAll() { CompareMesList.clear(); }

  std::string NomDataMes;
  std::vector<std::unique_ptr<TObjPV>> CompareMesList;  // TCompareMes each
  int32_t NoCompareMes = 0;
  // Sunrise and sunset of the simulated day (legal hours), set by the run for the daylight filters.
  double HLever = 0, HCoucher = 24;

 protected:
  void AddOwnTagsAfter(const std::string& aTagName, TTagList& aList, bool aReading) override;

 private:
  bool Accepts(const TCompareMes& aCompare, int aNoVal, int aHour) const;
  double MeasuredHour(TVarIdent aVarIdent, int aNoVal) const;
};

bool RegisterVCalculMesClass();

}  // namespace tarvik
