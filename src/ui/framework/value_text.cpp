#include "ui/framework/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

constexpr double kValueTextEps = 1e-9;

bool ValueTextIsNA(double aValue, const TValueFormat& aFormat) {
  return std::isnan(aValue) || std::fabs(aValue - aFormat.NotAvailable) <= kValueTextEps;
}

std::string ValueTextFirstUpper(std::string aText) {
  if (!aText.empty() && aText[0] >= 'a' && aText[0] <= 'z') aText[0] = static_cast<char>(aText[0] - 'a' + 'A');
  return aText;
}

std::string ValueTextLimit(double aLimit, const TValueFormat& aFormat) {
  if (aFormat.Kind == tValueKind::vkInteger) return std::to_string(std::llround(aLimit));
  return TrimSpaces(ReStr(aLimit, 0, static_cast<uint8_t>(std::clamp(aFormat.NDec, 0, 15))));
}

double ValueTextRound(double aValue, int aNDec) {
  const double f = std::pow(10.0, aNDec);
  return std::round(aValue * f) / f;
}

}  // namespace

bool TValueFormat::HasRange() const { return std::fabs(ValMin) > kValueTextEps || std::fabs(ValMax) > kValueTextEps; }

std::string ValueText(double aValue, const TValueFormat& aFormat) {
  if (aFormat.NAValue && ValueTextIsNA(aValue, aFormat)) return "N/A";
  if (aFormat.Kind == tValueKind::vkInteger) return std::to_string(std::llround(aValue));
  if (std::isnan(aValue)) return {};
  if (aFormat.Money)
    return TrimSpaces(ReStrN(aValue * aFormat.Multiplier, static_cast<uint8_t>(std::clamp(aFormat.NDec, 0, 15))));
  const double shown = aValue * aFormat.Multiplier;
  const auto dec = static_cast<uint8_t>(std::clamp(aFormat.NDec, 0, 15));
  // A value wider than the field is written whole, with its decimals: cut to the width it lost its decimals or
  // came out in exponent form ("1e+07" for 12000000), which the edit refuses or reads back as another number, so
  // that an untouched field would change the value at the next read-back.
  std::string whole = TrimSpaces(ReStr(shown, 0, dec));
  if (aFormat.NCar > 0 && static_cast<int>(whole.size()) > aFormat.NCar) return whole;
  return TrimSpaces(ReStr(shown, static_cast<uint8_t>(std::clamp(aFormat.NCar, 0, 40)), dec));
}

bool IsNotAvailableText(std::string_view aText) {
  const std::string t = UpperCaseStr(TrimSpaces(aText));
  return t == "N/A" || t == "NA";
}

bool TypedAsNotAvailable(std::string_view aText) {
  // "n/a", "NA", "nan", "N/A value": whatever way a user writes that there is no value.
  const std::string t = UpperCaseStr(TrimSpaces(aText));
  return t.find("N/A") != std::string::npos || t.find("NA") != std::string::npos;
}

std::string RangeMessage(const TValueFormat& aFormat) {
  // A limit the user need not know of (a negative floor, a ceiling of the type) can be said as 0.
  const double eps = aFormat.Kind == tValueKind::vkReal ? kValueTextEps : 0.0;
  const double lo = aFormat.LimHintIgnoreMin && aFormat.ValMin < -eps ? 0.0 : aFormat.ValMin;
  const double hi = aFormat.LimHintIgnoreMax && aFormat.ValMax > eps ? 0.0 : aFormat.ValMax;
  return ValueTextFirstUpper(T("TheValueMustLieBetween")) + " " + ValueTextLimit(lo, aFormat) + " " + T("And") + " " +
         ValueTextLimit(hi, aFormat) + " !";
}

