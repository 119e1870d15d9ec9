/*
 * Runs an inverter model at a single operating point and prints the output power and efficiency as
 * one CSV row. The arguments are fully checked before the file is read, and the input power is
 * mandatory while the voltage is optional.
 */
#include "inverter_commands.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "components/converters/grid_inverter.h"

namespace tarvik::cli {

int RunInverter(const std::vector<std::string_view>& args) {
  std::string file;
  std::optional<double> pin, vin;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--pin" || a == "--v") {
      if (k + 1 >= args.size()) return FailCommand("inverter", std::string(a) + " needs a value");
      const std::optional<double> v = ParseRealArg(args[++k]);
      // The index already stands on the value here, so the message quotes the text that failed to
      // parse.
      if (!v) return FailCommand("inverter", "bad number after " + std::string(a) + ": '" + std::string(args[k]) + "'");
      (a == "--pin" ? pin : vin) = v;
    } else if (!a.empty() && a[0] == '-') {
      // A negative number directly after --pin or --v is taken as its value and does not reach
      // this test.
      return FailCommand("inverter", "unknown option '" + std::string(a) + "'");
    } else if (file.empty()) {
      file = a;
    } else {
      return FailCommand("inverter", "give one inverter file");
    }
  }
  if (file.empty()) return FailCommand("inverter", "give an inverter file (.OND)");
  if (!pin) return FailCommand("inverter", "give the input power with --pin W");
  if (*pin < 0) return FailCommand("inverter", "the input power must not be negative");

  const std::optional<std::string> path = InputFile("inverter", file);
  if (!path) return 2;
  TGridInverter inv;
  if (inv.ReadObjet(*path) != 0)
    return FailCommand("inverter", "cannot read '" + file + "'" +
                (inv.LastReadError.EMessage.empty() ? "" : ": " + inv.LastReadError.EMessage));
  const TConverter& c = *inv.Converter;
  // Without --v the model is given 0 V, while the row leaves the voltage field empty.
  const double v = vin.value_or(0);
  const double pout = c.POutBrute(*pin, c.CompPMax, v, 0);
  // Zero input power is accepted and reported as 0 % instead of dividing by zero; 1000 W in and
  // 960 W out give 96.00.
  const double eff = *pin > 0 ? pout / *pin * 100 : 0;
  std::cout << "file;pin W;vin V;pout W;efficiency %\n";
  std::cout << file << ";" << FixedStr(*pin, 1) << ";" << (vin ? FixedStr(v, 1) : std::string()) << ";" << FixedStr(pout, 1)
            << ";" << FixedStr(eff, 2) << "\n";
  return 0;
}

}  // namespace tarvik::cli
