/*
 * Keeps the circuit as a tree in which each node owns its children, and copies, compares,
 * rearranges, prints, stores and reads that tree. Writing goes from a node to its cable, the
 * cable's wire and then the children, as nested text entries; reading first parses an entry into a
 * TTagReader tree, then makes a node from the entry's name and lets it fill itself, child by
 * child. The node kinds add their own fields through CopyInst, IsEqualKind, WriteKindTags and
 * ReadKindTag, which the common code calls. The pool of node ids is the only state that separate
 * trees share, and it is locked on each access.
 */
#include "project/circuit/circuit_node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "util/core/error_codes.h"
#include "util/files/dos_str.h"
#include "util/tags/physical_quant.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Node ids: the smallest positive integer no live node holds. Nodes are made and freed on several threads at once
// (the copies of parallel runs), so the list of ids in use is guarded.
struct TNodeIdPool {
  std::mutex Lock;
  std::set<int32_t> Free;  // ids below Next given back
  // Each id from 1 to Next - 1 is either held by a node or in Free, and Next - 1 itself is never
  // in Free: GiveBackNodeId lowers Next instead of storing it.
  int32_t Next = 1;
  size_t InUse = 0;
};
TNodeIdPool& NodeIdPool() {
  static TNodeIdPool* pool = new TNodeIdPool();  // lives to the end, for nodes freed by static destructors
  return *pool;
}
// The set is ordered, so its first element is the smallest id given back; Next serves only when
// Free is empty.
int32_t TakeNodeId() {
  TNodeIdPool& p = NodeIdPool();
  std::lock_guard<std::mutex> g(p.Lock);
  ++p.InUse;
  if (!p.Free.empty()) {
    const int32_t id = *p.Free.begin();
    p.Free.erase(p.Free.begin());
    return id;
  }
  return p.Next++;
}
// Example with ids 1 to 5 in use and Next at 6: giving back 3 stores it in Free, giving back 5
// lowers Next to 5, and giving back 4 lowers it to 4 and then, as 3 is free, to 3 with Free empty.
// An id must be given back once only, by the node that took it.
void GiveBackNodeId(int32_t aId) {
  TNodeIdPool& p = NodeIdPool();
  std::lock_guard<std::mutex> g(p.Lock);
  --p.InUse;
  if (aId == p.Next - 1) {
    --p.Next;
    while (!p.Free.empty() && *p.Free.rbegin() == p.Next - 1) {
      p.Free.erase(std::prev(p.Free.end()));
      --p.Next;
    }
  } else {
    p.Free.insert(aId);
  }
}

tErrorRec NodeError(TErrorCode aCode, const std::string& a1 = {}, const std::string& a2 = {}) {
  tErrorRec r;
  r.SetError(aCode, {}, a1, a2);
  return r;
}

// A negative indent gives no spaces; cast to size_t unclamped, it would ask for a huge string.
std::string NodeSpaces(int32_t n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// One stored line without spaces around the sign: indent 2, "NElements" and "3" give "
// NElements=3".
void NodeLine(TDOSStr& s, int32_t indent, std::string_view name, std::string_view value) {
  std::string line = NodeSpaces(indent);
  line += name;
  line += '=';
  line += value;
  s.WriteLn(line);
}

// Rounding to five decimals moves a value by about 0.000005 at most, which stays within the
// 0.00001 that NodeSameReal allows, so a stored value still compares equal after reading.
std::string NodeReal5(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", v);
  return buf;
}

// Parsed as a real number and accepted only when whole, so 2.5 is refused. The range test comes
// before the cast, which would be undefined for a value beyond int32_t. On failure v keeps its
// value and rec gets the tag's name with at most 40 characters of the text.
bool NodeReadInt(const TTagReader& t, int32_t& v, tErrorRec& rec) {
  const std::string s = TrimSpaces(t.TagValue());
  double d = 0;
  if (!TryReadFloat(s, d) || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) {
    rec.CombineError(NodeError(efGEN_InvalidNumberFormat, t.TagName(), s.substr(0, 40)));
    return false;
  }
  v = static_cast<int32_t>(d);
  return true;
}

// As for integers, an unreadable or non-finite value leaves v as it was and is told in rec.
bool NodeReadReal(const TTagReader& t, double& v, tErrorRec& rec) {
  const std::string s = TrimSpaces(t.TagValue());
  double d = 0;
  if (!TryReadFloat(s, d) || !std::isfinite(d)) {
    rec.CombineError(NodeError(efGEN_InvalidNumberFormat, t.TagName(), s.substr(0, 40)));
    return false;
  }
  v = d;
  return true;
}

// Any text other than "True", whatever its case, counts as false, and no error is given.
bool NodeReadBool(const TTagReader& t) { return SameTextAscii(TrimSpaces(t.TagValue()), "True"); }

// Either tolerance suffices: the absolute one serves values near zero, the relative one large
// values. 1000 and 1000.9 are the same (0.9 against 1.0009), 1000 and 1002 are not.
bool NodeSameReal(double a, double b) {
  return std::fabs(a - b) <= 1e-5 || std::fabs(a - b) <= 1e-3 * std::max(std::fabs(a), std::fabs(b));
}

// The stored names of the standard sections: the identifiers without "scs".
constexpr std::array<std::string_view, scsSomething - scsCustom - 1> kStdCrossectIds{{
#define TARVIK_STD_CROSSECT(id, mm2, name) std::string_view(#id).substr(3),
#include "project/circuit/std_crossects.def"
#undef TARVIK_STD_CROSSECT
}};

// These words must stay the ones TWire::ReadTagReader compares with. TWire::Write tests the custom
// and default materials first and does not ask for their names.
std::string_view MaterialStoredName(TWireMaterial m) {
  switch (m) {
    case wmCopper: return "Copper";
    case wmAluminium: return "Aluminium";
    case wmCustomResistivity: return "CustomResistivity";
    default: return {};
  }
}

// Reads a quantity in whatever unit the text tells and returns it in the asked one: "20 kV" asked
// in volts gives 20000. A text that cannot be read gives 0 and an error in rec, so a caller has to
// look at rec to tell it from a true zero.
double QuantIn(const TTagReader& t, tUnitIdent unit, tErrorRec& rec) {
  TPhysicalQuant q(0, unit);
  tErrorRec r = q.FromString(TrimSpaces(t.TagValue()));
  if (r.NotEmpty() || !std::isfinite(q.Value)) {
    rec.CombineError(NodeError(efGEN_InvalidNumberFormat, t.TagName(), TrimSpaces(t.TagValue()).substr(0, 40)));
    return 0;
  }
  return q.ConvertTo(unit).Value;
}

}  // namespace

