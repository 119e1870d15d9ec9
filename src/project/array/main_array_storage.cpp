// The array's block in the variant file: its tag list, the reading with the post-processing of the sub-arrays,
// and the conversions of blocks written by older versions.
#include <algorithm>
#include <cmath>

#include "base/objects/tag_pv_object.h"
#include "project/array/legacy_pv_field.h"
#include "project/array/main_array.h"
#include "project/array/wire_sections.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_unknown_sink.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace {
bool IsTrackerKind(TFieldType f) {
  switch (f) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackVertAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW: return true;
    default: return false;
  }
}
// Heat loss factors (W/m2.K, and W/m2.K per m/s for the wind part): the bounds of the hidden parameters that
// limit them. The constant factor from 1: the thermal model solves the module's balance only for a loss above
// 1 W/m2.K and takes the module at ambient temperature below, which a constant factor of 0 does at every hour
// without wind (every hour with a wind factor of 0), the array then yielding as in the cold.
constexpr double kHeatLossFactorRange[2] = {0, 400};
constexpr double kConstantHeatLossMin = 1;
}  // namespace

void TMainArray::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  const bool rd = (aOptions & 1) != 0;
  constexpr int32_t z = kTagOptWriteZero;
  l.AddNew<TTagLongWord>("Flags2", &Calcul2, ind, kTagOptHex | z);
  // A value no module can have (a damaged file, a typed 1e308 or NaN) is refused by name: the thermal model
  // would quietly take the module at ambient temperature, the soiling a loss above all the energy.
  l.AddNew<TTagReal>("UFactor", &KTh, ind, z, 1)->SetRange(kConstantHeatLossMin, kHeatLossFactorRange[1]);
  l.AddNew<TTagReal>("UVFactor", &KThVent, ind, 0, 1)->SetRange(kHeatLossFactorRange[0], kHeatLossFactorRange[1]);
  l.AddNew<TTagReal>("Alpha", &Alpha, ind, z, 1);
  l.AddNew<TTagReal>("UFAverEffic", &EffMoyenne, ind, z, 1);
  l.AddNew<TTagReal>("SoilingLoss", &SoilingLoss, ind, z, 3)->SetRange(0, 1);
  if (rd || UsesMonthlySoiling())
    l.AddNew<TTagRealArray>("SoilingLossM", &SoilingLossM[1], ind, z, 12, 3)->SetRange(0, 1);
  if (rd || UsesDegradation()) {
    l.AddNew<TTagInteger>("NoYearSimul", &NoYearSimul, ind, z);
    l.AddNew<TTagReal>("DegradLossFactor", &DegradLossFactor, ind, z, 2);
    // Written with the decimals the run holds it to (kDegradMismDecimals).
    l.AddNew<TTagReal>("DegradMismFactor", &DegradMismFactor, ind, z, kDegradMismDecimals);
  }
  // Parts whose class is not registered are not declared: the reader skips their blocks.
  if ((rd && IsObjPVClassRegistered(pvAgeing)) || (UsesDegradation() && Ageing))
    l.AddNew<TTagPVObject>("Ageing", &Ageing, ind, pvAgeing, kObjPVOptNoComment | kObjPVOptNoVersion, this);
  if ((rd && IsObjPVClassRegistered(pvBiFacial)) || BiFacial)
    l.AddNew<TTagPVObject>("Bifacial", &BiFacial, ind, pvBiFacial, kObjPVOptNoComment | kObjPVOptNoVersion, this);
  if (SEInverterList && (rd || HasSolarEdge())) SEInverterList->DeclareTag(l, "SEInverterList", ind);
  if (HWInverterList && (rd || HasHuawei(3) > 0)) HWInverterList->DeclareTag(l, "HWInverterList", ind);
  if (rd || IsResACDefined()) {
    l.AddNew<TTagInteger>("ACWireNoSect", &ACWireNoSect, ind, z);
    l.AddNew<TTagReal>("ACWireLength", &ACWireLength, ind, z, 1);
    l.AddNew<TTagEnum>("ACWireMetal", &ACWireMetal, ind, kTagOptEnumWriteFirst);
  }
  if (rd || HasMVTransfoGlob() > 0) {
    l.AddNew<TTagReal>("VOutTransfo", &VAC_Trf_MV, ind, z, 0);
    l.AddNew<TTagInteger>("MVWireNoSect", &MVWireNoSect, ind, z);
    l.AddNew<TTagReal>("MVWireLength", &MVWireLength, ind, z, 1);
    l.AddNew<TTagEnum>("MVWireMetal", &MVWireMetal, ind, kTagOptEnumWriteFirst);
  }
  if (rd || IsHVTransfoDefined()) {
    l.AddNew<TTagReal>("VOutHVTransfo", &VAC_Trf_HV, ind, z, 0);
    l.AddNew<TTagInteger>("HVWireNoSect", &HVWireNoSect, ind, z);
    l.AddNew<TTagReal>("HVWireLength", &HVWireLength, ind, z, 1);
    l.AddNew<TTagEnum>("HVWireMetal", &HVWireMetal, ind, kTagOptEnumWriteFirst);
  }
  l.AddNew<TTagInteger>("MVNbTransfos", &MVNbTransfos, ind, z);
  if (rd || IsMVTransfoDefined()) {
    l.AddNew<TTagReal>("TrfIronLossFrac", &MVTrfIronLossFrac_STC, ind, z, 5);
    l.AddNew<TTagReal>("TrfResLossFrac", &MVTrfResLossFrac_STC, ind, z, 5);
  }
  if (rd || (IsMVTransfoDefined() && IsMVTrfFromDataSheets())) {
    l.AddNew<TTagReal>("MVTrfDSNomPower", &MVTrfDSNomPower, ind, z, 2);
    l.AddNew<TTagReal>("MVTrfDSIronLoss", &MVTrfDSIronLoss, ind, z, 4);
    l.AddNew<TTagReal>("MVTrfDSCopperLoss", &MVTrfDSCopperLoss, ind, z, 4);
  }
  if (rd || IsHVTransfoDefined()) {
    l.AddNew<TTagReal>("HVTrfDSNomPower", &HVTrfDSNomPower, ind, z, 2);
    l.AddNew<TTagReal>("HVTrfDSIronLoss", &HVTrfDSIronLoss, ind, z, 4);
    l.AddNew<TTagReal>("HVTrfDSCopperLoss", &HVTrfDSCopperLoss, ind, z, 4);
  }
  l.AddNew<TTagBool>("UseSpectralCorr", &fUseSpectralCorr, ind);
  if (rd || UsesFSSpectralCorr()) l.AddNew<TTagBool>("UseSpctCrrDefCoeffs", &fUseSpctCrrDefCoeffs, ind);
  if (fSpectralCorrection && (rd || UsesFSSpectralCorr()))
    fSpectralCorrection->DeclareTag(l, "SpectralCorrection", ind);
  // A circuit never built nor edited is left out, so that stored variants without one stay as they were.
  if ((rd && IsObjPVClassRegistered(pvCircuit)) || (!rd && SystemCircuit && !IsNewSystemCircuit()))
    l.AddNew<TTagPVObject>("SystemCircuit", &SystemCircuit, ind, pvCircuit, 0, this);
  l.AddNew<TTagTggdObjList<TSubArray>>("SubArrays", &fSubArrays, ind);
  // The tags kept verbatim go back after the tag they followed; one whose anchor is not written this time goes
  // before the sub-arrays. Inserted last first, so that several after one anchor keep their order.
  if (!rd)
    for (auto it = UnknownTags.rbegin(); it != UnknownTags.rend(); ++it) {
      auto e = std::make_unique<TTagOpaqueBlock>(it->Block.TagName(), &it->Block, ind);
      if (!it->After.empty() && l.GetTagIndex(it->After) > 0)
        l.InsertAfter(it->After, std::move(e));
      else
        l.InsertAfter(TTagList::GetTagName(*l.GetTagByIndex(l.GetTagIndex("SubArrays") - 1)), std::move(e));
    }
}

