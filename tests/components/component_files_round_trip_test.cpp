// Every component the program ships (the lines of its component databases and the demo's files) written to its
// file and read back is the component that was written: the same file written again, the same comparison, the same
// database line, the same model. A project saves the components it uses to the workspace and reopens them from
// there, so a field lost or changed on the way changes the project's results after a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/environment/app_version.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "common/temp_folder.h"
#include "components/component_registry.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the module's model gives where the simulation evaluates it: the maximum power point from a cold morning to
// a hot noon, and the Pmpp temperature coefficient around 25 °C.
std::vector<double> ModuleModelFigures(TObjPV& aObj) {
  auto& m = dynamic_cast<TPVModule&>(aObj);
  std::vector<double> out;
  for (const auto& [g, t] : {std::pair{1000.0, 25.0}, {1000.0, 60.0}, {800.0, 45.0}, {200.0, 10.0}, {1000.0, -10.0}}) {
    const TPVModule::TMppPoint p = m.MppPoint(g, t, 1.0, 1e-6);
    out.insert(out.end(), {p.P, p.V, p.I});
  }
  out.push_back(m.CalculmuPMax(m.GRef, 25.0, 26.0));
  return out;
}

// What the pump's model gives where the simulation evaluates it: the flow at its three heads for powers from the
// threshold to the absolute maximum, and the nominal flows it completes from them.
std::vector<double> PumpModelFigures(TObjPV& aObj) {
  auto& p = dynamic_cast<TPump&>(aObj);
  std::vector<double> out;
  for (double h : {p.Head_Min, p.Head_Nom, p.Head_Max})
    for (double w : {0.3 * p.PMax_Abs, 0.6 * p.PMax_Abs, p.PMax_Abs}) out.push_back(p.FlowR_fromP_H(w, h, true));
  out.insert(out.end(), {p.FlowR_HMin, p.FlowR_HNom, p.FlowR_HMax, p.PNom_HMin, p.PNom_HNom, p.PNom_HMax});
  return out;
}

// The columns (database lines) or the lines (files) where two written forms part, to name them in a failure.
std::string Differences(const std::string& aBefore, const std::string& aAfter, char aSep) {
  auto split = [aSep](const std::string& s) {
    std::vector<std::string> out(1);
    for (char ch : s) {
      if (ch == aSep) out.emplace_back();
      else out.back() += ch;
    }
    return out;
  };
  const std::vector<std::string> a = split(aBefore), b = split(aAfter);
  std::ostringstream out;
  for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const std::string x = k < a.size() ? a[k] : "<none>", y = k < b.size() ? b[k] : "<none>";
    if (x != y) out << "\n  " << (aSep == '\n' ? "line " : "column ") << k + 1 << ": '" << x << "' -> '" << y << "'";
  }
  return out.str();
}

struct TKindCase {
  tObjPVType Kind;
  // Calcul bits the reader sets itself from what it reads (a model found valid, the object marked written).
  uint32_t ReaderBits;
  // Figures of the component's model that the simulation uses, compared before and after (none: empty).
  std::function<std::vector<double>(TObjPV&)> ModelFigures;
};

// Where a component comes from: a line of the kind's database, or a shipped file.
struct TSource {
  std::string Line;
  fs::path File;
  std::string Name() const { return File.empty() ? Line.substr(0, 70) : File.filename().string(); }
};

std::vector<TSource> ShippedSources(tObjPVType aKind) {
  std::vector<TSource> out;
  const fs::path data = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO";
  const std::string_view csv = ObjPVTypeCSVDatabase(aKind);
  if (!csv.empty()) {
    std::ifstream in(data / std::string(csv), std::ios::binary);
    const std::string prefix(ObjPVTypeCSVPrefix(aKind));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A pump's record goes on over the lines of its curves.
      if (aKind == pvPump && line.starts_with("PMP2_") && !out.empty())
        out.back().Line += "\n" + line;
      else if (line.starts_with(prefix))
        out.push_back({line, {}});
    }
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(data / "Demo"))
    if (e.is_regular_file() && ObjPVTypeOfFile(e.path().filename().string()) == aKind) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) out.push_back({{}, f});
  return out;
}

