#include "project/array/legacy_pv_field.h"

#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "components/pv_module/iam.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"

namespace tarvik {

TLegacyChampPV::TLegacyChampPV() : TLegacyChampPV(nullptr) {}

TLegacyChampPV::TLegacyChampPV(TObjPV* aParentObj) : TObjPV(pvArray, aParentObj) { TLegacyChampPV::InitInst(0); }

TLegacyChampPV::~TLegacyChampPV() = default;

std::unique_ptr<TTaggedObject> TLegacyChampPV::NewInstance() const { return std::make_unique<TLegacyChampPV>(); }

void TLegacyChampPV::InitInst(int /*aOptions*/) {
  const TParams& p = GlobalParams();
  Calcul = (1u << 2) | (1u << 16) | (1u << 18) | (1u << 19) | (1u << 20);
  Calcul2 = kMainArrayCalcul2Default;
  if (!IAM) IAM = std::make_unique<TIAM>(this);
  if (!WiringResistance) WiringResistance = CreateArrayPart(apWiringResistance, nullptr);
  VOutTransfo = p.GetVal(pi_VAC_MVGrid, 20000);
  KTh = p.GetVal(pi_HeatLossSemi, 20);
  KThVent = p.GetVal(pi_HeatLossWind, 0);
  Alpha = p.GetVal(pi_AlphaModuleU, 0.9);
  EffMoyenne = p.GetVal(pi_EfficModuleU, 10);
  SoilingLoss = 0;
  if (p.GetVal(pi_SoilingLossON, 0) > 1e-9) {
    Calcul |= 1u << 6;
    SoilingLoss = p.GetVal(pi_SoilingLoss, 0) / 100;
  }
  NoYearSimul = static_cast<int32_t>(std::nearbyint(p.GetVal(pi_InitYearInSimul, 10)));
  PQualityModU = PQualityModI = PQualityModP = p.GetVal(pi_ModQuality, 3);
  PMismMPP = p.GetVal(pi_MismatchMPP_Cryst, 2);
  PMismUFixe = p.GetVal(pi_MismatchVolt_Cryst, 4);
  MPPTEfficMax = p.GetVal(pi_MaxEfficDefault, 97);
  MPPTEfficEuro = p.GetVal(pi_EuroEfficDefault, 95);
}

bool TLegacyChampPV::UsesDegradation() const {
  if (IsMultiChamp()) return ((Calcul2 >> 20) & 1u) != 0;
  if (const auto* parent = dynamic_cast<const TLegacyChampPV*>(GetParentObj())) return parent->UsesDegradation();
  return false;
}

void TLegacyChampPV::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t i = l.NSPIndent;
  l.AddNew<TTagLongWord>("Flags2", &Calcul2, i, kTagOptHex);
  l.AddNew<TTagString>("PVModule", &NomFPann, i);
  l.AddNew<TTagDate>("DateFMod", &DateFPann, i);
  l.AddNew<TTagString>("GInverter", &NomFInverter, i);
  l.AddNew<TTagDate>("DateFInv", &DateFInverter, i);
  l.AddNew<TTagString>("Optimizer", &NomFDCConverter, i);
  l.AddNew<TTagString>("Controller", &NomFController, i);
  l.AddNew<TTagSmallInt>("NModSerie", &NModSerie, i);
  l.AddNew<TTagInteger>("NStringCh", &NStringCh, i);
  for (auto [name, var] : {std::pair{"NStrOrient1", &NStrOrient1}, {"NoOrientation", &NoOrientation},
                           {"NInverter", &NInverter}, {"NInvMPPT", &NInvMPPT}, {"NInvSlave", &NInvSlave},
                           {"OptIN_NModSerie", &OptIN_NModSerie}, {"OptIN_NModParall", &OptIN_NModParall},
                           {"NOptSerie", &NOptSerie}, {"NOptParall", &NOptParall},
                           {"OptIN_NModSerie2", &OptIN_NModSerie2}, {"OptIN_NModSerie3", &OptIN_NModSerie3}})
    l.AddNew<TTagSmallInt>(name, var, i);
  for (auto [name, var] :
       {std::pair{"AreaSizing", &AreaSizing}, {"PNomSizing", &PNomSizing}, {"VInitDegrad", &VInitDegrad},
        {"UNomSTC", &UNom}, {"INomSTC", &INom}, {"UFactor", &KTh}, {"UVFactor", &KThVent}, {"Alpha", &Alpha},
        {"UFAverEffic", &EffMoyenne}, {"SoilingLoss", &SoilingLoss}, {"DegradLossFactor", &DegradLossFactor},
        {"DegradMismFactor", &DegradMismFactor}, {"PQualityModU", &PQualityModU}, {"PQualityModI", &PQualityModI},
        {"PQualityModP", &PQualityModP}, {"PMismMPP", &PMismMPP}, {"PMismUFixe", &PMismUFixe},
        {"LIDLoss", &LIDLoss}, {"LightSoaking", &LightSoaking}, {"RSCablageCh", &RSCablageCh},
        {"VDiodeSerie", &VDiodeSerie}, {"PNomAC_InMPPT", &PNomAC_InMPPT}, {"IAMDiffus", &IAMDiffus},
        {"ACWireLength", &ACWireLength}, {"TrfIronLossFrac", &TrfIronLossFrac},
        {"TrfResLossFrac", &TrfResLossFrac}, {"VOutTransfo", &VOutTransfo}, {"MPPTEfficMax", &MPPTEfficMax},
        {"MPPTEfficEuro", &MPPTEfficEuro}, {"VNomINDCUser", &VNomDCIN_User}, {"VMinMPPTUser", &VmppMin_User},
        {"VMaxMPPTUser", &VmppMax_User}, {"VChDecl_syst", &VChDecl_syst}, {"VChEncl_syst", &VChEncl_syst},
        {"VDechDecl_syst", &VDechDecl_syst}, {"VDechEncl_syst", &VDechEncl_syst},
        {"VBkUpEncl_syst", &VBkUpEncl_syst}, {"VBkUpDecl_syst", &VBkUpDecl_syst},
        {"SelfCurrentCh_syst", &SelfCurrentCh_syst}, {"SelfCurrentN_syst", &SelfCurrentN_syst}})
    l.AddNew<TTagReal>(name, var, i, 0, 6);
  l.AddNew<TTagRealArray>("SoilingLossM", SoilingLossM.data(), i, 0, 12, 6);
  l.AddNew<TTagInteger>("NoYearSimul", &NoYearSimul, i);
  l.AddNew<TTagSmallInt>("ACWireNoSect", &ACWireNoSect, i);
  if (Ageing) l.AddNew<TTagExistingObject>("Ageing", "TAgeing", Ageing.get(), i);
  if (IAM) l.AddNew<TTagPVObject>("IAM", *IAM, i, 0, this);
  if (WiringResistance) WiringResistance->DeclareTag(l, "WiringResistance", i);
  l.AddNew<TTagTggdObjList<TLegacyChampPV>>("SubArrays", &SousChamps, i);
}