// A snapshot under the lock: nodes made or freed on other threads may change the count as soon as
// it is returned.
size_t CircuitNodeIdsInUse() {
  TNodeIdPool& p = NodeIdPool();
  std::lock_guard<std::mutex> g(p.Lock);
  return p.InUse;
}

// ---- Cable storage ----
// Stored files hold a cable's lines, and its wire's, four spaces below the line of their tag ("CableDefinition",
// "CableType"): two more than the composite tag gives the object it holds, so each lays its lines two spaces
// below its own NSPIndent.

int TWire::Write(TDOSStr& s) {
  const int32_t wi = NSPIndent + 2;
  // A resistance per length describes the wire by itself, so neither material nor section is
  // written with it.
  if (CustomResPerLength()) {
    NodeLine(s, wi, "ResistancePerLength", TPhysicalQuant(ResPerLength(), uimOhm_m).ToString());
  } else {
    if (Material() == wmCustomResistivity)
      NodeLine(s, wi, "Resistivity", TPhysicalQuant(Resistivity(), uimOhmmm2_m).ToString());
    else if (Material() != wmDefault)
      NodeLine(s, wi, "Material", MaterialStoredName(Material()));
    // The table starts at the section after scsCustom, hence the offset of one: that first section
    // has index 0. Values outside the standard range get no line.
    if (StdCrosSect() == scsCustom)
      NodeLine(s, wi, "CrossSection", TPhysicalQuant(CrossSection(), uimm2).ToString());
    else if (StdCrosSect() > scsCustom && StdCrosSect() < scsSomething)
      NodeLine(s, wi, "StdCrossSect", kStdCrossectIds[static_cast<size_t>(StdCrosSect() - scsCustom - 1)]);
  }
  return 0;
}

tErrorRec TWire::Read(TDOSStr& aStream) {
  TTagReader node("CableType");
  node.Read(aStream);
  return ReadTagReader(node);
}

