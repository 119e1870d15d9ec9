#pragma once
// A measured-data variant made in memory, for the dialogs of measured data: three days of measured data, 1 to 3
// June 2023 (the grid energy and the ambient temperature), and the comparisons a test adds. The variant can be
// handed to a session (Release); v still names it there.
#include <memory>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik::ui {

struct TCmpMeasuredVariant {
  TCmpMeasuredVariant() : fOwned(std::make_unique<TVCalculMes>(std::make_shared<TProjet>(false))), v(*fOwned) {
    v.MeteoSimul->DateDebF = TDate{23, 6, 1, 0, 0, 0};
    v.MeteoSimul->DateFinF = TDate{23, 6, 3, 23, 0, 0};
    v.MeteoSimul->NewVarMeteo();
    TVarSimulList& m = *v.MeteoSimul->VarMeteo;
    m.DateBeg = v.MeteoSimul->DateDebF;
    m.DateEnd = v.MeteoSimul->DateFinF;
    m.CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
    m.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
    v.OnLoadDataMeas();
  }
  TCompareMes& Add(TVarIdent aVar, const std::string& aTitle, TDate aBegin, TDate aEnd) {
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = aVar;
    c->Comment = aTitle;
    c->DatesC = {aBegin, aEnd};
    TCompareMes& made = *c;
    v.CompareMesList.push_back(std::move(c));
    return made;
  }
  // A comparison of the grid energy with its values (measured, simulated) from aBegin on, one a day or an hour.
  TCompareMes& AddWithValues(const std::string& aTitle, tVarAcc aAcc, const std::vector<std::pair<double, double>>& aMesSim) {
    TDate d{23, 6, 1, 0, 0, 0};
    TCompareMes& c = Add(viE_Grid, aTitle, d, {23, 6, 3, 23, 0, 0});
    c.VarAccC = aAcc;
    for (const auto& [mes, sim] : aMesSim) {
      c.AddValue(d, mes, sim);
      if (aAcc == vaHour)
        d.Hour = static_cast<uint8_t>(d.Hour + 1);
      else
        d.Day = static_cast<uint8_t>(d.Day + 1);
    }
    return c;
  }
  std::unique_ptr<TVCalculMes> Release() { return std::move(fOwned); }

 private:
  std::unique_ptr<TVCalculMes> fOwned;

 public:
  TVCalculMes& v;
};

}  // namespace tarvik::ui