// The body is read here, after the begin line: a variant reads its array as an embedded object, which reads the
// body only; a file of its own comes through TObjPV::Read, which reads the begin line and then the body.
tErrorRec TMainArray::Read(TDOSStr& S) {
  fReadStart = S.Position();
  return TObjPV::Read(S);
}

tErrorRec TMainArray::ReadLegacyBody(TDOSStr& S) {
  ThreadGlobalVars().ErrStr = 0;
  fSelectedSubArray = nullptr;
  fSubArrays.clear();
  // The header was read into the array: the field takes it and reads its layout.
  auto field = std::make_unique<TLegacyChampPV>(GetParentObj());
  field->Comment = Comment;
  field->SetVersion(GetVersion());
  field->Calcul = Calcul;
  field->ParObj1 = ParObj1;
  field->ParObj2 = ParObj2;
  field->ReadStart = fReadStart;
  tErrorRec rec = field->ReadLegacyBody(S);
  if (rec.ErrCode == ecNone) ConvertLegacyField(*field);
  KeepConvertedFlags();
  UsesTags = false;
  return FinishRead(rec);
}

tErrorRec TMainArray::ReadBody(TDOSStr& S) {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  // An array read again holds only what the block holds.
  fSelectedSubArray = nullptr;
  fSubArrays.clear();
  tErrorRec rec;
  const TVersion version = GetVersion();
  if (version.IsOlderThan(6, 6, 0)) {
    rec = ReadLegacyField(S);
  } else {
    if (IsObjPVClassRegistered(pvAgeing) && !Ageing) {
      std::unique_ptr<TObjPV> a;
      if (CreateObjPVOfType(pvAgeing, a).ErrCode == ecNone && a) {
        a->SetParentObj(this);
        Ageing = std::move(a);
      }
    }
    if (!SEInverterList) SEInverterList = CreateArrayPart(apSEInverterList, this);
    // Tags not declared are kept rather than skipped: a file keeps what this program does not read.
    UnknownTags.clear();
    SetTagList(1);
    TTagUnknownSink sink(&UnknownTags, TagList.get());
    TTagUnknownSinkScope scope(TagList.get(), &sink);
    rec = TagList->ReadTagList(S);
  }
  return FinishRead(rec);
}

