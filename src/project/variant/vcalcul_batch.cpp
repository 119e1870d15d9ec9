// Batch parameters of a variant: read from and written to its objects, and whether each means anything for it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "base/databases/database_lists.h"
#include "base/environment/params.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/batch/batch_simul.h"
#include "project/array_settings/simulation_parameters.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "simvars/var_simul.h"
#include "simvars/hourly_params.h"
#include "project/system/unavailability.h"
#include "project/system/grid_storage.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/scene_link/variant_scene.h"
#include "site/meteo_lists.h"
#include "site/site_import.h"
#include "site/site_lists.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/core/value.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Rows of collectors described by the collector plane itself, either sheds or sun shields. The
// readers and writers below use this test before touching plane fields that have a meaning for
// rows only, such as the row count or the electrical shading bit.
bool ShedsKind(TFieldType f) { return f == ftSheds || f == ftSunShields; }
// Ends SetParSimul for an identifier that none of its cases handles. The warning is shown and the
// same text goes back as an error record, so a batch column that has no effect is reported rather
// than silently passed over.
tErrorRec NotUsed(tParIdent p) {
  tErrorRec rec;
  const std::string text = "Trying to set Parameter  " + ParIdentToStr(p) + " that is not being used in Variant ";
  (void)ShowWarning("Debug warning: \r\n" + text, "TVCalcul.SetParamSimul");
  rec.SetError(efGEN_Error, {}, text);
  return rec;
}
// The message by which the user interface learns that a synthetic year replaced the project's meteo.
constexpr uint32_t kMsgSyntheticMeteo = 0x0400 + 6;

// A site or meteo change applies to this variant's project only: runs that share one project (batch lines, scans
// on copies of a variant) must not see another run's site. A project held elsewhere too is copied first.
void OwnProject(std::shared_ptr<TProjet>& bProjet) {
  // A sole owner, or no project at all, needs no copy. This makes repeated calls cheap: after the
  // first copy the count is 1 and the next call returns here.
  if (!bProjet || bProjet.use_count() <= 1) return;
  auto own = std::make_shared<TProjet>(false);
  own->CopyInst(*bProjet);
  own->NomF = bProjet->NomF;
  // The caller's own pointer is replaced, while the other holders keep the former project. A
  // reference to the project taken before this call would therefore still designate the shared
  // one, which is why callers bind theirs afterwards.
  bProjet = std::move(own);
}

// The parameters the scene's first objects answer, when it holds PV fields: its rows (a shed or dome field
// first), its trackers (a tracker field first, the second one giving the rows' spacing) and the shading mode.
void GetSceneParSimul(const TVariantScene& aScene, TFieldType aField, TParSimul& p) {
  // Objects are numbered from 1. The caller makes sure that the scene has at least one field; the
  // facts of the second object are trusted only through twoTrackers, which also checks the field
  // count.
  const TSceneFieldFacts o1 = aScene.ObjectFacts(1);
  const TSceneFieldFacts o2 = aScene.ObjectFacts(2);
  const bool shed = o1.Kind == pvShdArrayShed || o1.Kind == pvShdArrayDome;
  const bool tracker = o1.Kind == pvShdArrayTracking;
  const bool twoTrackers = tracker && o2.Kind == pvShdArrayTracking && aScene.NFields() >= 2;
  auto setReal = [&](double v) { (void)p.SetValue(TValue(v)); };
  auto setInt = [&](int v) { (void)p.SetValue(TValue(static_cast<int32_t>(v))); };
  // A case whose condition fails leaves the parameter as it came in. GetParSimul runs this after
  // its own switch, so a value found in the scene replaces the one from the collector plane, and
  // otherwise the earlier answer stands.
  switch (p.ParIdent) {
    case piShadingMode:
      // The tests are exclusive and their order decides: a scene using both the module layout and
      // linear shadings is reported as module layout. With none of them in use, the mode already
      // set by the caller remains.
      if (aScene.SimulUses(TSceneShading::ModLayout)) (void)p.SetValue(TValue(T("ModuleLayout", toCapital)));
      else if (aScene.SimulUses(TSceneShading::Modules)) (void)p.SetValue(TValue(T("AccToStrings", toCapital)));
      else if (aScene.SimulUses(TSceneShading::Linear)) (void)p.SetValue(TValue(T("Linear", toCapital)));
      break;
    case piNSheds3D:
      if (shed) setInt(o1.NTablesInArray);
      break;
    case piSheds3DPitch:
      if (shed) setReal(o1.PitchNS);
      break;
    case piSheds3DWidth:
      if (shed) setReal(o1.LargShed);
      break;
    case piSheds3DLength:
      if (shed) setReal(o1.LongShed);
      break;
    case piShed3DTilt_AngLim: setReal(o1.DInclin); break;
    case piShed3DAngLim_Tilt:
    case piShed3DAngLim:
      if (shed) setReal(o1.AngProfilLim);
      break;
    // The ratio is given in percent: a row width of 2 and a pitch of 5 give 2 * 100 / 5 = 40.
    case piShed3DGCR:
      // Rows without a pitch have no ratio (rather than an endless one).
      if (shed && o1.PitchNS > 0) setReal(o1.LargShed * 100.0 / o1.PitchNS);
      break;
    case piNTrackers:
      if (tracker) setInt(o1.NTablesInArray);
      break;
    case piTrackPitchEW:
      if (tracker) setReal(o1.PitchEW);
      break;
    case piTrackPitchNS:
      // The spacing is measured between the origins of the first two tracker fields, with its
      // sign: origins at Y = 3 and Y = 15 give 12. It needs an axis kind that the variant's field
      // type confirms, not just two tracker objects.
      if (twoTrackers && (aField == ftTrackVertAxis || aField == ftTrackTwoAxis)) setReal(o2.OriginY - o1.OriginY);
      break;
    case piTrackShiftEW:
      // The shift is what remains of the X offset between the two fields once one east-west pitch
      // is added: origins at X = 10 and X = 5 with a pitch of 6 give 5 - 10 + 6 = 1. An offset of
      // exactly minus one pitch therefore gives 0.
      if (twoTrackers && (aField == ftTrackHorizNSAxis || aField == ftTrackTiltedAxis || aField == ftTrackVertAxis ||
                          aField == ftTrackTwoAxis))
        setReal(o2.OriginX - o1.OriginX + o1.PitchEW);
      break;
    case piTrackBacktr:
      if (tracker) (void)p.SetValue(TValue(o1.Backtracking));
      break;
    default: break;
  }
}