// Reading starts from a custom wire of zero resistivity, so nothing of the object's former state
// survives. An unknown material or section name adds ewGEN_UnrecognizedVal to the result and
// leaves that property as it stood.
tErrorRec TWire::ReadTagReader(const TTagReader& aNode) {
  tErrorRec rec;
  *this = TWire(wmCustomResistivity, scsCustom);
  SetResistivity(0);
  double resPerLength = 0;
  for (const auto& w : aNode) {
    const std::string& wn = w->TagName();
    if (wn == "Resistivity") {
      SetResistivity(QuantIn(*w, uimOhmmm2_m, rec));
    } else if (wn == "Material") {
      const std::string v = TrimSpaces(w->TagValue());
      if (SameTextAscii(v, "Copper")) SetMaterial(wmCopper);
      else if (SameTextAscii(v, "Aluminium")) SetMaterial(wmAluminium);
      else if (SameTextAscii(v, "Default")) SetMaterial(wmDefault);
      else rec.CombineError(NodeError(ewGEN_UnrecognizedVal, "Material", v.substr(0, 40)));
    } else if (wn == "CrossSection") {
      SetCrossSection(QuantIn(*w, uimm2, rec));
    } else if (wn == "StdCrossSect") {
      const std::string v = TrimSpaces(w->TagValue());
      bool found = false;
      for (size_t i = 0; i < kStdCrossectIds.size(); ++i)
        if (SameTextAscii(v, kStdCrossectIds[i])) {
          // The inverse of the index used in TWire::Write: entry 0 is the section scsCustom + 1.
          SetStdCrosSect(static_cast<TStdCrossect>(scsCustom + 1 + i));
          found = true;
        }
      if (!found) rec.CombineError(NodeError(ewGEN_UnrecognizedVal, "StdCrossSect", v.substr(0, 40)));
    } else if (wn == "ResistancePerLength") {
      resPerLength = QuantIn(*w, uimOhm_m, rec);
    }
  }
  // Applied after the loop, so the order of the stored lines does not matter. Zero stands for a
  // missing or unreadable line and leaves the wire told by its material and section.
  if (resPerLength != 0) SetResPerLength(resPerLength);
  return rec;
}

// Two forms: a cable with a resistance of its own is told by that one line, any other by its
// length and wire.
int TCable::Write(TDOSStr& s) {
  const int32_t ind = NSPIndent + 2;
  if (CustomResistance()) {
    NodeLine(s, ind, "Resistance", TPhysicalQuant(Resistance(), uiOhm).ToString());
    return 0;
  }
  // Needed because ReadTagReader takes a cable as custom until this line says otherwise; without
  // it the length and wire would be overridden by a resistance of 0.
  NodeLine(s, ind, "CustomResistance", "False");
  NodeLine(s, ind, "Length", TPhysicalQuant(Length(), uim).ToString());
  // The composite tag works on a unique_ptr, so it is given a copy and the cable keeps its own
  // wire.
  auto wire = std::make_unique<TWire>(WireType());
  return TTagComposite<TWire>("CableType", &wire, ind).WriteTag(s);
}

tErrorRec TCable::Read(TDOSStr& aStream) {
  TTagReader node("CableDefinition");
  node.Read(aStream);
  return ReadTagReader(node);
}

tErrorRec TCable::ReadTagReader(const TTagReader& aNode) {
  tErrorRec rec;
  // The custom form is stored without a CustomResistance line, so it has to be the starting
  // assumption.
  bool custom = true;
  double resistance = 0, length = 0;
  bool hasLength = false;
  TWire wire;
  for (const auto& t : aNode) {
    const std::string& n = t->TagName();
    if (n == "Resistance") {
      resistance = QuantIn(*t, uiOhm, rec);
    } else if (n == "CustomResistance") {
      custom = NodeReadBool(*t);
    } else if (n == "Length") {
      length = QuantIn(*t, uim, rec);
      hasLength = true;
    } else if (n == "CableType") {
      std::unique_ptr<TWire> read;
      rec.CombineError(TTagComposite<TWire>("CableType", &read, 0).ReadTagReader(*t));
      if (read) wire = *read;
    }
  }
  // Wire and length first, the resistance last, so that a custom resistance has the final word.
  // With CustomResistance=False a stored Resistance is read but not used; without a Length line
  // the cable keeps the length it had.
  SetWireType(wire);
  if (hasLength) SetLength(length);
  if (custom) SetResistance(resistance);
  return rec;
}

// ---- TCircuitNode ----

TCircuitNode::TCircuitNode(int32_t aNElements) : NElements(aNElements), fNodeId(TakeNodeId()) {}

TCircuitNode::~TCircuitNode() {
  // Children first, without deep recursion: a long chain of single children is freed level by level.
  std::vector<std::unique_ptr<TCircuitNode>> pending = std::move(fChildren);
  while (!pending.empty()) {
    std::unique_ptr<TCircuitNode> n = std::move(pending.back());
    pending.pop_back();
    // The children are taken out before n goes out of scope, so n's own destructor finds none and
    // the recursion stays one level deep.
    for (auto& c : n->fChildren) pending.push_back(std::move(c));
    n->fChildren.clear();
  }
  GiveBackNodeId(fNodeId);
}

// Copies content, not identity: the node keeps the id it took when it was made, and each cloned
// child takes a new one. aSource must be neither this node nor one of its descendants, because the
// children are cleared before the source's are read.
void TCircuitNode::CopyInst(const TCircuitNode& aSource) {
  SubArrayId = aSource.SubArrayId;
  SubArrayName = aSource.SubArrayName;
  NElements = aSource.NElements;
  if (OutputCablePossible()) fOutputCable = aSource.fOutputCable;
  fChildren.clear();
  fChildren.reserve(aSource.fChildren.size());
  for (const auto& c : aSource.fChildren) fChildren.push_back(c->Clone());
}

