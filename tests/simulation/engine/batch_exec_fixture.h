#pragma once
// The demo variant (fixed plane, grid-connected) over four clear June days at Greensboro (36.1 deg N): a bell of
// global irradiance from 6:00 to 18:00, 30 % diffuse, 24 °C; batch settings that vary the plane's tilt and report
// E_Grid and GlobInc in kWh and kWh/m², and a parameter file written into a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "meteo/meteo.h"
#include "project/batch/batch_simul.h"
#include "project/project/project.h"
#include "simulation/engine/batch_exec.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {

class TBatchExecFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadOverFourJuneDays("Greensboro_Demo.PRJ");
    fSettings.ParamsFileName = "Demo_BatchParams_0.CSV";
    fSettings.SetUsedParams({piFixedTilt, piComment});
    fSettings.SetResultVars({viE_Grid, viGlobInc});
    fSettings.SetEnergyUnits(uikWh);
    fSettings.BatchActivated = true;
  }

  // The first variant of the demo project aFile (another of the shipped demos: stand-alone, pumping) in fVariant,
  // over the four clear days.
  void LoadOverFourJuneDays(const std::string& aFile) {
    const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
    auto prj = std::make_shared<TProjet>(false);
    prj->LoadMeteoOnRead = false;
    TDOSStr in((dir / aFile).string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
    prj->CheminS = dir.string() + "/";
    prj->NomF = aFile;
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

  // aColumns: the three title lines of the parameters' columns.
  void WriteParams(const std::string& aRuns,
                   const std::string& aColumns = "Ident;Plane;Simul\r\n;tilt;Comment\r\n;[deg];") {
    WriteParamsFile(aRuns + "\r\n\r\n\r\n" + T("BatchParFileCloseExcel") + "\r\n", aColumns);
  }
  // The parameter file with its title lines and then aTail exactly as given (a file cut short ends inside it).
  void WriteParamsFile(const std::string& aTail,
                       const std::string& aColumns = "Ident;Plane;Simul\r\n;tilt;Comment\r\n;[deg];") {
    std::ofstream(fDir.Path() / fSettings.ParamsFileName, std::ios::binary | std::ios::trunc)
        << T("BatchParFileTitle1") << "\r\n" << T("BatchParFileTitle2") << "\r\n\r\n"
        << T("Project_") << ";;Greensboro_Demo.PRJ\r\n\r\n"
        << T("BatchParFileDefine") << "\r\n" << T("BatchParFileDontModify") << "\r\n" << T("BatchParFileOnlySIM")
        << "\r\n\r\n" << aColumns << "\r\n\r\n"
        << aTail;
  }

  // Options of a batch in the test's folder that tell each line's end (its ident, whether it failed) into bTold.
  TBatchExecOptions OptionsTelling(std::vector<std::pair<std::string, bool>>& bTold) const {
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.LineDone = [&bTold](int, int, const std::string& aIdent, bool aFailed) {
      bTold.emplace_back(aIdent, aFailed);
      return prsContinue;
    };
    return o;
  }

  static std::vector<std::string> Lines(const std::string& aPath) {
    std::ifstream f(aPath, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(f, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }

  static double Num(const std::string& aCell) { return aCell.empty() ? -1 : std::stod(aCell); }

  test::TTempFolder fDir;
  std::unique_ptr<TVCalcul> fVariant;
  TBatchSimul fSettings;
};

}  // namespace tarvik
