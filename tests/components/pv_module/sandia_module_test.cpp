#include "components/pv_module/sandia_module.h"
#include "util/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <filesystem>

#include <algorithm>
#include <cmath>
#include <string>

#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_model_tuning.h"
#include "components/pv_module/pv_module_report.h"
#include "util/core/runtime_env.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

const std::string kDB = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/SandiaModuleDB_300712.csv";

// Reads a line of the bundled database into a new Sandia object of the module.
TSandiaPanneauPV& LoadSandia(TPVModule& m, const std::string& name) {
  std::string line;
  const tErrorRec rec = FindSandiaLine(kDB, name, line);
  EXPECT_EQ(rec.ErrCode, ecNone) << name;
  m.SandiaModule.reset(new TSandiaPanneauPV(&m));
  EXPECT_EQ(m.SandiaModule->GetFromString(line).ErrCode, ecNone);
  return *m.SandiaModule;
}

// A 36-cell crystalline module with the datasheet values of the "Acme Solar AS-100" line, fitted.
void MakeAcmeModule(TPVModule& m) {
  m.Technol = mtSiMono;
  m.NCelS = 36;
  m.NCelP = 1;
  m.PNom = 100;
  m.ISC = 6.2;
  m.Voc = 21.6;
  m.Imp = 5.7;
  m.Vmp = 17.5;
  m.MuISC = 3.1;
  m.muPMaxReq = -0.45;
  m.Commercial->Largeur = 0.8;
  m.Commercial->Hauteur = 1.0;
  (void)m.SetFullModele();
}

TEST(SandiaModule, ReadsDatabaseLine) {
  TPVModule m;
  TSandiaPanneauPV& s = LoadSandia(m, "acme solar as-100");
  EXPECT_EQ(s.NomF, "Acme Solar AS-100 [2004]");
  EXPECT_EQ(s.Comment, s.NomF);
  EXPECT_EQ(s.Year, 2004);
  EXPECT_TRUE((s.Calcul >> 1) & 1u);  // "(E)": estimated coefficients
  EXPECT_DOUBLE_EQ(s.ModAreaRead, 0.8);
  EXPECT_DOUBLE_EQ(s.ModAreaEff, 0.8);
  EXPECT_EQ(s.Technol, TechnolByShortName("c-Si"));
  EXPECT_EQ(s.NCelS, 36);
  EXPECT_EQ(s.NCelP, 1);
  EXPECT_DOUBLE_EQ(s.Isco, 6.2);
  EXPECT_DOUBLE_EQ(s.Vmpo, 17.5);
  EXPECT_DOUBLE_EQ(s.C3, -8.0);
  EXPECT_DOUBLE_EQ(s.A4, -0.00003);
  EXPECT_DOUBLE_EQ(s.B5, -0.000000001);
  EXPECT_DOUBLE_EQ(s.b, -0.075);
  EXPECT_DOUBLE_EQ(s.C4, 0.99);
  EXPECT_DOUBLE_EQ(s.C5, 0.01);
  EXPECT_DOUBLE_EQ(s.Ixo, 6.0);
  EXPECT_DOUBLE_EQ(s.Ixxo, 4.0);
  EXPECT_DOUBLE_EQ(s.C6, 1.0);
  EXPECT_DOUBLE_EQ(s.PmpOrig, 5.7 * 17.5);

  // The coefficients have no text of their own: the module's description speaks for them.
  EXPECT_EQ(s.DisplayStr(false), "");
  EXPECT_EQ(s.DisplayStr(true), "");

  TSandiaPanneauPV& s2 = LoadSandia(m, "BrightCell BC-300");
  EXPECT_EQ(s2.Year, 2010);
  EXPECT_FALSE((s2.Calcul >> 1) & 1u);
  EXPECT_EQ(s2.NCelS, 72);

  std::string line;
  EXPECT_EQ(FindSandiaLine(kDB, "No Such Module", line).ErrCode, ebIOF_FileNotFound);
  EXPECT_TRUE(line.empty());
}

