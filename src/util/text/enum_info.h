#pragma once
// Names of enumeration values, as they are written to files and read back.
//
// Every enumeration whose values are stored by name is defined once with TARVIK_ENUM (or, for an enumeration
// declared elsewhere, described once with TARVIK_ENUM_INFO). The value names are taken from the declaration
// itself, split at compile time into a table, so a name can never drift from its value. Former names that
// older files may still hold are given beside the values as "OldName=NewName" pairs.
//
//   TARVIK_ENUM(TPumpKind, "pk", "pkPiston2=pkPiston", pkNone, pkPiston, pkLast)
//
// declares `enum TPumpKind : uint8_t { pkNone, pkPiston, pkLast }` and its description EnumTypeInfo<TPumpKind>().
// TARVIK_ENUM16 does the same with two-byte values. Lookups ignore case.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarvik {

// A name that an older version wrote for a value that now has another name.
struct TEnumFormerName {
  std::string_view OldName;
  std::string_view NewName;
};

// The description of one enumeration type: its name, its value-name prefix and its value names by ordinal.
class TEnumTypeInfo {
 public:
  constexpr TEnumTypeInfo(std::string_view typeName, std::string_view prefix, std::span<const std::string_view> names,
                          std::span<const TEnumFormerName> formerNames)
      : fTypeName(typeName), fPrefix(prefix), fNames(names), fFormerNames(formerNames) {}

  constexpr std::string_view TypeName() const { return fTypeName; }
  // The prefix proper to the type ("pt"; three letters for a few types).
  constexpr std::string_view Prefix() const { return fPrefix; }
  constexpr int Count() const { return static_cast<int>(fNames.size()); }
  constexpr std::span<const std::string_view> Names() const { return fNames; }
  constexpr std::span<const TEnumFormerName> FormerNames() const { return fFormerNames; }
  // The value name of an ordinal; empty outside the type.
  constexpr std::string_view Name(int ordinal) const {
    return ordinal >= 0 && ordinal < Count() ? fNames[static_cast<size_t>(ordinal)] : std::string_view{};
  }
  // The ordinal of a value name, case ignored; -1 when none. With withFormer, a former name gives the ordinal
  // of the value that now bears it.
  int Ordinal(std::string_view name, bool withFormer = true) const;
  // The current name for a former name (case ignored); empty when the text is no former name of this type.
  std::string_view CurrentName(std::string_view formerName) const;

 private:
  std::string_view fTypeName;
  std::string_view fPrefix;
  std::span<const std::string_view> fNames;
  std::span<const TEnumFormerName> fFormerNames;
};

// Specialised for every described enumeration by TARVIK_ENUM / TARVIK_ENUM_INFO.
template <class E>
struct TEnumTraits;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { TEnumTraits<E>::kInfo; };

template <DescribedEnum E>
constexpr const TEnumTypeInfo& EnumTypeInfo() {
  return TEnumTraits<E>::kInfo;
}

// The full value name ("ptCentrifugal"); empty for a value outside the type.
template <DescribedEnum E>
constexpr std::string_view EnumName(E value) {
  return EnumTypeInfo<E>().Name(static_cast<int>(value));
}

// The value's code in files: its name without the first two characters; empty for the values listed in
// emptyFor (the "none" values that are never written) and for a value outside the type.
template <DescribedEnum E>
std::string EnumCodeStr(E value, std::initializer_list<E> emptyFor = {}) {
  for (E e : emptyFor)
    if (e == value) return {};
  std::string_view name = EnumName(value);
  return std::string(name.substr(name.size() < 2 ? name.size() : 2));
}

// The value named by prefix followed by the text (case ignored, former names accepted); notFound when none.
template <DescribedEnum E>
E EnumFromCode(std::string_view text, std::string_view prefix, E notFound) {
  std::string name;
  name.reserve(prefix.size() + text.size());
  name.append(prefix).append(text);
  const int ordinal = EnumTypeInfo<E>().Ordinal(name);
  return ordinal < 0 ? notFound : static_cast<E>(ordinal);
}

// The value whose full name is the text (case ignored, former names accepted); notFound when none.
template <DescribedEnum E>
E EnumFromName(std::string_view name, E notFound) {
  const int ordinal = EnumTypeInfo<E>().Ordinal(name);
  return ordinal < 0 ? notFound : static_cast<E>(ordinal);
}

namespace enum_detail {

constexpr bool IsListBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::string_view TrimItem(std::string_view s) {
  while (!s.empty() && IsListBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsListBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Calls f(item) for each non-empty item of a comma-separated list.
template <class F>
constexpr void ForEachItem(std::string_view list, F f) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = TrimItem(list.substr(start, end - start));
    if (!item.empty()) f(item);
    start = end + 1;
  }
}

constexpr size_t CountItems(std::string_view list) {
  size_t n = 0;
  ForEachItem(list, [&n](std::string_view) { ++n; });
  return n;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  size_t i = 0;
  ForEachItem(list, [&](std::string_view item) { names[i++] = item; });
  return names;
}

// "Old=New, Old2=New2" into pairs.
template <size_t N>
constexpr std::array<TEnumFormerName, N> SplitFormerNames(std::string_view list) {
  std::array<TEnumFormerName, N> pairs{};
  size_t i = 0;
  ForEachItem(list, [&](std::string_view item) {
    const size_t eq = item.find('=');
    pairs[i++] = {TrimItem(item.substr(0, eq)), eq == std::string_view::npos ? std::string_view{} : TrimItem(item.substr(eq + 1))};
  });
  return pairs;
}

// Checked at compile time: every former name names a current value.
template <size_t N, size_t M>
constexpr bool FormerNamesValid(const std::array<std::string_view, N>& names, const std::array<TEnumFormerName, M>& former) {
  for (const TEnumFormerName& f : former) {
    bool found = false;
    for (std::string_view n : names) found = found || n == f.NewName;
    if (!found || f.OldName.empty()) return false;
  }
  return true;
}

}  // namespace enum_detail

}  // namespace tarvik

// Describes an enumeration declared elsewhere: nameList is the comma-separated list of its value names in
// ordinal order, former the "Old=New" pairs (or "").
#define TARVIK_ENUM_INFO(type, prefix, former, nameList)                                                          \
  template <>                                                                                                     \
  struct TEnumTraits<type> {                                                                                      \
    static constexpr std::string_view kNameList = nameList;                                                       \
    static constexpr std::string_view kFormerList = former;                                                       \
    static constexpr auto kNames =                                                                                \
        ::tarvik::enum_detail::SplitNames<::tarvik::enum_detail::CountItems(kNameList)>(kNameList);               \
    static constexpr auto kFormer =                                                                               \
        ::tarvik::enum_detail::SplitFormerNames<::tarvik::enum_detail::CountItems(kFormerList)>(kFormerList);     \
    static_assert(::tarvik::enum_detail::FormerNamesValid(kNames, kFormer), "a former name of " #type             \
                                                                            " names no current value");            \
    static constexpr ::tarvik::TEnumTypeInfo kInfo{#type, prefix, kNames, kFormer};                               \
  };

// Declares an enumeration with one-byte values and its description (inside namespace tarvik).
#define TARVIK_ENUM(type, prefix, former, ...)        \
  enum type : uint8_t { __VA_ARGS__ };                \
  TARVIK_ENUM_INFO(type, prefix, former, #__VA_ARGS__)

// The same with two-byte values.
#define TARVIK_ENUM16(type, prefix, former, ...)      \
  enum type : uint16_t { __VA_ARGS__ };               \
  TARVIK_ENUM_INFO(type, prefix, former, #__VA_ARGS__)
