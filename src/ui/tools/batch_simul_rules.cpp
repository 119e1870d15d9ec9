/*
 * Holds the tables of groups and check boxes behind the batch parameter pages and works out,
 * without touching a window, which of them a variant offers and which exclude each other. The two
 * tables are tied by position: each box carries the index of its group, so the constants between
 * them must follow the order of the group table. BatchLayout turns the facts about a variant into
 * the groups and pages to show, and BatchEnabling turns the used parameters into an ordered list
 * of box states for the dialog to apply. No state is kept between calls.
 */
#include "ui/tools/batch_simul_rules.h"

#include <array>

namespace tarvik::ui {

namespace {

// The groups of the parameter pages; the system page has its boxes in no group.
constexpr std::array<TBatchGroup, 14> kGroups = {{
    {"MeteoGroupB", "BatchMeteoSites", false, tBatchPage::Meteo},
    {"SaveModeGroupB", "SaveMode", true, tBatchPage::Meteo},
    {"FixedPlaneGroupB", "FixedTiltedPlane", true, tBatchPage::Plane},
    {"ShedsGroupB", "UnlimitedSheds", true, tBatchPage::Plane},
    {"UnlimTrackGroupB", "UnlimitedTrackers", false, tBatchPage::Plane},
    {"ShedsArrayGroupB", "ShedsArrays", false, tBatchPage::Shadings},
    {"TrackingArraysGroupB", "TrackingArray", true, tBatchPage::Shadings},
    {"", "", false, tBatchPage::System},
    {"ThermalGroupB", "ThermalParameter", true, tBatchPage::Losses},
    {"WiringLossGroupB", "BatchParDCWiringLoss", true, tBatchPage::Losses},
    {"ACWiringLossGroupB", "BatchParACWiringLoss", true, tBatchPage::Losses},
    {"ConstantLossGroupB", "BatchConstLosses", true, tBatchPage::Losses},
    {"UnavailabilityGroupB", "Unavailability", true, tBatchPage::Losses},
    {"DegradationGroupB", "Degradation", true, tBatchPage::Losses},
}};
// Positions in kGroups, written by hand: a group inserted or moved there means renumbering here,
// as the compiler does not check the match. kShedsG = 3, for instance, has to be the slot of
// "ShedsGroupB", or the unlimited sheds boxes would belong to another group.
constexpr int kMeteoG = 0, kSaveG = 1, kFixedG = 2, kShedsG = 3, kTrackG = 4, kSheds3DG = 5, kTrack3DG = 6, kSysG = 7,
              kThermalG = 8, kWiringG = 9, kACG = 10, kConstG = 11, kUnavG = 12, kDegrG = 13;

// The binding ids do not rise along the table (134 stands before 133, 220 follows 132), but none
// occurs twice, and a new row needs an unused one. The size of 79 must change with the rows: one
// row too many does not compile, while one too few leaves a zeroed entry whose Name is null.
constexpr std::array<TBatchParamBox, 79> kBoxes = {{
    {"MeteoSpecCheckB", "BatchParMeteoFiles", false, 111, piMeteoDef, kMeteoG},
    {"SiteSpecCheckB", "BatchParSite", false, 112, piSiteDef, kMeteoG},
    {"VCiSpecCheckB", "BatchParVCi", false, 113, piNoVci, kMeteoG},
    {"CreateHourlyFileCheckB", "CreateHourlyFile", false, 110, piHourlyFile, kSaveG},
    {"FixedTiltCheckB", "PlaneTilt", true, 120, piFixedTilt, kFixedG},
    {"FixedAzimuthCheckB", "PlaneAzimut", true, 121, piFixedAzim, kFixedG},
    {"NShedsCheckB", "NbOfSheds", true, 122, piNSheds, kShedsG},
    {"ShedsTiltCheckB", "PlaneTilt", true, 123, piShedTilt, kShedsG},
    {"ShedsAzimCheckB", "PlaneAzimut", true, 124, piShedAzim, kShedsG},
    {"ShedsCollWidthCheckB", "CollectorWidth", true, 125, piShedWidth, kShedsG},
    {"ShedsPitchCheckB", "PitchBetweenRows", true, 126, piShedPitch, kShedsG},
    {"ShedsElectricalCheckB", "ElectEffectActivated", false, 127, piShedElec, kShedsG},
    {"ShedsNbStringsCheckB", "NumberOfStringInWidth", false, 128, piShedNStrings, kShedsG},
    {"Tilt_FixLimAngleCheckB", "BatchParTilt_FixLimAngle", false, 129, piShedTilt_AngLim, kShedsG},
    {"LimAngle_FixTiltCheckB", "BatchParLimAngle_FixTilt", false, 130, piShedAngLim_Tilt, kShedsG},
    {"HeightOverGroundCheckB", "HeightAboveGround", false, 131, piHeight, kShedsG},
    {"ShedsGndAlbCheckB", "GroundAlbedo", false, 132, piGroundAlbedo, kShedsG},
    {"UnlimTrackNTrackersCheckB", "NbOfTrackers", false, 220, piNTrackers, kTrackG},
    {"UnlimTrackPitchEWCheckB", "PitchEWBetweenTrackers", false, 221, piPitch, kTrackG},
    {"UnlimTrackMinPhiCheckB", "PhiMin", false, 222, piTrackPhiMin, kTrackG},
    {"UnlimTrackMaxPhiCheckB", "PhiMax", false, 223, piTrackPhiMax, kTrackG},
    {"UnlimTrackBacktrackingCheckB", "BacktrackingActivated", false, 224, piTrackBacktr, kTrackG},
    {"UnlimTrackHeightOverGroundCheckB", "HeightAboveGround", false, 225, piHeight, kTrackG},
    {"UnlimTrackWidthCheckB", "TrackerWidth", false, 226, piShedWidth, kTrackG},
    {"UnlimitTrackGndAlbCheckB", "GroundAlbedo", false, 227, piGroundAlbedo, kTrackG},
    {"NSheds3DCheckB", "NbOfSheds", true, 134, piNSheds3D, kSheds3DG},
    {"Sheds3DPitchCheckB", "PitchNSBetweenSheds", false, 133, piSheds3DPitch, kSheds3DG},
    {"Sheds3dWidthCheckB", "CollSensitiveAreaWidth", false, 135, piSheds3DWidth, kSheds3DG},
    {"Sheds3DLengthCheckB", "CollSensitiveAreaLength", false, 136, piSheds3DLength, kSheds3DG},
    {"ShdTilt_FixLimAngleCheckB", "BatchParTilt_FixLimAngle", false, 137, piShed3DTilt_AngLim, kSheds3DG},
    {"ShdLimAngle_FixTiltCheckB", "BatchParLimAngle_FixTilt", false, 138, piShed3DAngLim_Tilt, kSheds3DG},
    {"Sheds3DHeightOverGroundCheckB", "HeightAboveGround", false, 139, piHeight, kSheds3DG},
    {"Sheds3DGndAlbCheckB", "GroundAlbedo", false, 140, piGroundAlbedo, kSheds3DG},
    {"ShadingsNTrackersCheckB", "NbOfTrackers", false, 200, piNTrackers, kTrack3DG},
    {"ShadingsPitchEWCheckB", "PitchEWBetweenTrackers", false, 201, piTrackPitchEW, kTrack3DG},
    {"ShadingsPitchNSCheckB", "PitchNSBetweenRowsTrac", false, 202, piTrackPitchNS, kTrack3DG},
    {"ShadingsShiftEWCheckB", "EWRowDisplacement", false, 203, piTrackShiftEW, kTrack3DG},
    {"ShadingsBacktrackingCheckB", "BacktrackingActivated", false, 204, piTrackBacktr, kTrack3DG},
    {"ShadingsTrackPlaneTiltCheckB", "PlaneTilt", false, 205, piTrackPlaneTilt, kTrack3DG},
    {"ShadingsTrackAxisTiltCheckB", "AxisTilt", false, 206, piTrackAxisTilt, kTrack3DG},
    {"ShadingsMinTiltCheckB", "MinTilt", false, 207, piTrackTiltMin, kTrack3DG},
    {"ShadingsMaxTiltCheckB", "MaxTilt", false, 208, piTrackTiltMax, kTrack3DG},
    {"ShadingsMinAzimCheckB", "MinAzim", false, 209, piTrackAzimMin, kTrack3DG},
    {"ShadingsMaxAzimCheckB", "MaxAzim", false, 210, piTrackAzimMax, kTrack3DG},
    {"ShadingsMinPhiCheckB", "PhiMin", false, 211, piTrackPhiMin, kTrack3DG},
    {"ShadingsMaxPhiCheckB", "PhiMax", false, 212, piTrackPhiMax, kTrack3DG},
    {"ShadingsTrackHeightOverGroundCheckB", "HeightAboveGround", false, 213, piHeight, kTrack3DG},
    {"ShadingsTrackGndAlbCheckB", "GroundAlbedo", false, 214, piGroundAlbedo, kTrack3DG},
    {"SystemPVModuleCheckB", "PVmoduleModel", false, 141, piPVModule, kSysG},
    {"SystemRserieCheckB", "R_serie", false, 142, piMod_RSerie, kSysG},
    {"SystemRshuntCheckB", "R_shunt", false, 143, piMod_RShunt, kSysG},
    {"SystemRsh0CheckB", "Rshunt_0", false, 144, piMod_RSh0, kSysG},
    {"SystemNbModSerieCheckB", "NumberofModulesSeries", false, 145, piNSerie, kSysG},
    {"SystemNbModParallCheckB", "NbOfStrings", false, 146, piNParall, kSysG},
    {"SystemInverterCheckB", "InverterModel", false, 147, piInverter, kSysG},
    {"SystemNbInvertersCheckB", "NumberOfInverterOrMPPT", false, 148, piNMPPT, kSysG},
    {"PGridLimitCheckB", "GridPowerLimitation", false, 149, piGridLimit, kSysG},
    {"LoadProfileFileCheckB", "BatchParLoadProfile", false, 150, piLoadProfFile, kSysG},
    {"GridUnavFileCheckB", "GridUnavailability", false, 151, piGridUnavFile, kSysG},
    {"SystemNbBattParallCheckB", "BatchParNBatt", false, 152, piNBattParall, kSysG},
    {"BattPackVoltageCheckB", "BatchParBattPackV", false, 153, piUnivBattVolt, kSysG},
    {"BattPackCapacityCheckB", "BatchParBattPackCap", false, 154, piUnivBattCapa, kSysG},
    {"UconstantCheckB", "Uc_const", true, 160, piThermalUc, kThermalG},
    {"UwindCheckB", "Uv_wind", true, 161, piThermalUw, kThermalG},
    {"RWiring_ArrayCheckB", "BatchParRWiringGlob", true, 162, piRWiringArray, kWiringG},
    {"RWiring_Sub1CheckB", "BatchParRWiringArr1", true, 163, piRWiringSub1, kWiringG},
    {"RWiring_Sub2CheckB", "BatchParRWiringArr2", true, 164, piRWiringSub2, kWiringG},
    {"ArrayWiringLossCheckB", "BatchParWiringLossSTC", true, 165, piRWiringLoss, kWiringG},
    {"ACWireLengthCheckB", "BatchParACWireLength", true, 171, piACWireLength, kACG},
    {"ACWiringLossCheckB", "BatchParACWiringLossSTC", true, 172, piACWiringLoss, kACG},
    {"TransfoOhmicLossCheckB", "BatchParTrfOhmicLossSTC", true, 173, piTransfoLoss, kACG},
    {"SoilingLossCheckB", "SlgLoss", true, 174, piSoilingLoss, kConstG},
    {"ModQualityLossCheckB", "ModuleQualityLoss", true, 181, piModQuality, kConstG},
    {"MismatchLossCheckB", "ModuleMismatchLosses", true, 182, piMismatchLoss, kConstG},
    {"LIDLossCheckB", "LidLosses", true, 183, piLIDLoss, kConstG},
    {"IAMboFactorCheckB", "BatchParIAMb0", true, 184, piIAMboParam, kConstG},
    {"UnavailabilityPCCheckB", "BatchParUnavilabilityPC", true, 185, piUnavPC, kUnavG},
    {"UnavRandomCheckB", "BatchParUnavailabilityRndm", true, 186, piUnavRandom, kUnavG},
    {"NoYearSimulCheckB", "YearOfOperation", true, 187, piNoYearSimul, kDegrG},
}};

}  // namespace

// Both spans view tables that live as long as the program, so a caller may keep them or pointers
// to their entries.
std::span<const TBatchGroup> BatchGroups() { return kGroups; }
std::span<const TBatchParamBox> BatchParamBoxes() { return kBoxes; }

// Gives the position that TBatchParamBox::Group refers to, by an exact, case-sensitive comparison:
// "ShedsGroupB" gives 3.
int BatchGroupIndex(const std::string& aName) {
  // The empty name is refused before the comparison because the system page's entry has an empty
  // Name: without that test "" would give 7 instead of -1.
  for (size_t k = 0; k < BatchGroups().size(); ++k)
    if (!aName.empty() && aName == kGroups[k].Name) return static_cast<int>(k);
  return -1;
}

// Example: ftSheds with HasShadingParams and Bifacial set and neither array flag gives Sheds and
// PlanePage, and also ShedsArray and ShadingsPage.
TBatchLayout BatchLayout(const TBatchVariantKind& aKind) {
  TBatchLayout l;
  // A seasonal tilt shares the group of the fixed plane. The three flags test one FieldType, so at
  // most one of them is true; with another field type they all stay false and the plane page is
  // not offered.
  l.FixedPlane = aKind.FieldType == ftFixedPlane || aKind.FieldType == ftSeasonalTilt;
  l.Sheds = aKind.FieldType == ftSheds;
  l.UnlimTrack = aKind.FieldType == ftUnlimTracking;
  l.PlanePage = l.FixedPlane || l.Sheds || l.UnlimTrack;
  // Without shading parameters both array flags keep their false default, whatever arrays the
  // scene holds, and the shadings page goes with them.
  if (aKind.HasShadingParams) {
    // A bifacial variant gets the sheds group even when the scene has no array of sheds, unless it
    // has an array of trackers: Bifacial with TrackingArray alone offers only the tracker group.
    l.ShedsArray = aKind.ShedsArray || (!aKind.TrackingArray && aKind.Bifacial);
    l.TrackingArrays = aKind.TrackingArray;
  }
  l.ShadingsPage = l.ShedsArray || l.TrackingArrays;
  l.Degradation = aKind.DegradationPertinent;
  l.Unavailability = aKind.Debug;
  return l;
}

// Entries are appended in rule order and a box can occur several times, so the caller must apply
// them in sequence. The rules of the clicked box come first, then those that look only at the used
// flags. Example for the unlimited sheds: a click on ShedsTiltCheckB with only piShedTilt used
// turns Tilt_FixLimAngle off, the tilt and pitch boxes on, Tilt_FixLimAngle off again and
// LimAngle_FixTilt on.
std::vector<std::pair<std::string, bool>> BatchEnabling(const std::string& aSender,
                                                        const std::function<bool(tParIdent)>& aUsed) {
  std::vector<std::pair<std::string, bool>> r;
  // An empty sender matches each box, so a refresh goes through all the click rules. A name that
  // no rule mentions runs none of them and leaves only the rules on the used flags.
  const auto from = [&](const char* aBox) { return aSender.empty() || aSender == aBox; };
  const auto set = [&](std::initializer_list<const char*> aBoxes, bool aOn) {
    for (const char* b : aBoxes) r.emplace_back(b, aOn);
  };
  // Unlimited sheds: the tilt kept with the limit angle excludes the tilt and the pitch; the limit angle kept
  // with the tilt excludes the pitch.
  if (from("Tilt_FixLimAngleCheckB") && aUsed(piShedTilt_AngLim)) set({"ShedsTiltCheckB", "ShedsPitchCheckB"}, false);
  if (from("LimAngle_FixTiltCheckB") && aUsed(piShedAngLim_Tilt)) set({"ShedsPitchCheckB"}, false);
  // The exclusion works in the other direction too. The captions of these two boxes are objects of
  // their own, so they are listed beside the boxes to change state with them.
  if (from("ShedsTiltCheckB") && aUsed(piShedTilt)) set({"Tilt_FixLimAngleCheckB", "Tilt_FixLimAngleLabel"}, false);
  // A used pitch shuts out both limit angle boxes, whereas a used tilt shuts out only the first.
  if (from("ShedsPitchCheckB") && aUsed(piShedPitch))
    set({"Tilt_FixLimAngleCheckB", "Tilt_FixLimAngleLabel", "LimAngle_FixTiltCheckB", "LimAngle_FixTiltLabel"}, false);
  // From here on the sender no longer counts: a box is given back as soon as what excludes it is
  // unused. This is how unticking a box enables its opposites again.
  if (!aUsed(piShedTilt_AngLim)) set({"ShedsTiltCheckB"}, true);
  // The pitch is excluded by either limit angle parameter, so both must be unused before it comes
  // back.
  if (!aUsed(piShedTilt_AngLim) && !aUsed(piShedAngLim_Tilt)) set({"ShedsPitchCheckB"}, true);
  if (!aUsed(piShedTilt) && !aUsed(piShedPitch))
    set({"Tilt_FixLimAngleCheckB", "Tilt_FixLimAngleLabel", "LimAngle_FixTiltCheckB", "LimAngle_FixTiltLabel"}, true);
  // With the tilt used and the pitch free, the limit angle can still vary at a kept tilt, so only
  // that box is offered.
  if (aUsed(piShedTilt) && !aUsed(piShedPitch)) {
    set({"Tilt_FixLimAngleCheckB", "Tilt_FixLimAngleLabel"}, false);
    set({"LimAngle_FixTiltCheckB", "LimAngle_FixTiltLabel"}, true);
  }
  // Sheds of the 3D scene, the same way.
  if (from("ShdTilt_FixLimAngleCheckB") && aUsed(piShed3DTilt_AngLim))
    set({"FixedTiltCheckB", "Sheds3DPitchCheckB", "ShdLimAngle_FixTiltCheckB"}, false);
  if (from("ShdLimAngle_FixTiltCheckB") && aUsed(piShed3DAngLim_Tilt))
    set({"Sheds3DPitchCheckB", "ShdTilt_FixLimAngleCheckB"}, false);
  // The tilt box here is the one of the fixed plane group, since the sheds group of the 3D scene
  // has no tilt box of its own.
  if (!aUsed(piShed3DTilt_AngLim)) set({"FixedTiltCheckB"}, true);
  if (!aUsed(piShed3DTilt_AngLim) && !aUsed(piShed3DAngLim_Tilt)) set({"Sheds3DPitchCheckB"}, true);
  if (!aUsed(piFixedTilt) && !aUsed(piSheds3DPitch))
    set({"ShdTilt_FixLimAngleCheckB", "ShdLimAngle_FixTiltCheckB"}, true);
  return r;
}

// A character other than the three listed, '\0' included, counts as the system's list separator.
int BatchSeparatorChoice(char aCSVCar) {
  switch (aCSVCar) {
    case '\t': return 4;
    case ',': return 3;
    case ';': return 2;
    default: return 1;
  }
}

// The inverse of BatchSeparatorChoice, with '\0' standing for the system's list separator: 3 gives
// ',' and ',' gives 3 again. A choice outside 2 to 4 also gives '\0', so it reads back as 1.
char BatchSeparatorChar(int aChoice) {
  switch (aChoice) {
    case 2: return ';';
    case 3: return ',';
    case 4: return '\t';
    default: return '\0';
  }
}

}  // namespace tarvik::ui