const TKindCase kKinds[] = {
    {pvModule, (1u << kPVMValidModel) | (1u << kPVMWritten), ModuleModelFigures},
    {pvDCConverter, 0, nullptr},
    {pvGenerator, 0, nullptr},
    {pvGInverter, 0, nullptr},
    {pvBattery, 0, nullptr},
    {pvRegulator, 0, nullptr},
    {pvPump, 0, PumpModelFigures},
    {pvRegulPumping, 0, nullptr},
};

// One written form of the object: its file for a kind with files of its own, else its database line (a sub-array
// keeps only the name of its optimizer, found again in the database).
std::string WrittenForm(TObjPV& aObj, const std::string& aName, const test::TTempFolder& aDir) {
  if (ObjPVTypeExt(aObj.ObjPVType).empty()) return aObj.SetToString();
  const tErrorRec w = aObj.WriteObj(aName, aDir.Dir());
  EXPECT_TRUE(w.HasNoFatalError()) << w.EMessage;
  return FileText(aDir.Path() / aName);
}

std::unique_ptr<TObjPV> ReadBack(tObjPVType aKind, const std::string& aWritten, const std::string& aName,
                                 const test::TTempFolder& aDir) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec r;
  if (ObjPVTypeExt(aKind).empty()) {
    EXPECT_TRUE(CreateObjPVOfType(aKind, obj).HasNoFatalError());
    r = obj->GetFromString(aWritten);
  } else {
    r = ReadObjetPV(aKind, (aDir.Path() / aName).string(), obj);
  }
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  return obj;
}

// The files are stamped with the program's version, as the programs set it at start-up: a file of version 0.0.0
// would be read as one of the oldest and converted.
class ComponentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClasses();
    fSaved = RuntimeVersion();
    SetRuntimeVersion(kAppVersion);
  }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved;
};

TEST_F(ComponentFiles, EveryShippedComponentReadsBackAsWritten) {
  for (const TKindCase& c : kKinds) {
    const std::vector<TSource> sources = ShippedSources(c.Kind);
    SCOPED_TRACE(ObjPVTypeValueName(c.Kind));
    EXPECT_FALSE(sources.empty()) << "nothing shipped of this kind";
    for (const TSource& src : sources) {
      SCOPED_TRACE(src.Name());
      std::unique_ptr<TObjPV> a;
      if (src.File.empty()) {
        ASSERT_TRUE(CreateObjPVOfType(c.Kind, a).HasNoFatalError());
        const tErrorRec r = a->GetFromString(src.Line);
        ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
      } else {
        const tErrorRec r = ReadObjetPV(c.Kind, src.File.string(), a);
        ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
      }
      const std::string line = a->SetToString();
      const std::vector<double> figures = c.ModelFigures ? c.ModelFigures(*a) : std::vector<double>{};

      // The object's own file name where it has one, as a project saves it.
      const std::string ext = ObjPVTypeExt(c.Kind, true);
      std::string name = a->NomF.empty() ? "RoundTrip" : a->NomF;
      if (ObjPVTypeOfFile(name) != c.Kind) name += ext;
      test::TTempFolder first, second;
      const std::string written = WrittenForm(*a, name, first);
      std::unique_ptr<TObjPV> b = ReadBack(c.Kind, written, name, first);
      ASSERT_NE(b, nullptr);

      // The same object: the reader's comparison finds nothing, and written again it writes the same text.
      EXPECT_EQ(a->IsEqual(*b, ~c.ReaderBits, true), 0u);
      const std::string rewritten = WrittenForm(*b, name, second);
      EXPECT_TRUE(rewritten == written) << Differences(written, rewritten, '\n');
      // What the file does not hold but its database line does (each kind's line has its own precision).
      const std::string lineBack = b->SetToString();
      EXPECT_TRUE(lineBack == line) << Differences(line, lineBack, ';');
      if (c.ModelFigures) {
        const std::vector<double> back = c.ModelFigures(*b);
        ASSERT_EQ(back.size(), figures.size());
        for (size_t k = 0; k < figures.size(); ++k)
          EXPECT_NEAR(back[k], figures[k], 1e-9 * (1.0 + std::abs(figures[k]))) << "figure " << k;
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