// The cheap tests come first, the walk through the children last. aCheckNElements concerns this
// node alone; the counts below are compared in any case. Sub-array names and node ids play no
// part.
bool TCircuitNode::IsEqual(const TCircuitNode& aRef, bool aCheckNElements) const {
  if (Kind() != aRef.Kind()) return false;
  if (aCheckNElements && NElements != aRef.NElements) return false;
  if (SubArrayId != aRef.SubArrayId) return false;
  if (OutputCablePossible() != aRef.OutputCablePossible()) return false;
  if (OutputCablePossible() && !fOutputCable.IsEqual(aRef.fOutputCable)) return false;
  if (fChildren.size() != aRef.fChildren.size()) return false;
  // Must come after the test of Kind, since the kinds cast aRef to their own type without a check.
  if (!IsEqualKind(aRef)) return false;
  // Children match in any order, but each child of aRef serves once: {A, A, B} against {A, B, B}
  // fails at the second A, although every element occurs in both.
  std::vector<bool> matched(aRef.fChildren.size(), false);
  for (const auto& c : fChildren) {
    bool found = false;
    for (size_t j = 0; j < aRef.fChildren.size() && !found; ++j)
      if (!matched[j] && c->IsEqual(*aRef.fChildren[j], true)) matched[j] = found = true;
    if (!found) return false;
  }
  return true;
}

// Returns the parent, not the child, so that calls can be chained; a caller that needs the child
// takes its pointer before handing it over. Null is ignored.
TCircuitNode* TCircuitNode::AddChild(std::unique_ptr<TCircuitNode> aChild) {
  if (aChild) fChildren.push_back(std::move(aChild));
  return this;
}

// Unlike AddChild it puts the new nodes before the present children, in their given order and
// without nulls: adding {A, null, B} to {C} gives {A, B, C}.
void TCircuitNode::AddChildren(std::vector<std::unique_ptr<TCircuitNode>> aCollection) {
  std::erase_if(aCollection, [](const auto& p) { return !p; });
  fChildren.insert(fChildren.begin(), std::make_move_iterator(aCollection.begin()),
                   std::make_move_iterator(aCollection.end()));
}

// Ownership passes to the caller: ignoring the result destroys the subtrees.
std::vector<std::unique_ptr<TCircuitNode>> TCircuitNode::ClearChildren() {
  std::vector<std::unique_ptr<TCircuitNode>> out = std::move(fChildren);
  fChildren.clear();
  return out;
}

// Looks among the direct children only, and compares addresses. The subtree is handed out whole;
// null means that aChild was not a child of this node.
std::unique_ptr<TCircuitNode> TCircuitNode::RemoveChild(const TCircuitNode* aChild) {
  for (auto it = fChildren.begin(); it != fChildren.end(); ++it)
    if (it->get() == aChild) {
      std::unique_ptr<TCircuitNode> out = std::move(*it);
      fChildren.erase(it);
      return out;
    }
  return nullptr;
}

// Puts the new node between this one and all its children. Children the new node already has come
// after those it takes over: with {A, B} here and {C} below N, this node is left with {N}, and N
// holds {A, B, C}.
TCircuitNode* TCircuitNode::InsertOnInput(std::unique_ptr<TCircuitNode> aNewNode) {
  if (!aNewNode) return nullptr;
  aNewNode->AddChildren(ClearChildren());
  TCircuitNode* n = aNewNode.get();
  fChildren.push_back(std::move(aNewNode));
  return n;
}

// Takes out one level: the child is destroyed and its children move up to the end of the list, so
// {X(G, H), Y} without X becomes {Y, G, H}. They keep their own counts; the removed node's count
// is not multiplied into them.
void TCircuitNode::RemoveOnlyChild(const TCircuitNode* aChild) {
  std::unique_ptr<TCircuitNode> c = RemoveChild(aChild);
  if (!c) return;
  for (auto& g : c->ClearChildren()) fChildren.push_back(std::move(g));
}

// aChild is only compared by address and not read; deeper descendants do not count.
bool TCircuitNode::ContainsChild(const TCircuitNode* aChild) const {
  return std::any_of(fChildren.begin(), fChildren.end(), [&](const auto& c) { return c.get() == aChild; });
}

bool TCircuitNode::ContainsSubArrayId(int32_t aId) const {
  if (SubArrayId == aId) return true;
  return std::any_of(fChildren.begin(), fChildren.end(), [&](const auto& c) { return c->ContainsSubArrayId(aId); });
}

