#pragma once
// The nodes of the system circuit: a tree from the grid injection point down to the strings. A node's children
// feed its input; each node carries the cable that joins its output to its parent (counted only where its kind
// allows one); a node may stand for several identical components (its count), and nodes of one sub-array carry
// its identifier and name.
//
// Stored form: a block "<Kind> Start" ... "<Kind> End" holding the base tags two spaces deeper ("NElements",
// "CableDefinition" block, "SubArrayId", "SubArrayName", "Children" block with the children four spaces deeper)
// and the kind's own tags. Read back from a tag reader tree. The cable and the children go through the generic
// object tags (a composite and a list of nodes that the node owns itself).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/circuit/wire.h"
#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

class TDOSStr;
class TTagReader;

enum class TCircuitNodeKind : uint8_t { ckEmpty, ckInjectionPoint, ckTransformer, ckInverter, ckMPPT, ckString,
                                        ckCombinerBox };

class TCircuitNode : public TCompositeTaggedObject {
 public:
  explicit TCircuitNode(int32_t aNElements = 1);
  ~TCircuitNode() override;
  TCircuitNode(const TCircuitNode&) = delete;
  TCircuitNode& operator=(const TCircuitNode&) = delete;

  std::string_view ClassName() const override { return "TCircuitNode"; }
  // A new node of the same kind.
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  virtual TCircuitNodeKind Kind() const = 0;
  // The name that opens and closes the node's stored block ("InverterNode").
  virtual std::string_view StoredName() const = 0;
  // The kind's name in dumps and tables ("Inverter").
  virtual std::string_view GetName() const = 0;
  virtual TCurrent InputCurrentType() const = 0;
  virtual TCurrent OutputCurrentType() const = 0;
  virtual bool OutputCablePossible() const { return true; }
  virtual std::string PrintNodeProperties() const { return {}; }
  // A new node of the same kind holding a copy of this one and of its subtree.
  virtual std::unique_ptr<TCircuitNode> Clone() const = 0;
  // Sub-array id and name, count, the cable where the kind has one, and clones of the source's children.
  virtual void CopyInst(const TCircuitNode& aSource);
  // Same kind, counts (with aCheckNElements), sub-array ids, cables where allowed, and children equal in any order.
  virtual bool IsEqual(const TCircuitNode& aReference, bool aCheckNElements) const;

  // ---- Tree ----
  const std::vector<std::unique_ptr<TCircuitNode>>& Children() const { return fChildren; }
  TCircuitNode* AddChild(std::unique_ptr<TCircuitNode> aChild);
  // Inserts the nodes at the front of the children, in their order.
  void AddChildren(std::vector<std::unique_ptr<TCircuitNode>> aCollection);
  // Empties the list and hands the former children to the caller.
  std::vector<std::unique_ptr<TCircuitNode>> ClearChildren();
  // Takes the child out of the list without destroying it (null when it is not a child).
  std::unique_ptr<TCircuitNode> RemoveChild(const TCircuitNode* aChild);
  void RemoveChildCompletely(const TCircuitNode* aChild) { RemoveChild(aChild); }
  // aNewNode takes all children (at the front of its own) and becomes the only child. Returns it.
  TCircuitNode* InsertOnInput(std::unique_ptr<TCircuitNode> aNewNode);
  // The child's children are appended to this node's children, the child destroyed.
  void RemoveOnlyChild(const TCircuitNode* aChild);
  bool ContainsChild(const TCircuitNode* aChild) const;
  bool HasChildren() const { return !fChildren.empty(); }
  int32_t NChildren() const { return static_cast<int32_t>(fChildren.size()); }
  TCircuitNode* GetFirstChild() const { return fChildren.empty() ? nullptr : fChildren.front().get(); }

  // ---- Sub-arrays ----
  bool ContainsSubArrayId(int32_t aSubArrayId) const;
  // The distinct positive ids of the subtree, children before their parent, each at its first occurrence.
  std::vector<int32_t> GetSubArrayIds() const;
  // Nodes whose id is in the dictionary take its name; true when any name changed.
  bool UpdateSubArrayNames(const std::map<int32_t, std::string>& aNameDict);