tErrorRec TMainArray::FinishRead(tErrorRec rec) {
  TGlobalVars& gv = ThreadGlobalVars();
  const TVersion fileVersion = GetVersion();
  if (rec.HasNoErrorOrWarning()) {
    for (int32_t i = 1; i <= NSubArrays(); ++i) {
      TSubArray* sa = SubArray(i);
      sa->SetParentObj(this);
      if (sa->SubArrayID < 1) sa->SubArrayID = i;
      sa->NStringChEff = sa->NStringCh;
      sa->PQualityModP = (sa->PQualityModU + sa->PQualityModI) * 0.5;
      const TPlanCapteurs* plane = sa->PlanCaptParent();
      if (plane != nullptr && IsTrackerKind(plane->FieldType)) sa->NoOrientation = 0;
      if (fileVersion.IsOlderThan(7, 0, 2) && !fileVersion.Equals(RuntimeVersion()) && sa->IsDefaultPMismMPP()) {
        const double def = sa->MPPMismatchDefault();
        if (std::fabs(sa->PMismMPP - def) > 0.001 * std::max(std::fabs(sa->PMismMPP), std::fabs(def)))
          sa->SetDefaultPMismMPP(false);
      }
    }
  } else {
    for (auto& sa : fSubArrays) sa->SetParentObj(this);
  }
  if (NSubArrays() > 0) fSelectedSubArray = SubArray(1);
  if (SEInverterList && SEInverterList->NInverters() <= 0) SEInverterList.reset();
  if (HWInverterList && HWInverterList->NInverters() <= 0) HWInverterList.reset();
  if (rec.ErrCode == ecNone && gv.ErrStr != 0) rec.SetError(efGEN_InvalidNumericFormat);
  gv.ErrStr = 0;
  if (HasMVTransfoGlob() == 0) SetHVTransfoDefined(false);
  // A block written by this program carries the program's own version, which may be older than the format
  // versions converted below: converting it again would, for one, renumber its wire sections on every read.
  const TVersion running = RuntimeVersion();
  const bool ownFile = (running.Major != 0 || running.Minor != 0 || running.Release != 0) &&
                       fileVersion.Equals(running.Major, running.Minor, running.Release);
  if (!ownFile) ConvertOldVersions(fileVersion);
  // The model fractions of the transformers come back from the stored ones; the variant refines them with the
  // reference powers once the components are loaded (SetTrfFractionsFromStored).
  if (ownFile || !fileVersion.IsOlderThan(8, 0, 0)) {
    MVTrfIronLossFrac = MVTrfIronLossFrac_STC;
    MVTrfResLossFrac = MVTrfResLossFrac_STC;
    for (auto& sa : fSubArrays) {
      if (!sa->IsMVTransfoDefined()) continue;
      sa->MVTrfIronLossFrac = sa->MVTrfIronLossFrac_STC;
      sa->MVTrfResLossFrac = sa->MVTrfResLossFrac_STC;
    }
  }
  rec.EContext = "Main PV Array";
  TransferErrorToParent(rec, (1 << 4) | (1 << 5));
  SetObjectLoaded();
  return rec;
}