tErrorRec SiteNotFound(const std::string& aName, const char* aTail) {
  tErrorRec rec;
  rec.SetError(efGEN_Err, {}, "Site \"" + aName + "\"" + aTail);
  return rec;
}
}  // namespace

// Several sources answer in turn, and a later one may replace an earlier one: the variant and its
// collector plane, then the scene, then the PV array, then the system. Keep this order when adding
// a parameter. A null argument gives an empty record and no action.
tErrorRec TVCalcul::GetParSimul(TParSimul* aParSimul) const {
  tErrorRec rec;
  if (aParSimul == nullptr) return rec;
  TParSimul& p = *aParSimul;
  // The reset comes first, so a parameter that nothing below answers comes back without a value
  // instead of keeping the one from a previous call.
  p.ResetValue();
  const TPlanCapteurs* pc = GetPlanCapteurs();
  const TFieldType f = GetFieldType();
  auto setReal = [&](double v) { (void)p.SetValue(TValue(v)); };
  switch (p.ParIdent) {
    case piNoVci:
      (void)p.SetValue(TValue(!NomF.empty() && !NeedsSaving() ? std::filesystem::path(NomF).extension().string().substr(1)
                                                             : std::string("Not saved")));
      break;
    case piComment: (void)p.SetValue(TValue(Comment)); break;
    case piSaveVCi:
    case piSaveasVCi: {
      // Saved under its own name (save-as 2) or as a new file (save-as 1), when the batch saves every variant.
      bool saved = false;
      // The stored batch block is parsed into a local object, which leaves the variant unchanged.
      // An empty or unreadable block answers false.
      TBatchSimul batch;
      if (!BatchSimul.IsEmpty() && !batch.ReadBlock(BatchSimul).HasFatalError())
        saved = batch.GetSaveMode() == 2 && batch.GetSaveAs() == (p.ParIdent == piSaveVCi ? 2 : 1);
      (void)p.SetValue(TValue(saved));
      break;
    }
    case piProjectFile:
      // The folder and extension are left out: a project file "Data/Plant.PRJ" is answered as
      // "Plant".
      if (Projet) (void)p.SetValue(TValue(std::filesystem::path(Projet->NomF).stem().string()));
      break;
    case piSiteDef:
      if (Projet) (void)p.SetValue(TValue(Projet->SitePrj.SiteName));
      break;
    case piMeteoDef:
      if (Projet) (void)p.SetValue(TValue(Projet->NomFMeteo));
      break;
    case piDateDebS: (void)p.SetDate(DateDebS); break;
    case piDateFinS: (void)p.SetDate(DateFinS); break;
    case piFixedTilt:
    case piShedTilt:
    case piTilt: setReal(GetTilt()); break;
    case piFixedAzim:
    case piShedAzim:
      // The comparison relies on the order of the field type enumeration: each type placed up to
      // ftSeasonalTilt is answered here, so inserting a type before it would change the result.
      if (pc != nullptr && (f <= ftSeasonalTilt || ShedsKind(f))) setReal(pc->AzimPlMulti[1]);
      break;
    case piAzimuth: setReal(GetAzimuth()); break;
    case piNSheds:
      if (pc != nullptr && ShedsKind(f)) (void)p.SetValue(TValue(static_cast<int32_t>(pc->NSheds)));
      break;
    case piShedWidth: setReal(GetWidth(false).R); break;
    case piShedPitch:
      if (pc != nullptr && ShedsKind(f)) setReal(pc->Pitch);
      break;
    case piShedElec:
      if (pc != nullptr && ShedsKind(f)) (void)p.SetValue(TValue((pc->Calcul & kPCShedsElec) != 0));
      break;
    case piShedNStrings:
      if (pc != nullptr && ShedsKind(f)) (void)p.SetValue(TValue(static_cast<int32_t>(pc->NStringLarg)));
      break;
    // This is the answer for a variant without a scene in use. When the scene holds fields,
    // GetSceneParSimul can replace it by the shading mode that the simulation really uses.
    case piShadingMode:
      (void)p.SetValue(TValue(T(f == ftSheds ? "UnlimitedSheds" : f == ftSunShields ? "UnlimitedSunShields" : "NoShadings",
                                toCapital)));
      break;
    case piShedsGCR:
    case piGCR: setReal(GetGCR(0).R * 100.0); break;
    case piPitch: setReal(GetPitch(1, 0).R); break;
    case piShedAngLim_Tilt:
    case piShedsAngLim:
      if (pc != nullptr && f == ftSheds) setReal(pc->AngPrfLimSheds(pc->Pitch, false));
      break;
    case piShedTilt_AngLim:
      if (pc != nullptr && f == ftSheds) setReal(pc->InclPlR);
      break;
    case piTrackPlaneTilt:
    case piTrackAxisTilt:
    case piTrackTiltMin:
    case piTrackTiltMax:
    case piTrackAzimMin:
    case piTrackAzimMax:
    case piTrackPhiMin:
    case piTrackPhiMax: setReal(GetTrackingParameter(p.ParIdent)); break;
    case piNTrackers:
      if (pc != nullptr && f == ftUnlimTracking) (void)p.SetValue(TValue(static_cast<int32_t>(pc->NSheds)));
      break;
    case piTrackBacktr:
      if (pc != nullptr && f == ftUnlimTracking) (void)p.SetValue(TValue(pc->IsBacktracking()));
      break;
    case piLoadProfFile:
      if (UserNeeds && UserNeeds->LoadType == ltHourlyFile && UserNeeds->HourlyLoad)
        (void)p.SetValue(TValue(UserNeeds->HourlyLoad->FileName));
      break;
    case piGridUnavFile:
      // The same condition governs reading here, writing in SetGridUnavFile and the answer of
      // IsPertinent, because the three go through WeakGridUnavailability.
      if (const TUnavailability* u = WeakGridUnavailability(); u != nullptr && u->HourlyParams)
        (void)p.SetValue(TValue(u->HourlyParams->FileName));
      break;
    case piHourlyFile: {
      std::string name;
      if (!SimulFich.IsEmpty() && SimulFich.FindTag("FileNameWr", &name)) (void)p.SetValue(TValue(TrimSpaces(name)));
      break;
    }
    case piHeight: setReal(GetHeightBiFi()); break;
    // The batch works in percent and the variant with a fraction: a stored 0.2 is shown as 20, and
    // SetParSimul divides by 100 to store 0.2 again.
    case piGroundAlbedo: setReal(GetGroundAlbedoYear() * 100.0); break;
    case piNoYearSimul:
      if (fMainArray && fMainArray->UsesDegradation()) (void)p.SetValue(TValue(fMainArray->NoYearSimul));
      break;
    default: break;
  }
  // The field count is checked here because GetSceneParSimul asks for the first object without
  // checking that there is one.
  if (const TVariantScene* s = Scene(); s != nullptr && s->NFields() > 0) GetSceneParSimul(*s, f, p);
  // The PV array's parameters are the array's to read; the answer is the system's record.
  if (fMainArray && IsArrayParGet(p.ParIdent)) (void)GetArrayParSimul(*fMainArray, &p);
  // The system is asked for each identifier, even one already answered above, so its own
  // GetParSimul has the last word on the value as well as on the returned record.
  if (Systeme) return Systeme->GetParSimul(p);
  return rec;
}

