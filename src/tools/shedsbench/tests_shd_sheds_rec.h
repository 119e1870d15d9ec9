#pragma once
// One case of the sheds electrical-shading test bench: a synthetic sheds system (module, inverter, optional
// optimizer, wiring, rows), a sun condition, the values the bench computes and the reference values they are
// compared with. Cases travel as text lines beginning with "TS_" (a spreadsheet's rows through the clipboard, or
// the test file of the user's data folder); the bench writes each computed case back in the same columns.
//
// Angles are held in radians and written in degrees with the factor 0.01745329 both ways (the spreadsheet's own
// factor, not the full-precision one), so that a line read and written again keeps its figures.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/bit_sets.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TPVModule;

inline constexpr double kShdTestsDegToRad = 0.01745329;
inline constexpr double kShdTestsUndef = -9999;
// The eleven compared quantities, numbered 1 to 11 in this order.
inline constexpr int32_t kShdTestsNVars = 11;

struct TTestsShdShedsRec {
  int32_t IDent = 0;
  std::string Comment;
  std::string Error;
  tShdCalcMode ShdCalcMode = scUndef;
  TShdTestsSpecSet ShdTestsSpecs = 0;
  std::string PVModuleName;
  std::string InverterName;
  std::string OptimizerName;
  tSubModLayout SubModLayout = slNotDef;
  int32_t InvNbMPPT = 1;
  double InvVmppMin = kShdTestsUndef;
  int32_t NModSerie = 1;
  int32_t NModParall = 1;
  int32_t NOptSerie = -9999;
  int32_t OptIN_NModSerie = -9999;
  int32_t OptIN_NModParall = -9999;
  int32_t NInvMPPT = -9999;
  int32_t NbSheds = -9999;
  int32_t NModInLength = -9999;
  int32_t NModInHeight = -9999;
  double ModSpacing = 0.02;
  double StrPartInLength = kShdTestsUndef;
  double StrPartInHeight = kShdTestsUndef;
  double TopInactive = kShdTestsUndef;
  double BottomInactive = kShdTestsUndef;
  double InclShed = 20 * kShdTestsDegToRad;
  double AzimShed = 0;
  double Pitch = kShdTestsUndef;
  double GCR = kShdTestsUndef;
  int32_t NRowsInHeight = -9999;
  int32_t NRowsElecML = -9999;
  double CellWidth = kShdTestsUndef;
  tModuleOrient ModOrient = moUndef;
  TDate DateShd = kDefaultDate;
  double GlobP = kShdTestsUndef, DiffP = kShdTestsUndef;
  double HSol = kShdTestsUndef, AzSol = kShdTestsUndef;
  int32_t NSubModShdTot = -9999;
  double ShadedWidth = kShdTestsUndef;
  // Computed values.
  double ShdFactorLinTab = kShdTestsUndef, ShdFactorElecTab = kShdTestsUndef;
  double ShdFactorLin3D = kShdTestsUndef, ShdFactorElec3D = kShdTestsUndef, ShdFactorDiff = kShdTestsUndef;
  double ShdLossLin3D = kShdTestsUndef, ShdLossElec3D = kShdTestsUndef;
  double ShdLossLinML = kShdTestsUndef, ShdLossElecML = kShdTestsUndef;
  double PmppGlEff = kShdTestsUndef, PmppDifEff = kShdTestsUndef, VmppGlEff = kShdTestsUndef;  // kW, V
  double PmppShdLin = kShdTestsUndef, PmppShaded = kShdTestsUndef, VmppShaded = kShdTestsUndef;
  // References.
  double ShdFactorLin3DRef = kShdTestsUndef, ShdFactorElec3DRef = kShdTestsUndef, ShdFactorDiffRef = kShdTestsUndef;
  double ShdLossLinMLRef = kShdTestsUndef, ShdLossElecMLRef = kShdTestsUndef;
  double PmppGlEffRef = kShdTestsUndef, PmppDifEffRef = kShdTestsUndef, VmppGlEffRef = kShdTestsUndef;
  double PmppShdLinRef = kShdTestsUndef, PmppShadedRef = kShdTestsUndef, VmppShadedRef = kShdTestsUndef;
  // Points of the day and sun-height curves.
  double HourOfDay = kShdTestsUndef;
  double ShdFactorTotUnlim = kShdTestsUndef, ShdFactorTotTab = kShdTestsUndef, ShdFactorTot3D = kShdTestsUndef;
  double ShdLossTotUnlim = kShdTestsUndef, ShdLossTot3D = kShdTestsUndef, ShdLossTotML = kShdTestsUndef;

