#pragma once
// Measured IV points of a PV module: the measured curve, the values derived from it (Isc, Voc, maximum power
// point, shunt resistance) and the series resistance for which the one-diode model of a working copy of the
// module comes closest to the points.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/math/profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TDOSStr;
class TPVModule;

// A point is a tagged object so that the module's list reads and writes it as a one-line element; it stays a
// value (copied with its two figures) in the list of points.
class TMeasPoint : public TTaggedObject {
 public:
  TMeasPoint(double aMeasVoltage = 0, double aMeasCurrent = 0) : MeasVoltage(aMeasVoltage), MeasCurrent(aMeasCurrent) {}
  TMeasPoint(const TMeasPoint& a) : TTaggedObject(), MeasVoltage(a.MeasVoltage), MeasCurrent(a.MeasCurrent) {}
  TMeasPoint& operator=(const TMeasPoint& a) {
    MeasVoltage = a.MeasVoltage;
    MeasCurrent = a.MeasCurrent;
    return *this;
  }
  std::string_view ClassName() const override { return "TMeasPoint"; }
  // The stored line: voltage and current with 3 decimals each, separated by a comma.
  std::string WriteTagField() const;
  void ReadTagField(std::string_view aField);
  std::string WriteTagField() override { return std::as_const(*this).WriteTagField(); }
  void ReadTagField(std::string& aField) override { ReadTagField(std::string_view(aField)); }
  void CopyInst(const TMeasPoint& aMeasPoint) { *this = aMeasPoint; }

  double MeasVoltage = 0;  // V
  double MeasCurrent = 0;  // A
};

class TMeasPoints {
 public:
  // aPanneauPV may be null (a list without a working module: the model operations then answer 100 / 0).
  TMeasPoints(TPVModule* aPanneauPV, int aNPoints);
  ~TMeasPoints();
  TMeasPoints(const TMeasPoints&) = delete;
  TMeasPoints& operator=(const TMeasPoints&) = delete;

  // Appends the points of the older binary layout (voltage, current), then reads the line end. aNPoints is the
  // count the file's header claims: points are added only as the data hold them, so that a false count (up to
  // two billion) allocates nothing the file does not prove.
  void Read(TDOSStr& S, int aNPoints);
  void Write(TDOSStr& S);
  void CopyInst(const TMeasPoints& aMeasPoints);

  int Count() const { return static_cast<int>(Points.size()); }
  // The point of that number (1-based); null outside 1..Count.
  TMeasPoint* MeasPoint(int NoMeasPoint);
  int NValidPoints() const;
  void OrderByVoltage();
  void SetCubicProfile();

  double IscMeas();
  double VocMeas();
  double ImpMeas();
  double VmpMeas();
  double PmpMeas();
  double RshMeas();

  double Residues(int Opt);
  double CalculResidues(double aRSerie);
  double RSerie_Optimize();
  bool IsValidMeasure(std::string& Buf);
  int IsMatchingMeasure(std::string& Buf) const;

  void AddItem(double aV, double aI);
  void InsertItem(int aNoMeasPoint, double aV, double aI);
  void DeleteItem(int aNoMeasPoint);
  void ClearAll();

  TPVModule* PVModulePar = nullptr;
  std::unique_ptr<TPVModule> PVModuleMeas;
  std::unique_ptr<TProfile> MeasPtProfil;
  std::vector<TMeasPoint> Points;
  bool MeasModif = true;
  // The list's own tag state, as every tagged list of the program carries: the points are read and written by
  // the module's list tag, so the list itself never sets these; a new list has none.
  bool UsesTags = false;
  std::unique_ptr<TTagList> TagList;

 private:
  // Straight line I = Y0 + Slope V through the profile points accepted by keep; false without a solution.
  template <class Keep>
  bool FitLine(Keep keep, double& y0, double& slope) const;
  void MaxPowerPoint(double& v, double& i, double& p);
};

}  // namespace tarvik
