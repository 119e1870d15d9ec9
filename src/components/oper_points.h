#pragma once
// Low-light operating points of a PV module: irradiance and temperature with either a relative efficiency (as
// datasheets give it) or measured values from which the relative efficiency is derived. The list owns a working
// copy of the module on which the one-diode model is refitted.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/error_rec.h"

namespace tarvik {

class TDOSStr;
class TPVModule;
class TOperPoints;

class TOperPoint {
 public:
  explicit TOperPoint(TOperPoints* aParent = nullptr) : OperPointsPar(aParent) {}
  void InitInst();
  void ReadOld(TDOSStr& S);
  void WriteOld(TDOSStr& S) const;
  // The stored line: nine comma-separated fields.
  std::string WriteTagField() const;
  void ReadTagField(std::string_view aField);
  void CopyInst(const TOperPoint* aOperPoint);
  uint32_t isEqual(const TOperPoint& aOperPointRef) const;
  TPVModule* PVModule() const;

  // Measured power: Imp x Vmp when both are given, else the stored Pmp.
  double PowerMeasured() const;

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

  void CreateSTCFromModule();
  tErrorRec SetModeleFromSTCPoint(double aRSerie);
  bool ISCDefined() const;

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
  std::array<double, 5> TempDef{};  // 0: free slot
  std::vector<std::unique_ptr<TOperPoint>> Points;
};

}  // namespace tarvik
