#include "project/project/demo_project.h"

#include <filesystem>

#include "project/project/variant_files.h"
#include "project/system/system.h"
#include "util/files/dos_str.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace fs = std::filesystem;

namespace tarvik {

std::unique_ptr<TProjet> BuildDemoProject(const TGeoSite& aSite) {
  auto p = std::make_unique<TProjet>(false);
  p->Comment = "Grid-connected demo at " + aSite.SiteName;
  p->NomF = kDemoProjectFile;
  p->DateProjet = MakeTDate(2026, 12, 17, 9, 0, 0);
  p->SetSitePrj(aSite);
  p->SitePrj.NomF = "Greensboro_USA.SIT";
  p->NomFMeteo = kDemoMeteoFile;
  p->SetSystemTypeBit(stGrid);
  p->SetPerezUse(true);
  p->Albedo.fill(0.2);
  p->Client.Comment = "Tarvik demonstration";
  return p;
}

namespace {
// The variant: its collector plane (one fixed plane facing the equator) and its system (grid-connected, no
// option). The plane block is written in the collector plane's stored form; the variant's other blocks come with
// the variant itself.
std::string VariantText(const TSysteme& aSystem) {
  auto sys = TDOSStr::FromString("", dosCreate);
  TSysteme copy;
  copy.CopyInst(aSystem);
  copy.VarName = "System";
  copy.Write(*sys);
  std::string block;
  for (size_t pos = 0; pos < sys->Text().size();) {
    const size_t e = sys->Text().find('\n', pos);
    block += "  " + sys->Text().substr(pos, e == std::string::npos ? std::string::npos : e + 1 - pos);
    pos = e == std::string::npos ? sys->Text().size() : e + 1;
  }
  return "PVObject_=pvVCalcul\r\n"
         "  Comment=Fixed plane 30 deg toward the equator\r\n"
         "  Flags=$00000000\r\n"
         "  PVObject_PlanCapteurs=pvCollPlane\r\n"
         "    Flags=$00000000\r\n"
         "    FieldType=FixedPlane\r\n"
         "    IsDefined=True\r\n"
         "    InclPlR=" + ReStrN(kDemoPlaneTiltDeg, 1) + "\r\n"
         "  End of PVObject pvCollPlane\r\n" +
         block + "End of PVObject pvVCalcul\r\n";
}
}  // namespace

tErrorRec WriteDemoProject(const TGeoSite& aSite, const std::string& aFolder) {
  std::unique_ptr<TProjet> p = BuildDemoProject(aSite);
  tErrorRec rec = p->WriteObj(kDemoProjectFile, aFolder);
  if (rec.HasFatalError()) return rec;
  TSysteme sys;
  sys.SystemType = stGrid;
  sys.Calcul = 0;
  TDOSStr out((fs::path(aFolder) / fs::path(kDemoProjectFile).replace_extension(".VC0")).string(), dosCreate);
  out.Write(VariantText(sys));
  out.Close();
  if (out.IOError != 0) rec = StreamErrorRec(out, "WriteDemoProject");
  return rec;
}

tErrorRec ReadDemoProject(const std::string& aProjectPath, TDemoProjectSummary& s) {
  TProjet p(false);
  p.LoadMeteoOnRead = false;
  TDOSStr in(aProjectPath, dosRead, false, 40000, false);
  if (in.IOError != 0) return StreamErrorRec(in, "ReadDemoProject");
  tErrorRec rec = p.Read(in);
  if (rec.HasFatalError()) return rec;
  s.Comment = p.Comment;
  s.SiteName = p.SitePrj.SiteName;
  s.Latitude = p.SitePrj.Latitude / kTagAngleFactor;
  s.Longitude = p.SitePrj.Longitude / kTagAngleFactor;
  s.Altitude = p.SitePrj.Altitude;
  s.MeteoFile = p.NomFMeteo;
  s.Albedo = p.Albedo[1];
  s.DesignTempMin = p.DesignTempMin;
  s.TempOper = p.TempOper;
  s.Perez = p.GetPerezUse();
  const fs::path path(aProjectPath);
  const auto variants = ListVariantFiles(path.parent_path().string(), path.filename().string(), kVariantCalc);
  s.Variants = static_cast<int>(variants.size());
  if (variants.empty()) return rec;
  s.SystemKind = ReadVariantSystemType(variants.front());
  // The plane's tilt and azimuth from its block (the collector plane class reads the whole block).
  TDOSStr v(variants.front(), dosRead);
  std::string line;
  bool inPlane = false;
  while (v.ReadLine(line)) {
    const std::string t = TrimSpaces(line);
    if (t.rfind("PVObject_PlanCapteurs", 0) == 0) inPlane = true;
    if (!inPlane) continue;
    if (t.rfind("End of PVObject", 0) == 0) break;
    if (t.rfind("InclPlR=", 0) == 0) s.PlaneTiltDeg = ValR(t.substr(8));
    if (t.rfind("AzimPlR=", 0) == 0) s.PlaneAzimDeg = ValR(t.substr(8));
  }
  if (s.PlaneTiltDeg != -9999 && s.PlaneAzimDeg == -9999) s.PlaneAzimDeg = 0;  // not written when 0
  return rec;
}

}  // namespace tarvik
