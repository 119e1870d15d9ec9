// The components of the sub-arrays loaded by file name once the variant's file is read, by system kind: the PV
// module always, the inverter and optimizer of a grid sub-array, the charge or pump controller of a stand-alone
// or pumping one; then the array's settings that depend on them. The system drives the loading with its own
// components and sums up what could not be read.
#include <algorithm>
#include <cmath>

#include "base/databases/database_lists.h"
#include "base/objects/obj_load.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_settings/controller_settings.h"
#include "project/losses/ageing.h"
#include "project/losses/power_sharing.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant_checks/sharing_view.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/solar_edge.h"
#include "util/core/error_list.h"
#include "util/core/log.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Reads one component file into a slot of its class: the slot's object is read again, a new one of the class is
// made when there is none. A read that is not free of errors and warnings gives the record of aInvalid and leaves
// in the slot what the reader left (the object as it was, or an empty one of the kind); a missing name gives
// aNotDefined and leaves the slot alone.
template <class T, class Reader>
tErrorRec LoadWith(tObjPVType aKind, const std::string& aName, const Reader& aRead, std::unique_ptr<T>& bSlot,
                   TObjPV* aParent, TErrorCode aNotDefined, TErrorCode aInvalid, tErrorRec* bRead = nullptr) {
  tErrorRec rec;
  if (TrimSpaces(aName).empty()) {
    rec.SetError(aNotDefined);
    return rec;
  }
  std::unique_ptr<TObjPV> obj(bSlot.release());
  const tErrorRec r = aRead(obj);
  if (bRead != nullptr) *bRead = r;
  if (dynamic_cast<T*>(obj.get()) == nullptr) (void)CreateObjPVOfType(aKind, obj);
  if (auto* typed = dynamic_cast<T*>(obj.get())) {
    obj.release();
    bSlot.reset(typed);
    bSlot->SetParentObj(aParent);
  }
  // A file that reads with a warning is used, not refused: the run and the component's dialog tell its warning
  // (its reading result stays with the object), and the user's choice of component is kept.
  if (!r.HasNoFatalError()) return NotLoadedComponentRec(aInvalid, aName, r);
  return rec;
}

template <class T>
tErrorRec LoadInto(tObjPVType aKind, const std::string& aName, const std::string& aFolder, std::unique_ptr<T>& bSlot,
                   TObjPV* aParent, TErrorCode aNotDefined, TErrorCode aInvalid, tErrorRec* bRead = nullptr) {
  const auto read = [&](std::unique_ptr<TObjPV>& obj) { return ReadComponentFile(aKind, aName, aFolder, obj); };
  return LoadWith(aKind, aName, read, bSlot, aParent, aNotDefined, aInvalid, bRead);
}

// The optimizers are lines of the DC converter database, found by their file-name field through the workspace's
// list, or a list read for the occasion when no workspace is open; a file of its own (in the workspace or beside
// the project) is read when the database has no such line.
tErrorRec ReadOptimizerObj(const std::string& aName, const std::string& aFolder, std::unique_ptr<TObjPV>& bObj) {
  const std::string name = TrimSpaces(aName);
  tErrorRec rec;
  if (DatabaseListOfType(pvDCConverter) != nullptr) {
    rec = ReadObjetPVFromList(pvDCConverter, name, bObj, true);
  } else {
    TListeObjetsPV list(nullptr, 0, 0, pvDCConverter);
    list.MessVide = false;
    list.SetMask();
    list.SetListe();
    rec = LoadObjPV(list, name, bObj);
  }
  if (rec.HasNoErrorOrWarning() && dynamic_cast<const TOptimizer*>(bObj.get()) != nullptr) return rec;
  std::unique_ptr<TObjPV> file;
  const tErrorRec fromFile = ReadComponentFile(pvDCConverter, name, aFolder, file);
  if (fromFile.ErrCode == ebIOF_FileNotFound) return rec.NotEmpty() ? rec : fromFile;
  bObj = std::move(file);
  return fromFile;
}