tErrorRec TLegacyChampPV::ReadBody(TDOSStr& S) {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  if (IsMultiChamp() && IsObjPVClassRegistered(pvAgeing) && !Ageing) CreateObjPVOfType(pvAgeing, Ageing);
  tErrorRec rec = TObjPV::ReadBody(S);
  for (auto& sub : SousChamps) sub->SetParentObj(this);
  if (IsMultiChamp()) {
    NomFPann.clear();
    NomFInverter.clear();
    NomFDCConverter.clear();
    NomFController.clear();
  } else {
    PQualityModP = (PQualityModU + PQualityModI) * 0.5;
  }
  if (rec.ErrCode == ecNone && gv.ErrStr != 0) rec.SetError(efGEN_InvalidNumericFormat);
  gv.ErrStr = 0;
  if (!UsesDegradation()) Ageing.reset();
  return rec;
}

tErrorRec TLegacyChampPV::ReadLegacy(TDOSStr& S) {
  // The untagged byte layout of the oldest files: its lines are left to the enclosing reader's end-line search.
  (void)S;
  tErrorRec rec;
  rec.SetError(efGEN_FormatNoLongerSupp, {}, "PV field in the untagged layout");
  return rec;
}

// ---- Conversion into the array ----

tErrorRec TMainArray::ReadLegacyField(TDOSStr& S) {
  auto field = std::make_unique<TLegacyChampPV>(GetParentObj());
  field->VarName = VarName;
  field->NSPIndent = NSPIndent;
  field->TagOptions = TagOptions;
  tErrorRec rec = field->ReadBody(S);
  if (rec.ErrCode == ecNone) {
    const TLegacyChampPV& f = *field;
    Comment = f.Comment;
    Calcul = f.Calcul;
    ParObj1 = f.ParObj1;
    ParObj2 = f.ParObj2;
    Calcul2 = f.Calcul2;
    VAC_Trf_MV = f.VOutTransfo;
    KTh = f.KTh;
    KThVent = f.KThVent;
    Alpha = f.Alpha;
    EffMoyenne = f.EffMoyenne;
    SoilingLoss = f.SoilingLoss;
    for (size_t m = 0; m < 12; ++m) SoilingLossM[m + 1] = f.SoilingLossM[m];
    NoYearSimul = f.NoYearSimul;
    DegradLossFactor = f.DegradLossFactor;
    DegradMismFactor = f.DegradMismFactor;
    if (f.Ageing) {
      std::unique_ptr<TObjPV> copy;
      if (DuplicateObjPV(f.Ageing.get(), copy).ErrCode == ecNone && copy) {
        copy->SetParentObj(this);
        Ageing = std::move(copy);
      }
    }
    LIDLoss = f.LIDLoss;
    LightSoaking = f.LightSoaking;
    ACWireNoSect = f.ACWireNoSect;
    ACWireLength = f.ACWireLength;
    MVTrfIronLossFrac_STC = f.TrfIronLossFrac;
    MVTrfResLossFrac_STC = f.TrfResLossFrac;
    fSubArrays.clear();
    fSelectedSubArray = nullptr;
    const TVersion version = GetVersion();
    if (f.NSousChamps() > 0) {
      int32_t n = 0;
      for (const auto& sf : f.SousChamps) {
        ++n;
        auto sa = std::make_unique<TSubArray>(this);
        sa->Comment = version.IsOlderThanOrEqualTo(6, 1, 2) ? "Sub-array #" + std::to_string(n) : sf->Comment;
        sa->Calcul = sf->Calcul;
        sa->ParObj1 = sf->ParObj1;
        sa->ParObj2 = sf->ParObj2;
        if (sf->IAM) {
          sa->IAM->CopyInst(*sf->IAM);
          sa->IAM->SetParentObj(sa.get());
        }
        if (sf->WiringResistance) sa->WiringResistance = sf->WiringResistance->Clone(sa.get());
        sa->Calcul2 = sf->Calcul2;
        sa->NomFPann = sf->NomFPann;
        sa->DateFPann = sf->DateFPann;
        sa->NomFInverter = sf->NomFInverter;
        sa->DateFInverter = sf->DateFInverter;
        sa->NomFOptimizer = sf->NomFDCConverter;
        sa->NomFController = sf->NomFController;
        sa->DateFController = sf->DateFController;
        sa->NModSerie = sf->NModSerie;
        sa->NStringCh = sf->NStringCh;
        sa->NInverter = sf->NInverter;
        sa->NInvMPPT = sf->NInvMPPT;
        sa->NInvSlave = sf->NInvSlave;
        sa->OptIN_NModSerie = sf->OptIN_NModSerie;
        sa->OptIN_NModParall = sf->OptIN_NModParall;
        sa->NOptSerie = sf->NOptSerie;
        sa->OptIN_NModSerie2 = sf->OptIN_NModSerie2;
        sa->OptIN_NModSerie3 = sf->OptIN_NModSerie3;
        sa->NoOrientation = sf->NoOrientation;
        sa->NStrOrient1 = sf->NStrOrient1;
        sa->AreaSizing = sf->AreaSizing;
        sa->PNomSizing = sf->PNomSizing;
        sa->PNomAC_InMPPT = sf->PNomAC_InMPPT;
        sa->VInitDegrad = sf->VInitDegrad;
        sa->PQualityModU = sf->PQualityModU;
        sa->PQualityModI = sf->PQualityModI;
        sa->PQualityModP = sf->PQualityModP;
        sa->PMismMPP = sf->PMismMPP;
        sa->PMismUFixe = sf->PMismUFixe;
        sa->LIDLoss = sf->LIDLoss;
        sa->LightSoaking = sf->LightSoaking;
        sa->RSCablageCh = sf->RSCablageCh;
        sa->VDiodeSerie = sf->VDiodeSerie;
        sa->ACWireNoSect = sf->ACWireNoSect;
        sa->ACWireLength = sf->ACWireLength;
        sa->MVTrfIronLossFrac = sf->TrfIronLossFrac;
        sa->MVTrfResLossFrac = sf->TrfResLossFrac;
        sa->MPPTEfficMax = sf->MPPTEfficMax;
        sa->MPPTEfficEuro = sf->MPPTEfficEuro;
        sa->VNomDCIN_User = sf->VNomDCIN_User;
        sa->VmppMin_User = sf->VmppMin_User;
        sa->VmppMax_User = sf->VmppMax_User;
        sa->VChDecl_syst = sf->VChDecl_syst;
        sa->VChEncl_syst = sf->VChEncl_syst;
        sa->VDechDecl_syst = sf->VDechDecl_syst;
        sa->VDechEncl_syst = sf->VDechEncl_syst;
        sa->VBkUpEncl_syst = sf->VBkUpEncl_syst;
        sa->VBkUpDecl_syst = sf->VBkUpDecl_syst;
        sa->SelfCurrentCh_syst = sf->SelfCurrentCh_syst;
        sa->SelfCurrentN_syst = sf->SelfCurrentN_syst;
        TSubArray* raw = sa.get();
        AddSubArray(std::move(sa));
        if (version.IsOlderThanOrEqualTo(6, 3, 2) || raw->PNomAC_InMPPT == 0) raw->SetPNomAC_InMPPT_Default();
      }
      if (f.NSousChamps() == 1 && version.IsOlderThanOrEqualTo(6, 1, 2)) SubArray(1)->Comment = T("PVArray");
    } else {
      auto sa = std::make_unique<TSubArray>(this);
      sa->NomFPann = f.NomFPann;
      sa->DateFPann = f.DateFPann;
      if (!f.NomFInverter.empty()) {
        sa->NomFInverter = f.NomFInverter;
        sa->DateFInverter = f.DateFInverter;
      }
      sa->NModSerie = f.NModSerie;
      sa->NStringCh = f.NStringCh;
      sa->NStringChEff = f.NStringCh;
      sa->SetCalculBit(5, CalculBit(5));
      if (CalculBit(1)) {
        if (f.WiringResistance) sa->WiringResistance = f.WiringResistance->Clone(sa.get());
        for (int b : {1, 2, 3}) sa->SetCalculBit(b, CalculBit(b));
        sa->RSCablageUpdate();
      }
      sa->PNomSizing = std::nearbyint(sa->PNomPV(0, 0));
      AddSubArray(std::move(sa));
    }
    if (NSubArrays() > 0) fSelectedSubArray = SubArray(1);
  }
  // Only the bits that keep a meaning in the array and its sub-arrays.
  constexpr uint32_t kArrayMask = (1u << 5) | (1u << 6) | (1u << 16) | (1u << 17) | (0x7FEu << 20);
  constexpr uint32_t kSubMask = (0xFu << 1) | (1u << 7) | (0x3Fu << 10) | (0x7Fu << 18);
  Calcul &= kArrayMask;
  for (auto& sa : fSubArrays) sa->Calcul &= kSubMask;
  return rec;
}

}  // namespace tarvik