// Values computed by hand from the equations of King et al. with the AS-100 coefficients
// (k = 1.38e-23, q = 1.602e-19, 273.16 K).
struct TSandiaCase {
  double G, T, S;
  double Isc, Imp, Voc, Vmp, Ix, Ixx;
};
constexpr TSandiaCase kCases[] = {
    {1000, 25, 1, 6.2, 5.7, 21.6, 17.5, 6.0, 4.0},
    {800, 45, 1, 5.0096, 4.55084352, 18.3137850292, 14.3676602669, 4.838304, 3.1872},
    {400, 10, 0.95, 2.33833, 2.1859674876, 22.7454559986, 19.9602482113, 2.24887002, 1.52456},
    // A spectral factor below 0.4 counts as 0.4.
    {1000, 25, 0.2, 2.48, 2.29368, 20.4985999262, 17.5608462171, 2.3856, 1.6},
};

TEST(SandiaModule, EquationsAgainstHandValues) {
  TPVModule m;
  const TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.G);
    EXPECT_NEAR(s.Isc_Sandia(c.G, c.T, c.S), c.Isc, 1e-9);
    EXPECT_NEAR(s.Imp_Sandia(c.G, c.T, c.S), c.Imp, 1e-9);
    EXPECT_NEAR(s.Voc_Sandia(c.G, c.T, c.S), c.Voc, 1e-9);
    EXPECT_NEAR(s.Vmp_Sandia(c.G, c.T, c.S), c.Vmp, 1e-9);
    EXPECT_NEAR(s.Pmp_Sandia(c.G, c.T, c.S), c.Imp * c.Vmp, 1e-8);
    EXPECT_NEAR(s.Ix_Sandia(c.G, c.T, c.S), c.Ix, 1e-9);
    EXPECT_NEAR(s.Ixx_Sandia(c.G, c.T, c.S), c.Ixx, 1e-9);
  }
  // The short-circuit threshold is strict, the others are not.
  EXPECT_EQ(s.Isc_Sandia(10, 25, 1), 0.0);
  EXPECT_GT(s.Imp_Sandia(10, 25, 1), 0.0);
  EXPECT_GT(s.Voc_Sandia(10, 25, 1), 0.0);
  EXPECT_GT(s.Vmp_Sandia(10, 25, 1), 0.0);
  EXPECT_EQ(s.Imp_Sandia(9.99, 25, 1), 0.0);
}

