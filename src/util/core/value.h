#pragma once
// A variant value: what editors record in undo steps and what dialog controls exchange. An object value is held
// by a shared pointer, so the holder (an undo step, for example) frees it when the last holder goes away.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tarvik {

using TValue = std::variant<std::monostate, int16_t, int32_t, bool, double, std::string, std::shared_ptr<void>>;

inline TValue MakeRealValue(double value) { return TValue(std::in_place_type<double>, value); }

// Reading a value as a type: nothing when it holds another kind of value. Whole numbers widen (a small integer reads
// as an integer or a real, an integer as a real); a real never narrows; an integer reads as a small integer only
// when it fits.
inline std::optional<double> ValueAsReal(const TValue& v) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int32_t>(&v)) return *p;
  if (auto p = std::get_if<int16_t>(&v)) return *p;
  return std::nullopt;
}

inline std::optional<int32_t> ValueAsInteger(const TValue& v) {
  if (auto p = std::get_if<int32_t>(&v)) return *p;
  if (auto p = std::get_if<int16_t>(&v)) return *p;
  return std::nullopt;
}

inline std::optional<int16_t> ValueAsSmallInt(const TValue& v) {
  if (auto p = std::get_if<int16_t>(&v)) return *p;
  if (auto p = std::get_if<int32_t>(&v); p != nullptr && *p >= INT16_MIN && *p <= INT16_MAX)
    return static_cast<int16_t>(*p);
  return std::nullopt;
}

inline std::optional<bool> ValueAsBoolean(const TValue& v) {
  if (auto p = std::get_if<bool>(&v)) return *p;
  return std::nullopt;
}

inline std::shared_ptr<void> ValueAsObject(const TValue& v) {
  if (auto p = std::get_if<std::shared_ptr<void>>(&v)) return *p;
  return nullptr;
}

}  // namespace tarvik