void TMainArray::SetTrfFractionsFromStored(double aPRef, double aPNomInvAC) {
  if (aPRef <= 1e-9 || aPNomInvAC <= 1e-9 || IsMVTrfFromDataSheets()) return;
  // Inverse of the fractions at the reference power: iron scales with Pn / Pr on writing, resistive with Pr / Pn.
  MVTrfIronLossFrac = MVTrfIronLossFrac_STC * aPRef / aPNomInvAC;
  MVTrfResLossFrac = MVTrfResLossFrac_STC * aPNomInvAC / aPRef;
}

void TMainArray::StoreTrfFractions(double aPRef, double aPNomInvAC) {
  if (aPRef <= 1e-9 || aPNomInvAC <= 1e-9) {
    MVTrfIronLossFrac_STC = MVTrfIronLossFrac;
    MVTrfResLossFrac_STC = MVTrfResLossFrac;
    return;
  }
  MVTrfIronLossFrac_STC = MVTrfIronLossFrac * aPNomInvAC / aPRef;
  MVTrfResLossFrac_STC = MVTrfResLossFrac * aPRef / aPNomInvAC;
}

namespace {
int32_t ConvertSection(int32_t aNoSect, double aNInverters) {
  const double n = std::max(aNInverters, 1.0);
  return WireNoSectionSup(WireSection(aNoSect) / n * 0.99);
}
}  // namespace

