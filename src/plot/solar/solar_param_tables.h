#pragma once
// The two tables of the solar parameter tool, drawn as cell tables that step through time from DateDebTab:
//  - TParamSolairesTab: one row per step (minutes, hours or days), one column per chosen parameter (at most 8) with
//    its symbol and unit as heads; computed values are kept and follow their dates when the table scrolls;
//  - TClearDayMultiTab: one row per step, the horizontal global and diffuse (or extraterrestrial) then one column
//    per plane of a grid of tilts and azimuths: the clear-sky irradiance (minute and hour steps, W/m2) or the
//    clear-day irradiation (day steps, kWh/m2 per day).
// Both are written as separated text over a period (WriteText to a string for the clipboard, WriteFile), beside
// being drawn. The parameter object and its site are the caller's; the tables move its DateL.
#include <array>
#include <string>
#include <vector>

#include "meteo/param_solaires.h"
#include "util/core/error_rec.h"
#include "util/tables/cell_table.h"

namespace tarvik {

// Its print into a report needs the report's document, a layer above this one: it is TParamSolairesTabPrint
// (report/objects/param_solaires_print.h).
class TParamSolairesTab : public TTableau {
 public:
  TParamSolairesTab(tTablMode aTablMode, int aWidth, int aHeight, TParamSolaires& aParamSol);
  void SetupCadres(int Opt) override;
  void Paint() override;
  void PaintFichier() override;
  // Asks the window for the month buttons (none when printing).
  void SetMonthButtons(int EspX, int EspY);

  // The table from aFrom to aTo as text, fields separated by aSepar; into a file (0 or the file error).
  std::string WriteText(const TDate& aFrom, const TDate& aTo, char aSepar);
  int16_t WriteFile(const std::string& aFileName, const TDate& aFrom, const TDate& aTo, char aSepar);

  TParamSolaires& ParamSolaires;
  TDate DateDebM = kDefaultDate;
  // Per value column (1..8), the 24 values of the rows from DateDebM; 0 is a value not computed yet.
  std::array<std::vector<double>, 9> ValMem;
  // Rows, and value computations made (for callers that show progress, and for tests).
  int NComputed = 0;
  // A parameter number outside 1 to 72 in ParamR is the caller's fault: the first one met by a paint, as the
  // parameter's type reports it (its column is left empty); none when all are valid.
  tErrorRec ParamError;

 private:
  int StepsBetween(const TDate& aFrom, const TDate& aTo) const;
};

class TClearDayMultiTab : public TTableau {
 public:
  static constexpr int kMaxValCols = 250;
  TClearDayMultiTab(tTablMode aTablMode, int aWidth, int aHeight, TParamSolaires& aParamSol);
  void SetupCadres(int Opt) override;
  void Paint() override;
  void PaintFichier() override;
  void SetMonthButtons(int EspX, int EspY);
  // The value of value column aNoVal (1 horizontal global, 2 horizontal diffuse or extraterrestrial, 3.. the planes)
  // at the object's DateL.
  double ValeurGlobalCS(int aNoVal);

  std::string WriteText(const TDate& aFrom, const TDate& aTo);
  int16_t WriteFile(const std::string& aFileName, const TDate& aFrom, const TDate& aTo);

  TParamSolaires& ParamSolaires;
  std::array<double, kMaxValCols + 1> TiltCol{}, AzimCol{};  // 1..250

 private:
  void WriteLine(const std::string& aLine);
};

}  // namespace tarvik