// Array parameters are passed on first and never reach the switch. Where the object that should
// take the value is absent (no array, scene, system or project), the result is an empty record,
// not an error; NotUsed is kept for identifiers without a case.
tErrorRec TVCalcul::SetParSimul(TParSimul& aParSimul) {
  TParSimul& p = aParSimul;
  // The PV array's parameters (components, resistances, layout, thermal factors, wiring, soiling, quality,
  // mismatch, LID, IAM, simulated year) are the array's to write.
  if (IsArrayParSet(p.ParIdent)) return fMainArray ? SetArrayParSimul(*fMainArray, p) : tErrorRec{};
  TPlanCapteurs* pc = GetPlanCapteurs();
  const TFieldType f = GetFieldType();
  // Angles arrive in a field of their own. Reading the value once here lets tilt, azimuth, pitch
  // and width share the cases below whatever the declared type; integer, boolean and text cases
  // read their own field directly.
  const double real = p.ParType == TParType::ptAngle ? p.ValueAngle : p.ValueReal;
  switch (p.ParIdent) {
    case piComment: Comment = p.ValueString; return {};
    case piSaveVCi:
    case piSaveasVCi:
      // Both save parameters act on the same modification bit. Reading them back with GetParSimul
      // does not look at this bit but at the save mode of the batch definition.
      if (p.ValueBool) SetModifBit(8); else RAZModifBit(8);
      return {};
    case piFixedTilt:
    case piShedTilt:
    case piTilt: SetTiltR(real); return {};
    case piFixedAzim:
    case piShedAzim:
    case piAzimuth: SetAzimuth(real); return {};
    // For example 40000 is stored as 32767 and -3 as 0; a plain cast to 16 bits would turn 40000
    // into a negative count.
    case piNSheds:
      // Stored in 16 bits: a negative count is none, a count beyond the field's range its largest value.
      if (pc != nullptr) pc->NSheds = static_cast<int16_t>(std::clamp<int32_t>(p.ValueInt, 0, 32767));
      return {};
    // Here the limits are those of the 16-bit field at both ends, so a negative value is kept,
    // unlike for the number of sheds.
    case piShedNStrings:
      if (pc != nullptr) pc->NStringLarg = static_cast<int16_t>(std::clamp<int32_t>(p.ValueInt, -32768, 32767));
      return {};
    case piShedWidth: return SetWidth(real, false);
    case piShedPitch:
    case piPitch: return SetPitch(real);
    case piGCR: SetGCR(real); return {};
    case piShedTilt_AngLim: return SetTiltKeepLimitAngle(real);
    case piShedAngLim_Tilt: return SetLimitAngleKeepTilt(real);
    case piShedElec:
      // Only the kPCShedsElec bit is touched, because Calcul holds other flags that must survive.
      // For a field type without rows nothing changes and no error is given.
      if (pc != nullptr && ShedsKind(f)) pc->Calcul = p.ValueBool ? (pc->Calcul | kPCShedsElec) : (pc->Calcul & ~kPCShedsElec);
      return {};
    case piTrackPlaneTilt:
    case piTrackAxisTilt:
    case piTrackTiltMin:
    case piTrackTiltMax:
    case piTrackAzimMin:
    case piTrackAzimMax:
    case piTrackPhiMin:
    case piTrackPhiMax:
    case piNTrackers:
    case piTrackPitchNS:
    case piTrackShiftEW:
    case piTrackBacktr: return SetTrackingParameter(p);
    // The pitch of trackers and that of sheds in the scene both go through SetPitch, whereas the
    // north-south tracker pitch and the shift are handled by SetTrackingParameter above.
    case piTrackPitchEW:
    case piSheds3DPitch: return SetPitch(real);
    case piSheds3DWidth: return SetWidth(real, false);
    case piSheds3DLength: return SetShedLength(real);
    case piShed3DTilt_AngLim: return SetTiltKeepLimitAngle(real);
    case piShed3DAngLim_Tilt: return SetLimitAngleKeepTilt(real);
    case piNSheds3D: {
      TVariantScene* s = Scene();
      return s != nullptr ? s->SetNSheds(p.ValueInt) : tErrorRec{};
    }
    case piHeight: SetHeight(real); return {};
    case piGroundAlbedo: SetGroundAlbedoYear(real / 100.0); return {};
    case piNBattParall:
    case piUnivBattVolt:
    case piUnivBattCapa:
    case piSOWCyclesBeg:
    case piSOWStaticBeg:
    case piGridLimit: {
      return Systeme ? Systeme->SetParSimul(p) : tErrorRec{};
    }
    case piNoVci: return ChangeVariant(p.ValueString);
    case piHourlyFile: return SetHourlyFileName(p.ValueString);
    case piGridUnavFile: return SetGridUnavFile(p.ValueString);
    // Only the file name is stored at this point; unlike SetGridUnavFile, this case reads no
    // hourly values.
    case piLoadProfFile:
      // The user's needs read from an hourly file take that file.
      if (UserNeeds && UserNeeds->LoadType == ltHourlyFile && UserNeeds->HourlyLoad)
        UserNeeds->HourlyLoad->FileName = TrimSpaces(p.ValueString);
      return {};
    case piSiteDef: return SetSiteDef(p.ValueString);
    case piMeteoDef: {
      if (!Projet) return {};
      // The extension is forced before the comparison, so "Lyon" and "Lyon.met" both become
      // "Lyon.MET". A name equal to the project's present file ends here without loading it again.
      const std::string name = std::filesystem::path(TrimSpaces(p.ValueString)).replace_extension("MET").string();
      if (name == Projet->NomFMeteo) return {};
      return OnpiMeteoDefHandleMeteo(name);
    }
    default: return NotUsed(p.ParIdent);
  }
}