// Ids in the order the walk meets them, children before their node, each once; zero and negative
// ids are left out. A node of id 5 above children of ids 2, 3 and 2 gives {2, 3, 5}.
std::vector<int32_t> TCircuitNode::GetSubArrayIds() const {
  std::vector<int32_t> ids;
  auto walk = [&ids](auto&& self, const TCircuitNode& n) -> void {
    for (const auto& c : n.fChildren) self(self, *c);
    if (n.SubArrayId > 0 && std::find(ids.begin(), ids.end(), n.SubArrayId) == ids.end()) ids.push_back(n.SubArrayId);
  };
  walk(walk, *this);
  return ids;
}

// The caller turns a change into eiCRC_CircuitValuesChanged in its own error list.
bool TCircuitNode::UpdateSubArrayNames(const std::map<int32_t, std::string>& aNameDict) {
  bool changed = false;
  auto it = aNameDict.find(SubArrayId);
  if (it != aNameDict.end() && it->second != SubArrayName) {
    SubArrayName = it->second;
    changed = true;
  }
  // The call stands left of the || on purpose: the other way round, the first change would
  // short-circuit it and the remaining children would keep their old names.
  for (auto& c : fChildren) changed = c->UpdateSubArrayNames(aNameDict) || changed;
  return changed;
}

// Judges the resistance alone, not whether the kind can have a cable; Write asks for both.
bool TCircuitNode::CableDefined() const {
  const double r = fOutputCable.Resistance();
  // 0.001 mΩ: below it the cable tells no resistance.
  return std::isfinite(r) && std::fabs(r) > 1e-6;
}

bool TCircuitNode::ChildCableDefined() const {
  return std::any_of(fChildren.begin(), fChildren.end(), [](const auto& c) { return c->CableDefined(); });
}

std::string TCircuitNode::PrintNode(const std::string& aIndent) const {
  std::string s = aIndent + "Node Name: " + std::string(GetName()) + ", SubArray " + std::to_string(SubArrayId) +
                  PrintNodeProperties();
  if (CableDefined()) s += " ; Cable: " + fOutputCable.ToString();
  for (const auto& c : fChildren) s += "\r\n" + c->PrintNode(aIndent + "  ");
  return s;
}

void TCircuitNode::Write(TDOSStr& s, int32_t n) const {
  s.WriteLn(NodeSpaces(n) + std::string(StoredName()) + " Start");
  // A count of 1 is left out, as CircuitNodeFromTagName starts the counted kinds with 1.
  if (NElements > 1) NodeLine(s, n + 2, "NElements", std::to_string(NElements));
  if (OutputCablePossible() && CableDefined()) {
    auto cable = std::make_unique<TCable>(fOutputCable);
    TTagComposite<TCable>("CableDefinition", &cable, n + 2).WriteTag(s);
  }
  if (SubArrayId > 0) NodeLine(s, n + 2, "SubArrayId", std::to_string(SubArrayId));
  if (!SubArrayName.empty()) NodeLine(s, n + 2, "SubArrayName", SubArrayName);
  if (!fChildren.empty()) {
    TObjRefList<TCircuitNode> children;
    children.reserve(fChildren.size());
    // Plain pointers for the list tag to write from; fChildren goes on owning the nodes.
    for (const auto& c : fChildren) children.push_back(c.get());
    TTagTaggedObjectList<TCircuitNode>("Children", &children, n + 2).WriteTag(s);
  }
  // The kind's own lines follow the children and stand at the indent of the Start line, not two
  // spaces deeper like the common ones.
  WriteKindTags(s, n);
  s.WriteLn(NodeSpaces(n) + std::string(StoredName()) + " End");
}

int TCircuitNode::Write(TDOSStr& aStream) {
  Write(aStream, NSPIndent);
  return 0;
}

// Works because StoredName contains the kind's name, which CircuitNodeFromTagName looks for; the
// new node is empty.
std::unique_ptr<TTaggedObject> TCircuitNode::NewInstance() const { return CircuitNodeFromTagName(StoredName()); }

// Accepts the node's own entry or a tag that holds it, in which case the first entry found is
// taken. As no list is passed on, children that cannot be read are left out without being
// reported.
tErrorRec TCircuitNode::ReadTagReader(const TTagReader& aNode) {
  if (aNode.TagName().find("Node Start") != std::string::npos) return ReadTagReader(aNode, nullptr);
  for (const auto& e : aNode)
    if (e->TagName().find("Node Start") != std::string::npos) return ReadTagReader(*e, nullptr);
  return NodeError(efCRC_UnrecognizedNodeType, aNode.TagName().substr(0, 80));
}