TEST(SandiaModule, SpectralAndIncidencePolynomials) {
  TPVModule m;
  const TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  // 0.94 + 0.05*1.5 - 0.009*1.5^2 + 0.0009*1.5^3 - 0.00003*1.5^4
  EXPECT_NEAR(s.FSpectralCorr_Sandia(1.5, 100), 0.997635625, 1e-12);
  EXPECT_NEAR(s.FSpectralCorr_Sandia(1.5, 50), 1 - (1 - 0.997635625) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(s.FSpectralCorr_Sandia(20, 100), s.FSpectralCorr_Sandia(13, 100));
  EXPECT_DOUBLE_EQ(s.FSpectralCorr_Sandia(0.5, 100), s.FSpectralCorr_Sandia(1, 100));
  EXPECT_DOUBLE_EQ(s.FSpectralCorr_Sandia(3, 0), 1.0);
  // 1 - 0.002*50 + 0.0003*50^2 - 0.00001*50^3 + 1e-7*50^4 - 1e-9*50^5
  EXPECT_NEAR(s.FIAMCorr_Sandia(50), 0.7125, 1e-12);
  EXPECT_NEAR(s.FIAMCorr_Sandia(0), 1.0, 1e-15);
}

TEST(SandiaModule, RenormalisationAndBack) {
  TPVModule m;
  m.ISC = 6.0;
  m.Voc = 21.0;
  m.Imp = 5.5;
  m.Vmp = 17.0;
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  EXPECT_NEAR(s.NormalizeSTC(), (5.7 * 17.5) / (5.5 * 17.0), 1e-12);
  EXPECT_TRUE(m.IsSandiaRenormSTC());
  const double fI = (6.2 / 6.0 + 5.7 / 5.5) / 2;
  EXPECT_DOUBLE_EQ(s.Isco, 6.0);
  EXPECT_DOUBLE_EQ(s.Voco, 21.0);
  EXPECT_DOUBLE_EQ(s.Impo, 5.5);
  EXPECT_DOUBLE_EQ(s.Vmpo, 17.0);
  EXPECT_NEAR(s.Ixo, 6.0 / fI, 1e-12);
  EXPECT_NEAR(s.Ixxo, 4.0 / fI, 1e-12);
  // A second call changes nothing.
  EXPECT_EQ(s.NormalizeSTC(), 1.0);
  EXPECT_NEAR(s.Ixo, 6.0 / fI, 1e-12);
  s.RetrieveSTCOrig();
  EXPECT_FALSE(m.IsSandiaRenormSTC());
  EXPECT_DOUBLE_EQ(s.Isco, 6.2);
  EXPECT_DOUBLE_EQ(s.Ixo, 6.0);
  EXPECT_DOUBLE_EQ(s.Ixxo, 4.0);
  EXPECT_DOUBLE_EQ(s.Vmpo, 17.5);
}

TEST(SandiaModule, VerifAgainstModule) {
  TPVModule m;
  MakeAcmeModule(m);
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  std::string msg;
  const double area = m.ModuleAreaEff();
  ASSERT_NEAR(area, 0.8, 1e-9);
  EXPECT_EQ(s.VerifSandia(0.01, 0.01, msg), 0);
  EXPECT_TRUE(msg.empty());

  m.Technol = mtSiPoly;
  m.NCelS = 72;
  EXPECT_EQ(s.VerifSandia(0.01, 0.01, msg), 192);
  EXPECT_EQ(msg, "The number of cells don't match");
  m.Technol = mtSiMono;
  m.NCelS = 36;

  m.ISC = 6.5;
  EXPECT_EQ(s.VerifSandia(0.01, 0.01, msg), 1);
  EXPECT_EQ(msg.rfind("The STC values don't match.\r\n", 0), 0u);
  m.ISC = 6.2;

  m.Commercial->Largeur = 0.9;
  const double area2 = m.ModuleAreaEff();
  EXPECT_EQ(s.VerifSandia(0.01, 0.01, msg), 256);
  EXPECT_EQ(msg, "The module areas don't match\r\n\nThe area of the Tarvik database will be taken for efficiency "
                 "evaluations !");
  EXPECT_DOUBLE_EQ(s.ModAreaEff, area2);
}

TEST(SandiaModule, OptimizeWithoutOptionsChangesNothing) {
  TPVModule m;
  MakeAcmeModule(m);
  LoadSandia(m, "Acme Solar AS-100");
  const double rs = m.Rserie, rsh = m.Rshunt, mu = m.muPMaxReq;
  const uint32_t calcul = m.Calcul;
  EXPECT_EQ(m.SandiaModule->Rsh_RsOptimize(false, false, false), 0.0);
  EXPECT_EQ(m.Rserie, rs);
  EXPECT_EQ(m.Rshunt, rsh);
  EXPECT_EQ(m.muPMaxReq, mu);
  EXPECT_EQ(m.Calcul, calcul);
}

// The made-up database line has intermediate currents that no one-diode curve reaches: take them on the
// module's own curve at the reference (linear in the irradiance), so that the working model can be fitted.
void MakeConsistent(TPVModule& m, TSandiaPanneauPV& s) {
  s.Ixo = m.CaractI(1000, 25, s.Vmpo / 2, 1, 1e-9);
  s.Ixxo = m.CaractI(1000, 25, (s.Voco + s.Vmpo) / 2, 1, 1e-9);
  s.C4 = 1;
  s.C5 = 0;
  s.C6 = 1;
  s.C7 = 0;
}

// The IV curve of the working model passes through the Sandia points of the condition, with the spectral factor
// taken once (as PMaxPV takes it through Imp_Sandia and Vmp_Sandia). Where the one-diode fit cannot reach the
// intermediate currents, the module's own curve answers.
TEST(SandiaModule, WorkingModelFollowsTheSandiaPoints) {
  TPVModule m;
  MakeAcmeModule(m);
  ASSERT_TRUE(m.IsValidModel());
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  MakeConsistent(m, s);
  m.SetCalculBit(kPVMUsesSandia, true);
  int fitted = 0;
  for (const auto& c : {kCases[0], kCases[1], kCases[2]}) {
    SCOPED_TRACE(c.G);
    const double spectral = 0.9 * c.S;
    const double isc = s.Isc_Sandia(c.G, c.T, spectral);
    const double imp = s.Imp_Sandia(c.G, c.T, spectral);
    const double vmp = s.Vmp_Sandia(c.G, c.T, spectral);
    const double voc = s.Voc_Sandia(c.G, c.T, spectral);
    const double i0 = s.CaractIS(c.G, c.T, 0, spectral);
    if (s.ModelErr == SandiaOutcomeText(kSandiaModelOK) || s.ModelErr == SandiaOutcomeText(kSandiaIxReduced)) {
      ++fitted;
      EXPECT_NEAR(s.PanneauCalc->GRef, c.G * spectral, 1e-9);
      EXPECT_NEAR(i0, isc, 2e-3 * isc);
      EXPECT_NEAR(s.CaractIS(c.G, c.T, vmp, spectral), imp, 5e-3 * imp);
      EXPECT_NEAR(s.CaractVS(c.G, c.T, 0, spectral), voc, 5e-3 * voc);
    } else {
      m.SetCalculBit(kPVMUsesSandia, false);
      const double own = m.CaractI(c.G, c.T, 0, spectral, 1e-6);
      m.SetCalculBit(kPVMUsesSandia, true);
      EXPECT_DOUBLE_EQ(i0, own);
    }
  }
  EXPECT_GE(fitted, 1);
}

TEST(SandiaModule, FitCacheFollowsConditionAndParameters) {
  TPVModule m;
  MakeAcmeModule(m);
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  MakeConsistent(m, s);
  m.SetCalculBit(kPVMUsesSandia, true);
  // The working model keeps the condition of its last fit in its GRef and TRef.
  (void)s.CaractIS(500, 30, 5, 1);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 500);
  (void)s.CaractIS(502, 30.5, 5, 1);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 500);
  (void)s.CaractIS(504, 30, 5, 1);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 504);
  // A change of the module's shunt resistance changes the fit: it is made again.
  m.Rshunt *= 2;
  (void)s.CaractIS(502, 30, 5, 1);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 502);
  // So does a change of the reference values (a renormalisation).
  s.Isco *= 1.01;
  (void)s.CaractIS(500, 30, 5, 1);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 500);
}

