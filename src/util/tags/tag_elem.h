#pragma once
// Tag elements: one stored variable of an object bound to one tag name. An element turns its variable into the
// value text of a line ("Name=value") and back. TTagElem fixes the fields and the virtual contract that the tag
// list and the tagged objects call; each kind of variable is a small subclass (scalars here, reals, arrays,
// dates, strings, lists, objects and enumerations in their own files).
//
// Writing a kind: set Field from the variable and call WriteFieldLine (or return 0 to write nothing).
// Reading a kind: ReadTag calls ReadLineBase (counts the read; reads the own line when ReadObj is set), then
// converts Field into the variable. Kinds that the tree reader may fill override SetVar; kinds that objects
// compare override CompareVal (CheckRefType and ValuesDiffer build the usual records).
#include <cstdint>
#include <string>
#include <string_view>

#include "util/core/error_rec.h"
#include "util/core/var_type.h"
#include "util/core/version_number.h"

namespace tarvik {

class TDOSStr;
class TTagReader;

// Format flags used by the real, array, enumeration and list kinds.
enum TTagFlag : uint8_t {
  tfACoded,
  tfAngle,
  tfPlatformFloatToStr,
  tfRealCondensed,
  tfRealAutom,
  tfEnumWithPrefix,
  tfDelimitSemicolon,
};

class TTagFlags {
 public:
  constexpr TTagFlags() = default;
  constexpr bool Has(TTagFlag f) const { return (fBits >> f) & 1u; }
  constexpr void Include(TTagFlag f) { fBits = static_cast<uint8_t>(fBits | (1u << f)); }
  constexpr void Exclude(TTagFlag f) { fBits = static_cast<uint8_t>(fBits & ~(1u << f)); }
  constexpr bool Empty() const { return fBits == 0; }
  constexpr bool operator==(const TTagFlags&) const = default;

 private:
  uint8_t fBits = 0;
};

// TagOptions bits shared by several kinds (kinds define their other bits in their own files).
inline constexpr int32_t kTagOptWriteZero = 1 << 2;  // integer kinds: write the line even for a zero value
inline constexpr int32_t kTagOptInactive = 1 << 8;   // the list does not write the element
inline constexpr int32_t kTagOptHex = 1 << 12;       // integer kinds: hexadecimal value text
inline constexpr int32_t kTagOptMasked = 1 << 13;    // integer kinds: only the bits of Mask are stored

// Whether bit number bit (0-based) of value is set.
constexpr bool TagBitOn(int32_t value, int bit) { return ((static_cast<uint32_t>(value) >> bit) & 1u) != 0; }

// Which count of decimals GetTagDecimals gives.
enum tTagDecimals : uint8_t { tdValue, tdX, tdY, tdP };

class TTagElem {
 public:
  TTagElem(std::string tagName, void* varAdr, int32_t indent, int32_t options);
  // Frees an own variable (DestroyVar). Kinds that override DestroyVar call it from their own destructor.
  virtual ~TTagElem();

  TTagElem(const TTagElem&) = delete;
  TTagElem& operator=(const TTagElem&) = delete;

  // The class name shown in messages and used by the type checks of comparisons.
  virtual std::string_view ClassName() const { return "TTagElem"; }