tErrorRec TCircuitNode::Read(TDOSStr& aStream) {
  const int64_t position = aStream.Position();
  const int32_t lineNo = aStream.NoLigne;
  std::string line;
  while (aStream.ReadLine(line, 0, kStripSpaces) && TrimSpacesView(line).empty()) {
  }
  const std::string opening = TrimSpaces(line);
  // The opening line must name exactly this kind. Otherwise position and line number both go back
  // to where they were, blank lines included, so the caller can try another reader on the same
  // text.
  if (opening != std::string(StoredName()) + " Start") {
    aStream.Seek(position);
    aStream.NoLigne = lineNo;
    return NodeError(ewIOF_EndOfList);
  }
  // The stream stays after the entry, as every object of a stored block is read one after the other.
  TTagReader entry(opening);
  entry.Read(aStream);
  return ReadTagReader(entry, nullptr);
}

// Only peeks at the next line that is not blank: the stream is always put back, since the new
// object's Read expects to find the opening line itself.
std::unique_ptr<TCircuitNode> TTaggedItemFactory<TCircuitNode>::New(TDOSStr& aStream) {
  const int64_t position = aStream.Position();
  const int32_t lineNo = aStream.NoLigne;
  std::string line;
  while (aStream.ReadLine(line, 0, kStripSpaces) && TrimSpacesView(line).empty()) {
  }
  aStream.Seek(position);
  aStream.NoLigne = lineNo;
  // The test for '=' keeps out value lines that happen to hold the words, such as a sub-array name
  // ending in "Node Start".
  if (line.find("Node Start") == std::string::npos || line.find('=') != std::string::npos) return nullptr;
  return CircuitNodeFromTagName(line);
}

std::unique_ptr<TCircuitNode> TTaggedItemFactory<TCircuitNode>::New(const TTagReader& aNode) {
  if (aNode.TagName().find("Node Start") != std::string::npos) return CircuitNodeFromTagName(aNode.TagName());
  for (const auto& e : aNode)
    if (e->TagName().find("Node Start") != std::string::npos) return CircuitNodeFromTagName(e->TagName());
  return nullptr;
}

std::string TCircuitNode::WriteToString(int32_t aIndent) const {
  std::unique_ptr<TDOSStr> s = TDOSStr::FromString({}, dosCreate);
  Write(*s, aIndent);
  return s->Text();
}

// Reads the node's own tags first and the children afterwards. The result tells of this node's own
// tags only; what happens to a child goes to aDropped, if there is one.
tErrorRec TCircuitNode::ReadTagReader(const TTagReader& aEntry, TErrorList* aDropped) {
  tErrorRec rec;
  const TTagReader* children = nullptr;
  const std::string_view oldCount = OldCountTag();
  for (const auto& t : aEntry) {
    const std::string& name = t->TagName();
    // A kind may accept a second name for its count; an empty OldCountTag means that it has none.
    if (name == "NElements" || (!oldCount.empty() && name == oldCount)) {
      NodeReadInt(*t, NElements, rec);
    } else if (name == "CableDefinition") {
      std::unique_ptr<TCable> c;
      rec.CombineError(TTagComposite<TCable>("CableDefinition", &c, 0).ReadTagReader(*t));
      if (c) fOutputCable = *c;
    } else if (name == "SubArrayId") {
      NodeReadInt(*t, SubArrayId, rec);
    } else if (name == "SubArrayName") {
      SubArrayName = t->TagValue();
    } else if (name == "Children") {
      // The first Children tag counts, a further one is passed over. It is only remembered here,
      // so the children are not read when this node itself fails.
      if (children == nullptr) children = t.get();
    } else {
      // The answer is not used, so a tag that the kind does not know is skipped without an error.
      ReadKindTag(*t, rec);
    }
  }
  // A serious error makes the caller drop this node, so its children need no reading.
  if (rec.ErrCode != ecNone && rec.GetSeverity() >= esSerious) return rec;
  if (children == nullptr) return rec;
  // The children are read here rather than by the list tag's tree route, which leaves out untold a child whose
  // read gives any code, a warning included: here a warning keeps the child, and a child of no known kind or one
  // that fails seriously is left out alone and told to aDropped.
  for (const auto& e : *children) {
    const std::string& name = e->TagName();
    std::unique_ptr<TCircuitNode> node;
    if (name.find("Node Start") != std::string::npos) node = CircuitNodeFromTagName(name);
    if (!node) {
      if (aDropped != nullptr) aDropped->Add(NodeError(efCRC_UnrecognizedNodeType, name.substr(0, 80)));
      continue;
    }
    // A child that cannot be read is left out alone: its parent and its siblings stay in the tree. Its error goes
    // to aDropped rather than into this node's result, which would make the parent drop this node in turn and so
    // lose the whole tree above one damaged leaf.
    tErrorRec r = node->ReadTagReader(*e, aDropped);
    if (r.ErrCode == ecNone || r.GetSeverity() < esSerious)
      fChildren.push_back(std::move(node));
    else if (aDropped != nullptr)
      aDropped->Add(r);
  }
  return rec;
}

// ---- Kinds ----