TEST(SandiaModule, FailedFitIsNotReused) {
  TPVModule m;
  MakeAcmeModule(m);
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  s.Ixxo = 40;  // far above Isc: no one-diode curve reaches it
  m.SetCalculBit(kPVMUsesSandia, true);
  const double first = s.CaractIS(500, 30, 10, 1);
  EXPECT_EQ(s.ModelErr, SandiaOutcomeText(kSandiaIxxUnattainable));
  const double second = s.CaractIS(502, 30, 10, 1);
  EXPECT_EQ(s.ModelErr, SandiaOutcomeText(kSandiaIxxUnattainable));
  EXPECT_TRUE(m.UsesSandiaModel());
  m.SetCalculBit(kPVMUsesSandia, false);
  EXPECT_DOUBLE_EQ(first, m.CaractI(500, 30, 10, 1, 1e-6));
  EXPECT_DOUBLE_EQ(second, m.CaractI(502, 30, 10, 1, 1e-6));
}

TEST(SandiaModule, FailureIsLoggedOnceNotEveryHour) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_sandia_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  TPVModule m;
  MakeAcmeModule(m);
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  s.Ixxo = 40;  // no one-diode curve reaches it: every hour falls back on the module's own model
  m.SetCalculBit(kPVMUsesSandia, true);
  for (int hour = 0; hour < 12; ++hour) (void)s.CaractIS(500 + 2 * hour, 30, 10, 1);
  CloseGlobalLog();
  // Every file the log wrote (normal and error logs).
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t count = 0;
  for (size_t p = log.find("Sandia model failed"); p != std::string::npos; p = log.find("Sandia model failed", p + 1))
    ++count;
  EXPECT_EQ(count, 1u) << log;
  fs::remove_all(dir);
}

