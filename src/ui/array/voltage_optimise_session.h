#pragma once
// What the fixed operating voltage tool computes, without widgets: for a meteo file, a PV module, an array of
// modules in series and in parallel on a plane, a wire and a protection diode, the average power at each fixed
// voltage over the year, the summer or the winter, at the array output and after the wiring and diode losses, and
// the voltage of the most yearly power after those losses. The periods shown stay consistent: with both kinds of
// curves only one period shows at a time.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "project/array_operation/fixed_voltage.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TMeteo;
class TPVModule;
}  // namespace tarvik

namespace tarvik::ui {

// The wire sections offered (mm²), the first ten standard ones.
inline constexpr std::array<double, 10> kVoltOptSections{1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70};

enum class TVoltOptSender : uint8_t { vsNone, vsShowArray, vsShowRes, vsYear, vsSummer, vsWinter, vsOther };

class TVoltageOptimiseSession {
 public:
  TVoltageOptimiseSession();
  ~TVoltageOptimiseSession();

  tErrorRec LoadMeteo(const std::string& aPath);
  tErrorRec LoadModule(const std::string& aPath);
  void SetMeteo(std::unique_ptr<TMeteo> aMeteo);
  void SetModule(std::unique_ptr<TPVModule> aModule);
  const TMeteo* Meteo() const { return fMeteo.get(); }
  const TPVModule* Module() const { return fModule.get(); }

  // The refresh after a change of aSender: the section, the wiring resistance, the periods, the curves and the
  // optimal voltage (kept as it was without meteo or module).
  void Refresh(TVoltOptSender aSender);
  // "752 mOhm" below 1 Ω, "1.25 Ohm" from 1 Ω.
  std::string ResistanceText() const;
  TCurveSetContent Content() const;

  double TiltPl = 0.5235987755982988;  // rad
  double AzimPl = 0;                   // rad
  int NPSerie = 1, NPParall = 1;
  int NoWire = 2;
  double WireLength = 20;  // m
  double WireSize = 2.5;   // mm²
  double WireRes = 0;      // Ω
  bool WireResGiven = false;  // WireRes is the caller's (an array's own wiring), not computed from the wire
  double VDiode = 0.7;     // V
  bool ShowArray = true, ShowRes = false;
  std::array<bool, 3> ShowSeason{true, false, false};  // year, summer, winter
  int ShowUnit = 1;                                    // 1 W, 2 % of each curve's maximum
  double OptimVoltage = 0;                             // V
  bool Computed = false;
  TFixedVoltageOptimisation Opt;

 private:
  std::unique_ptr<TMeteo> fMeteo;
  std::unique_ptr<TPVModule> fModule;
  std::vector<TFixedVoltageHour> fHours;
  bool fHoursValid = false;
  double fHoursTilt = -1, fHoursAzim = -1;
};

}  // namespace tarvik::ui
