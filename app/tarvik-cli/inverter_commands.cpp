#include "inverter_commands.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "components/grid_inverter.h"

namespace tarvik::cli {

namespace {

int Fail(const std::string& error) {
  std::cerr << "inverter: " << error << " (see tarvik-cli --help)\n";
  return 2;
}

std::optional<double> ParseReal(std::string_view s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buf, p) : std::string("NaN");
}

}  // namespace

int RunInverter(const std::vector<std::string_view>& args) {
  std::string file;
  std::optional<double> pin, vin;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--pin" || a == "--v") {
      if (k + 1 >= args.size()) return Fail(std::string(a) + " needs a value");
      const std::optional<double> v = ParseReal(args[++k]);
      if (!v) return Fail("bad number after " + std::string(a) + ": '" + std::string(args[k]) + "'");
      (a == "--pin" ? pin : vin) = v;
    } else if (!a.empty() && a[0] == '-') {
      return Fail("unknown option '" + std::string(a) + "'");
    } else if (file.empty()) {
      file = a;
    } else {
      return Fail("give one inverter file");
    }
  }
  if (file.empty()) return Fail("give an inverter file (.OND)");
  if (!pin) return Fail("give the input power with --pin W");
  if (*pin < 0) return Fail("the input power must not be negative");

  RegisterGridInverterClass();
  TGridInverter inv;
  if (inv.ReadObjet(file) != 0)
    return Fail("cannot read '" + file + "'" +
                (inv.LastReadError.EMessage.empty() ? "" : ": " + inv.LastReadError.EMessage));
  const TConverter& c = *inv.Converter;
  const double v = vin.value_or(0);
  const double pout = c.POutBrute(*pin, c.CompPMax, v, 0);
  const double eff = *pin > 0 ? pout / *pin * 100 : 0;
  std::cout << "file;pin W;vin V;pout W;efficiency %\n";
  std::cout << file << ";" << Fixed(*pin, 1) << ";" << (vin ? Fixed(v, 1) : std::string()) << ";" << Fixed(pout, 1)
            << ";" << Fixed(eff, 2) << "\n";
  return 0;
}

}  // namespace tarvik::cli