// The air mass from the plane's irradiance alone: 1.2 + 6.3 x + 0.0001 e^(13 x), x = (1000 - G) / 1000.
TEST(SandiaModule, AirMassFromThePlaneIrradiance) {
  const double cases[][2] = {{1000, 1.2001}, {500, 1.2 + 3.15 + 0.0001 * std::exp(6.5)},
                             {0, 1.2 + 6.3 + 0.0001 * std::exp(13.0)}};
  for (const auto& c : cases) EXPECT_NEAR(AirMassFromGIncid(c[0]), c[1], 1e-12) << c[0];
}

// The characteristic plot's Sandia curve takes the module's air-mass factor at the air mass of its irradiance when
// the module says so: at 400 W/m² (air mass 1.2 + 3.78 + 0.0001 e^7.8 = 5.224) the Sandia Isc changes by that factor.
TEST(SandiaModule, CharacteristicPlotUsesTheAirMassOfTheIrradiance) {
  TPVModule m;
  MakeAcmeModule(m);
  const TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  m.SetCalculBit(kPVMHasSandia, true);
  m.SetCalculBit(kPVMUsesSandia, true);
  m.SandiaAMCorr = 100;
  TPVModuleIVPlotSettings set;
  set.ParamP = {400, 0, 0, 0, 0};
  auto sandiaIsc = [&] {
    const TCurveSetContent p = PVModuleIVPlotContent(m, set);
    for (const TContentMark& k : p.Marks)
      if (k.Symbol == 11 && k.At.X == 0) return k.At.Y;
    return -1.0;
  };
  m.SetCalculBit(kPVMPlotOption, false);
  const double plain = sandiaIsc();
  ASSERT_GT(plain, 0);
  m.SetCalculBit(kPVMPlotOption, true);
  const double am = 1.2 + 6.3 * 0.6 + 0.0001 * std::exp(13 * 0.6);
  EXPECT_NEAR(sandiaIsc(), plain * s.FSpectralCorr_Sandia(am, 100), 1e-9);
  EXPECT_NEAR(s.FSpectralCorr_Sandia(am, 100), 1.0616, 1e-4);  // the polynomial there, by hand
}

