#pragma once
// Low-light operating points of a PV module: irradiance and temperature with either a relative efficiency (as
// datasheets give it) or measured values from which the relative efficiency is derived. The list owns a working
// copy of the module on which the one-diode model is refitted.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/error_rec.h"
#include "util/math/statistics.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TDOSStr;
class TPVModule;
class TOperPoints;

// A point is a tagged object so that the module's list reads and writes it as a one-line element.
class TOperPoint : public TTaggedObject {
 public:
  explicit TOperPoint(TOperPoints* aParent = nullptr) : OperPointsPar(aParent) {}
  TOperPoint(const TOperPoint& a) : TTaggedObject() { *this = a; }
  TOperPoint& operator=(const TOperPoint& a) {
    OperPointsPar = a.OperPointsPar;
    RelEfficCalc = a.RelEfficCalc;
    OPGRef = a.OPGRef;
    OPTRef = a.OPTRef;
    OPRelEffic = a.OPRelEffic;
    OPPmp = a.OPPmp;
    OPVoc = a.OPVoc;
    OPIsc = a.OPIsc;
    OPImp = a.OPImp;
    OPVmp = a.OPVmp;
    return *this;
  }
  std::string_view ClassName() const override { return "TOperPoint"; }
  void InitInst();
  void ReadOld(TDOSStr& S);
  void WriteOld(TDOSStr& S) const;
  // The stored line: nine comma-separated fields.
  std::string WriteTagField() const;
  void ReadTagField(std::string_view aField);
  std::string WriteTagField() override { return std::as_const(*this).WriteTagField(); }
  void ReadTagField(std::string& aField) override { ReadTagField(std::string_view(aField)); }
  void CopyInst(const TOperPoint* aOperPoint);
  uint32_t isEqual(const TOperPoint& aOperPointRef) const;
  TPVModule* PVModule() const;

  // Measured power: Imp x Vmp when both are given, else the stored Pmp (Power with option 1).
  double PowerMeasured() const;

  // Power of the point, W. aOption 1 measured; 2 datasheet (the module's Imp x Vmp, for the STC point only);
  // 3 the working model's maximum power; 4 the same after refitting the working model to the STC point;
  // 5 measured, or the model when the measured power is below 1 W; other options 0.
  double Power(int aOption);
  // Power at 1000 W/m²: 1 measured at (1000, aTemp); 3 the model at the point's temperature; 4 the model
  // refitted to the STC point; other options (and failures) 0.
  double PowerRef1000(int aOption, double aTemp);
  // Efficiency of the point, %: option 6 from its relative efficiency and the list's Efficiency_1000, any other
  // option from Power(aOption) and the working module's effective area; 0 when it cannot be computed.
  double Efficiency(int aOption);
  // Relative efficiency, % of the efficiency at 1000 W/m² and the same temperature: 1 the stored value,
  // 2 from the measured power, 3 from the model; 0 within 10 W/m² of 1000; -9999 when undefined.
  double Rel_Effic(int aOption);
  // Completes the point: relative efficiency from its measured values, or power from its relative efficiency.
  void SetRelEffic();
  // Deviation of the point's Isc from the proportionality to the irradiance, % (100 when not measured).
  double GetISCError();
  // Description for the log; bits 0, 1, 2 select the blocks.
  std::string DisplayStr(int aOptions);

  TOperPoints* OperPointsPar = nullptr;
  bool RelEfficCalc = false;
  double OPGRef = 800;   // W/m2
  double OPTRef = 25;    // degC
  double OPRelEffic = 0; // %
  double OPPmp = 0;
  double OPVoc = 0;
  double OPIsc = 0;
  double OPImp = 0;
  double OPVmp = 0;
};

class TOperPoints {
 public:
  explicit TOperPoints(TPVModule* aPVModule = nullptr);
  ~TOperPoints();
  TOperPoints(const TOperPoints&) = delete;
  TOperPoints& operator=(const TOperPoints&) = delete;

  void CopyInst(const TOperPoints& aOperPoints);
  void SetParentModule(TPVModule* aPVModule) { PVModulePar = aPVModule; }
  uint32_t isEqual(const TOperPoints& aOperPoints) const;
  uint32_t IsEqual(const TOperPoints& aOperPoints) const { return isEqual(aOperPoints); }

  int Count() const { return static_cast<int>(Points.size()); }
  TOperPoint* OperPoint(int NoOperPoint);
  const TOperPoint* OperPoint(int NoOperPoint) const;
  TOperPoint* AddPoint();
  void DeleteItem(int NoOperPoint);
  // Point aFrom (1..Count) moved to position aTo, the points between shifting by one; nothing out of range.
  void MovePoint(int aFrom, int aTo);
  void ClearAll();
  void Clear() { ClearAll(); }

  int NPoints(double aTemp) const;
  int NoOperPoint_G_T(double aG, double aT, int aNoPointSel = 0) const;
  TOperPoint* OperPoint_G_T(double aG, double aT);
  TOperPoint* STCPoint() { return OperPoint_G_T(1000, 25); }
  double GRefMax() const;
  double GetRelEffic_G_T(double aG, double aT);
  int NOperWithISC() const;
  int SetTempDef();
  int GetNoTempDef(const TOperPoint& aOperPoint) const;
  int GetNoTempDef(int NoOperPoint) const;

  // The working module: a copy of the owning module (without its own point lists). Nothing without an owner.
  void CreateWorkModule();
  void CreateSTCFromModule();
  tErrorRec SetModeleFromSTCPoint(double aRSerie);

  // Power (option 5) and efficiency (option 3) of the first point within 1 W/m² of 1000 and 1 degC of aTemp;
  // -9999 when there is none.
  double Power_1000(double aTemp);
  double Efficiency_1000(double aTemp);
  void SetAllRelEffic();
  // Weighted average and deviation of (stored - model) relative efficiencies, percentage points.
  TAverResult RelEfficErrorAver();
  // Series resistance for which the refitted model reproduces the low-light relative efficiencies; the
  // working module is left fitted with it. 0 without a working module.
  double RSerie_Optimize();

  // Isc at 1000 W/m² and the point's temperature (the measured point there, else the STC point's Isc carried
  // with the module's MuISC); 0 when neither exists.
  double ReferenceIsc(const TOperPoint& aOperPoint);
  bool ISCDefined() const;
  double ISC_GRef_RMS();
  bool ISCLinearized();
  double ISCLinearize();
  double ISCRetrieve();

  std::string DisplayStr(int aOptions);

  // Clipboard table of low-light points: validity test and import (the text variants take the table itself).
  static bool HasValidData(std::string_view aText);
  bool HasClipbValidData() const;
  tErrorRec GetFromClipboard();
  tErrorRec GetFromText(const std::string& aText);

  tErrorRec VerifOperPoints(int aOption, TOperPoint* aOperPoint = nullptr);

  TPVModule* PVModulePar = nullptr;
  std::unique_ptr<TPVModule> PVModuleWrk;
  int32_t OptimizeOpt = 1;
  int32_t IsCopyRelEffic = 0;
  double GRefErrorMax = 0;
  std::array<double, 5> TempDef{};
  int NTempDef = 0;  // slots of TempDef in use
  std::vector<std::unique_ptr<TOperPoint>> Points;
};

// The module's five stored relative efficiencies (800, 700, 600, 400, 200 W/m², 25 degC) as operating points,
// creating the list (with its working module and STC point) when the module has none.
void RelEfficToOperPoints(TPVModule& aModule);
// The five relative efficiencies read back from the operating points near 25 degC (-9999 where none).
void OperPointsToRelEffic(TPVModule& aModule);

}  // namespace tarvik