// Everything that can fail (version, search, reading) is done before OwnProject, so an error
// leaves the project and its site as they were. The meteo is looked at last because its distance
// is measured from the site just set.
tErrorRec TVCalcul::SetSiteDef(const std::string& aValue) {
  std::string name = TrimSpaces(aValue);
  // A site given as a file name is reduced to its stem: "Lyon.SIT" is searched as "Lyon".
  if (std::filesystem::path(name).has_extension()) name = std::filesystem::path(name).stem().string();
  if (name.empty() || !Projet) return {};
  // The request counts as already met when the present site's name contains it, whatever the case:
  // "lyon" leaves "Lyon Airport" in place without an error. Because this test precedes the version
  // check, an old variant may still name its own site.
  if (UpperCaseStr(TrimSpaces(Projet->SitePrj.SiteName)).find(UpperCaseStr(name)) != std::string::npos) return {};
  if (GetVersion().IsOlderThan(4, 9, 1)) {
    tErrorRec rec;
    rec.SetError(efGEN_Error, {}, "Site change not allowed with VCi files of version < 5.0 !");
    return rec;
  }
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  // A missing site list leaves the number at 0, so it ends in the same "not found" error as an
  // unknown name.
  const int no = sites != nullptr ? sites->SiteExists(name, 0, 0, "") : 0;
  if (no <= 0) return SiteNotFound(name, " not found in the database");
  // LoadCurrentSite takes no number: it reads the entry designated by NoObjet, which must be set
  // before the call.
  sites->NoObjet = no;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec load = sites->LoadCurrentSite(obj);
  auto* site = dynamic_cast<TGeoSite*>(obj.get());
  // A warning is enough to refuse the site here, not just an error; the second test covers an
  // object that is missing or of another type.
  if (load.HasErrorOrWarning() || site == nullptr) return SiteNotFound(name, ": Read error");
  site->RAZNewObj();
  OwnProject(Projet);
  Projet->SetSitePrj(*site);
  // The variant holds a site of its own beside the project's. It is created on first need and both
  // receive the same data, so that they agree after the change.
  if (!SiteSimul) SiteSimul = std::make_unique<TGeoSite>();
  SiteSimul->CopyInst(*site);
  if (Projet->MeteoPrj) OnpiSiteDefHandleMeteo(GlobalParams().GetVal(pi_ProjectDistSyn, 15));
  return {};
}