namespace {
// The fresh node is passed with its exact type, so the kind's own CopyInst runs and copies its
// extra fields too. Arguments given to the constructors by the Clone methods are overwritten
// there.
template <class T>
std::unique_ptr<TCircuitNode> CloneNodeOf(const T& aSource, std::unique_ptr<T> aFresh) {
  aFresh->CopyInst(aSource);
  return aFresh;
}
}  // namespace

std::unique_ptr<TCircuitNode> TEmptyNode::Clone() const { return CloneNodeOf(*this, std::make_unique<TEmptyNode>()); }
std::unique_ptr<TCircuitNode> TInjectionPointNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TInjectionPointNode>());
}
std::unique_ptr<TCircuitNode> TTransformerNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TTransformerNode>(1));
}
std::unique_ptr<TCircuitNode> TInverterNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TInverterNode>(NElements));
}
std::unique_ptr<TCircuitNode> TMPPTNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TMPPTNode>(NElements));
}
std::unique_ptr<TCircuitNode> TStringNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TStringNode>(NElements));
}
std::unique_ptr<TCircuitNode> TCombinerBoxNode::Clone() const {
  return CloneNodeOf(*this, std::make_unique<TCombinerBoxNode>(NElements, CurrentType));
}

// Sums the counts of the direct children: MPPT nodes of 2 and 1 give 3, whatever this node's own
// count is.
int32_t TInverterNode::NMPPTs() const {
  int32_t n = 0;
  for (const auto& c : Children())
    if (c->Kind() == TCircuitNodeKind::ckMPPT) n += c->NElements;
  return n;
}

void TTransformerNode::CopyInst(const TCircuitNode& aSource) {
  TCircuitNode::CopyInst(aSource);
  // The common part can be copied from any kind; the cast below is valid for a transformer only.
  if (aSource.Kind() != TCircuitNodeKind::ckTransformer) return;
  const auto& t = static_cast<const TTransformerNode&>(aSource);
  OutputVoltage = t.OutputVoltage;
  STCIronLossFrac = t.STCIronLossFrac;
  STCCopperLossFrac = t.STCCopperLossFrac;
  DSNomPower = t.DSNomPower;
  DSIronLoss = t.DSIronLoss;
  DSCopperLoss = t.DSCopperLoss;
  NightDisconnect = t.NightDisconnect;
}

std::string TTransformerNode::PrintNodeProperties() const {
  auto f3 = [](double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return std::string(b);
  };
  return ", OutputVoltage=" + TPhysicalQuant(OutputVoltage, uiV).ToString() + ", STCRefPower=" + f3(STCRefPower) +
         ", STCIronLossFrac=" + f3(STCIronLossFrac) + ", STCIronLoss=" + f3(STCIronLoss) +
         ", STCCopperLossFrac=" + f3(STCCopperLossFrac) + ", DSNomPower=" + f3(DSNomPower) +
         ", DSIronLoss=" + f3(DSIronLoss) + ", DSCopperLoss=" + f3(DSCopperLoss) +
         ", NightDisconnect=" + (NightDisconnect ? "True" : "False") +
         ", IsHVTransformer=" + (IsHVTransformer ? "True" : "False");
}

// The voltage is written in volts, as the stored circuits hold it; a quantity in kV reads back all the same.
void TTransformerNode::WriteKindTags(TDOSStr& s, int32_t n) const {
  NodeLine(s, n, "OutputVoltage", TPhysicalQuant(OutputVoltage, uiV).ToString());
  const std::array<std::pair<std::string_view, double>, 7> reals{{{"STCRefPower", STCRefPower},
                                                                  {"STCIronLossFrac", STCIronLossFrac},
                                                                  {"STCIronLoss", STCIronLoss},
                                                                  {"STCCopperLossFrac", STCCopperLossFrac},
                                                                  {"DSNomPower", DSNomPower},
                                                                  {"DSIronLoss", DSIronLoss},
                                                                  {"DSCopperLoss", DSCopperLoss}}};
  // An undefined value gets no line, so the marker itself does not reach the stored text.
  for (const auto& [name, v] : reals)
    if (v != kUndefined) NodeLine(s, n, name, NodeReal5(v));
  NodeLine(s, n, "NightDisconnect", NightDisconnect ? "True" : "False");
  NodeLine(s, n, "IsHVTransformer", IsHVTransformer ? "True" : "False");
}