// The module file is read apart; the sub-array keeps its own copy in the class that also computes its shaded
// curves, and keeps the module it had when the file cannot be used.
tErrorRec LoadModule(TSubArray& sa, const std::string& aFolder) {
  tErrorRec rec;
  if (TrimSpaces(sa.NomFPann).empty()) {
    rec.SetError(ebSAR_PVModuleNotDefined);
    return rec;
  }
  std::unique_ptr<TObjPV> obj;
  const tErrorRec r = ReadComponentFile(pvModule, sa.NomFPann, aFolder, obj);
  const auto* module = dynamic_cast<const TPVModule*>(obj.get());
  // A module that reads with a warning is used, as the other components (LoadWith).
  if (!r.HasNoFatalError() || module == nullptr) return NotLoadedComponentRec(efSAR_InvalidPVModule, sa.NomFPann, r);
  // The loaded module stands under its sub-array; its copy takes that parent with the rest.
  obj->SetParentObj(&sa);
  auto shd = std::make_unique<TPVModuleShd>();
  shd->CopyInstShd(*module, msUndef);
  // The copy keeps its file's reverse coefficient, which the check against the module's file compares (the shaded
  // curves take their default where the file gives none), and its reading's result, whose warning a run tells.
  shd->BRev = module->BRev;
  shd->LastReadError = module->LastReadError;
  sa.PVModule = std::move(shd);
  return rec;
}

// Any error or warning goes to the list. The name is kept: the run, the tools and the dialogs load a component
// by its name again once the folders it is looked for in are known (a copied project, a workspace set up after the
// reading), and a variant saved meanwhile keeps the user's choice.
void Settle(const tErrorRec& aRec, std::string& /*bName*/, TErrorList& bErrors) {
  if (aRec.HasErrorOrWarning()) bErrors.Add(aRec);
}

constexpr char kOldOptimizerName[] = "SolarEdge_P1100 Worldwide";
constexpr char kNewOptimizerName[] = "SolarEdge_P1100 WW.DCC";

void LoadInverter(TSubArray& sa, const TVersion& aVersion, const std::string& aFolder, TErrorList& bErrors) {
  tErrorRec read;
  tErrorRec rec = LoadInto(pvGInverter, sa.NomFInverter, aFolder, sa.Inverter, &sa, ebSAG_InverterNotDefined,
                           efSAR_InvalidGInverter, &read);
  // An inverter renamed since: the new name is tried once, and kept when it reads.
  if (read.ErrCode == ebIOF_FileNotFound) {
    const std::string renamed = TSysteme::ModifiedInvNames(sa.NomFInverter);
    if (renamed != sa.NomFInverter) {
      rec = LoadInto(pvGInverter, renamed, aFolder, sa.Inverter, &sa, ebSAG_InverterNotDefined,
                     efSAR_InvalidGInverter);
      if (rec.IsEmpty()) sa.NomFInverter = renamed;
    }
  }
  if (rec.IsEmpty() && sa.Inverter) {
    const TGridInverter& inv = *sa.Inverter;
    if (((inv.Calcul >> kInvBitBipolar) & 1u) != 0) {
      sa.SetCalculBit(sa_bits::kBiPolar, true);
      sa.BiPolarFactor = 2;
      sa.BiPolarStr = "+/-";
    }
    if (inv.MasterSlave != msMasterSlave && inv.MasterSlave != msMaster && inv.MasterSlave != msSlave)
      sa.NInvSlave = 0;
    sa.NInvSlave = std::clamp(sa.NInvSlave, 0, std::max(sa.NInverter - 1, 0));
    if (aVersion.IsOlderThanOrEqualTo(6, 3, 2) || std::fabs(sa.PNomAC_InMPPT) < 1e-9) sa.SetPNomAC_InMPPT_Default();
    if (aVersion.IsOlderThanOrEqualTo(6, 6, 0) && inv.Converter) {
      double p = inv.Converter->PNomConv;
      if (sa.UsesMultiMPPT() && inv.NbMPPT > 0) p /= inv.NbMPPT;
      if (std::fabs(sa.PNomAC_InMPPT - p) > 0.1) sa.SetCalculBit(sa_bits::kPNomSharing, true);
    }
  }
  Settle(rec, sa.NomFInverter, bErrors);
}