// Keeps the project's meteo if it is near enough to the site, otherwise takes the nearest one of
// the database within the same limit, otherwise generates a synthetic year. With a limit of 10, a
// meteo at 8 is kept; one at 40 is replaced by a database file at 6, but if the nearest lies at 25
// the year is synthesized.
void TVCalcul::OnpiSiteDefHandleMeteo(double aDistMaxSyn) {
  if (!Projet || !Projet->MeteoPrj) return;
  // When SetSiteDef calls, the project is already the variant's own and this does nothing; it
  // matters for a direct call.
  OwnProject(Projet);
  TProjet& prj = *Projet;
  const double d = prj.GetSitePrjMeteoPrjDistClim();
  // HLeg is aligned with the meteo before the distance test, so this happens even when the meteo
  // is kept and the method returns on the next line.
  prj.SitePrj.HLeg = prj.MeteoPrj->SiteMet.HLeg;
  if (d <= aDistMaxSyn) return;
  auto* list = dynamic_cast<TListeMeteo*>(DatabaseListOfType(pvMeteo));
  int nearest = -1;
  if (list != nullptr) {
    if (list->Count() == 0) list->SetListeTriee(3, 0);
    // The list needs the project's site as its reference point before it can be asked for the
    // nearest meteo or for a distance.
    list->SetSitePrj(&prj.SitePrj);
    double dist = 0;
    nearest = list->GetNearestMeteo(dist);
    // A nearest file that is itself beyond the limit is discarded, which leads to the synthetic
    // year below.
    if (nearest > 0 && list->DistanceSiteProj(nearest) > aDistMaxSyn) nearest = -1;
  }
  if (nearest > 0) {
    list->NoObjet = nearest;
    std::unique_ptr<TObjPV> obj;
    if (!LoadObjPV(*list, obj).HasFatalError())
      if (auto* m = dynamic_cast<TMeteo*>(obj.get()); m != nullptr && !m->IsNewObj()) {
        // The object changes owner: obj gives it up before the typed pointer to the same object is
        // wrapped, since two owners would delete it twice.
        obj.release();
        prj.SetMeteoPrj(std::unique_ptr<TMeteo>(m));
      }
    return;
  }
  // Posted before the generation starts, through the bridge, so this code does not depend on a
  // particular window.
  UiBridge().PostAppMessage(kMsgSyntheticMeteo, 0);
  if (prj.GenerSyntheMeteoPrj() == 6) prj.SetMeteoPrj(std::move(prj.MeteoPrj));
}

// The counterpart of the site change: here the meteo is imposed and the site follows if it is too
// far away. The file is loaded and verified before the project is touched, so a missing or
// blocking file changes nothing in it.
tErrorRec TVCalcul::OnpiMeteoDefHandleMeteo(const std::string& aValParam) {
  tErrorRec rec;
  if (!Projet) return rec;
  if (auto* list = DatabaseListOfType(pvMeteo); list != nullptr && list->Count() == 0) list->SetListeTriee(3, 0);
  std::unique_ptr<TObjPV> obj;
  // Looked for where the project's own meteo file is found too (beside the project, in a copied data tree).
  (void)ReadComponentFile(pvMeteo, aValParam, Projet->CheminS, obj);
  // The result of the read is judged by the object obtained: no object, one of another type or one
  // still marked as new all count as a file not found.
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  if (meteo == nullptr || meteo->IsNewObj()) {
    rec.SetError(efMET_MeteoFileNotFound, {}, aValParam);
    return rec;
  }
  rec = meteo->VerifMeteo(-1, 0, false, 0);
  // Messages below the blocking level do not stop the change; they are returned at the end, so the
  // caller can receive a warning although the meteo has been taken.
  if (rec.GetSeverity() >= esBlocking) return rec;
  OwnProject(Projet);
  TProjet& prj = *Projet;
  obj.release();
  prj.SetMeteoPrj(std::unique_ptr<TMeteo>(meteo));
  // This name is what SetParSimul compares with the next request, which lets a following batch
  // line with the same file skip the loading.
  prj.NomFMeteo = aValParam;
  // Uses the same distance limit as the site change. With a limit of 10, a meteo measured at 35
  // from the project moves the project's site to that of the meteo; at 8 the site stays.
  if (DistanceClim(prj.SitePrj, prj.MeteoPrj->SiteMet) > GlobalParams().GetVal(pi_ProjectDistSyn, 15))
    prj.SetSitePrj(prj.MeteoPrj->SiteMet);
  return rec;
}