// The efficiency family of a module that uses the Sandia model: per temperature the one-diode curve and the Sandia
// one (channel + 5), both absolute; the Sandia curve at 1000 W/m² is the Sandia maximum power (Imp x Vmp of the
// model's closed forms) on the module's 0.8 m². The table puts the Sandia relative efficiencies beside the rows.
TEST(SandiaModule, EfficiencyFamilyShowsBothModels) {
  TPVModule m;
  MakeAcmeModule(m);
  const TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  m.SetCalculBit(kPVMHasSandia, true);
  m.SetCalculBit(kPVMUsesSandia, true);
  TPVModuleIVPlotSettings set;
  set.PlotType = 3;
  set.ParamType = 2;
  set.Param1 = 1000;
  set.ParamP = {25, 0, 0, 0, 0};
  const TCurveSetContent p = PVModuleIVPlotContent(m, set);
  EXPECT_TRUE(m.UsesSandiaModel());
  const TContentChannel* diode = p.Channel(1);
  const TContentChannel* sandia = p.Channel(6);
  ASSERT_TRUE(diode != nullptr && sandia != nullptr);
  ASSERT_EQ(sandia->Points.size(), 50u);
  const double area = m.ModuleAreaEff();
  const double byHand = s.Imp_Sandia(1000, 25, 1) * s.Vmp_Sandia(1000, 25, 1) * 100 / (1000 * area);
  EXPECT_NEAR(sandia->Points.back().Y, byHand, 0.01 * byHand);
  EXPECT_GT(diode->Points.back().Y, 5);
  // The reference line, the two column headings (12 and 28 mm right of the rows, the Sandia one in blue) on a line
  // of their own, then rows with the two models' values, the Sandia one in blue at its heading; the lines after the
  // reference one 2 mm further right.
  size_t headLine = p.ColumnLines.size();
  for (const TContentColumnCell& c : p.ColumnCells)
    if (c.Text == "Sandia") headLine = c.Line;
  ASSERT_LT(headLine, p.ColumnLines.size());
  EXPECT_TRUE(p.ColumnLines[headLine].empty());
  EXPECT_EQ(p.ColumnLines[headLine - 1].rfind("1000 ", 0), 0u);
  int rows = 0, tarvik = 0;
  for (const TContentColumnCell& c : p.ColumnCells) {
    if (c.Text == "Tarvik") {
      ++tarvik;
      EXPECT_EQ(c.Line, headLine);
      EXPECT_EQ(c.OffsetXmm, 12);
      continue;
    }
    EXPECT_EQ(c.OffsetXmm, 28);
    EXPECT_EQ(c.Color, 0xFF0000);
    const std::string& line = p.ColumnLines[c.Line];
    if (line.rfind("800 ", 0) == 0 || line.rfind("200 ", 0) == 0)
      rows += std::count(line.begin(), line.end(), '%') == 1 && c.Text.find('%') != std::string::npos;
  }
  EXPECT_EQ(tarvik, 1);
  EXPECT_EQ(rows, 2);
  ASSERT_EQ(p.ColumnIndentmm.size(), p.ColumnLines.size());
  EXPECT_EQ(p.ColumnIndentmm[headLine - 1], 0);
  EXPECT_EQ(p.ColumnIndentmm.back(), 2);
}

// The association chosen in the dialog: loaded from the database, recorded in comment line 4 so that reading the
// module again finds it, and removed again with its line; a name the database lacks keeps the former association.
TEST(SandiaModule, AssociationRecordedInTheCommentAndRemoved) {
  struct TDataROGuard {
    std::string Keep = RuntimeEnv().DataROPath;
    ~TDataROGuard() { RuntimeEnv().DataROPath = Keep; }
  } guard;
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  TPVModule m;
  MakeAcmeModule(m);
  m.Commercial->Remarks = {"a", "b"};
  ASSERT_TRUE(m.AssociateSandia("Acme Solar AS-240 [2008]").HasNoErrorOrWarning());
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_NEAR(m.SandiaModule->Impo * m.SandiaModule->Vmpo, 7.9 * 30.4, 1e-9);
  EXPECT_TRUE(m.HasSandiaModel() && m.UsesSandiaModel() && m.GetModified());
  ASSERT_EQ(m.Commercial->Remarks.size(), 5u);
  EXPECT_EQ(m.Commercial->Remarks[0], "a");
  EXPECT_EQ(m.Commercial->Remarks[4], "Sandia: Acme Solar AS-240 [2008]");
  m.SandiaModule.reset();
  EXPECT_TRUE(m.SandiaModelDefined(true));
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_DOUBLE_EQ(m.SandiaModule->Voco, 37.2);

  EXPECT_FALSE(m.AssociateSandia("No Such Module").HasNoErrorOrWarning());
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_DOUBLE_EQ(m.SandiaModule->Voco, 37.2);
  EXPECT_EQ(m.Commercial->Remarks[4], "Sandia: Acme Solar AS-240 [2008]");

  m.DissociateSandia();
  EXPECT_FALSE(m.SandiaModule);
  EXPECT_FALSE(m.HasSandiaModel() || m.UsesSandiaModel());
  EXPECT_EQ(m.Commercial->Remarks[4], "");
  EXPECT_FALSE(m.SandiaModelDefined(false));
}