void LoadOptimizer(TSubArray& sa, const std::string& aFolder, TErrorList& bErrors) {
  if (UpperCaseStr(sa.NomFOptimizer).find(UpperCaseStr(kOldOptimizerName)) != std::string::npos)
    sa.NomFOptimizer = kNewOptimizerName;
  const auto read = [&](std::unique_ptr<TObjPV>& obj) { return ReadOptimizerObj(sa.NomFOptimizer, aFolder, obj); };
  const tErrorRec rec = LoadWith(pvDCConverter, sa.NomFOptimizer, read, sa.Optimizer, &sa, ebSAO_OptimizerNotDefined,
                                 efSAR_InvalidOptimizer);
  if (rec.IsEmpty() && sa.Optimizer) {
    sa.OptimizerType = sa.Optimizer->OptimizType;
    sa.Optimizer->NModINSerie = sa.OptIN_NModSerie % 50;
    sa.Optimizer->NModINParall = sa.OptIN_NModParall;
  }
  Settle(rec, sa.NomFOptimizer, bErrors);
}

void LoadPumpController(TSubArray& sa, const std::string& aFolder, TErrorList& bErrors) {
  tErrorRec rec;
  if (TrimSpaces(sa.NomFController).empty()) {
    rec.SetError(ebSYP_ControllerNotDefined);
  } else {
    sa.NomFController = NewUniversalFileName(sa);
    rec = LoadInto(pvRegulPumping, sa.NomFController, aFolder, sa.Controller, &sa, ebSYP_ControllerNotDefined,
                   efSYS_InvalidPumpController);
    // A universal controller's name marks the sub-array's controller as universal. The mark is not taken away
    // from another name: stored pumping variants (the shipped demo's among them) mark their named controller as
    // universal, and simulate it so.
    if (GetTypeRegulPmpFromUniversalName(sa) != rpNone) sa.SetCalcul2Bit(sa_bits::kUniversalController, true);
  }
  Settle(rec, sa.NomFController, bErrors);
}

}  // namespace

std::string TVCalcul::ProjectFolder() const { return Projet && !Projet->CheminS.empty() ? Projet->CheminS : CheminS; }

bool TVCalcul::ReadSubArrayComponents(tSystemType aKind, const TVersion& aFileVersion, TErrorList& bErrors) {
  if (!fMainArray) return false;
  const std::string folder = ProjectFolder();
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
    TSubArray& sa = *fMainArray->SubArray(i);
    Settle(LoadModule(sa, folder), sa.NomFPann, bErrors);
    switch (aKind) {
      case stGrid:
        LoadInverter(sa, aFileVersion, folder, bErrors);
        if (sa.UsesOptimizer()) LoadOptimizer(sa, folder, bErrors);
        break;
      case stBattery:
        Settle(LoadInto(pvRegulator, sa.NomFController, folder, sa.Controller, &sa, ebSAR_ControllerNotDefined,
                        efSAR_InvalidSAController),
               sa.NomFController, bErrors);
        break;
      case stPumping: LoadPumpController(sa, folder, bErrors); break;
      default: break;
    }
  }
  return true;
}

bool TVCalcul::TakeOldControllerRef(const std::string& aName, const TDate& aDate) {
  TSubArray* first = fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArray(1) : nullptr;
  if (first == nullptr) return false;
  first->NomFController = aName;
  first->DateFController = aDate;
  return true;
}

