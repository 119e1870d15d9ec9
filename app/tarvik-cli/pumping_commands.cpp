#include "pumping_commands.h"

#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "components/pumping/pump.h"
#include "project/needs/user_needs.h"
#include "util/text/dates.h"

namespace tarvik::cli {

int RunPump(const std::vector<std::string_view>& args) {
  std::string file;
  std::optional<double> head, power;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--head" || a == "--power") {
      if (k + 1 >= args.size()) return FailCommand("pump", std::string(a) + " needs a value");
      const std::optional<double> v = ParseRealArg(args[++k]);
      if (!v) return FailCommand("pump", "bad number after " + std::string(a) + ": '" + std::string(args[k]) + "'");
      (a == "--head" ? head : power) = v;
    } else if (!a.empty() && a[0] == '-') {
      return FailCommand("pump", "unknown option '" + std::string(a) + "'");
    } else if (file.empty()) {
      file = a;
    } else {
      return FailCommand("pump", "give one pump file");
    }
  }
  if (file.empty()) return FailCommand("pump", "give a pump file (.PMP)");
  if (!head) return FailCommand("pump", "give the head with --head M (metres of water)");
  if (*head <= 0) return FailCommand("pump", "the head must be positive");
  if (power && *power < 0) return FailCommand("pump", "the power must not be negative");
  const std::optional<std::string> path = InputFile("pump", file);
  if (!path) return 2;
  TPump p;
  // A value that does not read is refused, even where the curves left still make a model: the table of flows
  // was printed on the model of the other points, a curve's point missing.
  if (p.ReadObjet(*path) != 0 && (p.LastReadError.HasFatalError() || !p.isModelValid()))
    return FailCommand("pump", "cannot read '" + file + "'" +
                                   (p.LastReadError.EMessage.empty() ? "" : ": " + p.LastReadError.EMessage));
  if (!p.isModelValid()) return FailCommand("pump", "the pump's curves do not make a usable model");
  const double h = *head * kBarPerMWater;
  if (h >= p.Head_AbsMax(0))
    std::cerr << "tarvik-cli pump: the head is beyond the pump's limit (" << FixedStr(p.Head_AbsMax(0) / kBarPerMWater, 1)
              << " m): no flow\n";
  std::cout << "head m;power W;flow m3/h;current A;voltage V;hydraulic power W;efficiency %\n";
  auto line = [&](double w) {
    const double q = p.FlowR_fromP_H(w, h);
    const double i = p.Current_fromP_H(w, h);
    const double u = i > 1e-9 ? w / i : 0.0;
    const double ph = TPump::PuissHydr(h, q);
    std::cout << FixedStr(*head, 2) << ";" << FixedStr(w, 1) << ";" << FixedStr(q, 3) << ";" << FixedStr(i, 2) << ";"
              << FixedStr(u, 1) << ";" << FixedStr(ph, 1) << ";" << FixedStr(w > 0 ? ph / w * 100 : 0, 2) << "\n";
  };
  if (power) {
    line(*power);
  } else {
    const double pMax = p.PElecMax(h, false, false) > 0 ? std::max(p.PElecMax(h, false, false), p.PMax_Abs) : p.PMax_Abs;
    for (int k = 0; k <= 20; ++k) line(pMax * k / 20.0);
  }
  return 0;
}

int RunNeeds(const std::vector<std::string_view>& args) {
  std::string file;
  bool hourly = false;
  for (const std::string_view a : args) {
    if (a == "--hourly") hourly = true;
    else if (!a.empty() && a[0] == '-') return FailCommand("needs", "unknown option '" + std::string(a) + "'");
    else if (file.empty()) file = a;
    else return FailCommand("needs", "give one user needs file");
  }
  if (file.empty()) return FailCommand("needs", "give a user needs file (.LOD)");
  const std::optional<std::string> path = InputFile("needs", file);
  if (!path) return 2;
  TUserNeeds u;
  if (u.ReadObjet(*path) != 0)
    return FailCommand("needs", "cannot read '" + file + "'" +
                                    (u.LastReadError.EMessage.empty() ? "" : ": " + u.LastReadError.EMessage));
  const bool water = u.LoadType == ltWaterNeeds || u.LoadType == ltWaterHead;
  if (hourly) {
    std::cout << (water ? "date;hour;water m3;head m\n" : "date;hour;energy kWh\n");
    TDate d = MakeTDate(90, 1, 1, 0, 0, 0);
    for (int m = 1; m <= 12; ++m)
      for (int day = 1; day <= NeedsMonthDays(m); ++day)
        for (int hr = 0; hr < 24; ++hr) {
          d = MakeTDate(90, m, day, hr, 0, 0);
          std::cout << "1990-" << (m < 10 ? "0" : "") << m << "-" << (day < 10 ? "0" : "") << day << ";" << hr << ";";
          if (water)
            std::cout << FixedStr(u.NeedsHour(d), 4) << ";" << FixedStr(u.ValHeadH(d) / kBarPerMWater, 2) << "\n";
          else
            std::cout << FixedStr(u.NeedsHour(d) / 3.6, 4) << "\n";
        }
    return 0;
  }
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (water) {
    const TWaterUse* w = u.WaterUse.get();
    std::cout << "month;water m3;head m;hydraulic energy MJ\n";
    double vol = 0, e = 0;
    for (int m = 1; m <= 12; ++m) {
      const TDate d = MakeTDate(90, m, 1, 0, 0, 0);
      const double v = w ? w->FlowValMens(d) : 0, hm = w ? w->HeadValJour(d) : 0, em = w ? w->EnergyValMens(d) : 0;
      vol += v, e += em;
      std::cout << kMonths[m - 1] << ";" << FixedStr(v, 2) << ";" << FixedStr(hm / kBarPerMWater, 2) << ";" << FixedStr(em, 2) << "\n";
    }
    std::cout << "year;" << FixedStr(vol, 2) << ";" << FixedStr(w ? w->HeadMoyAn() / kBarPerMWater : 0, 2) << ";"
              << FixedStr(e, 2) << "\n";
    return 0;
  }
  if (u.LoadType == ltUnlimited) std::cerr << "tarvik-cli needs: the load is unlimited (no energies to show)\n";
  std::cout << "month;energy kWh;daily kWh\n";
  for (int m = 1; m <= 12; ++m) {
    const double e = u.NeedsMonthI(m) / 3.6;
    std::cout << kMonths[m - 1] << ";" << FixedStr(e, 2) << ";" << FixedStr(e / NeedsMonthDays(m), 3) << "\n";
  }
  std::cout << "year;" << FixedStr(u.NeedsYear() / 3.6, 2) << ";" << FixedStr(u.NeedsYear() / 3.6 / 365, 3) << "\n";
  std::cout << "\nquantity;value;unit\n";
  std::cout << "mean power;" << FixedStr(u.PLoadAver() * 1000, 1) << ";W\n";
  std::cout << "max power;" << FixedStr(u.LoadType == ltUnlimited ? 0 : u.PLoadMax() * 1000, 1) << ";W\n";
  std::cout << "night share;" << FixedStr(u.NightRatio() * 100, 1) << ";%\n";
  std::cout << "hours;8760;h\n";
  return 0;
}

}  // namespace tarvik::cli