bool TVCalcul::HasOrientationParameter(tParIdent ParIdent) const {
  const TFieldType f = GetFieldType();
  return (ParIdent == piTilt || ParIdent == piAzimuth) && GetPlanCapteurs() != nullptr &&
         (f == ftFixedPlane || f == ftSheds);
}

// Nothing is answered for a variant without tracking or without a collector plane. Beyond that,
// the plane's field type decides, so that a tilt is offered only for the axis kind it describes.
bool TVCalcul::HasTrackingParameter(tParIdent ParIdent) const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (!HasTracking() || pc == nullptr) return false;
  const TFieldType k = pc->FieldType;
  switch (ParIdent) {
    case piNTrackers: return true;
    // IsPertinent does not come here for these three: it answers the two pitches from the scene's
    // objects and refuses the shift outright.
    case piTrackPitchEW:
    case piTrackPitchNS:
    case piTrackShiftEW: return k != ftUnlimTracking;
    case piTrackPlaneTilt: return k == ftTrackVertAxis;
    case piTrackAxisTilt: return k == ftTrackTiltedAxis;
    case piTrackTiltMin:
    case piTrackTiltMax:
    case piTrackAzimMin:
    case piTrackAzimMax:
    case piTrackPhiMin:
    case piTrackPhiMax: return pc->HasStrokeAngle(ParIdent);
    case piTrackBacktr: return pc->HasBackTracking();
    default: return false;
  }
}

// Replaces the content of this variant by that of another one of the same project, found by its
// extension: from "Plant.VC1", a request for "VC3" loads "Plant.VC3". The object itself stays, so
// pointers to the variant held by callers remain valid.
tErrorRec TVCalcul::ChangeVariant(const std::string& aExtension) {
  namespace fs = std::filesystem;
  const std::string ext = UpperCaseStr(TrimSpaces(aExtension));
  std::string own = fs::path(NomF).extension().string();
  // The path library returns the extension with its dot, ".VC1", while the parameter comes as
  // "VC1"; the dot is removed so that the two can be compared.
  if (!own.empty() && own[0] == '.') own.erase(0, 1);
  own = UpperCaseStr(TrimSpaces(own));
  // Asking for the variant already in place, in any letter case, succeeds without a reload and
  // keeps the values that earlier parameters have set.
  if (ext.empty() || (!own.empty() && ext.find(own) != std::string::npos) || !Projet) return {};
  // The other variant of the project, in the folder of its variant files.
  const std::string fileName = fs::path(NomF.empty() ? Projet->NomF : NomF).stem().string() + "." + TrimSpaces(aExtension);
  // The project's own folder comes first; the general folder for variants is used when the project
  // has none.
  const std::string folder = Projet->CheminS.empty() ? ObjPVTypeDir(pvVCalcul) : Projet->CheminS;
  std::error_code ec;
  // With the error code argument, a folder that cannot be accessed counts as a missing file
  // instead of throwing an exception.
  if (folder.empty() || !fs::is_regular_file(fs::path(folder) / fileName, ec)) {
    tErrorRec rec;
    rec.SetError(efGEN_Error, {}, "Calculation Version file \"" + fileName + "\" not found.");
    return rec;
  }
  // Loading goes into a separate object, so a failed read, or one with a mere warning, leaves this
  // variant untouched.
  std::unique_ptr<TVCalcul> other;
  tErrorRec rec = LoadVariant(TrimSpaces(aExtension), Projet, other);
  if (rec.HasErrorOrWarning() || !other) return rec;
  // The batch goes on with the same definition and output file in the variant it takes up.
  other->BatchSimul = BatchSimul;
  // Both definitions must be placed in the loaded variant before CopyInst, which overwrites this
  // one. An empty output definition is not carried over, so the loaded variant then keeps its own.
  if (!SimulFich.IsEmpty()) other->SimulFich = SimulFich;
  CopyInst(*other);
  // The list of variables has to match the content just copied: the default variables are created
  // first, then those that depend on the context. Without a list there is nothing to rebuild.
  if (VarList) {
    CreateDefaultVariables();
    SetContextVariables();
  }
  return rec;
}