bool TVCalcul::TakeOldInverterRef(int aNInverter, const std::string& aName, const TDate& aDate) {
  TSubArray* first = fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArray(1) : nullptr;
  if (first == nullptr) return false;
  first->NInverter = aNInverter;
  first->NomFInverter = aName;
  first->DateFInverter = aDate;
  return true;
}

void TVCalcul::TakeOldSystemFlags(TSysteme& bSysteme) {
  fOlderSystemFlags = bSysteme.Calcul & ((1u << 2) | (1u << 3) | (1u << 4));
  if (fMainArray) fMainArray->TransferOldFlagsfromSystem(bSysteme);
}

bool TVCalcul::TakeOldSubArrayMPPT(const double (&aValues)[5], bool bUniversal) {
  TSubArray* first = fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArray(1) : nullptr;
  if (first == nullptr) return false;
  // A block that held no figures (a maximum efficiency of 0) leaves the sub-array's defaults: a universal
  // controller's converter takes its efficiencies from these, and 0 % would deliver nothing.
  if (aValues[0] > 0) {
    first->MPPTEfficMax = aValues[0];
    first->MPPTEfficEuro = aValues[1];
    first->VNomDCIN_User = aValues[2];
    first->VmppMin_User = aValues[3];
    first->VmppMax_User = aValues[4];
  }
  if (bUniversal) first->SetCalcul2Bit(sa_bits::kUniversalController, true);
  return true;
}

void TVCalcul::ArrayAfterComponents(const TVersion& aFileVersion) {
  if (!fMainArray) return;
  TMainArray& a = *fMainArray;
  // Files up to 6.6.8 kept the wiring resistance by length only.
  if (aFileVersion.IsOlderThanOrEqualTo(6, 6, 8))
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      TSubArray& sa = *a.SubArray(i);
      if (sa.isWiringLDefault() || !sa.usesWiringLExpCalc()) sa.SetCalculBit(sa_bits::kWiringLossPC, true);
      sa.RSCablagePC = sa.RSCablagePC_FromCH();
    }
  // Old SolarEdge counts are converted with the inverters' power just loaded.
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) a.SubArray(i)->SECorrectsOldDefinitions();
  // Sub-arrays sharing inverters get equal shares of their power when the array asks for it.
  if (a.IsAutoEqualPnom() && a.NSubArrays() > 0) {
    TArraySharingViews views(a);
    TPowerSharing(views.Refs).SetEqualPnom({}, -1);
  }
  DispatchSEInverterListAfterReading();
}

void TVCalcul::AgeingAfterComponents() {
  if (!fMainArray) return;
  TMainArray& a = *fMainArray;
  // The ageing model takes the modules and strings just loaded; one the array does not use goes, as the array's
  // block does not keep it either.
  if (a.Ageing) {
    if (!a.UsesDegradation())
      a.Ageing.reset();
    else if (auto* ageing = dynamic_cast<TAgeing*>(a.Ageing.get()))
      UpdateFromMainArray(*ageing, &a);
  }
}

void TVCalcul::DispatchSEInverterListAfterReading() {
  TSEInverterList* se = fMainArray && fMainArray->SEInverterList ? fMainArray->SEInverterList->SEList() : nullptr;
  if (se == nullptr) return;
  se->DispatchPNomAC_InMPPT();
  if (se->NSEInverter() > 0)
    WriteLogMsg("SEInverterList read on file : \r\n" + se->DisplayStr(1, 0, {}), "TSysteme", "ReadComponents", ltNorm);
  else
    WriteLogMsg("SEInverterList defined, but Count = 0", "TSysteme", "ReadComponents", ltNorm);
}

void TVCalcul::SystemToControllers(tSystemType aKind) {
  if (!fMainArray) return;
  if (aKind == stBattery) {
    SetSystem_to_Controllers(*fMainArray);
  } else if (aKind == stPumping) {
    SetSystem_to_PmpControllers(*fMainArray);
  }
}

}  // namespace tarvik