// The view's fits on the Sandia model: refused with the check's text when the STC values differ, said once when only
// the areas differ; the Pmpp coefficient fitted stays within its range.
TEST(SandiaModule, FitsOnTheSandiaModelAfterItsCheck) {
  TPVModule m;
  MakeAcmeModule(m);
  TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  m.SetCalculBit(kPVMHasSandia, true);
  m.SetCalculBit(kPVMUsesSandia, false);
  EXPECT_FALSE(RunSandiaFit(m, tSandiaFit::RSerie).Ran);  // the Sandia model not in use
  m.SetCalculBit(kPVMUsesSandia, true);

  s.ModAreaRead = m.ModuleAreaEff() * 1.05;  // the areas alone differ
  const double muGamma = m.muGamma = -0.0003;
  TSandiaFitOutcome first = RunSandiaFit(m, tSandiaFit::RSerie);
  EXPECT_TRUE(first.Ran);
  EXPECT_NE(first.Warning.find("area"), std::string::npos);
  EXPECT_DOUBLE_EQ(m.muGamma, muGamma);
  EXPECT_GT(m.Rserie, 0.0);
  EXPECT_FALSE(m.UsesRSerieDefault());
  const TSandiaFitOutcome second = RunSandiaFit(m, tSandiaFit::MuPmpp);
  EXPECT_TRUE(second.Ran);
  EXPECT_TRUE(second.Warning.empty());
  EXPECT_TRUE(m.UsesCorrmuGamma());
  EXPECT_GE(m.muPMaxReq, -0.55);
  EXPECT_LE(m.muPMaxReq, -0.18);

  const double rs = m.Rserie;
  s.Isco *= 1.02;  // an STC value 2 % apart: no fit
  m.SetCalculBit(kPVMUsesSandia, true);
  const TSandiaFitOutcome refused = RunSandiaFit(m, tSandiaFit::RSerie);
  EXPECT_FALSE(refused.Ran);
  EXPECT_NE(refused.Warning.find("STC"), std::string::npos);
  EXPECT_DOUBLE_EQ(m.Rserie, rs);
}

// A module that answers through its Sandia model has a maximum power at standard conditions even when its own
// one-diode model is not fitted: the description tells it.
TEST(SandiaModule, DescriptionShowsTheSandiaPowerWithoutAOneDiodeFit) {
  TPVModule m;
  MakeAcmeModule(m);
  const TSandiaPanneauPV& s = LoadSandia(m, "Acme Solar AS-100");
  m.SetCalculBit(kPVMUsesSandia, true);
  m.SetCalculBit(kPVMValidModel, false);
  // At 1000 W/m2, 25 degC and a spectral factor of 1 the effective irradiance is 1: Imp = Impo (C0 + C1), Vmp = Vmpo.
  const double pStc = s.Impo * (s.C0 + s.C1) * s.Vmpo;
  const std::string text = m.DisplayStr(1 << 8);
  EXPECT_NE(text.find("PNom (STC) = " + ReStr(pStc, 0, 3) + ", Effic STC = "), std::string::npos) << text;
}

}  // namespace
}  // namespace tarvik