  // ---- Cable ----
  const TCable& Cable() const { return fOutputCable; }
  TCable& Cable() { return fOutputCable; }
  void SetCable(const TCable& aCable) { fOutputCable = aCable; }
  // The output cable's resistance is above 0.001 mΩ (its length or resistance tells one).
  bool CableDefined() const;
  bool ChildCableDefined() const;

  // ---- Dump and stored form ----
  std::string PrintNode(const std::string& aIndent) const;
  void Write(TDOSStr& aStream, int32_t aIndent) const;
  // The block at NSPIndent.
  int Write(TDOSStr& aStream) override;
  std::string WriteToString(int32_t aIndent) const;
  // Reads the node's tags and children from its entry ("<Kind> Start"); the error of its own tags comes back.
  // An entry of no known kind, or a child whose own tags fail seriously, is left out with its subtree (its
  // parent and siblings stay) and its error goes to aDropped.
  tErrorRec ReadTagReader(const TTagReader& aEntry, TErrorList* aDropped);
  // The same without telling what was left out; a block holding one entry (the base node's) reads that entry.
  tErrorRec ReadTagReader(const TTagReader& aNode) override;
  // The node's entry from the stream, its opening line first; ewIOF_EndOfList, the line left unread, when the
  // next line opens no entry of the node's kind.
  tErrorRec Read(TDOSStr& aStream) override;

  int32_t NElements = 1;
  int32_t SubArrayId = -1;
  std::string SubArrayName;
  int32_t NodeId() const { return fNodeId; }

 protected:
  // The kind's own tags, at the node's indentation; and one of them read (false when the name is not the kind's).
  virtual void WriteKindTags(TDOSStr& /*aStream*/, int32_t /*aIndent*/) const {}
  virtual bool ReadKindTag(const TTagReader& /*aTag*/, tErrorRec& /*aRec*/) { return false; }
  // The older count tag ("NInverters"); empty for kinds without one.
  virtual std::string_view OldCountTag() const { return {}; }
  // The kind's own fields compared (same kind assured).
  virtual bool IsEqualKind(const TCircuitNode& /*aReference*/) const { return true; }

 private:
  std::vector<std::unique_ptr<TCircuitNode>> fChildren;
  TCable fOutputCable;
  int32_t fNodeId;
};

class TEmptyNode final : public TCircuitNode {
 public:
  TEmptyNode() = default;
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckEmpty; }
  std::string_view StoredName() const override { return "EmptyNode"; }
  std::string_view GetName() const override { return "Empty Node"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuNone; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuNone; }
  bool OutputCablePossible() const override { return false; }
  std::unique_ptr<TCircuitNode> Clone() const override;
};

class TInjectionPointNode final : public TCircuitNode {
 public:
  TInjectionPointNode() = default;
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckInjectionPoint; }
  std::string_view StoredName() const override { return "InjectionPointNode"; }
  std::string_view GetName() const override { return "InjectionPoint"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuAC; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuNone; }
  bool OutputCablePossible() const override { return false; }
  std::unique_ptr<TCircuitNode> Clone() const override;
};

class TTransformerNode final : public TCircuitNode {
 public:
  static constexpr double kUndefined = -9999;
  explicit TTransformerNode(int32_t aNTransformers = 1) : TCircuitNode(aNTransformers) {}
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckTransformer; }
  std::string_view StoredName() const override { return "TransformerNode"; }
  std::string_view GetName() const override { return "Transformer"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuAC; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuAC; }
  std::string PrintNodeProperties() const override;
  std::unique_ptr<TCircuitNode> Clone() const override;
  // Also the output voltage, the loss fractions, the data-sheet values and the night disconnection; the
  // reference power, iron loss and high-voltage flag are the builder's to set again.
  void CopyInst(const TCircuitNode& aSource) override;

  // V; 0 while not set. A plain value in volts: every reader (builder, table, diagram, dialog) works in volts.
  double OutputVoltage = 0;
  double STCRefPower = kUndefined, STCIronLossFrac = kUndefined, STCIronLoss = kUndefined,
         STCCopperLossFrac = kUndefined;
  double DSNomPower = kUndefined, DSIronLoss = kUndefined, DSCopperLoss = kUndefined;
  bool NightDisconnect = false;
  bool IsHVTransformer = false;

 protected:
  void WriteKindTags(TDOSStr& aStream, int32_t aIndent) const override;
  bool ReadKindTag(const TTagReader& aTag, tErrorRec& aRec) override;
  std::string_view OldCountTag() const override { return "NTransformers"; }
  bool IsEqualKind(const TCircuitNode& aReference) const override;
};

