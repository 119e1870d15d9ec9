// The SolarEdge rules file: read as a file of the read-only data folder, then every look-up of a sub-array on it.
#include "harness_common.h"
#include "project/vendor/solar_edge.h"
#include "util/text/separated_fields.h"

using namespace tarvik;

namespace {

struct TOneSubArray : TVendorSubArray {
  std::string Model, Opt;
  std::string Comment() const override { return "SA"; }
  int32_t SubArrayID() const override { return 1; }
  bool HasInverter() const override { return true; }
  std::string NomFInverter() const override { return "Inv.OND"; }
  std::string InverterModel() const override { return Model; }
  std::string InverterManufacturer() const override { return "SolarEdge"; }
  double InverterPNomConv() const override { return 10; }
  int32_t InverterNbMPPT() const override { return 1; }
  bool HasOptimizer() const override { return true; }
  std::string OptimizerModel() const override { return Opt; }
  tOptimizerType OptimizerType() const override { return opSolarEdge; }
  bool HasModule() const override { return true; }
  double ModulePNom() const override { return 400; }
  int32_t NOptSerie() const override { return 12; }
  double PNomPV() const override { return 4.8; }
  int32_t NStringCh() const override { return 1; }
  void SetNStringCh(int32_t) override {}
  int32_t NInverter() const override { return 1; }
  void SetNInverter(int32_t) override {}
  int32_t NInvMPPT() const override { return 1; }
  void SetNInvMPPT(int32_t) override {}
};

struct TOneArray : TVendorArray {
  TOneSubArray* SA = nullptr;
  int32_t NSubArrays() const override { return 1; }
  TVendorSubArray* SubArray(int32_t n) const override { return n == 1 ? SA : nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("SolarEdge_Rules.csv", fuzz::AsText(data, size));
  TOneSubArray sa;
  TOneArray array;
  array.SA = &sa;
  TSEInverterList list(&array);
  list.ReadSolarEdgeRulesFrom(path);
  // Every model and optimizer named by the file is looked up.
  for (const std::string& line : list.SolarEdgeRules) {
    sa.Model = NthField(line, 2);
    sa.Opt = NthField(line, 3);
    list.SEInverterKind(sa.Model);
    list.SENOptSerieMin(1);
    list.SENOptSerieMax(1, true);
    list.SEPMaxPerString(1, 0);
    list.SEPNomRatioMax(0);
  }
  return 0;
}
