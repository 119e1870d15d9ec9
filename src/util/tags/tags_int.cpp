/*
 * Turns integer and Boolean collections into text with a comma after each value, and parses that
 * text back into the bound variable. Each WriteTag builds the text in Field and hands it to
 * WriteFieldLine; each ReadTag lets ReadLineBase fill Field, then walks it token by token. Except
 * for the Booleans, long text is split: the writers pass the marker "contd," to TagContinueIfLong,
 * and the readers fetch the next line when they meet the token "contd". TagName is shared with
 * those continuation helpers, so it is saved first and put back at the end. The list and the
 * dictionary need their container to exist before ReadTag.
 */
#include "util/tags/tags_int.h"

#include <algorithm>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr size_t kIntArrayReserve = 0;
constexpr size_t kListReserve = 12;

// A negative count becomes 0, so loops and sizes built on it are empty rather than negative.
int32_t Clamp(int32_t n, int32_t limit) { return std::clamp(n, 0, limit); }

// The bits of 10 are merged into the thread's ErrStr, not assigned, so a good value stored later
// does not erase the mark of an earlier bad one.
void RangeError() { ThreadGlobalVars().ErrStr = static_cast<int16_t>(ThreadGlobalVars().ErrStr | 10); }

}  // namespace

// ---- TTagBoolArray ----

TTagBoolArray::TTagBoolArray(std::string tagName, bool* var, int32_t indent, int32_t nValues)
    : TTagElem(std::move(tagName), var, indent, 0), NValues(Clamp(nValues, 20000)) {
  VarType = vtBoolArray;
}

int TTagBoolArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  Field.clear();
  const bool* v = Var<bool>();
  // The last value gets its comma too, so the reader meets the same form for every element.
  for (int32_t i = 0; i < NValues; ++i) Field += v[i] ? "True," : "False,";
  return WriteFieldLine(stream);
}

tErrorRec TTagBoolArray::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty() || VarAdr == nullptr) return rec;
  TTagFieldTokens tokens(Field);
  bool* v = Var<bool>();
  // The loop runs over NValues, not over the tokens, so every element is overwritten even when the
  // line is short: with NValues 3, "True," gives true, false, false.
  for (int32_t i = 0; i < NValues; ++i) v[i] = StrIsTrue(tokens.Next());
  return rec;
}

// ---- TTagIntArray ----

TTagIntArray::TTagIntArray(std::string tagName, uint8_t* var, int32_t indent, int32_t options, int32_t nValues,
                           int32_t capacity)
    : TTagElem(std::move(tagName), var, indent, options), NValues(std::min(nValues, 1000)) {
  // NValues is capped only from above, because 0 or a negative count must survive to mean "as many
  // as the text holds". Capacity is what bounds the reading: a positive NValues decides it and the
  // capacity argument is then ignored. NValues 5 with capacity 50 gives 5, NValues 0 with capacity
  // 50 gives 50, and NValues 3000 gives 1000 for both. The other constructors differ only in
  // element type and limit.
  VarType = vtByteArray;
  Capacity = Clamp(NValues > 0 ? NValues : capacity, 1000);
}

TTagIntArray::TTagIntArray(std::string tagName, uint16_t* var, int32_t indent, int32_t options, int32_t nValues,
                           int32_t capacity)
    : TTagElem(std::move(tagName), var, indent, options), NValues(std::min(nValues, 10000)) {
  VarType = vtWordArray;
  Capacity = Clamp(NValues > 0 ? NValues : capacity, 10000);
}

TTagIntArray::TTagIntArray(std::string tagName, int16_t* var, int32_t indent, int32_t options, int32_t nValues,
                           int32_t capacity)
    : TTagElem(std::move(tagName), var, indent, options), NValues(std::min(nValues, 20000)) {
  VarType = vtSIntArray;
  Capacity = Clamp(NValues > 0 ? NValues : capacity, 20000);
}

TTagIntArray::TTagIntArray(std::string tagName, int32_t* var, int32_t indent, int32_t options, int32_t nValues,
                           int32_t capacity)
    : TTagElem(std::move(tagName), var, indent, options), NValues(std::min(nValues, 20000)) {
  VarType = vtLongArray;
  Capacity = Clamp(NValues > 0 ? NValues : capacity, 20000);
}

