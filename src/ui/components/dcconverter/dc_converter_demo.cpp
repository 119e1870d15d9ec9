/*
 * Loads the demo grid project and its variant VC0, then gives the variant's first sub-array an
 * optimizer of the kind asked, so the DC converter dialog can run on real objects. The optimizer
 * starts as the first DCC_ record of DCConverters.csv and is turned into the wanted kind through
 * its bits and OptimizType. Each step needs the one before; a failure puts a message in bError and
 * returns false, and SubArray is set last, on success.
 */
#include "ui/components/dcconverter/dc_converter_demo.h"

#include <fstream>

#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik::ui {

// Defined here because the header only forward declares TVCalcul, and unique_ptr needs the
// complete type to delete it.
TDCConverterDemo::TDCConverterDemo() = default;
TDCConverterDemo::~TDCConverterDemo() = default;

namespace {

// The optimizer bit of each kind.
uint32_t DCCDemoKindBit(tOptimizerType aKind) {
  switch (aKind) {
    case opSolarEdge: return kOptBitSolarEdge;
    case opTigo: return kOptBitTigo;
    case opAmpt: return kOptBitAmpt;
    case opAmptStr: return kOptBitAmptStr;
    case opMaxim: return kOptBitMaxim;
    case opHuawei: return kOptBitHuawei;
    case opSungrow: return kOptBitSungrow;
    default: return 0;
  }
}

}  // namespace

bool LoadDCConverterDemo(const std::string& aProjectsDir, tOptimizerType aKind, TDCConverterDemo& bDemo,
                         std::string& bError) {
  bDemo.Project = std::make_shared<TProjet>(false);
  bDemo.Project->LoadMeteoOnRead = false;
  const std::string dir = aProjectsDir.empty() || aProjectsDir.back() == '/' ? aProjectsDir : aProjectsDir + "/";
  {
    TDOSStr in(dir + "Greensboro_Demo.PRJ", dosRead);
    const tErrorRec r = bDemo.Project->Read(in);
    if (r.HasFatalError()) {
      bError = r.EMessage;
      return false;
    }
  }
  bDemo.Project->CheminS = dir;
  bDemo.Project->NomF = "Greensboro_Demo.PRJ";
  const tErrorRec r = TVCalcul::LoadVariant("VC0", bDemo.Project, bDemo.Variant);
  if (r.HasFatalError() || !bDemo.Variant || bDemo.Variant->GetMainArray() == nullptr ||
      bDemo.Variant->GetMainArray()->NSubArrays() < 1) {
    bError = r.EMessage.empty() ? "the demo variant has no sub-array" : r.EMessage;
    return false;
  }
  TSubArray* sa = bDemo.Variant->GetMainArray()->SubArray(1);
  // The first optimizer of the sample database.
  std::ifstream db(RuntimeEnv().DataROPath + "DCConverters.csv", std::ios::binary);
  std::string line;
  while (std::getline(db, line) && line.rfind("DCC_", 0) != 0) {
  }
  // The loop also ends at the end of the file or when the file does not open; the line then lacks
  // the prefix, which this test tells apart from a record found.
  if (line.rfind("DCC_", 0) != 0) {
    bError = "no optimizer in DCConverters.csv";
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto opt = std::make_unique<TOptimizer>(sa);
  const tErrorRec read = opt->GetFromString(line);
  if (read.HasFatalError()) {
    bError = read.EMessage;
    return false;
  }
  // All seven kind bits are cleared first, so the record's own kind cannot stay set beside the one
  // asked.
  for (uint32_t b : {kOptBitSolarEdge, kOptBitTigo, kOptBitAmpt, kOptBitAmptStr, kOptBitMaxim, kOptBitHuawei,
                     kOptBitSungrow})
    opt->SetCalculBit(b, false);
  if (const uint32_t bit = DCCDemoKindBit(aKind); bit != 0) opt->SetCalculBit(bit, true);
  opt->OptimizType = aKind;
  if (aKind == opAmptStr) opt->CnvNInputs = 2;
  // The name is copied before the move below, which leaves opt null.
  sa->NomFOptimizer = opt->NomF;
  sa->Optimizer = std::move(opt);
  sa->OptimizerType = aKind;
  sa->SetSolarEdge(aKind != opNone);
  sa->SetComponentsParentObj();
  bDemo.SubArray = sa;
  return true;
}

}  // namespace tarvik::ui
