#include "project/circuit/system_circuit.h"

#include "util/core/error_codes.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

TSystemCircuit::TSystemCircuit(std::unique_ptr<TCircuitNode> aCircuitNode)
    : TObjPV(pvCircuit, nullptr), fCircuitNode(std::move(aCircuitNode)) {}

std::unique_ptr<TTaggedObject> TSystemCircuit::NewInstance() const { return std::make_unique<TSystemCircuit>(); }

void TSystemCircuit::InitBaseNode(std::unique_ptr<TCircuitNode> aCircuitNode) {
  Clear();
  fCircuitNode = aCircuitNode ? std::move(aCircuitNode) : std::make_unique<TInjectionPointNode>();
}

void TSystemCircuit::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const bool reading = (options & 1) != 0;
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagEnum>("PaperFormat", &PaperFormat, ind);
  TagList->AddNew<TTagEnum>("PaperOrient", &PaperOrient, ind);
  TagList->AddNew<TTagBool>("ShowLegend", &ShowLegend, ind);
  // Declared for writing only: the tree is read by ReadTagReader below, which takes an injection point for its
  // root and tells the nodes left out, where the composite's tree route would take any kind and tell nothing.
  if (!reading) TagList->AddNew<TTagComposite<TCircuitNode>>("BaseNode", &fCircuitNode, ind);
}

tErrorRec TSystemCircuit::ReadBody(TDOSStr& stream) {
  TTagReader tree("SystemCircuit");
  tree.Read(stream);
  return ReadTagReader(tree);
}

tErrorRec TSystemCircuit::ReadTagReader(const TTagReader& node) {
  tErrorRec rec = TObjPV::ReadTagReader(node);
  if (!rec.HasNoFatalError()) return rec;
  tErrorRec base;
  const TTagReader* block = node.FindChild("BaseNode");
  const TTagReader* root = block != nullptr ? block->FindChild("InjectionPointNode Start") : nullptr;
  if (root == nullptr) {
    base.SetError(efCRC_NoValidBaseNode);
  } else {
    auto ip = std::make_unique<TInjectionPointNode>();
    // Nodes that cannot be read are left out of the tree (the builder's check tells what it then lacks), and
    // said: a warning naming the first of them, the tree read all the same.
    TErrorList dropped;
    (void)ip->ReadTagReader(*root, &dropped);
    fCircuitNode = std::move(ip);
    if (dropped.Count() > 0)
      base.SetError(ewIOE_UnrecognizedTags, {},
                    "SystemCircuit: " + std::to_string(dropped.Count()) + " node(s) left out (" +
                        dropped[0].EMessage.substr(0, 120) + ");");
  }
  rec.CombineError(base);
  return rec;
}

void TSystemCircuit::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TSystemCircuit*>(&source);
  if (s == nullptr) return;
  TObjPV::CopyInst(source);
  if (s->fCircuitNode) fCircuitNode = s->fCircuitNode->Clone();
  else fCircuitNode.reset();
  PaperFormat = s->PaperFormat;
  PaperOrient = s->PaperOrient;
  ShowLegend = s->ShowLegend;
}

uint32_t TSystemCircuit::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* r = dynamic_cast<const TSystemCircuit*>(&ref);
  if (r == nullptr) return 1;
  if (PaperFormat != r->PaperFormat || PaperOrient != r->PaperOrient || ShowLegend != r->ShowLegend) return 2;
  // Two circuits without a tree are alike; one tree against none is a difference.
  if (!fCircuitNode || !r->fCircuitNode) return fCircuitNode || r->fCircuitNode ? 4u : 0u;
  return fCircuitNode->IsEqual(*r->fCircuitNode, true) ? 0u : 4u;
}

void RegisterSystemCircuitClass() {
  RegisterObjPVClass(pvCircuit, []() -> std::unique_ptr<TObjPV> {
    // The array's circuit starts with an injection point; a stored one replaces it when read.
    return std::make_unique<TSystemCircuit>(std::make_unique<TInjectionPointNode>());
  });
}

}  // namespace tarvik
