#include "shading/lists/object_naming.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shading/lists/shd_object_group.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace object_naming_detail {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Upper-cased (accented letters too) and trimmed of spaces at both ends, for comparisons of names.
std::string Key(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return UpperCaseStr(std::string_view(s).substr(b, e - b));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first whole number written in a text, 0 when none (or beyond the range of an int).
long long FirstNumber(const std::string& s) {
  const auto it = std::find_if(s.begin(), s.end(), IsDigit);
  long long n = 0;
  for (auto p = it; p != s.end() && IsDigit(*p); ++p) {
    n = n * 10 + (*p - '0');
    if (n > 1'000'000'000LL) return 0;
  }
  return n;
}

// The default name key of the PV field kinds; empty for other kinds.
std::string FieldKindName(tObjPVType kind) {
  switch (kind) {
    case pvShdArrayTable: return T("Table_Modules");
    case pvShdArrayRect: return T("Rectangular_field");
    case pvShdArrayPoly: return T("PolygonalField");
    case pvShdArrayShed: return T("Shed_field", toCapital);
    case pvShdArraySunShield: return T("SunShield_field", toCapital);
    case pvShdArrayTracking: return T("Tracking_field");
    case pvShdArrayDome: return T("Dome_field");
    default: return {};
  }
}

constexpr const char* kCopyOpen = " (Copy ";

// The number of a name ending with " (Copy N)" after base; -1 when it does not.
long long CopyNumber(const std::string& name, const std::string& base) {
  const std::string head = base + kCopyOpen;
  if (name.size() < head.size() + 2 || name.compare(0, head.size(), head) != 0 || name.back() != ')') return -1;
  long long n = 0;
  for (size_t i = head.size(); i + 1 < name.size(); ++i) {
    if (!IsDigit(name[i])) return -1;
    n = std::min(n * 10 + (name[i] - '0'), 1'000'000'000LL);
  }
  return n;
}

// The name without a trailing " (Copy N)".
std::string CopyBase(const std::string& name) {
  const size_t at = name.rfind(kCopyOpen);
  if (at == std::string::npos) return name;
  const std::string base = name.substr(0, at);
  return CopyNumber(name, base) >= 0 ? base : name;
}

}  // namespace object_naming_detail

TShdObjectList* ParentObjectList(const TShdObject& obj) {
  auto* owner = dynamic_cast<TShdObjectListOwner*>(obj.GetParentObj());
  return owner ? owner->OwnedObjectsList() : nullptr;
}

std::string DefaultComment(const TShdObject& obj, const std::string& aComment, const TShdObjectList* list) {
  using namespace object_naming_detail;
  std::string r = aComment.empty() ? obj.ObjName() : aComment;
  if (!list) return r;
  if (!r.empty() && r.back() == ')') {
    const size_t open = r.rfind('(');
    r = open == std::string::npos ? r : r.substr(0, open);
  }
  r = TrimRight(r);
  if (!r.empty() && IsDigit(r.back())) {
    while (!r.empty() && IsDigit(r.back())) r.pop_back();
    r = TrimRight(r);
    for (char c : {'o', 'n', '#'})
      if (!r.empty() && r.back() == c) r.pop_back();
    r = TrimRight(r);
  }
  const tObjPVType kind = obj.ObjPVType;
  if (kind >= pvShdArrayTable && kind <= pvShdArrayDome) {
    long long count = 0, maxNo = 0;
    for (const auto& o : list->Items()) {
      if (!o || o->ObjPVType != kind) continue;
      ++count;
      maxNo = std::max(maxNo, FirstNumber(o->Comment));
    }
    const std::string name = Key(FieldKindName(kind));
    if (count > 0 && !name.empty() && Key(aComment).find(name) != std::string::npos) {
      long long n = std::max(maxNo, count);
      if (kind == pvShdArrayDome) n = (long long)std::nearbyint(double(n) / 2.0);
      r += " #" + std::to_string(n + 1);
    }
  } else if (kind == pvShdElemObject || kind == pvShdGround) {
    const std::string key = Key(r);
    long long count = 0;
    for (const auto& o : list->Items())
      if (o && Key(o->Comment) == key) ++count;
    if (count > 0) r += " #" + std::to_string(count + 1);
  }
  return r;
}

void SetCommentCopyOf(TShdObject& obj, const TShdObject& aSource) {
  using namespace object_naming_detail;
  const TShdObjectList* list = ParentObjectList(obj);
  if (!list) return;
  const std::string base = CopyBase(aSource.Comment);
  long long maxNo = 0;
  for (const auto& o : list->Items())
    if (o) maxNo = std::max(maxNo, CopyNumber(o->Comment, base));
  obj.Comment = base + kCopyOpen + std::to_string(maxNo + 1) + ")";
}

}  // namespace tarvik