  // Sets Field from the variable and writes the line (or block) at NSPIndent. Returns the stream's result for
  // what was written, 0 when nothing is written. The base writes the line of the current Field.
  virtual int WriteTag(TDOSStr& stream);
  // Called after the list has put the line's value text into Field: counts the read and converts Field.
  // Structured kinds read their inner lines from the stream here. The base only does ReadLineBase.
  virtual tErrorRec ReadTag(TDOSStr& stream);
  // Tree route: Field becomes the node's value, then SetVar.
  virtual tErrorRec ReadTagReader(const TTagReader& node);
  // Address of the variable (kinds holding it indirectly give their current indirection).
  virtual void* GetVar();
  // Converts Field into the variable. The base reports efIOF_Unimpl_SetVar.
  virtual tErrorRec SetVar();
  // Compares the variable with the reference element's variable. The base reports efTAG_Unimpl_CompareVal.
  virtual tErrorRec CompareVal(TTagElem& ref);
  // Size in bytes of the variable.
  virtual uint32_t GetVarSize() const = 0;
  // Allocates an own zero-filled variable of GetVarSize bytes (after DestroyVar).
  virtual void CreateVar();
  // Frees an own variable; VarAdr becomes null.
  virtual void DestroyVar();
  // Text for logs: options 0 four lines, bit 0 one line, other options "".
  virtual std::string DisplayStr(int options) const;
  // The decimals with which the kind writes its reals (which: the value, or the X, Y, P axes of a profile);
  // false for kinds without reals. Lets owners use the written precision (TTagList::GetTagNDec).
  virtual bool GetTagDecimals(tTagDecimals which, int& nDec) const;

  // The line of the current Field: indentation, name and, when Field is not empty, "=" and the trimmed Field.
  // Sets TagLine and returns the stream's result.
  int WriteFieldLine(TDOSStr& stream);
  // The base ReadTag: NRead + 1; with ReadObj, reads the element's own line into TagLine, TagName and Field.
  tErrorRec ReadLineBase(TDOSStr& stream);
  // The range of the value as the file states it (angles in degrees), checked by the numeric kinds when they
  // read: a value outside it, or not finite, is a fatal read error naming the tag (the variable keeps its value).
  // Returns the element, for a range set where it is created.
  TTagElem* SetRange(double aMin, double aMax);
  bool HasRange() const { return fHasRange; }

  tVarType VarType = vtNone;
  int32_t TagOptions = 0;
  int32_t NSPIndent = 0;
  int32_t NRead = 0;
  bool VarOwn = false;
  void* VarAdr = nullptr;
  std::string Field;
  std::string TagName;
  TTagFlags fTagFlags;
  bool ReadObj = false;
  std::string TagLine;

 protected:
  // efGEN_ValueOutOfRangeRead when the element has a range and aValue is outside it or not finite; the message
  // quotes aText (the value's own text), else Field.
  tErrorRec CheckRange(double aValue, std::string_view aText = {}) const;
  // A count of a ranged integer kind as written: a whole decimal number within the range. An empty text or one
  // that is no whole number ("abc", "inf", "2.5") is refused as CheckRange refuses a value outside it, rather
  // than read as 0.
  tErrorRec CheckCountText(std::string_view aText) const;
  // Comparison helpers for kinds: the wrong-type record (ref not of the kind's class) and the difference record.
  tErrorRec WrongTypeRec(const TTagElem& ref) const;
  tErrorRec ValuesDifferRec(std::string_view ownValue, std::string_view refValue) const;
  // The variable as T (VarAdr may be null for elements built without a variable).
  template <class T>
  T* Var() const {
    return static_cast<T*>(VarAdr);
  }
  // For kinds whose variable is a typed object: replaces the variable by a new own V, and frees an own V.
  template <class V>
  void CreateOwnVar() {
    DestroyVar();
    VarAdr = new V();
    VarOwn = true;
  }
  template <class V>
  void DestroyOwnVar() {
    if (VarOwn) delete static_cast<V*>(VarAdr);
    VarOwn = false;
    VarAdr = nullptr;
  }