int TTagIntArray::ElemWidth() const {
  switch (VarType) {
    case vtByteArray:
      return 1;
    case vtSIntArray:
    case vtWordArray:
      return 2;
    default:
      return 4;
  }
}

uint32_t TTagIntArray::GetVarSize() const { return static_cast<uint32_t>(Capacity * ElemWidth()); }

// Widening to 64 bits lets one signed type carry both Word and Integer values unchanged. The index
// is not checked here; callers keep it within the array.
int64_t TTagIntArray::Get(int32_t i) const {
  switch (VarType) {
    case vtByteArray:
      return Var<uint8_t>()[i];
    case vtWordArray:
      return Var<uint16_t>()[i];
    case vtSIntArray:
      return Var<int16_t>()[i];
    default:
      return Var<int32_t>()[i];
  }
}

void TTagIntArray::Set(int32_t i, int64_t v, bool hex) {
  switch (VarType) {
    case vtByteArray:
      // The comma operator puts both actions under the condition: 300 marks the error and stores
      // 0, not the 44 that a bare cast would leave.
      if (v < 0 || v > 255) RangeError(), v = 0;
      Var<uint8_t>()[i] = static_cast<uint8_t>(v);
      break;
    case vtWordArray:
      if (v < 0 || v > 65535) RangeError(), v = 0;
      Var<uint16_t>()[i] = static_cast<uint16_t>(v);
      break;
    case vtSIntArray:
      // Must come before the range test, which would otherwise reject the pattern: 65534 becomes
      // -2 here and then passes. Decimal text gets no such conversion, so a decimal 65534 is out
      // of range.
      if (hex && v > 32767 && v <= 65535) v -= 65536;  // the 16-bit pattern of a negative value
      if (v < -32768 || v > 32767) RangeError(), v = 0;
      Var<int16_t>()[i] = static_cast<int16_t>(v);
      break;
    default:
      Var<int32_t>()[i] = static_cast<int32_t>(v);
      break;
  }
}

int TTagIntArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const std::string declared = TagName;
  // ReadTag tests the same bit to choose its conversion, so text must be read with the option it
  // was written with.
  const bool hex = TagBitOn(TagOptions, 12);
  Field.clear();
  int total = 0;
  for (int32_t i = 0; i < NValues; ++i) {
    total += TagContinueIfLong(*this, stream, declared, kIntArrayReserve, "contd,");
    int64_t v = Get(i);
    if (!hex)
      Field += IntStr(static_cast<int32_t>(v), 0);
    else if (VarType == vtByteArray)
      Field += HexStrB(static_cast<uint8_t>(v), 2);
    else if (VarType == vtLongArray)
      Field += HexStrI(static_cast<int32_t>(v), 8);
    else
      Field += HexStrW(static_cast<uint16_t>(v), 4);
    Field.push_back(',');
  }
  total += WriteFieldLine(stream);
  TagName = declared;
  return total;
}

tErrorRec TTagIntArray::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  // An empty field leaves the array as it was, and so do elements beyond the last value read;
  // nothing is zeroed first.
  if (rec.NotEmpty() || VarAdr == nullptr || Field.empty()) return rec;
  const std::string declared = TagName;
  const bool hex = TagBitOn(TagOptions, 12);
  TTagFieldTokens tokens(Field);
  int32_t stored = 0;
  while (stored < Capacity && !tokens.Exhausted()) {
    std::string_view tok = tokens.Next();
    if (tok == "contd") {
      // A marker takes up no element. When no continuation can be read the loop ends, the values
      // stored so far stay, and rec goes back as the helper left it.
      if (!TagReadContinuation(*this, stream, declared, rec)) break;
      tokens.Reset(Field);
      continue;
    }
    // Ends the loop at the empty piece after the final comma. An empty token with more text behind
    // it is still converted and takes an element, so "5,,7," fills three.
    if (tok.empty() && tokens.Exhausted()) break;
    int64_t v = hex ? ValHex64(tok) : ValLongInt(tok);
    if (hex && VarType == vtLongArray) v = ValHex(tok);
    Set(stored++, v, hex);
  }
  TagName = declared;
  return rec;
}

// ---- TTagListInteger ----

TTagListInteger::TTagListInteger(std::string tagName, std::vector<int32_t>* var, int32_t indent, int32_t options)
    : TTagElem(std::move(tagName), var, indent, options) {
  VarType = vtLongArray;
}

