#include "project/bifacial/demo_bifacial.h"

#include <filesystem>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/project/demo_project.h"
#include "project/variant/demo_array.h"
#include "project/variant/en_incidente.h"

namespace tarvik {

namespace {
constexpr double kDemoBifiDeg = 0.017453292519943295;
}  // namespace

void MakeDemoBifacialModule(TPVModule& m) {
  m.Comment = "Tarvik Demo 400B";
  if (m.Commercial) m.Commercial->Model = "Tarvik Demo 400B";
  m.SetCalculBit(kPVMBiFacial, true);
  m.BiFacialityFactor = kDemoBifacialityFactor;
}

tErrorRec WriteDemoBifacialModule(const std::string& aFolder) {
  TPVModule m;
  tErrorRec rec;
  if (m.ReadObjet((std::filesystem::path(aFolder) / kDemoModuleFile).string()) != 0) return m.LastReadError;
  MakeDemoBifacialModule(m);
  return m.WriteObj(kDemoBifacialModuleFile, aFolder);
}

std::unique_ptr<TVCalcul> BuildDemoBifacialVariant(std::shared_ptr<TProjet> aProject) {
  std::unique_ptr<TVCalcul> v = BuildDemoVariant(std::move(aProject));
  v->Comment = "Bifacial sheds 25 deg, pitch 5.0 m, 1.5 m above the ground";
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftSheds;
  pc.SetDefaultValues();
  pc.InclPlR = kDemoBifacialTiltDeg * kDemoBifiDeg;
  pc.InclPlMulti[1] = pc.InclPlR;
  pc.AzPlR = 0;
  pc.NSheds = 0;  // unlimited rows
  pc.Pitch = kDemoBifacialPitch;
  pc.LargCapt = kDemoBifacialWidth;
  pc.LargHaut = pc.LargBas = 0;
  TMainArray& a = *v->MainArray();
  a.SubArray(1)->NomFPann = kDemoBifacialModuleFile;
  a.SetCalculBit(ma_bits::kBiFacial, true);
  auto b = std::make_unique<TBiFacial>(&a);
  b->fBifacialModelKind = bmSheds2D;
  b->GroundAlbedo = kDemoBifacialAlbedo;
  b->fBiFacialityFactor = kDemoBifacialityFactor;
  b->ParamsOrigin = boUnlimSheds;
  b->BiFacialShedModel = std::make_unique<TBiFacialShedModel>(b.get());
  auto* m = static_cast<TBiFacialShedModel*>(b->BiFacialShedModel.get());
  m->HeightGr = kDemoBifacialHeight;
  a.BiFacial = std::move(b);
  return v;
}

tErrorRec WriteDemoBifacialVariant(std::shared_ptr<TProjet> aProject, const std::string& aFolder) {
  const std::string name = std::filesystem::path(aProject->NomF.empty() ? std::string(kDemoProjectFile) : aProject->NomF)
                               .replace_extension(std::string(".") + kDemoBifacialVariantExt)
                               .string();
  aProject->CheminS = aFolder;
  return BuildDemoBifacialVariant(std::move(aProject))->WriteObj(name, aFolder);
}

}  // namespace tarvik
