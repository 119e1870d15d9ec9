#include "storage_commands.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/files/dos_str.h"

namespace tarvik::cli {

namespace {

// Reads a stored object of a file; a message on standard error and false when it cannot be read.
template <class T>
bool ReadObject(std::string_view cmd, const std::string& path, T& obj) {
  if (obj.ReadObjet(path) != 0) {
    FailCommand(cmd, "cannot read '" + path + "': " + obj.LastReadError.EMessage);
    return false;
  }
  return true;
}

void Line(std::string_view name, double value, int decimals, std::string_view unit) {
  std::cout << name << ';' << FixedStr(value, decimals) << ';' << unit << '\n';
}

}  // namespace

int RunBattery(const std::vector<std::string_view>& args) {
  std::string path;
  std::optional<double> soc, current, temp, volts;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!path.empty()) return FailCommand("battery", "only one battery file is read");
      path = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue("battery", name, {"--soc", "--i", "--t", "--v"});
    const auto v = ParseRealArg(args[++i]);
    if (name == "--soc") {
      if (!v || *v < 0 || *v > 1) return FailCommand("battery", "--soc takes a state of charge from 0 to 1");
      soc = v;
    } else if (name == "--i") {
      if (!v || *v <= 0 || *v > 1e6) return FailCommand("battery", "--i takes a battery current above 0 A");
      current = v;
    } else if (name == "--t") {
      if (!v || *v < -40 || *v > 80) return FailCommand("battery", "--t takes a battery temperature from -40 to 80 °C");
      temp = v;
    } else if (name == "--v") {
      if (!v || *v <= 0 || *v > 1e5) return FailCommand("battery", "--v takes a battery voltage above 0 V");
      volts = v;
    } else {
      return FailCommand("battery", "unknown option " + std::string(name));
    }
  }
  if (path.empty()) return FailCommand("battery", "a battery file (.BTR) is required");
  TBattery b;
  if (!ReadObject("battery", path, b)) return 2;
  if (!(b.CapNomC10 > 0) || b.NCellSerieTot() < 1 || b.NCellParallTot() < 1)
    return FailCommand("battery", "the battery has no capacity or no cells");

  const double np = b.NCellParallTot(), ns = b.NCellSerieTot();
  const double t = temp.value_or(b.BattTempRef);
  const double s = soc.value_or(0.5);
  // The current of the whole battery; by default its C10 current.
  const double iBatt = current.value_or(b.CapNomC10 * np / 10);
  const double iCell = iBatt / np;

  std::cout << "Quantity;Value;Unit\n";
  std::cout << "Technology;" << BattTechnolStr(b.BattTechnol) << ";\n";
  Line("CellsInSeries", ns, 0, "");
  Line("CellsInParallel", np, 0, "");
  Line("NominalVoltage", b.VNomBattery(), 1, "V");
  Line("CapacityC10", b.CapNomC10 * np, 1, "Ah");
  Line("CapacityC100", b.GetCapa_DischHours(100, 0) * np, 1, "Ah");
  Line("Current", iBatt, 2, "A");
  Line("Temperature", t, 1, "°C");
  Line("CapacityAtCurrent", b.CapacityEffCell(iCell, t) * np, 1, "Ah");
  Line("SOC", s, 3, "");
  const double voc = b.VBattCell(0, t, s), vch = b.VBattCell(iCell, t, s), vdis = b.VBattCell(-iCell, t, s);
  Line("OpenCircuitVoltageCell", voc, 4, "V");
  Line("OpenCircuitVoltage", voc * ns, 3, "V");
  Line("ChargeVoltageCell", vch, 4, "V");
  Line("ChargeVoltage", vch * ns, 3, "V");
  Line("DischargeVoltageCell", vdis, 4, "V");
  Line("DischargeVoltage", vdis * ns, 3, "V");
  if (volts) {
    TErrorCode err = ecNone;
    tErrorRec rec;
    const double found = b.GetSOCQuiet(*volts, 0, t, static_cast<int32_t>(ns), err, &rec);
    if (err != ecNone) std::cerr << "battery: " << rec.EMessage << '\n';
    Line("SOCOfVoltage", found, 3, "");
  }
  Line("SelfDischargeCurrent", b.ISelfDischarge(t) * np * 1000, 2, "mA");
  Line("SelfDischargePerMonth", b.SelfDischMonthFrac(t) * 100, 2, "%");
  // The energy the battery holds at that SOC, at the C10 rate.
  Line("StoredEnergy", s * b.CapacityEffCell(-1000, t) * np * b.VNomBattery() / 1000, 3, "kWh");
  return 0;
}

int RunController(const std::vector<std::string_view>& args) {
  std::string path, battPath;
  std::optional<double> temp;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!path.empty()) return FailCommand("controller", "only one controller file is read");
      path = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue("controller", name, {"--battery", "--t"});
    const std::string_view value = args[++i];
    if (name == "--battery") {
      battPath = std::string(value);
    } else if (name == "--t") {
      const auto v = ParseRealArg(value);
      if (!v || *v < -40 || *v > 80) return FailCommand("controller", "--t takes a battery temperature from -40 to 80 °C");
      temp = v;
    } else {
      return FailCommand("controller", "unknown option " + std::string(name));
    }
  }
  if (path.empty()) return FailCommand("controller", "a controller file (.RLT) is required");
  if (battPath.empty()) return FailCommand("controller", "--battery FILE.BTR is required");
  TSAController c;
  if (!ReadObject("controller", path, c)) return 2;
  TBattery b;
  if (!ReadObject("controller", battPath, b)) return 2;
  c.SetAssociatedBattery(&b);
  const double t = temp.value_or(c.RegTempBRef);
  // The reference currents of a controller sized for its battery alone (per cell of one string).
  const double np = b.NCellParallTot() > 0 ? b.NCellParallTot() : 1;
  const double iCh = c.IRefCharging(nullptr, 0) / np;
  const double iDis = -std::fabs(c.IRefDisCharging(nullptr, 0)) / np;
  const double iBk = c.IRefBackUp(nullptr, 0) / np;
  const int32_t nElem = c.NBattElemR > 0 ? c.NBattElemR : 1;
  if (c.SpecSOCThresholds()) c.SetVEffFromSOCThresholds(&b, iCh, iDis, iBk, t);
  else {
    c.SetVEffFromVRefThresholds(&b, t);
    c.SetSOCFromVEffThresholds(&b, iCh, iDis, iBk, t);
  }
  std::cout << "Threshold;Current [A];V per element [V];V battery [V];SOC\n";
  static constexpr const char* kNames[6] = {"ChargingOff", "ChargingOn", "LoadOff", "LoadOn", "BackUpOn", "BackUpOff"};
  for (int k = 0; k < 6; ++k) {
    const auto th = static_cast<TThreshIndex>(k);
    const double i = TSAController::ThreshCurrent(th, iCh, iDis, iBk) * np;
    std::cout << kNames[k] << ';' << FixedStr(i, 2) << ';' << FixedStr(c.VEffAt(th), 3) << ';'
              << FixedStr(c.VEffAt(th) * nElem, 2) << ';' << FixedStr(c.SOCAt(th), 3) << '\n';
  }
  std::cout << "\nQuantity;Value;Unit\n";
  std::cout << "ThresholdsGivenAs;" << (c.SpecSOCThresholds() ? "SOC" : "Voltage") << ";\n";
  Line("ElementsInSeries", nElem, 0, "");
  Line("Temperature", t, 1, "°C");
  Line("TemperatureCoefficient", c.RegCoeffTemp, 2, "mV/°C/element");
  return 0;
}

}  // namespace tarvik::cli