  bool Has(TShdTestsSpec aSpec) const { return (ShdTestsSpecs & ShdTestsSpecBit(aSpec)) != 0; }
  void Add(TShdTestsSpec aSpec) { ShdTestsSpecs |= ShdTestsSpecBit(aSpec); }
  bool IsYearRun() const { return Has(spFull_Year) || Has(spJanuary); }
  bool IsCurve() const { return Has(spHSun_Curve) || Has(spDay_Curve); }

  // Sizes of a shed from the module (absent: its sizes count 0), m.
  double ShedLength(const TPVModule* aPVModule) const;
  double ActiveHeight(const TPVModule* aPVModule) const;
  double ShedHeight(const TPVModule* aPVModule) const;
  // The pitch from the ground cover ratio and back; the bottom band does not enter; 0 without a usable value.
  double GetPitch(const TPVModule* aPVModule) const;
  double GetGCR(const TPVModule* aPVModule) const;
  bool isValid() const;
  // The compared quantity aNoVar (1 to 11): its name, computed value and reference, with the display scale (100
  // for the fractions 1 to 5, 1 for powers and voltages).
  static std::string VarName(int32_t aNoVar);
  RealI CalcValue(int32_t aNoVar) const;
  RealI RefValue(int32_t aNoVar) const;
  // The description for the log: bit 0 components, bit 1 wiring, bit 2 rows.
  std::string DisplayStr(int32_t aOptions, const TPVModule* aPVModule) const;
};
using PTestsShdShedsRec = TTestsShdShedsRec*;

// Reads a "TS_" line into a record the caller initialised (the separator is guessed from the line). A line without
// the tag gives efGEN_InvalidClipBLine and reads nothing; an option name or a date not recognised gives efGEN_Err,
// the other columns still read.
tErrorRec ShdTestsLineToRec(std::string_view aLine, TTestsShdShedsRec& bRec);
// The record as a "TS_" line with the list separator of the thread (undefined values as empty columns); a year
// run's sun columns are cleared in the record first.
std::string ShdTestsRecToLine(TTestsShdShedsRec& bRec);
// The computed values against the references: the first quantity off its tolerance (0.01 point for fractions,
// 0.1 % for powers and voltages) as efGEN_Err with its figures; clear when all references are undefined.
tErrorRec ShdTestsVerifResults(const TTestsShdShedsRec& aRec);
// The losses of the simplified model from the factors of the record, relative to its global irradiance; nothing
// changes below 10 W/m².
void ShdTestsSimplifiedModelGlobalLoss(TTestsShdShedsRec& bRec);

// The cases of a test file, in file order.
class TTestsShdShedsRecs {
 public:
  // Reads every "TS_" line of the file; a line with an error or warning is dropped, the first such error returned
  // with "Line#", its number and ": " before its text. A file that cannot be opened: efIMP_FileAccessDenied or
  // efIOF_Generic_IOError, nothing read.
  tErrorRec ReadTestsShdShedsRecs(const std::string& aFileName);
  // The bench's own test file, kShdTestsFileName in the workspace's user data folder.
  tErrorRec ReadTestsShdShedsRecs();
  void ClearTestsShdShedsRecs() { fRecs.clear(); }
  // The first case of that identifier, the case at aNoRec (from 1); null when none.
  PTestsShdShedsRec TestsShdShedsRecByID(int32_t aIdent) const;
  PTestsShdShedsRec TestsShdShedsRecByNo(int32_t aNoRec) const;
  int32_t Count() const { return static_cast<int32_t>(fRecs.size()); }

 private:
  std::vector<std::unique_ptr<TTestsShdShedsRec>> fRecs;
};

// The test file's name in the user data folder.
inline constexpr const char* kShdTestsFileName = "Tests_ShdElecSheds.csv";

}  // namespace tarvik