class TInverterNode final : public TCircuitNode {
 public:
  explicit TInverterNode(int32_t aNInverters = 1) : TCircuitNode(aNInverters) {}
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckInverter; }
  std::string_view StoredName() const override { return "InverterNode"; }
  std::string_view GetName() const override { return "Inverter"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuDC; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuAC; }
  std::unique_ptr<TCircuitNode> Clone() const override;
  // The sum of the counts of the direct MPPT children.
  int32_t NMPPTs() const;

 protected:
  std::string_view OldCountTag() const override { return "NInverters"; }
};

class TMPPTNode final : public TCircuitNode {
 public:
  explicit TMPPTNode(int32_t aNMPPTs = 1) : TCircuitNode(aNMPPTs) {}
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckMPPT; }
  std::string_view StoredName() const override { return "MPPTNode"; }
  std::string_view GetName() const override { return "MPPT"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuDC; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuDC; }
  bool OutputCablePossible() const override { return false; }
  std::unique_ptr<TCircuitNode> Clone() const override;

 protected:
  std::string_view OldCountTag() const override { return "NMPPTs"; }
};

class TStringNode final : public TCircuitNode {
 public:
  explicit TStringNode(int32_t aNStrings = 1) : TCircuitNode(aNStrings) {}
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckString; }
  std::string_view StoredName() const override { return "StringNode"; }
  std::string_view GetName() const override { return "String"; }
  TCurrent InputCurrentType() const override { return TCurrent::cuNone; }
  TCurrent OutputCurrentType() const override { return TCurrent::cuDC; }
  std::unique_ptr<TCircuitNode> Clone() const override;

 protected:
  std::string_view OldCountTag() const override { return "NStrings"; }
};

class TCombinerBoxNode final : public TCircuitNode {
 public:
  explicit TCombinerBoxNode(int32_t aNCombiners = 1, TCurrent aCurrentType = TCurrent::cuNone)
      : TCircuitNode(aNCombiners), CurrentType(aCurrentType) {}
  TCircuitNodeKind Kind() const override { return TCircuitNodeKind::ckCombinerBox; }
  std::string_view StoredName() const override { return "CombinerBoxNode"; }
  std::string_view GetName() const override { return "CombinerBox"; }
  TCurrent InputCurrentType() const override { return CurrentType; }
  TCurrent OutputCurrentType() const override { return CurrentType; }
  std::unique_ptr<TCircuitNode> Clone() const override;
  void CopyInst(const TCircuitNode& aSource) override;

  TCurrent CurrentType;

 protected:
  void WriteKindTags(TDOSStr& aStream, int32_t aIndent) const override;
  bool ReadKindTag(const TTagReader& aTag, tErrorRec& aRec) override;
  bool IsEqualKind(const TCircuitNode& aReference) const override;
};

// The node of a stored start line: the first kind name the line holds decides; null for none.
std::unique_ptr<TCircuitNode> CircuitNodeFromTagName(std::string_view aLine);

// The generic object tags make the node of the kind an entry names.
template <>
struct TTaggedItemFactory<TCircuitNode> {
  // The node of the next non-empty line when it opens an entry ("InverterNode Start"; the line is left unread);
  // none at any other line.
  static std::unique_ptr<TCircuitNode> New(TDOSStr& aStream);
  // The node of an entry; for a block holding one entry (the base node's), the node of that entry.
  static std::unique_ptr<TCircuitNode> New(const TTagReader& aNode);
};

// How many node ids are in use (nodes alive in the process).
size_t CircuitNodeIdsInUse();

}  // namespace tarvik
