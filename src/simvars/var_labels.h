#pragma once
// Texts of simulation variables: the owner through which a label is adapted to the owning variant's system, and
// the address text of a value array used by the developer dump of a variable.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {

class TVarSimul;
class TVarOwnerContext;

// The owner of a variable: the owner of its list, else its own parent when that object is an owner; nullptr
// without either.
const TVarOwnerContext* VarOwnerContext(const TVarSimul& aVarSimul);

// "Address = " + the address of the first element in hexadecimal + ", Length = " + the number of entries;
// "Address = nil, Length = 0" for an empty array, not a range error: the list's dump asks it of every variable, and
// one without hourly values must not end the dump.
template <class T>
std::string ArrayAddressStr(const std::vector<T>& aArray) {
  if (aArray.empty()) return "Address = nil, Length = 0";
  std::ostringstream s;
  s << "Address = " << std::hex << std::uppercase << reinterpret_cast<std::uintptr_t>(aArray.data()) << std::dec
    << ", Length = " << aArray.size();
  return s.str();
}

}  // namespace tarvik
