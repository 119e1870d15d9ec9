#pragma once
// The text of a bound value and the reading of a typed text back, without any toolkit: what an edit shows of a
// number (multiplier, decimals, "N/A"), whether a typed text is a valid number within the limits, and whether it
// changes the value at all (a value with more decimals than are shown survives an unchanged text).
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

namespace tarvik::ui {

// The undefined value of the model, shown as "N/A" where a binding allows it.
inline constexpr double kNAValue = -9999.0;
// Radians shown in degrees, by the program's own degree (0.01745329 rad), the one its files keep angles with: an
// angle typed and the same angle read back from the saved file are then the same radians.
inline constexpr double kAngleRadPerDegree = 0.01745329;
inline constexpr double kAngleMultiplier = 1.0 / kAngleRadPerDegree;
// The stored value of a shown one: shown / aMult, but for angles shown x the radians per degree, as the files'
// reader takes it (a division by the multiplier may leave it one bit away).
inline double StoredOfShown(double aShown, double aMult) {
  return aMult == kAngleMultiplier ? aShown * kAngleRadPerDegree : aShown / aMult;
}

enum class tValueKind : uint8_t { vkInteger, vkReal };

struct TValueFormat {
  tValueKind Kind = tValueKind::vkReal;
  int NCar = 0;              // most characters of the text (0: no limit)
  int NDec = 2;              // decimals shown (reals)
  double Multiplier = 1.0;   // shown = stored x Multiplier
  double ValMin = 0.0;       // limits of the shown value; both within 1e-9 of 0: no range test
  double ValMax = 0.0;
  double KindMin = -1.79e308;  // what the variable's type holds, in shown units: limits set later stay within it
  double KindMax = 1.79e308;
  bool NAValue = false;      // NotAvailable (or NaN) shown as "N/A", and "N/A" or "NA" typed gives NotAvailable
  double NotAvailable = kNAValue;  // -9999; 9999 for a word, which cannot hold a negative number
  bool NoEmpty = false;      // an empty text is invalid
  bool ForceMinMax = false;  // a number outside the limits (or a missing one) is accepted as the nearest limit
  bool Money = false;        // reals grouped by thousands with the thread's ThousandCar, which may be typed too
  bool ElimRounded = false;  // a typed real changes the value when both differ once rounded to NDec decimals
  bool LimHintIgnoreMin = false;  // the range message says 0 for a negative lower limit
  bool LimHintIgnoreMax = false;  // the range message says 0 for a positive upper limit
  bool HasRange() const;
};

// The text that shows aValue (stored units).
std::string ValueText(double aValue, const TValueFormat& aFormat);

// The text "N/A" or "NA" (case and blanks at both ends ignored): a shown value that is not available.
bool IsNotAvailableText(std::string_view aText);
// A typed text that holds "N/A" or "NA" anywhere, in any case ("n/a", "nan"): read as not available where the
// value allows it.
bool TypedAsNotAvailable(std::string_view aText);

struct TValueCheck {
  bool Valid = false;
  bool NotAvailable = false;  // the text stands for the undefined value
  bool Empty = false;
  bool OutOfRange = false;    // refused for its limits only (Shown is then the number read)
  double Shown = 0.0;         // the number as typed, in shown units
  std::string Message;        // why the text is refused
};

// Whether the text is a valid value: digits, sign, a point or a comma as decimal character (reals), nothing else
// (no exponent, no thousands); within the limits of the shown value.
TValueCheck CheckValue(std::string_view aText, const TValueFormat& aFormat);

// The message about the limits: "The value must lie between 2.0 and 98.0 !".
std::string RangeMessage(const TValueFormat& aFormat);

// Whether a shown value aNew differs from the shown current value aCurrent by more than rounding to aNDec decimals
// explains; with aRoundedOnly, whether they differ once both are rounded to aNDec decimals.
bool ShownValueChanged(double aCurrent, double aNew, int aNDec, bool aRoundedOnly = false);

// Reads aText back into bValue (stored units). False for an invalid text (bValue untouched); bChanged tells
// whether bValue was written.
bool RestoreValue(std::string_view aText, const TValueFormat& aFormat, double& bValue, bool& bChanged,
                  std::string* bMessage = nullptr);

}  // namespace tarvik::ui
