#include "util/tags/tag_list.h"
#include "util/tags/tag_unknown_sink.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tagged_object.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

bool TagReadTrace = false;
bool DetailTrace = false;

namespace {

// Installed at start-up, read by every reader of the older layout on any thread.
std::atomic<TLegacyObjectFactory*> gLegacyFactory{nullptr};

// Undeclared lines carrying exactly one of these names are skipped silently (no count, no block skip).
constexpr std::array<std::string_view, 6> kSilentLegacyNames = {"TypeUnitER",  "TypeUnitSP", "NDiodesMod",
                                                                "SubModInLen", "IsThinFilm", "OrdreDR"};

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void AppendUpper(std::string& out, std::string_view s) {
  out.clear();
  out.reserve(s.size());
  for (char c : s) out.push_back(UpperAscii(c));
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

size_t FindNoCaseAscii(std::string_view text, std::string_view part, size_t from = 0) {
  if (part.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (part.size() > text.size()) return std::string_view::npos;
  const char first = UpperAscii(part[0]);
  for (size_t i = from; i + part.size() <= text.size(); ++i) {
    if (UpperAscii(text[i]) != first) continue;
    size_t k = 1;
    while (k < part.size() && UpperAscii(text[i + k]) == UpperAscii(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

// The "equal" comparison of tag names: case and surrounding blanks ignored (SameStrOpt option 7).
bool SameName(std::string_view a, std::string_view b) {
  a = TrimSpacesView(a);
  b = TrimSpacesView(b);
  if (IsAscii(a) && IsAscii(b)) return EqualNoCaseAscii(a, b);
  return SameStrOpt(a, b, 7);
}

// The "contained" comparison: part occurs in text, case and surrounding blanks ignored (SameStrOpt option 15).
// Two empty texts match; an empty and a non-empty one do not.
bool Contained(std::string_view part, std::string_view text) {
  part = TrimSpacesView(part);
  text = TrimSpacesView(text);
  if (part.empty() || text.empty()) return part.empty() && text.empty();
  if (IsAscii(part) && IsAscii(text)) return FindNoCaseAscii(text, part) != std::string_view::npos;
  return SameStrOpt(part, text, 15);
}

// A tag name cut before its first "=".
std::string_view CutAtSepar(std::string_view name) {
  size_t p = name.find('=');
  return p == std::string_view::npos ? name : name.substr(0, p);
}

// The short name of a line's tag name: cut before its first "_", else its first ",", else its first space;
// a cut is made only when that character is not the first one.
std::string_view ShortName(std::string_view name) {
  size_t p = name.find('_');
  if (p == std::string_view::npos) p = name.find(',');
  if (p == std::string_view::npos) p = name.find(' ');
  if (p == std::string_view::npos || p == 0) return name;
  return TrimSpacesView(name.substr(0, p));
}

std::string_view NameOfLine(std::string_view line) {
  size_t p = line.find('=');
  return TrimSpacesView(p == std::string_view::npos ? line : line.substr(0, p));
}

std::string_view ValueOfLine(std::string_view line) {
  size_t p = line.find('=');
  return p == std::string_view::npos ? std::string_view{} : TrimSpacesView(line.substr(p + 1));
}

int LeadingSpaces(std::string_view line) {
  int n = 0;
  while (static_cast<size_t>(n) < line.size() && line[static_cast<size_t>(n)] == ' ') ++n;
  return n;
}

// Rewrites the first field (text before the first "=") of the line, keeping its indentation: when the renamed
// tag is not declared, its block is skipped by the line's depth, and a line put at column 0 would take every
// deeper line after it (the following fields of the object) for its block and lose them.
std::string WithFirstField(std::string_view line, std::string_view newName) {
  size_t p = line.find('=');
  std::string out(static_cast<size_t>(LeadingSpaces(line)), ' ');
  out.append(newName);
  if (p != std::string_view::npos) out.append(line.substr(p));
  return out;
}

}  // namespace

void SetLegacyObjectFactory(TLegacyObjectFactory* factory) { gLegacyFactory.store(factory); }

TTagList::TTagList(TTaggedObject* owner, int32_t indent) : Owner(owner), NSPIndent(indent) {}

TTagList::~TTagList() { ClearAll(); }

// ---- Elements ----

TTagElem* TTagList::Add(std::unique_ptr<TTagElem> elem) {
  if (!elem) return nullptr;
  fItems.push_back(std::move(elem));
  InvalidateIndex();
  return fItems.back().get();
}

TTagElem* TTagList::GetTagByIndex(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return fItems[static_cast<size_t>(index - 1)].get();
}

int TTagList::GetTagIndex(std::string_view tagName) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (Contained(tagName, CutAtSepar(fItems[i]->TagName))) return static_cast<int>(i) + 1;
  return -1;
}

std::string TTagList::GetTagName(const TTagElem& elem, int options) {
  std::string_view n = CutAtSepar(TrimSpacesView(elem.TagName));
  if ((options & 1) != 0) {
    size_t p = n.find('_');
    if (p != std::string_view::npos) n = n.substr(0, p);
  }
  return std::string(TrimSpacesView(n));
}

TTagElem* TTagList::GetTagByName(std::string_view tagName, int options) const {
  std::string_view name = TrimSpacesView(tagName);
  std::string_view shortName = ShortName(name);
  for (const auto& e : fItems) {
    std::string declared = GetTagName(*e, options);
    if (SameName(declared, name) || SameName(declared, shortName)) return e.get();
  }
  return nullptr;
}

void TTagList::BuildNameIndex() const {
  fNameIndex.clear();
  fNameIndex.reserve(fItems.size() * 2);
  std::string key;
  for (size_t i = 0; i < fItems.size(); ++i) {
    std::string_view n = TrimSpacesView(CutAtSepar(TrimSpacesView(fItems[i]->TagName)));
    AppendUpper(key, n);
    fNameIndex.try_emplace(key, static_cast<int>(i));
  }
  fIndexValid = true;
}

TTagElem* TTagList::FindByUpperName(std::string_view upperName, std::string_view upperShort) const {
  if (!fIndexValid) BuildNameIndex();
  int best = -1;
  // Heterogeneous lookup is not available on this map: the keys are copied into one scratch string.
  static thread_local std::string key;
  key.assign(upperName);
  if (auto it = fNameIndex.find(key); it != fNameIndex.end()) best = it->second;
  if (upperShort.size() != upperName.size()) {
    key.assign(upperShort);
    if (auto it = fNameIndex.find(key); it != fNameIndex.end() && (best < 0 || it->second < best)) best = it->second;
  }
  return best < 0 ? nullptr : fItems[static_cast<size_t>(best)].get();
}

TTagElem* TTagList::GetTagByVarAdr(const void* varAdr) const {
  for (const auto& e : fItems)
    if (e->VarAdr == varAdr) return e.get();
  return nullptr;
}

int TTagList::InsertAfter(std::string_view tagName, std::unique_ptr<TTagElem> elem) {
  int index = GetTagIndex(tagName);
  int pos = index > 0 ? index : 0;
  if (!elem) return pos;
  fItems.insert(fItems.begin() + pos, std::move(elem));
  InvalidateIndex();
  return pos;
}

void TTagList::ClearAll() {
  fItems.clear();
  if (fLegacyObjects) fLegacyObjects->clear();
  InvalidateIndex();
}

// ---- Line parsing ----

std::string TTagList::GetTagNameFromLine(std::string_view line, int options) {
  size_t p = line.find('=');
  std::string_view n = p == std::string_view::npos ? line : line.substr(0, p);
  if ((options & 1) != 0) {
    size_t q = n.find('_');
    if (q != std::string_view::npos) n = n.substr(0, q);
  }
  return std::string(TrimSpacesView(n));
}

std::string TTagList::GetTagValueFromLine(std::string_view line) { return std::string(ValueOfLine(line)); }

int TTagList::GetNIndentFromLine(std::string_view line) { return LeadingSpaces(line); }

std::string TTagList::ReplaceSpecificTags(std::string_view line) const {
  std::string out;
  if (!ReplaceSpecificTagsInto(line, out)) out.assign(line);
  return out;
}

bool TTagList::ReplaceSpecificTagsInto(std::string_view line, std::string& out) const {
  if (Owner != nullptr) {
    std::string_view cls = Owner->ClassName();
    const char* newName = nullptr;
    if (cls == "TVCalcul" || cls == "TVCalculMes" || cls == "TMLTable" || cls == "TBattery") {
      std::string_view first = CutAtSepar(line);
      if (cls == "TVCalcul" || cls == "TVCalculMes") {
        if (SameName(first, "PVObject_PVArray")) newName = "PVObject_PVMainArray";
      } else if (cls == "TMLTable") {
        if (SameName(first, "NoSsChampSF"))
          newName = "NoSubArrayPar";
        else if (SameName(first, "NoChampOmbre"))
          newName = "NoField3D";
        else if (SameName(first, "NoShedOmbre"))
          newName = "NoShed3D";
        else if (SameName(first, "NoChampCreated"))
          newName = "NoField3DCreated";
      } else if (SameName(first, "VMaxCharge")) {
        TVersion v = Owner->GetVersion();
        if (v.IsOlderThanOrEqualTo(6, 6, 7))
          newName = "VMaxChargeRate";
        else if (v.IsOlderThanOrEqualTo(6, 7, 5))
          newName = "VMax_Charge";
      }
    }
    // The renaming of a first field starts again from the line as read.
    if (newName != nullptr) {
      out = WithFirstField(line, newName);
      return true;
    }
  }
  // Every occurrence of the old zone-row class name, any case.
  size_t p = FindNoCaseAscii(line, "TChampZoneRow");
  if (p == std::string_view::npos) return false;
  out.clear();
  size_t from = 0;
  while (p != std::string_view::npos) {
    out.append(line.substr(from, p - from));
    out.append("TShdZoneRow");
    from = p + 13;
    p = FindNoCaseAscii(line, "TChampZoneRow", from);
  }
  out.append(line.substr(from));
  return true;
}

// ---- Precision of written reals ----

namespace {
int DecimalsOf(const TTagList& list, const void* varAdr, tTagDecimals which, int defaultNDec) {
  TTagElem* e = list.GetTagByVarAdr(varAdr);
  int n;
  if (e != nullptr && e->GetTagDecimals(which, n)) return n;
  return defaultNDec;
}
}  // namespace

int TTagList::GetTagNDec(const void* varAdr, int defaultNDec) const {
  return DecimalsOf(*this, varAdr, tdValue, defaultNDec);
}
int TTagList::GetTagNDecX(const void* varAdr, int defaultNDec) const {
  return DecimalsOf(*this, varAdr, tdX, defaultNDec);
}
int TTagList::GetTagNDecY(const void* varAdr, int defaultNDec) const {
  return DecimalsOf(*this, varAdr, tdY, defaultNDec);
}
int TTagList::GetTagNDecP(const void* varAdr, int defaultNDec) const {
  return DecimalsOf(*this, varAdr, tdP, defaultNDec);
}

double TTagList::RealFromNDec(const void* varAdr, double defaultValue) const {
  TTagElem* e = GetTagByVarAdr(varAdr);
  int n;
  if (e == nullptr || !e->GetTagDecimals(tdValue, n)) return defaultValue;
  return static_cast<double>(std::pow(10.0f, static_cast<float>(-n)));
}

// ---- Writing ----

int TTagList::WriteTagList(TDOSStr& stream, int32_t options) {
  int total = 0;
  const bool noEnd = TagBitOn(options, 9);
  for (int i = 1; i <= Count(); ++i) {
    TTagElem* e = GetTagByIndex(i);
    if (e == nullptr) {
      WriteLogMsg("NoTag=" + IntStr(i, 2) + "  not assigned", "TTagList", "WriteTagList", ltErr);
      continue;
    }
    if (noEnd && Contained(EndTag, e->TagName)) break;
    if (TagBitOn(e->TagOptions, 8)) {
      if (DetailTrace)
        WriteLogMsg("NoTag=" + IntStr(i, 2) + "  Not activated" + e->DisplayStr(1), "TTagList", "WriteTagList", ltErr);
    } else {
      total += e->WriteTag(stream);
      if (DetailTrace)
        WriteLogMsg("NoTag=" + IntStr(i, 2) + "  Written      " + e->DisplayStr(1), "TTagList", "WriteTagList", ltErr);
    }
    if (!LastTagToRead.empty() && Contained(LastTagToRead, e->TagName)) break;
  }
  if (!noEnd) WriteEndTag(stream, options);
  return total;
}

int TTagList::WriteTagByName(std::string_view tagName, TDOSStr& stream) {
  TTagElem* e = GetTagByName(tagName, 0);
  return e == nullptr ? 0 : e->WriteTag(stream);
}

int TTagList::WriteTag_Line(std::string_view tagName, std::string_view value, int indent, TDOSStr& stream) {
  std::string line(indent > 0 ? static_cast<size_t>(indent) : 0, ' ');
  line.append(tagName);
  if (!value.empty()) {
    line.push_back('=');
    line.append(value);
  }
  return stream.WriteLn(line, -1);
}

int TTagList::WriteEndTag(TDOSStr& stream, int32_t options) {
  if (EndTag.empty()) return 0;
  if (!TagBitOn(options, 5)) NSPIndent -= 2;
  std::string line(NSPIndent > 0 ? static_cast<size_t>(NSPIndent) : 0, ' ');
  line.append(EndTag);
  return stream.WriteLn(line, -1);
}

// ---- Reading ----

std::string TTagList::OwnerText() const {
  return Owner != nullptr ? std::string(Owner->ClassName()) : std::string("owner not assigned");
}

TTagUnknownSinkState& TagUnknownSink() {
  thread_local TTagUnknownSinkState state;
  return state;
}

tErrorRec TTagList::ReadTagList(TDOSStr& stream) {
  // The result is the first record of the highest severity met (an earlier fault is not hidden by a later,
  // cleaner element).
  tErrorRec result;
  EndTagFound = false;
  int nRead = 0;
  TGlobalVars& gv = ThreadGlobalVars();
  std::string raw, replaced, lastLine, upperName, upperShort, scratch;
  const bool hasStops = !LastTagToRead.empty() || !LastTagList.empty() || !LastTagSpec.empty();

  auto keep = [&result](tErrorRec&& rec) {
    if (rec.GetSeverity() > result.GetSeverity()) result = std::move(rec);
  };
  auto context = [&]() {
    std::string c = "NoLine=" + IntStr(stream.NoLigne, 0);
    if (Owner != nullptr) c += ", " + FixLengthLeft(Owner->ClassName(), 16) + ", ";
    return c;
  };
  auto lastTagPart = [&]() { return LastTagToRead.empty() ? std::string() : ",  LastTagToRead = " + LastTagToRead; };

  while (true) {
    const int64_t p0 = stream.Position();
    int32_t blanks = 0;
    while (stream.ReadLine(raw, 0, kStripSpaces) && raw.empty()) ++blanks;
    TTagUnknownSinkState& sink = TagUnknownSink();
    const bool withSink = sink.List == this;
    if (withSink) sink.SkippedBlankLines = blanks;
    std::string_view line = ReplaceSpecificTagsInto(raw, replaced) ? std::string_view(replaced) : std::string_view(raw);
    if (nRead == 0) lastLine.assign(line);
    std::string_view name = NameOfLine(line);
    std::string_view value = ValueOfLine(line);

    AppendUpper(upperName, name);
    std::string_view shortName = ShortName(name);
    AppendUpper(upperShort, shortName);
    TTagElem* e = nullptr;
    if (IsAscii(name))
      e = name.empty() ? nullptr : FindByUpperName(upperName, upperShort);
    else
      e = GetTagByName(name, 0);

    if (e != nullptr) {
      // A field given a second time with another value (PNom=400, then PNom=4000): the first is kept, as it always
      // was, and the file is told to hold both, rather than one of them taken without a word.
      if (e->NRead > 0 && !e->ReadObj && SameTextAscii(TrimSpacesView(e->TagName), name) &&
          TrimSpacesView(e->Field) != TrimSpacesView(value)) {
        tErrorRec twice;
        twice.SetError(ewGEN_Warn, {},
                       T("XXGivenTwiceYYLineZZFirstWWKept",
                         {QuoteInput(name, 40), QuoteInput(TrimSpacesView(value), 40), IntStr(stream.NoLigne, 0),
                          QuoteInput(TrimSpacesView(e->Field), 40)}));
        keep(std::move(twice));
      }
      // An element already read keeps the value text it was read from: its variable holds that value, and a later
      // repetition of the line is compared against it (above) rather than against the line before.
      if (e->NRead == 0) e->Field.assign(value);
      if (TagReadTrace)
        WriteLogMsg(context() + (e->NRead == 0 ? "Line effect. read = " : "Skipped (doubled) = ") + std::string(line) +
                        lastTagPart(),
                    "TTagList", "ReadTagList", ltDev);
      if (e->NRead == 0) {
        std::string nameBefore = e->TagName;
        tErrorRec rec = e->ReadTag(stream);
        if (e->TagName != nameBefore) InvalidateIndex();
        if (rec.HasFatalError()) {
          // The line number tells the user where in the file to look (the message reaches the user, not only the
          // log); the name and value are the file's own text, shown as every outside text in a message is shown
          // (control characters made visible, length bounded).
          rec.EMessage = "Read error in " + OwnerText() + ", line " + IntStr(stream.NoLigne, 0) +
                         "\r\nTagname = " + QuoteInput(name) + ", Field = " + QuoteInput(value) + "\r\n\n" +
                         rec.EMessage;
          LogErrorRec(rec, OwnerText() == "TVCalcul" ? 0 : 1);
        } else {
          ++nRead;
          if (gv.NTagsSkipped <= 5) gv.NTagsSkipped = 0;
        }
        keep(std::move(rec));
      } else {
        ++nRead;
        if (gv.NTagsSkipped <= 5) gv.NTagsSkipped = 0;
      }
    } else if (Contained(EndTag, name)) {
      if (TagReadTrace)
        WriteLogMsg(context() + "Line ***End  Tag  = " + std::string(line), "TTagList", "ReadTagList", ltDev);
      EndTagFound = true;
    } else if (!raw.empty()) {
      // The empty text met at the end of the stream is no line of the file: it is neither counted as a skipped tag
      // nor taken for the head of a block.
      if (TagReadTrace)
        WriteLogMsg(context() + "Line ***NOT  read = " + std::string(line) + lastTagPart(), "TTagList", "ReadTagList",
                    ltDev);
      bool silent = false;
      for (std::string_view s : kSilentLegacyNames)
        if (name == s) silent = true;
      if (withSink && sink.Sink != nullptr && name.substr(0, 3) != "End" && !silent) {
        stream.UnreadLine();
        sink.Sink->ReadTag(stream);
        ++nRead;
      } else if (name.substr(0, 3) != "End" && !silent) {
        ++gv.NTagsSkipped;
        // Skip the undeclared tag's block: the following lines indented deeper than it. The first line of equal
        // or smaller depth (an empty line included) is put back and read by the loop.
        const int depth = LeadingSpaces(line);
        while (!stream.EndFile()) {
          stream.ReadLine(scratch, 0, kStripSpaces);
          if (!scratch.empty() && LeadingSpaces(scratch) > depth) continue;
          stream.UnreadLine();
          break;
        }
      }
    }

    if (hasStops || name.empty()) {
      if (Contained(LastTagToRead, name) || Contained(LastTagList, name) || Contained(LastTagSpec, name)) break;
    }
    if (EndTagFound || stream.Position() == p0 || stream.EndFile()) break;
  }

  if (nRead == 0) {
    tErrorRec rec;
    // The owner is named by its class, then by its component name when it has one (a tagged object has none; a
    // list without owner reads "Not assigned").
    std::string owner = OwnerText();
    const std::string name = ComponentName(Owner);
    if (!SameStrOpt("Not a Component", name, soIgnoreCase | soContained)) owner += " (" + name + ")";
    rec.SetError(ewIOF_NoTagIdentified, {}, QuoteInput(lastLine), owner);
    if (rec.GetSeverity() >= result.GetSeverity()) result = std::move(rec);
  }
  return result;
}

std::string TTagList::GetNextLine(TDOSStr& stream, bool putBack) {
  int64_t p = stream.Position();
  std::string line = stream.ReadLn(0, kStripSpacesSlashSemicolon);
  if (putBack) stream.Seek(p);
  return line;
}

std::string TTagList::SearchTag_Value(TDOSStr& stream, std::string_view tagName, bool putBack) {
  const int64_t p = stream.Position();
  std::string_view wanted = TrimSpacesView(tagName);
  std::string line;
  bool found = false;
  while (stream.ReadLine(line, 0, kStripSpacesSlashSemicolon) || !stream.EndFile()) {
    if (stream.IOError != 0) break;
    if (Contained(NameOfLine(line), wanted)) {
      found = true;
      break;
    }
    if (Contained(LastTagList, line) || Contained(EndTag, line)) break;
    if (stream.EndFile()) break;
  }
  if (!found) {
    stream.Seek(p);
    return {};
  }
  size_t eq = line.find('=');
  std::string result = eq == std::string::npos ? std::string(" ") : line.substr(eq + 1);
  if (putBack) stream.Seek(p);
  return result;
}

tErrorRec TTagList::ReadUpToEndTag(TDOSStr& stream) {
  tErrorRec rec;
  const int64_t p = stream.Position();
  const int32_t noLigne = stream.NoLigne;
  std::string line;
  if (!EndTagFound) {
    while (!EndTagFound && !stream.EndFile() && stream.IOError == 0) {
      stream.ReadLine(line, 0, kStripSpacesSlashSemicolon);
      std::string_view l = TrimLeftSpacesView(line);
      EndTagFound = Contained(EndTag, NameOfLine(l));
      if (TagReadTrace) {
        std::string ctx = Owner != nullptr ? FixLengthLeft(Owner->ClassName(), 16) : std::string(16, ' ');
        if (FindNoCaseAscii(TrimSpacesView(l), "End of") == std::string_view::npos)
          WriteLogMsg("NoLine=" + IntStr(stream.NoLigne, 0) + ", " + ctx + ", Line *** skipped  = " + std::string(l),
                      "TTagList", "ReadUpToEndTag", ltDev);
        if (l.substr(0, 3) != "End") ++ThreadGlobalVars().NTagsSkipped;
      }
    }
  }
  if (EndTagFound) return rec;
  rec.ErrCode = efIOE_TagNotFound;
  rec.EMessage = GetErrorMessage(efIOE_TagNotFound, {}, EndTag);
  WriteLogMsg(rec.EMessage, "TTagList", "ReadUpToEndTag", ltErr);
  stream.Seek(p);
  stream.NoLigne = noLigne;
  return rec;
}

tErrorRec TTagList::GetFromTagReader(const TTagReader& node) {
  for (const auto& e : fItems) {
    const TTagReader* child = node.FindChild(e->TagName);
    if (child == nullptr) continue;
    tErrorRec rec = e->ReadTagReader(*child);
    if (rec.NotEmpty()) return rec;
  }
  return {};
}

// ---- Legacy values and objects ----

void TTagList::AddLegacy(std::unique_ptr<TTagElem> elem) {
  if (!elem) return;
  elem->CreateVar();
  Add(std::move(elem));
}

bool TTagList::AddLegacyObject(int kind, const std::string& identifier, const std::string& tagName, int /*options*/,
                               TTaggedObject* parent) {
  // A parent that is no stored object is a fault of the calling code, never of a file. Errors are values across
  // the modules: it is logged with its reason and the object is refused (false), rather than thrown through the
  // reader of the file that declared it.
  std::string message;
  std::unique_ptr<TTaggedObject> obj;
  TLegacyObjectFactory* const factory = gLegacyFactory.load();
  if (factory == nullptr)
    message = "Legacy object must be a TObjPV (no stored-object factory registered)";
  else
    obj = factory->CreateLegacyObject(kind, parent, message);
  if (!obj) {
    WriteLogMsg(message.empty() ? std::string("Legacy object must be a TObjPV") : message, "TTagList",
                "AddLegacyObject", ltErr);
    return false;
  }
  if (!fLegacyObjects) fLegacyObjects = std::make_unique<std::map<std::string, std::unique_ptr<TTaggedObject>>>();
  auto [it, added] = fLegacyObjects->try_emplace(identifier, std::move(obj));
  if (!added) return false;
  auto elem = factory->CreateObjectElem(tagName, it->second.get(), NSPIndent);
  if (elem) Add(std::move(elem));
  return true;
}

TTaggedObject* TTagList::GetLegacyObject(const std::string& identifier) const {
  if (!fLegacyObjects) return nullptr;
  auto it = fLegacyObjects->find(identifier);
  return it == fLegacyObjects->end() ? nullptr : it->second.get();
}

std::string TTagList::DisplayStr(int /*options*/) const {
  std::string s = "TagList = " + PointerToStr(this) + "  for Owner class = " + OwnerText() + ",  " + IntStr(Count(), 0) +
                  " elements\r\nNoTag Options Indent  TagName             Format\r\n";
  for (int i = 1; i <= Count(); ++i) {
    const TTagElem* e = GetTagByIndex(i);
    if (e == nullptr) {
      s += "Tag#" + IntStr(i, 0) + " not assigned !\r\n";
      continue;
    }
    s += IntStr(i, 3) + " " + HexStrI(e->TagOptions, 6) + " " + IntStr(e->NSPIndent, 2) + " " +
         FixLengthLeft(e->TagName, 20) + " " + VarTypeStr(e->VarType) + "\r\n";
  }
  s += "\r\nFirstTag   =" + FirstTag + "\r\nLastTagToRead=" + LastTagToRead + "\r\nLastTagList=" + LastTagList +
       "\r\nEndTag     =" + EndTag;
  return s;
}

}  // namespace tarvik