// True means that the tag belongs to this kind, not that its value could be read: an unreadable
// value is told in rec. An unreadable voltage becomes 0, whereas the other numbers keep what they
// had.
bool TTransformerNode::ReadKindTag(const TTagReader& t, tErrorRec& rec) {
  const std::string& n = t.TagName();
  if (n == "OutputVoltage") {
    OutputVoltage = QuantIn(t, uiV, rec);
    return true;
  }
  const std::array<std::pair<std::string_view, double*>, 7> reals{{{"STCRefPower", &STCRefPower},
                                                                   {"STCIronLossFrac", &STCIronLossFrac},
                                                                   {"STCIronLoss", &STCIronLoss},
                                                                   {"STCCopperLossFrac", &STCCopperLossFrac},
                                                                   {"DSNomPower", &DSNomPower},
                                                                   {"DSIronLoss", &DSIronLoss},
                                                                   {"DSCopperLoss", &DSCopperLoss}}};
  // The || true keeps the tag recognised even when NodeReadReal fails.
  for (const auto& [name, v] : reals)
    if (n == name) return NodeReadReal(t, *v, rec) || true;
  if (n == "NightDisconnect") {
    NightDisconnect = NodeReadBool(t);
    return true;
  }
  if (n == "IsHVTransformer") {
    IsHVTransformer = NodeReadBool(t);
    return true;
  }
  return false;
}

// The cast relies on IsEqual having compared the kinds. Voltages get a far tighter tolerance than
// the other numbers, one millionth of this node's voltage: 0.02 V at 20000 V. The floor of 1 V
// keeps it from vanishing at zero.
bool TTransformerNode::IsEqualKind(const TCircuitNode& aRef) const {
  const auto& r = static_cast<const TTransformerNode&>(aRef);
  return NodeSameReal(STCIronLossFrac, r.STCIronLossFrac) && NodeSameReal(STCCopperLossFrac, r.STCCopperLossFrac) &&
         std::fabs(OutputVoltage - r.OutputVoltage) <= 1e-6 * std::max(std::fabs(OutputVoltage), 1.0) &&
         NightDisconnect == r.NightDisconnect && NodeSameReal(DSNomPower, r.DSNomPower) &&
         NodeSameReal(DSIronLoss, r.DSIronLoss) && NodeSameReal(DSCopperLoss, r.DSCopperLoss);
}

void TCombinerBoxNode::CopyInst(const TCircuitNode& aSource) {
  TCircuitNode::CopyInst(aSource);
  if (aSource.Kind() == TCircuitNodeKind::ckCombinerBox)
    CurrentType = static_cast<const TCombinerBoxNode&>(aSource).CurrentType;
}

// cuNone gets no line; CircuitNodeFromTagName starts a combiner box with cuNone, so it comes back
// the same.
void TCombinerBoxNode::WriteKindTags(TDOSStr& s, int32_t n) const {
  if (CurrentType == TCurrent::cuAC) NodeLine(s, n, "CurrentType", "AC");
  else if (CurrentType == TCurrent::cuDC) NodeLine(s, n, "CurrentType", "DC");
}

// An unknown word leaves CurrentType as it was and is told in rec, yet the tag still counts as
// recognised.
bool TCombinerBoxNode::ReadKindTag(const TTagReader& t, tErrorRec& rec) {
  if (t.TagName() != "CurrentType") return false;
  const std::string v = TrimSpaces(t.TagValue());
  if (SameTextAscii(v, "AC")) CurrentType = TCurrent::cuAC;
  else if (SameTextAscii(v, "DC")) CurrentType = TCurrent::cuDC;
  else if (SameTextAscii(v, "None")) CurrentType = TCurrent::cuNone;
  else rec.CombineError(NodeError(ewGEN_UnrecognizedVal, "CurrentType", v.substr(0, 40)));
  return true;
}

// Called from IsEqual after its test of the kinds, which makes the cast valid.
bool TCombinerBoxNode::IsEqualKind(const TCircuitNode& aRef) const {
  return CurrentType == static_cast<const TCombinerBoxNode&>(aRef).CurrentType;
}

// Looks for the kind's name anywhere in the line, so text before or after it does not matter, but
// its case does. None of the names contains another, so the order of the tests is free; a new kind
// must keep it so. The counts of 1 stand until an NElements tag is read. Null means an unknown
// kind.
std::unique_ptr<TCircuitNode> CircuitNodeFromTagName(std::string_view aLine) {
  if (aLine.find("EmptyNode") != std::string_view::npos) return std::make_unique<TEmptyNode>();
  if (aLine.find("InjectionPointNode") != std::string_view::npos) return std::make_unique<TInjectionPointNode>();
  if (aLine.find("TransformerNode") != std::string_view::npos) return std::make_unique<TTransformerNode>(1);
  if (aLine.find("InverterNode") != std::string_view::npos) return std::make_unique<TInverterNode>(1);
  if (aLine.find("MPPTNode") != std::string_view::npos) return std::make_unique<TMPPTNode>(1);
  if (aLine.find("StringNode") != std::string_view::npos) return std::make_unique<TStringNode>(1);
  if (aLine.find("CombinerBoxNode") != std::string_view::npos)
    return std::make_unique<TCombinerBoxNode>(1, TCurrent::cuNone);
  return nullptr;
}

}  // namespace tarvik