 private:
  double fRangeMin = 0, fRangeMax = 0;
  bool fHasRange = false;
};

// ---- Continuation lines of long values ----
// Line length above which array values continue on a "<name>_contd" line.
inline constexpr size_t kTagContdLimit = 284;
// Before an element is added: when Field + the declared name + the indentation (unless countIndent is false)
// + 1 + reserve exceeds kTagContdLimit, writes the line ending with token and goes on under "<declared>_contd"
// with an empty Field. Returns the stream's result of the line written (0 when none).
int TagContinueIfLong(TTagElem& e, TDOSStr& stream, const std::string& declared, size_t reserve, std::string_view token,
                      bool countIndent = true);
// The element reads the next line itself; its name must be "<declared>_contd" (else efIOE_UnexpectedTag in rec,
// reading goes on with the new value from its start). False when no line could be read.
bool TagReadContinuation(TTagElem& e, TDOSStr& stream, const std::string& declared, tErrorRec& rec);

// The comma-separated tokens of an array's value text, trimmed; empty tokens once the text is exhausted.
class TTagFieldTokens {
 public:
  TTagFieldTokens() = default;
  explicit TTagFieldTokens(std::string text) : fText(std::move(text)) {}
  void Reset(std::string text) {
    fText = std::move(text);
    fPos = 0;
  }
  bool Exhausted() const { return fPos >= fText.size(); }
  // The next token; a view into the text, valid until the next Reset.
  std::string_view Next();

 private:
  std::string fText;
  size_t fPos = 0;
};

// ---- Scalar kinds ----

// "True" / "False"; the line is always written. Reads true for "TRUE" in any case, else false.
class TTagBool : public TTagElem {
 public:
  TTagBool(std::string tagName, bool* var, int32_t indent);
  std::string_view ClassName() const override { return "TTagBool"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(bool); }
};

// The program version "Major.Minor.Release" ("Major.Minor" when minorOnly); always written.
class TTagVersion : public TTagElem {
 public:
  TTagVersion(std::string tagName, TVersion* var, int32_t indent, bool minorOnly = false);
  std::string_view ClassName() const override { return "TTagVersion"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return 16; }
  bool fMinorOnly;
};

// Common behaviour of the integer kinds: a zero value writes no line unless kTagOptWriteZero; kTagOptHex gives
// "$" hexadecimal texts; kTagOptMasked stores only the bits of Mask. Values that leave the variable's range are
// read as 0 with a conversion error (ErrStr 10).
class TTagByte : public TTagElem {
 public:
  TTagByte(std::string tagName, uint8_t* var, int32_t indent, int32_t options = 0, uint8_t mask = 0xFF);
  std::string_view ClassName() const override { return "TTagByte"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return 1; }
  uint8_t Mask;
};

class TTagSmallInt : public TTagElem {
 public:
  TTagSmallInt(std::string tagName, int16_t* var, int32_t indent, int32_t options = 0, uint16_t mask = 0xFFFF);
  std::string_view ClassName() const override { return "TTagSmallInt"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 2; }
  uint16_t Mask;
};

class TTagWord : public TTagElem {
 public:
  TTagWord(std::string tagName, uint16_t* var, int32_t indent, int32_t options = 0, uint16_t mask = 0xFFFF);
  std::string_view ClassName() const override { return "TTagWord"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 2; }
  uint16_t Mask;
};

class TTagLongWord : public TTagElem {
 public:
  TTagLongWord(std::string tagName, uint32_t* var, int32_t indent, int32_t options = 0, uint32_t mask = 0xFFFFFFFF);
  std::string_view ClassName() const override { return "TTagLongWord"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return 4; }
  uint32_t Mask;
};

class TTagInteger : public TTagElem {
 public:
  TTagInteger(std::string tagName, int32_t* var, int32_t indent, int32_t options = 0, uint32_t mask = 0xFFFFFFFF);
  // A colour variable ($00BBGGRR).
  TTagInteger(std::string tagName, uint32_t* colour, int32_t indent, int32_t options = 0, uint32_t mask = 0xFFFFFFFF);
  std::string_view ClassName() const override { return "TTagInteger"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return 4; }
  uint32_t Mask;
  // Digits of the hexadecimal text (0: the shortest). Most hexadecimal integers keep the shortest form their files
  // have always had; colours are written whole ($00BBGGRR). Either form reads back.
  int32_t HexDigits = 0;
};

}  // namespace tarvik