TValueCheck CheckValue(std::string_view aText, const TValueFormat& aFormat) {
  TValueCheck r;
  std::string text = TrimSpaces(aText);
  if (aFormat.NAValue && TypedAsNotAvailable(text)) {
    r.Valid = true;
    r.NotAvailable = true;
    r.Shown = aFormat.NotAvailable;
    return r;
  }
  if (text.empty()) {
    r.Empty = true;
    r.Valid = !aFormat.NoEmpty || aFormat.ForceMinMax;
    if (!r.Valid) r.Message = ValueTextFirstUpper(T("ValueCannotBeEmpty"));
    return r;
  }
  const bool real = aFormat.Kind == tValueKind::vkReal;
  if (aFormat.Money) {
    // The thousands character wins over the comma read as a decimal point.
    const char thousands = ThreadGlobalVars().ThousandCar;
    if (thousands != '\0') std::erase(text, thousands);
  }
  int points = 0;
  for (char& c : text) {
    if (c == ',') c = '.';  // a typed comma is the decimal point
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    if (c == '.') ++points;
    // A blank inside the number is no stray character: the reading below refuses it as a number that does not
    // read.
    if (!digit && !sign && c != ' ' && !(real && c == '.')) {
      r.Message = T(real ? "ValueFloatInvalidCharacter" : "ValueIntegerInvalidCharacter");
      return r;
    }
  }
  // The signs may only lead; "+" is dropped for from_chars.
  std::string_view num = text;
  if (!num.empty() && num[0] == '+') num.remove_prefix(1);
  if (num.find_first_of("+-", 1) != std::string_view::npos || points > 1 || num.empty() || num == "-" ||
      num == "." || num == "-.") {
    r.Message = T("ConversionErrorOfString");
    return r;
  }
  double v = 0.0;
  const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != num.data() + num.size() || !std::isfinite(v)) {
    r.Message = T("ConversionErrorOfString");
    return r;
  }
  r.Shown = v;
  if (aFormat.HasRange()) {
    const double eps = real ? kValueTextEps : 0.0;
    if (v < aFormat.ValMin - eps || v > aFormat.ValMax + eps) {
      if (aFormat.ForceMinMax && aFormat.ValMin <= aFormat.ValMax) {
        r.Shown = std::clamp(v, aFormat.ValMin, aFormat.ValMax);
      } else {
        r.Message = RangeMessage(aFormat);
        r.OutOfRange = true;
        return r;
      }
    }
  }
  r.Valid = true;
  return r;
}

bool ShownValueChanged(double aCurrent, double aNew, int aNDec, bool aRoundedOnly) {
  if (!aRoundedOnly && std::fabs(aCurrent - aNew) <= std::pow(10.0, -aNDec) * 0.500001) return false;
  return std::fabs(ValueTextRound(aCurrent, aNDec) - ValueTextRound(aNew, aNDec)) > kValueTextEps;
}

bool RestoreValue(std::string_view aText, const TValueFormat& aFormat, double& bValue, bool& bChanged,
                  std::string* bMessage) {
  bChanged = false;
  const TValueCheck c = CheckValue(aText, aFormat);
  if (!c.Valid) {
    if (bMessage != nullptr) *bMessage = c.Message;
    return false;
  }
  // An allowed empty text leaves the value as it is, where reading it as a number would write 0: a field cleared
  // on the way to typing another figure, then left, would otherwise put a 0 the user never typed into the model
  // (a 0 m area, a 0 V threshold) and OK would accept it without a word; the empty field still shows what is left.
  if (c.Empty) return true;
  if (c.NotAvailable) {
    bChanged = !ValueTextIsNA(bValue, aFormat);
    if (bChanged) bValue = aFormat.NotAvailable;
    return true;
  }
  if (aFormat.Kind == tValueKind::vkInteger) {
    const double v = std::round(c.Shown);
    bChanged = v != bValue;
    if (bChanged) bValue = v;
    return true;
  }
  const double mult = std::fabs(aFormat.Multiplier) <= kValueTextEps ? 1.0 : aFormat.Multiplier;
  // Only an edit that shows "N/A" takes its variable's -9999 as no value: without it -9999 is a number like any
  // other, shown and compared times the multiplier, so that an untouched "-9999.0" is not written again (and with a
  // multiplier would drift away from -9999). A NaN equals no typed number: any number typed over it is a change.
  const bool noValue = std::isnan(bValue) || (aFormat.NAValue && ValueTextIsNA(bValue, aFormat));
  const double current = noValue ? bValue : bValue * mult;
  bChanged = noValue || ShownValueChanged(current, c.Shown, aFormat.NDec, aFormat.ElimRounded);
  if (bChanged) bValue = StoredOfShown(c.Shown, mult);
  return true;
}

}  // namespace tarvik::ui
