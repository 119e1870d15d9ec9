#include "project/project/new_project.h"

#include <algorithm>

#include "base/environment/init_var.h"
#include "project/array/main_array.h"
#include "components/pv_module/iam.h"
#include "project/array/sub_array.h"
#include "project/project/demo_off_grid.h"
#include "project/project/demo_project.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/text/text_tokens.h"

namespace tarvik {

namespace {

// The longest variant title the variants' management lets the user type.
constexpr int kVariantTitleLength = 60;

}  // namespace

tSystemType NewProjectKind(tSystemType aKind) {
  return std::find(std::begin(kNewProjectKinds), std::end(kNewProjectKinds), aKind) != std::end(kNewProjectKinds)
             ? aKind
             : stGrid;
}

std::string NewProjectTemplateFile(tSystemType aKind) {
  switch (NewProjectKind(aKind)) {
    case stBattery: return kDemoStandAloneProjectFile;
    case stPumping: return kDemoPumpingProjectFile;
    default: return kDemoProjectFile;
  }
}

void PrepareNewProject(TProjet& bProject, const std::string& aTitle, const TDate& aToday, tSystemType aKind) {
  bProject.Comment = aTitle;
  bProject.DateProjet = aToday;
  // The demo's client is nobody the user works for.
  bProject.Client.InitInst(0);
  bProject.Client.Comment.clear();
  bProject.SetSystemTypeBit(NewProjectKind(aKind));
}

void PrepareNewProjectVariant(TVCalcul& bVariant, const std::string& aTitle, tSystemType aKind) {
  bVariant.Comment = aTitle;
  const tSystemType kind = NewProjectKind(aKind);
  // The DC grid takes the grid demo's array as its dialog does on opening: the same modules, fed to a DC line.
  if (bVariant.Systeme && bVariant.Systeme->SystemType != kind) bVariant.Systeme->SystemType = kind;
  // A module quality loss on its default is the module's (its power tolerance), and its three stored figures are
  // one: written as the run and the losses dialog take them, so that the dialog's OK finds nothing to change. The
  // mismatch losses on their defaults are those of the template's layout (a stand-alone array of two modules in
  // series loses less than the default's long strings): written so, they are not taken for the user's own.
  if (TMainArray* a = bVariant.GetMainArray())
    for (int i = 1; i <= a->NSubArrays(); ++i)
      if (TSubArray* s = a->SubArray(i)) {
        if (s->CalculBit(sa_bits::kDefaultPQuality))
          s->PQualityModP = s->PQualityModU = s->PQualityModI = s->GetPQualityModP();
        if (s->CalculBit(sa_bits::kDefaultPMismMPP)) s->PMismMPP = s->MPPMismatchDefault();
        if (s->CalculBit(sa_bits::kDefaultPMismString)) s->PMismString = s->StringMismatchDefault();
        // A sub-array that takes its module's incidence law holds that law (as the losses dialog shows it).
        if (s->UsesIAMModule() && s->PVModule && s->PVModule->IAM) {
          if (!s->IAM) s->IAM = std::make_unique<TIAM>(s);
          s->IAM->CopyInst(*s->PVModule->IAM);
          s->IAM->SetParentObj(s);
        }
      }
  // Results and costs are the demo's: none is the new system's.
  bVariant.RAZSimul();
  bVariant.EcoEvaluation = {};
  bVariant.SetEcoEvalDefined(false);
  bVariant.SetSimulParEdited();
}

std::string CopiedVariantTitle(const std::string& aSource, const std::vector<std::string>& aTitles) {
  // The source's own title is among the titles: the copy gets the next number after the ones taken.
  std::vector<std::string> taken = aTitles;
  if (std::find(taken.begin(), taken.end(), aSource) == taken.end()) taken.push_back(aSource);
  return UniqueNameInList(aSource, taken, 0, kVariantTitleLength);
}

void RememberProjectOfKind(TInitVar& bPrefs, tSystemType aKind, const std::string& aProjectFile) {
  switch (aKind) {
    case stGrid: bPrefs.LastGridProject = aProjectFile; break;
    case stDCGrid: bPrefs.LastDCGridProject = aProjectFile; break;
    case stBattery: bPrefs.LastBatteryProject = aProjectFile; break;
    case stPumping: bPrefs.LastPumpingProject = aProjectFile; break;
    default: return;
  }
  bPrefs.LastSystemType = aKind;
}

std::string LastProjectOfKind(const TInitVar& aPrefs, tSystemType aKind) {
  switch (aKind) {
    case stGrid: return aPrefs.LastGridProject;
    case stDCGrid: return aPrefs.LastDCGridProject;
    case stBattery: return aPrefs.LastBatteryProject;
    case stPumping: return aPrefs.LastPumpingProject;
    default: return {};
  }
}

}  // namespace tarvik