// The base destructor could no longer reach this class's override, so an owned vector has to be
// released here. The qualified name shows that no further override is meant.
TTagListInteger::~TTagListInteger() { TTagListInteger::DestroyVar(); }

// The type named here and in DestroyVar must be the same, since the tag itself does not record
// which container it created.
void TTagListInteger::CreateVar() { CreateOwnVar<std::vector<int32_t>>(); }

void TTagListInteger::DestroyVar() { DestroyOwnVar<std::vector<int32_t>>(); }

int TTagListInteger::WriteTag(TDOSStr& stream) {
  auto* list = Var<std::vector<int32_t>>();
  if (list == nullptr || list->empty()) return 0;
  const std::string declared = TagName;
  Field.clear();
  int total = 0;
  for (int32_t item : *list) {
    total += TagContinueIfLong(*this, stream, declared, kListReserve, "contd,", false);
    Field += IntStr(item, 0);
    Field.push_back(',');
  }
  total += WriteFieldLine(stream);
  TagName = declared;
  return total;
}

tErrorRec TTagListInteger::ReadTag(TDOSStr& stream) {
  tErrorRec rec;
  auto* list = Var<std::vector<int32_t>>();
  if (list == nullptr) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  rec = ReadLineBase(stream);
  if (rec.NotEmpty()) return rec;
  const std::string declared = TagName;
  TTagFieldTokens tokens(Field);
  while (true) {
    std::string_view tok = tokens.Next();
    // Any empty token ends the list, not just the one after the last comma: "4,,9," appends only
    // 4, unlike TTagIntArray, where the gap takes an element.
    if (tok.empty()) break;
    if (tok == "contd") {
      if (!TagReadContinuation(*this, stream, declared, rec)) break;
      tokens.Reset(Field);
      continue;
    }
    list->push_back(ValLongInt(tok));
  }
  TagName = declared;
  return rec;
}

// ---- TTagDictInt_Int ----

TTagDictInt_Int::TTagDictInt_Int(std::string tagName, std::map<int32_t, int32_t>* var, int32_t indent, int32_t options)
    : TTagElem(std::move(tagName), var, indent, options) {
  VarType = vtLongArray;
}

TTagDictInt_Int::~TTagDictInt_Int() { TTagDictInt_Int::DestroyVar(); }

void TTagDictInt_Int::CreateVar() { CreateOwnVar<std::map<int32_t, int32_t>>(); }

void TTagDictInt_Int::DestroyVar() { DestroyOwnVar<std::map<int32_t, int32_t>>(); }

int TTagDictInt_Int::WriteTag(TDOSStr& stream) {
  auto* dict = Var<std::map<int32_t, int32_t>>();
  if (dict == nullptr || dict->empty()) return 0;
  const std::string declared = TagName;
  Field.clear();
  int total = 0;
  for (const auto& [key, value] : *dict) {
    // Checked once per pair, before the key, so a line is never broken between a key and its
    // value. ReadTag depends on this.
    total += TagContinueIfLong(*this, stream, declared, kListReserve, "contd,");
    Field += IntStr(key, 0);
    Field.push_back(',');
    Field += IntStr(value, 0);
    Field.push_back(',');
  }
  total += WriteFieldLine(stream);
  TagName = declared;
  return total;
}

tErrorRec TTagDictInt_Int::ReadTag(TDOSStr& stream) {
  tErrorRec rec;
  auto* dict = Var<std::map<int32_t, int32_t>>();
  if (dict == nullptr) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  rec = ReadLineBase(stream);
  if (rec.NotEmpty()) return rec;
  const std::string declared = TagName;
  TTagFieldTokens tokens(Field);
  while (true) {
    std::string_view key = tokens.Next();
    if (key.empty()) break;
    if (key == "contd") {
      if (!TagReadContinuation(*this, stream, declared, rec)) break;
      tokens.Reset(Field);
      continue;
    }
    // Taken without a test for "contd", because the marker can stand only where a key is expected.
    // A marker between key and value would be converted as the value and put the pairs after it
    // out of step.
    std::string_view value = tokens.Next();
    // A key given twice keeps its first value: a file that repeats a key must not stop its object's reading
    // (a refused duplicate would raise through the reader), and the first pair is the one that was written first.
    dict->try_emplace(ValLongInt(key), ValLongInt(value));
  }
  TagName = declared;
  return rec;
}

}  // namespace tarvik