void TMainArray::ConvertOldVersions(const TVersion& v) {
  if (v.IsOlderThan(7, 2, 15)) SetCalculBit(ma_bits::kAutoEqualPnom, false);
  if (v.IsOlderThan(7, 2, 1)) {
    for (int32_t* s : {&ACWireNoSect, &MVWireNoSect, &HVWireNoSect})
      if (*s >= 17) ++*s;
    for (auto& sa : fSubArrays)
      if (sa->ACWireNoSect >= 17) ++sa->ACWireNoSect;
  }
  if (v.IsOlderThan(7, 0, 0)) {
    SetCalculBit(ma_bits::kOld16, false);
    SetCalculBit(ma_bits::kMVTrfFromDataSheets, false);
    SetCalculBit(ma_bits::kHVTransfoDefined, false);
    SetResACByInverter(true);
    TSubArray* first = SubArray(1);
    if (IsResACDefined() && ACWireNoSect > 0 && first != nullptr && !first->CalculBit(sa_bits::kOldResACByInverter) &&
        !CalculBit(ma_bits::kMountDomes)) {
      if (NSubArrays() == 1) {
        double nInv = 0;
        for (const auto& sa : fSubArrays) nInv += sa->NInverterTot();
        first->ACWireNoSect = ConvertSection(ACWireNoSect, nInv);
        first->ACWireLength = ACWireLength;
        ACWireNoSect = 0;
        ACWireLength = 0;
      } else {
        SetResACByInverter(false);
      }
    } else if (CalculBit(ma_bits::kMountDomes)) {
      // Bit 30 of older files: an MV transformer on the array's AC line.
      MVWireNoSect = ACWireNoSect;
      MVWireLength = ACWireLength;
      ACWireNoSect = 0;
      ACWireLength = 0;
      for (auto& sa : fSubArrays) {
        sa->ACWireNoSect = 0;
        sa->ACWireLength = 0;
      }
      SetCalculBit(ma_bits::kMountDomes, false);
      SetMVTransfoDefined(true);
      SetResACDefined(true);
    }
    for (auto& sa : fSubArrays) {
      if (sa->CalculBit(sa_bits::kOldTrfNightDisconnect)) {
        SetCalculBit(ma_bits::kTrfNightDisconnect, true);
        sa->SetCalculBit(sa_bits::kOldTrfNightDisconnect, false);
      }
      if (sa->CalculBit(sa_bits::kOldResACByInverter) && sa->ACWireNoSect > 0 &&
          !sa->CalculBit(sa_bits::kOldMVLineOnAC)) {
        sa->SetCalculBit(sa_bits::kOldResACByInverter, false);
        SetResACDefined(true);
        SetResACByInverter(true);
        sa->ACWireNoSect = ConvertSection(sa->ACWireNoSect, sa->NInverterTot());
      }
      if (sa->CalculBit(sa_bits::kOldMVLineOnAC)) {
        SetResACDefined(true);
        SetMVTransfoDefined(false);
        sa->SetMVTransfoDefined(true);
        MVWireNoSect = sa->ACWireNoSect;
        sa->MVWireLength = sa->ACWireLength;
        sa->ACWireNoSect = 0;
        sa->ACWireLength = 0;
      }
      sa->SetCalculBit(sa_bits::kOldResACByInverter, false);
      sa->SetCalculBit(sa_bits::kOldMVLineOnAC, false);
    }
    if (!IsResACDefined()) {
      ACWireNoSect = 0;
      ACWireLength = 0;
      for (auto& sa : fSubArrays) sa->ACWireNoSect = 0;
    }
  } else if (v.IsOlderThan(7, 1, 0)) {
    SetResACByInverter(true);
    if (IsResACDefined()) {
      double nInv = 0;
      for (const auto& sa : fSubArrays) nInv += sa->NInverterTot();
      TSubArray* first = SubArray(1);
      if ((NSubArrays() < 2 || std::nearbyint(nInv) < 2) && first != nullptr) {
        first->ACWireNoSect = ConvertSection(ACWireNoSect, first->NInverterTot());
        first->ACWireLength = ACWireLength;
        ACWireNoSect = 0;
        ACWireLength = 0;
      } else {
        SetResACByInverter(false);
      }
    }
  }
}

void TMainArray::TransferOldFlagsfromSystem(TSysteme& aSysteme) {
  TSubArray* first = SubArray(1);
  if (!GetVersion().IsOlderThanOrEqualTo(6, 3, 9) || first == nullptr) return;
  if (aSysteme.SystemType != stBattery && aSysteme.SystemType != stPumping) return;
  const uint32_t c = aSysteme.Calcul;
  if ((c >> 2) & 1u) first->SetCalcul2Bit(sa_bits::kMPPTConverter, true);
  if ((c >> 3) & 1u) first->SetCalcul2Bit(sa_bits::kDCDCConverter, true);
  if ((c >> 4) & 1u) first->SetCalcul2Bit(sa_bits::kUniversalController, true);
  aSysteme.Calcul &= ~((1u << 2) | (1u << 3) | (1u << 4));
}

}  // namespace tarvik
