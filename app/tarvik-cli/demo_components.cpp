#include "demo_components.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "cli_format.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"

namespace tarvik::cli {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesWithExtension(const fs::path& dir, std::string ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string x = e.path().extension().string();
    std::transform(x.begin(), x.end(), x.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (e.is_regular_file() && x == ext) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// "Manufacturer Model", without the manufacturer twice when the model already starts with it.
std::string DisplayName(const TCommercial* c, const fs::path& p) {
  if (c == nullptr || c->Model.empty()) return p.stem().string();
  if (c->Manufacturer.empty() || c->Model.starts_with(c->Manufacturer)) return c->Model;
  return c->Manufacturer + " " + c->Model;
}

}  // namespace

int PrintDemoComponents(const fs::path& dataRO) {
  int rc = 0;
  std::cout << "\nDemo PV modules: datasheet, then the one-diode model at 1000 W/m2 and 25 C, and at 800 W/m2 and 45 C:\n"
            << "module;cells;Pnom W;Voc V;Isc A;model Pmpp W;model Voc V;Pmpp 800/45 W\n";
  for (const fs::path& p : FilesWithExtension(dataRO / "Demo" / "PVModules", ".PAN")) {
    TPVModule m;
    if (m.ReadObjet(p.string()) != 0 || (!m.IsValidModel() && (m.SetFullModele(), !m.IsValidModel()))) {
      std::cerr << "demo: cannot use the module " << p << "\n";
      rc = 1;
      continue;
    }
    const std::string name = DisplayName(m.Commercial.get(), p);
    const double pStc = m.PMaxPV(1000, 25, 1, 1e-5);
    const double vStc = m.CaractV(1000, 25, 0, 1, 1e-5);
    const double pWarm = m.PMaxPV(800, 45, 1, 1e-5);
    std::cout << name << ";" << m.NCelS * m.NCelP << ";" << FixedStr(m.PNom, 0) << ";" << FixedStr(m.Voc, 2) << ";" << FixedStr(m.ISC, 2)
              << ";" << FixedStr(pStc, 1) << ";" << FixedStr(vStc, 2) << ";" << FixedStr(pWarm, 1) << "\n";
  }

  std::cout << "\nDemo grid inverters: efficiency at 10, 50 and 100 % of the nominal output power:\n"
            << "inverter;Pnom kW;max eff %;euro eff %;eff 10 %;eff 50 %;eff 100 %\n";
  for (const fs::path& p : FilesWithExtension(dataRO / "Demo" / "Inverters", ".OND")) {
    TGridInverter inv;
    if (inv.ReadObjet(p.string()) != 0 || !inv.Converter) {
      std::cerr << "demo: cannot read the inverter " << p << "\n";
      rc = 1;
      continue;
    }
    const TConverter& c = *inv.Converter;
    const std::string name = DisplayName(inv.Commercial.get(), p);
    std::cout << name << ";" << FixedStr(c.PNomConv, 1) << ";" << FixedStr(c.EfficMax, 2) << ";" << FixedStr(c.EfficEuro, 2);
    // The input power that gives a share of the nominal output, found by the converter's own inverse.
    for (double share : {0.1, 0.5, 1.0}) {
      const double pOut = share * c.PNomConv * 1000.0;
      const double pIn = c.PInBrute(pOut, c.CompPMax, 0, 0);
      std::cout << ";" << (pIn > 0 ? FixedStr(pOut / pIn * 100.0, 2) : std::string());
    }
    std::cout << "\n";
  }

  std::cout << "\nDemo batteries: capacity of the whole battery at the 10-hour and the 100-hour rate:\n"
            << "battery;technology;voltage V;C10 Ah;C100 Ah\n";
  for (const fs::path& p : FilesWithExtension(dataRO / "Demo" / "Batteries", ".BTR")) {
    TBattery b;
    if (b.ReadObjet(p.string()) != 0) {
      std::cerr << "demo: cannot read the battery " << p << "\n";
      rc = 1;
      continue;
    }
    const double np = b.NCellParallTot();
    std::cout << DisplayName(b.Commercial.get(), p) << ";" << BattTechnolStr(b.BattTechnol) << ";"
              << FixedStr(b.VNomBattery(), 1) << ";" << FixedStr(b.CapNomC10 * np, 1) << ";"
              << FixedStr(b.GetCapa_DischHours(100, 0) * np, 1) << "\n";
  }

  // Pumps: the flow a power gives at two heads (a higher head gives less water for the same power).
  std::cout << "\nDemo pumps\npump;power W;flow at 10 m m3/h;flow at 20 m m3/h\n";
  for (const fs::path& p : FilesWithExtension(dataRO / "Demo" / "Pumps", ".PMP")) {
    TPump pump;
    if (pump.ReadObjet(p.string()) != 0 && !pump.isModelValid()) {
      std::cerr << "demo: cannot read the pump " << p << "\n";
      rc = 1;
      continue;
    }
    const double w = 0.6 * pump.PMax_Abs;
    std::cout << DisplayName(pump.Commercial.get(), p) << ";" << FixedStr(w, 0) << ";"
              << FixedStr(pump.FlowR_fromP_H(w, 10 * kBarPerMWater), 3) << ";"
              << FixedStr(pump.FlowR_fromP_H(w, 20 * kBarPerMWater), 3) << "\n";
  }
  return rc;
}

}  // namespace tarvik::cli
