#pragma once
// The demo variant (fixed plane 30 deg toward the equator, grid-connected) over four clear June days at
// Greensboro: a bell of global irradiance from 6:00 to 18:00, 30 % diffuse, 24 °C. The tools' runs copy it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"

namespace tarvik {

class TDemoDaysFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
    auto prj = std::make_shared<TProjet>(false);
    prj->LoadMeteoOnRead = false;
    TDOSStr in((dir / "Greensboro_Demo.PRJ").string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
    prj->CheminS = dir.string() + "/";
    prj->NomF = "Greensboro_Demo.PRJ";
    ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, fVariant).HasNoFatalError());
    // Four clear days: a bell of global irradiance from 6:00 to 18:00, 30 % diffuse, 24 °C.
    TMeteo& m = *fVariant->MeteoSimul;
    m.DateDebF = TDate{23, 6, 19, 0, 0, 0};
    m.DateFinF = TDate{23, 6, 22, 23, 0, 0};
    m.NewVarMeteo();
    TVarSimulList& mv = *m.VarMeteo;
    mv.DateBeg = m.DateDebF;
    mv.DateEnd = m.DateFinF;
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb})
      if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= 96; ++h) {
      const int hour = (h - 1) % 24;
      const double g = hour >= 6 && hour <= 18 ? 900 * std::sin(M_PI * (hour - 5.5) / 13) : 0.0;
      mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * 0.0036);
      mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, 0.3 * g * 0.0036);
      mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 24);
    }
    fVariant->DateDebS = m.DateDebF;
    fVariant->DateFinS = m.DateFinF;
  }

  std::unique_ptr<TVCalcul> fVariant;
};

}  // namespace tarvik