// Gives the unavailability whose hours come from a file, for a grid storage in use with the weak
// grid strategy, and null in every other case. Callers treat null as "this parameter does not
// apply", not as an error.
TUnavailability* TVCalcul::WeakGridUnavailability() const {
  if (!GridStorage || !usesGridStorage() || GridStorage->Strategy != gsWeakGrid) return nullptr;
  TUnavailability* u = GridStorage->Unavail();
  return u != nullptr && u->DefMode == udReadFile ? u : nullptr;
}

tErrorRec TVCalcul::SetGridUnavFile(const std::string& aName) {
  TUnavailability* u = WeakGridUnavailability();
  if (u == nullptr) return {};
  if (!u->HourlyParams) u->HourlyParams = std::make_unique<THourlyParams>(u, viGrdUnav);
  u->HourlyParams->FileName = TrimSpaces(aName);
  // The outages of the line are the file's hours; whatever the file gave, the periods follow the hourly values.
  const tErrorRec rec = u->HourlyParams->ReadFromFile();
  // After a fatal read error the former hourly values are kept, and the periods below are rebuilt
  // from them.
  if (!rec.HasFatalError() && u->HourlyParams->ParSimulH) {
    if (!u->HourlyVal) u->HourlyVal = std::make_unique<TVarSimul>(nullptr, u, viGrdUnav);
    u->HourlyVal->CopyInst(*u->HourlyParams->ParSimulH);
  }
  u->TransferVarsimulToPeriods();
  return rec;
}

tErrorRec TVCalcul::SetHourlyFileName(const std::string& aName) {
  // Only a variant with an output file definition; the definition is kept as its stored block.
  if (SimulFich.IsEmpty()) return {};
  SetBit(kVCBitSimulFich, true);
  const std::string name = TrimSpaces(aName);
  // A negative indent must be brought to 0: cast to size_t below, -1 would ask for a string of
  // enormous length.
  const int indent = std::max(SimulFich.InnerIndent(), 0);
  // An existing tag is changed in place. A missing one is inserted right after the block's first
  // line, at the indent of the inner lines; the test for an empty definition above guarantees that
  // there is a block to insert into.
  auto setTag = [&](const char* aTag, const std::string& aValue) {
    if (!SimulFich.SetTagValue(aTag, aValue))
      SimulFich.Lines.insert(SimulFich.Lines.begin() + 1, std::string(static_cast<size_t>(indent), ' ') + aTag + "=" + aValue);
  };
  setTag("FileNameWr", name);
  // A name with an extension writes the file, without the message at its end; otherwise no file.
  std::string flagsText;
  // Stays 0 when the tag is absent. Text that is not hexadecimal also gives 0, as strtoul then
  // converts nothing.
  uint32_t flags = 0;
  if (SimulFich.FindTag("Flags", &flagsText)) {
    // The number is hexadecimal with an optional leading dollar sign, which strtoul would not
    // accept: "$12" is read as 18.
    std::string hex = TrimSpaces(flagsText);
    if (!hex.empty() && hex[0] == '$') hex.erase(0, 1);
    flags = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  }
  // Bit 0 is always cleared first, then set again if the name qualifies, so a former choice does
  // not persist. From $12, the name "ab.csv" gives $13; "a.csv" has 5 characters, fewer than the 6
  // required, and leaves $12. The remaining bits are kept.
  flags &= ~1u;
  if (name.size() >= 6 && name.find('.') != std::string::npos) flags |= 3u;
  setTag("Flags", HexStrLW(flags, 0));
  return {};
}

// Judges the variant in its present state and changes nothing, so the answer for an identifier may
// differ after a parameter has altered the variant or ChangeVariant has replaced it.
bool TVCalcul::IsPertinent(tParIdent aParIdent) const {
  const TFieldType f = GetFieldType();
  const TPlanCapteurs* pc = GetPlanCapteurs();
  switch (aParIdent) {
    // The shift is refused here although GetParSimul and SetParSimul both handle it.
    case piNone:
    case piTrackShiftEW:
    case piLosses:
    case piLast: return false;
    case piSimulCond:
    case piOrient:
    case piNoVci:
    case piComment:
    case piSaveVCi:
    case piSaveasVCi:
    case piProjectFile:
    case piSiteDef:
    case piMeteoDef:
    case piHourlyFile:
    case piDateDebS:
    case piDateFinS:
    case piShadingMode:
    case piSystem: return true;
    case piFixedTilt:
    case piFixedAzim: return f == ftHorizontal || f == ftFixedPlane || f == ftSeasonalTilt;
    case piShedTilt:
    case piShedAzim:
    case piNSheds:
    case piShedPitch:
    case piShedElec:
    case piShedNStrings: return ShedsKind(f);
    case piTilt:
    case piAzimuth: return f == ftFixedPlane || f == ftSheds;
    case piShedWidth: return f == ftUnlimTracking || ShedsKind(f);
    case piShedTilt_AngLim:
    case piShedAngLim_Tilt:
    case piShedsAngLim:
    case piShedsGCR: return f == ftSheds;
    case piPitch:
    case piGCR: {
      // The scene's rows when it holds objects, else the collector plane's.
      const TVariantScene* s = Scene();
      // Once the scene holds objects, it alone decides: without rows or trackers among its fields
      // the answer is false, even if the collector plane describes sheds. Sun shields count in the
      // scene but not in the plane's test below.
      if (s != nullptr && s->NObjects() > 0) {
        const auto facts = s->FieldFacts();
        return std::any_of(facts.begin(), facts.end(), [](const TSceneFieldFacts& x) {
          return x.Kind == pvShdArrayShed || x.Kind == pvShdArraySunShield || x.Kind == pvShdArrayTracking ||
                 x.Kind == pvShdArrayDome;
        });
      }
      return pc != nullptr && (f == ftUnlimTracking || f == ftSheds);
    }
    case piNTrackers:
    case piTrackPlaneTilt:
    case piTrackAxisTilt:
    case piTrackTiltMin:
    case piTrackTiltMax:
    case piTrackAzimMin:
    case piTrackAzimMax:
    case piTrackPhiMin:
    case piTrackPhiMax:
    case piTrackBacktr: return HasTrackingParameter(aParIdent);
    case piHeight:
    case piGroundAlbedo: {
      const TBifacialModel* m = fMainArray && fMainArray->UsesBiFacial() ? Bifacial() : nullptr;
      // The height applies whenever a bifacial model is in use. The albedo handled by the batch is
      // a yearly value, so it has no meaning when the model works with monthly ones.
      return m != nullptr && (aParIdent == piHeight || !m->UsesAlbedoMonth());
    }
    // The scene's own rows and trackers, when its linear shadings are simulated.
    case piShadings:
    case piNSheds3D:
    case piSheds3DPitch:
    case piSheds3DWidth:
    case piSheds3DLength:
    case piShed3DTilt_AngLim:
    case piShed3DAngLim_Tilt:
    case piShed3DAngLim:
    case piShed3DGCR:
    case piTrackPitchEW:
    case piTrackPitchNS: {
      const TVariantScene* s = Scene();
      // Row and tracker values of the scene matter only if its shadings enter the simulation, so
      // their mere presence in the scene is not enough.
      if (s == nullptr || !s->SimulUses(TSceneShading::Linear)) return false;
      if (aParIdent == piShadings) return true;
      // A scene without fields gets default facts, since there is no first object to ask for.
      const TSceneFieldFacts o1 = s->NFields() > 0 ? s->ObjectFacts(1) : TSceneFieldFacts{};
      if (aParIdent == piTrackPitchEW) return o1.Kind == pvShdArrayTracking;
      // A north-south pitch is a distance between two tracker fields, hence the need for a second
      // one. The axis kind is taken here from the scene's object, not from the variant's field
      // type.
      if (aParIdent == piTrackPitchNS)
        return o1.Kind == pvShdArrayTracking && s->NFields() >= 2 &&
               (o1.TrackKind == ftTrackVertAxis || o1.TrackKind == ftTrackTwoAxis);
      return o1.Kind == pvShdArrayShed || o1.Kind == pvShdArrayDome;
    }
    // The PV array's and the system's parameters, as far as this variant has what they change.
    case piNParall: return !fMainArray || !fMainArray->UsesOptimizer();
    case piDCConverter:
    case piInverter:
    case piNMPPT: return GetSystemType() == stGrid;
    case piThermalUw: {
      const TMeteo* m = GetMeteoEff();
      // Without a meteo, or with one that has no wind data, this factor has nothing to act on.
      return m != nullptr && m->isWindDefined() != 0;
    }
    // The wiring resistance is given either for the whole array or separately for two sub-arrays,
    // never both: exactly 2 sub-arrays enable the two separate parameters, while 1 or 3 use the
    // common one.
    case piRWiringArray: return !fMainArray || fMainArray->NSubArrays() != 2;
    case piRWiringSub1:
    case piRWiringSub2: return fMainArray && fMainArray->NSubArrays() == 2;
    case piACWireLength:
    case piACWiringLoss: return fMainArray && fMainArray->IsResACDefined();
    case piTransfoLoss: return fMainArray && fMainArray->IsMVTransfoDefined();
    case piNoYearSimul: return fMainArray && fMainArray->UsesDegradation();
    // The number of batteries in parallel and the voltage and capacity of the universal battery
    // exclude each other, whereas the initial wear below applies to both kinds.
    case piNBattParall: return Systeme && Systeme->UsesBattery() && !Systeme->usesUniversalBattery();
    case piUnivBattVolt:
    case piUnivBattCapa: return Systeme && Systeme->usesUniversalBattery();
    case piSOWCyclesBeg:
    case piSOWStaticBeg: return Systeme && Systeme->UsesBattery();
    case piGridLimit: return Systeme && Systeme->UsesPowerLimGrid();
    case piLoadProfFile: return UserNeeds && UserNeeds->LoadType == ltHourlyFile;
    case piGridUnavFile: return WeakGridUnavailability() != nullptr;
    // An identifier without a case counts as pertinent if it is declared before piEco. The order
    // of the enumeration thus matters: one added ahead of piEco is accepted by default, one added
    // after it is refused.
    default:
      // The economic parameters are set by the economic evaluation, not here.
      return aParIdent < piEco;
  }
}

}  // namespace tarvik
