#include "project/circuit/circuit_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/error_codes.h"
#include "util/math/accumulators.h"

namespace tarvik {

namespace {

bool BuilderSameReal(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(std::fabs(a), std::fabs(b)); }

void AddInfo(TErrorList& e, TErrorCode c) { e.Add(c, {}); }

TWireMaterial LayoutMetal(const TStringWiringLayout& w) { return w.TypeMetal == 2 ? wmAluminium : wmCopper; }

bool SubArrayWiring(const TSubArray& sa, TStringWiringLayout& w) {
  return sa.usesWiringLExpCalc() && sa.WiringResistance && sa.WiringResistance->StringWiringLayout(w);
}

int32_t NbMPPTOf(const TSubArray& sa) {
  const int32_t n = sa.Inverter ? sa.Inverter->NbMPPT : 1;
  return n > 0 ? n : 1;
}

bool IsKind(const TCircuitNode* n, TCircuitNodeKind k) { return n != nullptr && n->Kind() == k; }

// Descendants before their node, siblings in order.
template <class F>
void PostOrder(TCircuitNode& n, F&& f) {
  for (const auto& c : n.Children()) PostOrder(*c, f);
  f(n);
}

// The string nodes below a node, not descending into string nodes.
void CollectStrings(TCircuitNode& n, std::vector<TCircuitNode*>& out) {
  for (const auto& c : n.Children()) {
    if (c->Kind() == TCircuitNodeKind::ckString) out.push_back(c.get());
    else CollectStrings(*c, out);
  }
}

// Every node's parent, for the walks that look up many parents on a tree that stands still.
using TParentMap = std::unordered_map<const TCircuitNode*, TCircuitNode*>;
TParentMap ParentsOf(TCircuitNode* aBase) {
  TParentMap m;
  if (aBase == nullptr) return m;
  std::vector<TCircuitNode*> stack{aBase};
  while (!stack.empty()) {
    TCircuitNode* n = stack.back();
    stack.pop_back();
    for (const auto& c : n->Children()) {
      m[c.get()] = n;
      stack.push_back(c.get());
    }
  }
  return m;
}
TCircuitNode* ParentIn(const TParentMap& m, const TCircuitNode* n) {
  auto it = m.find(n);
  return it == m.end() ? nullptr : it->second;
}

// The product of the counts from a node's parent up to and including the nearest inverter (the root without one).
// A level of no elements stands for no strings: a zeroed inverter or MPPT level then shows as missing strings. The
// product is held at the largest 32-bit count rather than let wrap into a small or negative one.
int32_t AncestorProduct(const TParentMap& m, const TCircuitNode* n) {
  int64_t k = 1;
  for (const TCircuitNode* p = ParentIn(m, n); p != nullptr; p = ParentIn(m, p)) {
    k *= std::max<int32_t>(p->NElements, 0);
    if (k > 2147483647) return 2147483647;
    if (p->Kind() == TCircuitNodeKind::ckInverter) break;
  }
  return static_cast<int32_t>(k);
}

}  // namespace

TCircuitBuilder::TCircuitBuilder(TMainArray* aMainArray) : fMainArray(aMainArray) {}

TSystemCircuit* TCircuitBuilder::Circuit() const {
  return fMainArray != nullptr ? dynamic_cast<TSystemCircuit*>(fMainArray->SystemCircuit.get()) : nullptr;
}

namespace {
template <class T>
std::vector<std::string> TypeNames(const std::vector<T*>& aTypes) {
  std::vector<std::string> out;
  for (const T* t : aTypes)
    out.push_back(t != nullptr && t->Commercial ? t->Commercial->Manufacturer + ", " + t->Commercial->Model
                                                : std::string(", "));
  return out;
}
}  // namespace

std::vector<std::string> TCircuitBuilder::GetAllPVModuleTypes() const {
  return fMainArray != nullptr ? TypeNames(fMainArray->CreatModuleTypesList(false).Items) : std::vector<std::string>{};
}

std::vector<std::string> TCircuitBuilder::GetAllInverterTypes() const {
  return fMainArray != nullptr ? TypeNames(fMainArray->InverterTypes(false, false).Items) : std::vector<std::string>{};
}

double TCircuitBuilder::GetInverterPower(int32_t aSubArrayId) const {
  const TSubArray* sa = fMainArray != nullptr ? fMainArray->SubArrayById(aSubArrayId) : nullptr;
  return sa != nullptr && sa->Inverter && sa->Inverter->Converter ? sa->Inverter->Converter->PNomConv : 0.0;
}

double TCircuitBuilder::GetInverterPower(const TCircuitNode* aInverterNode) const {
  if (aInverterNode == nullptr) return 0.0;
  if (aInverterNode->SubArrayId >= 0) return GetInverterPower(aInverterNode->SubArrayId);
  const std::vector<int32_t> ids = aInverterNode->GetSubArrayIds();
  return ids.empty() ? 0.0 : GetInverterPower(ids.front());
}

TObjPV* TCircuitBuilder::GetVCalcul() const { return fMainArray != nullptr ? fMainArray->VCalculParent() : nullptr; }

TInjectionPointNode* TCircuitBuilder::GetInjectionPointNode() const {
  return dynamic_cast<TInjectionPointNode*>(GetBaseNode());
}

bool TCircuitBuilder::ContainsEmptyNode(const TCircuitNode* aNode) {
  if (aNode == nullptr) return false;
  if (aNode->Kind() == TCircuitNodeKind::ckEmpty) return true;
  return std::any_of(aNode->Children().begin(), aNode->Children().end(),
                     [](const std::unique_ptr<TCircuitNode>& c) { return ContainsEmptyNode(c.get()); });
}

tPaperFormat TCircuitBuilder::GetPaperFormat() const {
  const TSystemCircuit* c = Circuit();
  return c != nullptr ? c->PaperFormat : TSystemCircuit().PaperFormat;
}
void TCircuitBuilder::SetPaperFormat(tPaperFormat aPaperFormat) {
  if (TSystemCircuit* c = Circuit()) c->PaperFormat = aPaperFormat;
}
tPaperOrient TCircuitBuilder::GetPaperOrient() const {
  const TSystemCircuit* c = Circuit();
  return c != nullptr ? c->PaperOrient : TSystemCircuit().PaperOrient;
}
void TCircuitBuilder::SetPaperOrient(tPaperOrient aPaperOrient) {
  if (TSystemCircuit* c = Circuit()) c->PaperOrient = aPaperOrient;
}
bool TCircuitBuilder::GetShowLegend() const {
  const TSystemCircuit* c = Circuit();
  return c != nullptr ? c->ShowLegend : TSystemCircuit().ShowLegend;
}
void TCircuitBuilder::SetShowLegend(bool aShowLegend) {
  if (TSystemCircuit* c = Circuit()) c->ShowLegend = aShowLegend;
}

TCircuitNode* TCircuitBuilder::GetBaseNode() const {
  TSystemCircuit* c = Circuit();
  return c != nullptr ? c->BaseNode() : nullptr;
}

TTransformerNode* TCircuitBuilder::GetHVTransfoNode() const {
  TCircuitNode* b = GetBaseNode();
  if (b == nullptr || b->NChildren() != 1) return nullptr;
  TCircuitNode* c = b->GetFirstChild();
  if (!IsKind(c, TCircuitNodeKind::ckTransformer)) return nullptr;
  auto* t = static_cast<TTransformerNode*>(c);
  return t->IsHVTransformer ? t : nullptr;
}

TTransformerNodeArray TCircuitBuilder::GetMVTransfoNodes() const {
  TTransformerNodeArray v;
  if (TCircuitNode* b = GetBaseNode())
    PostOrder(*b, [&](TCircuitNode& n) {
      if (n.Kind() == TCircuitNodeKind::ckTransformer && !static_cast<TTransformerNode&>(n).IsHVTransformer)
        v.push_back(static_cast<TTransformerNode*>(&n));
    });
  return v;
}

TCircuitNode* TCircuitBuilder::GetParentNode(const TCircuitNode* aNode) const {
  TCircuitNode* b = GetBaseNode();
  if (b == nullptr || aNode == nullptr || aNode == b) return nullptr;
  // An explicit stack: trees of thousands of strings stay off the call stack.
  std::vector<TCircuitNode*> stack{b};
  while (!stack.empty()) {
    TCircuitNode* n = stack.back();
    stack.pop_back();
    for (const auto& c : n->Children()) {
      if (c.get() == aNode) return n;
      stack.push_back(c.get());
    }
  }
  return nullptr;
}

int32_t TCircuitBuilder::GetStringMultiplicity(const TCircuitNode* aStringNode) const {
  return AncestorProduct(ParentsOf(GetBaseNode()), aStringNode);
}

std::vector<TCircuitNode*> TCircuitBuilder::GetNodes(TCircuitNodeKind aKind, int32_t aSubArrayId) const {
  std::vector<TCircuitNode*> v;
  if (TCircuitNode* b = GetBaseNode())
    PostOrder(*b, [&](TCircuitNode& n) {
      if (&n != b && n.Kind() == aKind && (aSubArrayId < 0 || n.SubArrayId == aSubArrayId)) v.push_back(&n);
    });
  return v;
}

void TCircuitBuilder::DefineCable(TCable& aCable, double aLength, int32_t aNoWire, TWireMaterial aMaterial) {
  aCable.SetLength(aLength);
  TWire w = aCable.WireType();
  w.SetMaterial(aMaterial);
  // Every wire number 1..33 keeps its own section (33 is 100000 mm², not the default 35 mm²): the node's cable
  // is the very wire whose loss the array's wiring computes, so the circuit's table agrees with it.
  const TStdCrossect s = StdCrossectOfWireNo(aNoWire);
  w.SetStdCrosSect(s == scsNone ? scsISO60228_35 : s);
  if (w.CustomResPerLength()) w.SetCustomResPerLength(false);
  aCable.SetWireType(w);
}

// ---- Transformer values ----

namespace {
struct TTrfValues {
  double V = 0;
  bool Night = false;
  double Ref = TTransformerNode::kUndefined, Iron = TTransformerNode::kUndefined,
         IronFrac = TTransformerNode::kUndefined, CopperFrac = TTransformerNode::kUndefined;
  double DSNom = TTransformerNode::kUndefined, DSIron = TTransformerNode::kUndefined,
         DSCopper = TTransformerNode::kUndefined;
  TCable Cable;
};

void ApplyTrf(TTransformerNode& n, const TTrfValues& v, bool& changed) {
  if (!BuilderSameReal(n.OutputVoltage, v.V) || n.NightDisconnect != v.Night) {
    n.OutputVoltage = v.V;
    n.NightDisconnect = v.Night;
    changed = true;
  }
  if (!BuilderSameReal(n.STCRefPower, v.Ref) || !BuilderSameReal(n.STCIronLoss, v.Iron) ||
      !BuilderSameReal(n.STCIronLossFrac, v.IronFrac) || !BuilderSameReal(n.STCCopperLossFrac, v.CopperFrac)) {
    n.STCRefPower = v.Ref;
    n.STCIronLoss = v.Iron;
    n.STCIronLossFrac = v.IronFrac;
    n.STCCopperLossFrac = v.CopperFrac;
    changed = true;
  }
  if (!BuilderSameReal(n.DSNomPower, v.DSNom) || !BuilderSameReal(n.DSIronLoss, v.DSIron) ||
      !BuilderSameReal(n.DSCopperLoss, v.DSCopper)) {
    n.DSNomPower = v.DSNom;
    n.DSIronLoss = v.DSIron;
    n.DSCopperLoss = v.DSCopper;
    changed = true;
  }
  if (!n.Cable().IsEqual(v.Cable)) {
    n.SetCable(v.Cable);
    changed = true;
  }
}
}  // namespace

void TCircuitBuilder::UpdateMVTransfoNode(TTransformerNode& aNode, TErrorList& aErrors) const {
  const TMainArray& a = *fMainArray;
  bool changed = false;
  // At least one: a count of 0 would leave a node of no transformer and a reference power divided by zero.
  const int32_t nt = std::max<int32_t>(a.MVNbTransfos, 1);
  if (aNode.SubArrayId != -1 || aNode.NElements != nt) {
    aNode.SubArrayId = -1;
    aNode.NElements = nt;
    changed = true;
  }
  TTrfValues v;
  // The node keeps the voltage in volts (the diagram and the dump show kV above 1000 V). PAC_Ref is the array's AC
  // power at STC; the array holds the iron loss as a fraction of it only, so the loss in kW is made from the two.
  v.V = a.VAC_Trf_MV;
  v.Night = a.UsesTrfNightDisconnect();
  v.Ref = a.PAC_Ref / nt;
  v.IronFrac = a.MVTrfIronLossFrac;
  v.Iron = v.Ref * a.MVTrfIronLossFrac;
  v.CopperFrac = a.MVTrfResLossFrac;
  v.DSNom = a.MVTrfDSNomPower;
  v.DSIron = a.MVTrfDSIronLoss;
  v.DSCopper = a.MVTrfDSCopperLoss;
  DefineCable(v.Cable, a.MVWireLength, a.MVWireNoSect, a.MVWireMetal);
  ApplyTrf(aNode, v, changed);
  if (changed) AddInfo(aErrors, eiCRC_CircuitValuesChanged);
}

void TCircuitBuilder::UpdateSubArrayMVTransfoNode(TTransformerNode& aNode, const TSubArray& s,
                                                  TErrorList& aErrors) const {
  const TMainArray& a = *fMainArray;
  bool changed = false;
  // The name is kept in step too: the diagram labels the transformer with its sub-array.
  if (aNode.SubArrayId != s.SubArrayID || aNode.NElements != 1 || aNode.SubArrayName != s.Comment) {
    aNode.SubArrayId = s.SubArrayID;
    aNode.SubArrayName = s.Comment;
    aNode.NElements = 1;
    changed = true;
  }
  TTrfValues v;
  v.V = a.VAC_Trf_MV;
  v.Night = a.UsesTrfNightDisconnect();
  v.Ref = s.PAC_Ref;
  v.IronFrac = s.MVTrfIronLossFrac;
  v.Iron = s.PAC_Ref * s.MVTrfIronLossFrac;
  v.CopperFrac = s.MVTrfResLossFrac;
  v.DSNom = s.MVTrfDSNomPower;
  v.DSIron = s.MVTrfDSIronLoss;
  v.DSCopper = s.MVTrfDSCopperLoss;
  DefineCable(v.Cable, s.MVWireLength, a.MVWireNoSect, a.MVWireMetal);
  ApplyTrf(aNode, v, changed);
  if (changed) AddInfo(aErrors, eiCRC_CircuitValuesChanged);
}

void TCircuitBuilder::UpdateHVTransfoNode(TTransformerNode& aNode, TErrorList& aErrors) const {
  const TMainArray& a = *fMainArray;
  bool changed = false;
  if (!aNode.IsHVTransformer) {
    aNode.IsHVTransformer = true;
    changed = true;
  }
  TTrfValues v;
  v.V = a.VAC_Trf_HV;
  v.Night = a.UsesTrfNightDisconnect();
  v.Ref = a.PAC_Ref;
  // The array keeps no STC loss fractions for its HV transformer (its losses come from the data sheet values
  // alone), so its iron and copper loss at STC stay undefined.

  v.DSNom = a.HVTrfDSNomPower;
  v.DSIron = a.HVTrfDSIronLoss;
  v.DSCopper = a.HVTrfDSCopperLoss;
  DefineCable(v.Cable, a.HVWireLength, a.HVWireNoSect, a.HVWireMetal);
  ApplyTrf(aNode, v, changed);
  if (changed) AddInfo(aErrors, eiCRC_CircuitValuesChanged);
}

// ---- Building anew ----

void TCircuitBuilder::DefineInverterACCable(TCircuitNode& n, const TSubArray& s) const {
  const TMainArray& a = *fMainArray;
  if (a.IsResACByInverter())
    DefineCable(n.Cable(), s.ACWireLength, s.ACWireNoSect, wmCopper);
  else if (a.IsResACDefined())
    DefineCable(n.Cable(), a.ACWireLength, a.ACWireNoSect, a.ACWireMetal);
}

std::unique_ptr<TCircuitNode> TCircuitBuilder::BuildStringWiring(std::unique_ptr<TCircuitNode> S,
                                                                 const TSubArray& A) {
  TStringWiringLayout w;
  if (!SubArrayWiring(A, w)) {
    S->Cable().SetResistance(A.RSCablageCh / 1000.0);
    return S;
  }
  const TWireMaterial metal = LayoutMetal(w);
  if (w.TypeLayout == 1) {
    auto C = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC);
    DefineCable(S->Cable(), w.LongString, w.NoSect[1], metal);
    DefineCable(C->Cable(), w.LongChamp, w.NoSect[3], metal);
    C->AddChild(std::move(S));
    return C;
  }
  if (w.TypeLayout == 2) {
    const int32_t n = std::max(A.NInvMPPT * A.NInverter, 1);
    const int32_t g = std::min(w.NGroupP / n, 255);
    S->NElements = S->NElements / std::max(1, g);
    auto C = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC);
    auto G = std::make_unique<TCombinerBoxNode>(g, TCurrent::cuDC);
    DefineCable(S->Cable(), w.LongString, w.NoSect[1], metal);
    DefineCable(G->Cable(), w.LongGroup, w.NoSect[2], metal);
    DefineCable(C->Cable(), w.LongChamp, w.NoSect[3], metal);
    G->AddChild(std::move(S));
    C->AddChild(std::move(G));
    return C;
  }
  return S;
}

void TCircuitBuilder::BuildSubArrayBranch(const TSubArray& A, TCircuitNode& aParent, TErrorList& aErrors) {
  if (!A.Inverter) return;
  TCircuitNode* P = &aParent;
  if (A.IsMVTransfoDefined()) {
    auto t = std::make_unique<TTransformerNode>(1);
    UpdateSubArrayMVTransfoNode(*t, A, aErrors);
    P->AddChild(std::move(t));
    P = P->Children().back().get();
  }
  const int32_t k = A.NInverterTotI();
  const int32_t d = k < 2 ? 1 : k;
  // The strings spread exactly: r inverters take one string more than the others.
  const int32_t q = A.NStringCh / d, r = A.NStringCh % d;
  const int32_t nbMPPT = NbMPPTOf(A);
  auto stringPart = [&](int32_t nStr) {
    auto str = std::make_unique<TStringNode>(nStr);
    str->SubArrayId = A.SubArrayID;
    str->SubArrayName = A.Comment;
    return BuildStringWiring(std::move(str), A);
  };
  auto group = [&](int32_t nInv, int32_t nStr) {
    auto inv = std::make_unique<TInverterNode>(nInv);
    inv->SubArrayId = A.SubArrayID;
    inv->SubArrayName = A.Comment;
    DefineInverterACCable(*inv, A);
    if (A.IsMultiMPPT()) {
      // The inverter's strings spread exactly over its inputs: 11 strings on 2 inputs are 6 and 5, none lost.
      TElementGrouping g(nStr, nbMPPT);
      auto input = [&](int32_t nInputs, int32_t nStrings) {
        auto m = std::make_unique<TMPPTNode>(nInputs);
        m->SubArrayId = A.SubArrayID;
        m->SubArrayName = A.Comment;
        m->AddChild(stringPart(nStrings));
        inv->AddChild(std::move(m));
      };
      if (nStr < nbMPPT) {
        // Fewer strings than inputs: the inputs that take one string, and those left without.
        if (nStr > 0) input(nStr, 1);
        input(nbMPPT - nStr, 0);
      } else {
        input(g.GetNGroup1(), g.GetNElem1());
        if (!g.SingleGroupSize() && g.GetNGroup2() > 0) input(g.GetNGroup2(), g.GetNElem2());
      }
    } else {
      inv->AddChild(stringPart(nStr));
    }
    P->AddChild(std::move(inv));
  };
  group(k - r, q);
  if (r > 0) group(r, q + 1);
}

void TCircuitBuilder::BuildUnbalancedPair(const TSubArray& M, const TSubArray& S, TCircuitNode& aParent,
                                          TErrorList& aErrors) {
  TCircuitNode* P = &aParent;
  if (M.IsMVTransfoDefined()) {
    auto t = std::make_unique<TTransformerNode>(1);
    UpdateSubArrayMVTransfoNode(*t, M, aErrors);
    P->AddChild(std::move(t));
    P = P->Children().back().get();
  }
  const int32_t k = M.NMPPTInputs();
  const int32_t d = k > 0 ? k : 1;
  auto inv = std::make_unique<TInverterNode>(k);
  inv->SubArrayName = M.Comment + "; " + S.Comment;
  DefineInverterACCable(*inv, M);
  for (const TSubArray* x : {&M, &S}) {
    auto m = std::make_unique<TMPPTNode>(1);
    m->SubArrayId = x->SubArrayID;
    m->SubArrayName = x->Comment;
    auto str = std::make_unique<TStringNode>(x->NStringCh / d);
    str->SubArrayId = x->SubArrayID;
    str->SubArrayName = x->Comment;
    m->AddChild(BuildStringWiring(std::move(str), *x));
    inv->AddChild(std::move(m));
  }
  P->AddChild(std::move(inv));
}

namespace {

// The sub-arrays of one power-sharing configuration, by inverter file then configuration id in sub-array order.
struct TSharingConfig {
  std::string InverterFile;
  int32_t ConfigId = -1;
  std::vector<const TSubArray*> Members;
  std::vector<int32_t> Positions;  // 1-based places in the array
};

std::vector<TSharingConfig> SharingConfigs(const TMainArray& a) {
  std::vector<TSharingConfig> out;
  std::vector<std::string> files;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray& s = *a.SubArray(i);
    if (s.Inverter && s.AllowsPNomSharing(true) && !s.NomFInverter.empty() &&
        std::find(files.begin(), files.end(), s.NomFInverter) == files.end())
      files.push_back(s.NomFInverter);
  }
  for (const std::string& file : files) {
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      if (s.NomFInverter != file || !s.AllowsPNomSharing(true) || s.PNomSharingConfigId() < 0) continue;
      if (std::find(ids.begin(), ids.end(), s.PNomSharingConfigId()) == ids.end()) ids.push_back(s.PNomSharingConfigId());
    }
    for (int32_t id : ids) {
      TSharingConfig c{file, id, {}, {}};
      for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
        const TSubArray& s = *a.SubArray(i);
        if (s.NomFInverter == file && s.AllowsPNomSharing(true) &&
            s.PNomSharingConfigId() == id) {
          c.Members.push_back(&s);
          c.Positions.push_back(i);
        }
      }
      if (!c.Members.empty()) out.push_back(std::move(c));
    }
  }
  return out;
}

// A configuration whose inputs make whole shared inverters, each member on as many inputs of each, and whose
// shares of the nominal power add up to the inverters' power: the checks of the power sharing's own verification
// of a configuration, made here on the sub-arrays because the circuit is built from a read-only array, while the
// sharing service works through views that may set the sub-arrays' shares and configuration ids.
bool SharingConfigHolds(const TSharingConfig& c) {
  const TSubArray& first = *c.Members.front();
  const int32_t n = first.Inverter ? first.Inverter->NbMPPT : 0;
  int32_t sumN = 0;
  double share = 0;
  for (const TSubArray* s : c.Members) {
    if (s->NomFInverter != first.NomFInverter) return false;
    sumN += s->NInvMPPT;
    const double pConv = s->Inverter && s->Inverter->Converter ? s->Inverter->Converter->PNomConv : 0.0;
    if (pConv > 1e-9) share += s->PNomAC_InMPPT / pConv * s->NInvMPPT;
  }
  if (n <= 0 || sumN % n != 0) return false;
  const int32_t k = sumN / n;
  for (const TSubArray* s : c.Members)
    if (k == 0 || s->NInvMPPT % k != 0) return false;
  if (sumN > 0) {
    const double x = share / sumN * n;
    if (std::fabs(x - 1) > std::max(0.01, 0.001 * std::max(std::fabs(x), 1.0))) return false;
  }
  return true;
}

}  // namespace

void TCircuitBuilder::BuildPowerSharingBranch(const std::vector<const TSubArray*>& aGroup, TCircuitNode& aParent,
                                              TErrorList& aErrors) {
  if (aGroup.empty() || aGroup.front() == nullptr || !aGroup.front()->Inverter) return;
  TCircuitNode* P = &aParent;
  for (const TSubArray* x : aGroup)
    if (x->IsMVTransfoDefined()) {
      auto t = std::make_unique<TTransformerNode>(1);
      UpdateSubArrayMVTransfoNode(*t, *x, aErrors);
      P->AddChild(std::move(t));
      P = P->Children().back().get();
      break;
    }
  const int32_t m = NbMPPTOf(*aGroup.front());
  int32_t t = 0;
  for (const TSubArray* x : aGroup) t += x->NMPPTInputs();
  const int32_t k = t / m;
  auto inv = std::make_unique<TInverterNode>(k);
  inv->SubArrayId = aGroup.front()->SubArrayID;
  inv->SubArrayName = aGroup.front()->Comment;
  for (size_t i = 1; i < aGroup.size(); ++i) {
    inv->SubArrayId = -1;
    inv->SubArrayName += "; " + aGroup[i]->Comment;
  }
  const int32_t perInv = std::max(k, 1);
  for (const TSubArray* x : aGroup) {
    const int32_t g = x->NMPPTInputs() / perInv, e = x->NStringCh / perInv;
    auto input = [&](int32_t nInputs, int32_t nStrings) {
      auto mppt = std::make_unique<TMPPTNode>(nInputs);
      mppt->SubArrayId = x->SubArrayID;
      mppt->SubArrayName = x->Comment;
      auto str = std::make_unique<TStringNode>(nStrings);
      str->SubArrayId = x->SubArrayID;
      str->SubArrayName = x->Comment;
      mppt->AddChild(std::move(str));
      inv->AddChild(std::move(mppt));
    };
    // Fewer strings than inputs: the inputs that take one string, and those left without.
    if (e < g) {
      if (e > 0) input(e, 1);
      input(g - e, 0);
      continue;
    }
    const TElementGrouping grouping(e, std::max(g, 1));
    input(grouping.GetNGroup1(), grouping.GetNElem1());
    if (!grouping.SingleGroupSize() && grouping.GetNGroup2() > 0) input(grouping.GetNGroup2(), grouping.GetNElem2());
  }
  P->AddChild(std::move(inv));
}

void TCircuitBuilder::BuildPowerSharing(TCircuitNode* aTop, TCircuitNode* aCommon, bool aPerSubArrayMV,
                                        std::vector<bool>& aPlaced, TErrorList& aErrors) {
  const TMainArray& a = *fMainArray;
  if (!a.AllowsPNomSharing() || !a.UsesPNomSharing()) return;
  for (const TSharingConfig& c : SharingConfigs(a)) {
    TCircuitNode* parent = ParentForBranch(aTop, aCommon, aPerSubArrayMV, aErrors);
    for (int32_t i : c.Positions) aPlaced[static_cast<size_t>(i)] = true;
    if (SharingConfigHolds(c)) {
      BuildPowerSharingBranch(c.Members, *parent, aErrors);
    } else {
      for (const TSubArray* s : c.Members) BuildSubArrayBranch(*s, *fUnassignedNodes, aErrors);
    }
  }
}

TCircuitNode* TCircuitBuilder::ParentForBranch(TCircuitNode* aTop, TCircuitNode* aCommon, bool aPerSubArrayMV,
                                               TErrorList& aErrors) {
  if (!aPerSubArrayMV) return aCommon;
  auto t = std::make_unique<TTransformerNode>(1);
  UpdateMVTransfoNode(*t, aErrors);
  aTop->AddChild(std::move(t));
  return aTop->Children().back().get();
}

void TCircuitBuilder::BuildCircuit(TErrorList& aErrors) {
  TSystemCircuit* circuit = Circuit();
  if (circuit == nullptr) return;
  circuit->InitBaseNode();
  fUnassignedNodes = std::make_unique<TEmptyNode>();
  const TMainArray& a = *fMainArray;
  TCircuitNode* T = circuit->BaseNode();
  if (a.IsHVTransfoDefined()) {
    auto h = std::make_unique<TTransformerNode>(1);
    UpdateHVTransfoNode(*h, aErrors);
    T->AddChild(std::move(h));
    T = T->Children().back().get();
  }
  TCircuitNode* P = T;
  bool perSubArrayMV = false;
  if (a.IsMVTransfoDefined()) {
    if (a.MVNbTransfos == a.NSubArrays()) {
      perSubArrayMV = true;
    } else {
      auto m = std::make_unique<TTransformerNode>(a.MVNbTransfos);
      UpdateMVTransfoNode(*m, aErrors);
      T->AddChild(std::move(m));
      P = T->Children().back().get();
    }
  }
  std::vector<bool> placed(static_cast<size_t>(a.NSubArrays()) + 1, false);
  BuildPowerSharing(T, P, perSubArrayMV, placed, aErrors);
  const TSubArray* mainInput = nullptr;
  const TSubArray* secondaryInput = nullptr;
  bool severalMain = false, severalSecondary = false;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray& s = *a.SubArray(i);
    if (placed[static_cast<size_t>(i)] || s.IsSolarEdge()) continue;
    if (s.UsesUnbalancedMPPT() && s.UsesMainInput() && !s.IsSecondaryNotUsed()) {
      severalMain = mainInput != nullptr;
      mainInput = &s;
      continue;
    }
    if (s.UsesUnbalancedMPPT() && s.UsesSecondaryInput()) {
      severalSecondary = secondaryInput != nullptr;
      secondaryInput = &s;
      continue;
    }
    BuildSubArrayBranch(s, *ParentForBranch(T, P, perSubArrayMV, aErrors), aErrors);
    placed[static_cast<size_t>(i)] = true;
  }
  if (mainInput != nullptr && secondaryInput != nullptr && !severalMain && !severalSecondary &&
      mainInput->NMPPTInputs() == secondaryInput->NMPPTInputs()) {
    BuildUnbalancedPair(*mainInput, *secondaryInput, *ParentForBranch(T, P, perSubArrayMV, aErrors), aErrors);
    for (int32_t i = 1; i <= a.NSubArrays(); ++i)
      if (a.SubArray(i) == mainInput || a.SubArray(i) == secondaryInput) placed[static_cast<size_t>(i)] = true;
  }
  for (int32_t i = 1; i <= a.NSubArrays(); ++i)
    if (!placed[static_cast<size_t>(i)]) BuildSubArrayBranch(*a.SubArray(i), *fUnassignedNodes, aErrors);
  aErrors.RemoveDuplicates();
}

// ---- Checks ----

void TCircuitBuilder::VerifCircuit(TErrorList& aErrors) const {
  TCircuitNode* base = GetBaseNode();
  if (base == nullptr || fMainArray == nullptr) return;
  bool empty = false;
  PostOrder(*base, [&](TCircuitNode& n) { empty = empty || n.Kind() == TCircuitNodeKind::ckEmpty; });
  if (empty) aErrors.Add(ewCRC_UnassignedNodes, {});
  const TMainArray& a = *fMainArray;
  const TParentMap parents = ParentsOf(base);
  auto mismatch = [&](const std::string& what, const TSubArray& s) {
    aErrors.Add(ewCRC_CircNotMatchingSystem, "Wrong count for " + what + " in sub-array " + s.Comment + " (" +
                                                 std::to_string(s.SubArrayID) + ")",
                {}, {});
  };
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray& s = *a.SubArray(i);
    if (s.UsesMultiMPPT()) {
      int64_t n = 0;
      for (TCircuitNode* m : GetNodes(TCircuitNodeKind::ckMPPT, s.SubArrayID)) {
        const TCircuitNode* p = ParentIn(parents, m);
        n += static_cast<int64_t>(m->NElements) * (IsKind(p, TCircuitNodeKind::ckInverter) ? p->NElements : 1);
      }
      if (n != s.NMPPTInputs()) mismatch("MPPT inputs", s);
    } else {
      int64_t n = 0;
      for (TCircuitNode* v : GetNodes(TCircuitNodeKind::ckInverter, s.SubArrayID)) n += v->NElements;
      if (n != s.NInverterTotI()) mismatch("inverters", s);
    }
    int64_t n = 0;
    for (TCircuitNode* x : GetNodes(TCircuitNodeKind::ckString, s.SubArrayID))
      n += static_cast<int64_t>(x->NElements) * AncestorProduct(parents, x);
    if (n != s.NStringCh) mismatch("Strings", s);
  }
  if (!a.AllowsPNomSharing()) return;
  for (TCircuitNode* m : GetNodes(TCircuitNodeKind::ckMPPT, -1)) {
    const TCircuitNode* inv = ParentIn(parents, m);
    if (!IsKind(inv, TCircuitNodeKind::ckInverter)) continue;
    const std::vector<int32_t> ids = inv->GetSubArrayIds();
    if (ids.size() < 2) continue;
    const TSubArray* first = a.SubArrayById(ids.front());
    const int32_t c = first != nullptr ? first->PNomSharingConfigId() : -1;
    bool wrong = c == -1 || !a.UsesPNomSharing();
    for (int32_t id : ids)
      if (const TSubArray* s = a.SubArrayById(id); s != nullptr && s->PNomSharingConfigId() != c) wrong = true;
    if (wrong) {
      aErrors.Add(ewCRC_CircNotMatchingSystem, "Wrong power sharing configuration", {}, {});
      return;
    }
  }
}

// ---- Updating ----

void TCircuitBuilder::UpdateCircuit(TErrorList& aErrors) {
  TSystemCircuit* circuit = Circuit();
  if (circuit == nullptr) return;
  fComponents.Update(fMainArray, aErrors);
  if (circuit->BaseNode() == nullptr || !circuit->BaseNode()->HasChildren() ||
      circuit->BaseNode()->Kind() != TCircuitNodeKind::ckInjectionPoint)
    circuit->InitBaseNode();
  if (circuit->BaseNode()->HasChildren()) {
    RefreshCircuit(aErrors);
    VerifCircuit(aErrors);
    if (aErrors.HasWarning()) {
      aErrors.Clear();
      BuildCircuit(aErrors);
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
  } else {
    BuildCircuit(aErrors);
    AddInfo(aErrors, eiCRC_CircuitStructureChanged);
  }
  if (fUnassignedNodes) {
    if (fUnassignedNodes->HasChildren()) {
      circuit->BaseNode()->AddChild(std::move(fUnassignedNodes));
      aErrors.Add(ewCRC_UnassignedNodes, {});
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
    fUnassignedNodes.reset();
  }
  VerifCircuit(aErrors);
  if (aErrors.HasWarning()) aErrors.Add(efCRC_DiagramNotPossible, {});
  aErrors.RemoveDuplicates();
}

void TCircuitBuilder::RefreshCircuit(TErrorList& aErrors) {
  RefreshSubArrayNames(aErrors);
  RefreshHVTransfo(aErrors);
  if (aErrors.HasNoFatalError()) RefreshMVTransfos(aErrors);
  if (aErrors.HasNoFatalError()) RefreshACCables(aErrors);
  if (aErrors.HasNoFatalError()) RefreshSubArrayBranches(aErrors);
}

void TCircuitBuilder::RefreshSubArrayNames(TErrorList& aErrors) {
  std::map<int32_t, std::string> names;
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i)
    names[fMainArray->SubArray(i)->SubArrayID] = fMainArray->SubArray(i)->Comment;
  if (!GetBaseNode()->UpdateSubArrayNames(names)) return;
  AddInfo(aErrors, eiCRC_CircuitValuesChanged);
  for (TCircuitNode* inv : GetNodes(TCircuitNodeKind::ckInverter, -1)) {
    if (names.count(inv->SubArrayId) != 0) continue;
    std::string n;
    for (int32_t id : inv->GetSubArrayIds()) {
      if (!n.empty()) n += ";";
      if (auto it = names.find(id); it != names.end()) n += it->second;
    }
    inv->SubArrayName = n;
  }
}

void TCircuitBuilder::RefreshHVTransfo(TErrorList& aErrors) {
  TTransformerNode* H = GetHVTransfoNode();
  if (H == nullptr && !fMainArray->IsHVTransfoDefined()) return;
  if (fMainArray->IsHVTransfoDefined()) {
    if (H == nullptr) {
      auto t = std::make_unique<TTransformerNode>(1);
      t->IsHVTransformer = true;
      H = static_cast<TTransformerNode*>(GetBaseNode()->InsertOnInput(std::move(t)));
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
    UpdateHVTransfoNode(*H, aErrors);
    return;
  }
  GetBaseNode()->RemoveOnlyChild(H);
  AddInfo(aErrors, eiCRC_CircuitStructureChanged);
}

void TCircuitBuilder::RemoveMVTransfoNodes(TCircuitNode& aNode) {
  for (const auto& c : aNode.Children()) RemoveMVTransfoNodes(*c);
  for (;;) {
    const TCircuitNode* mv = nullptr;
    for (const auto& c : aNode.Children())
      if (c->Kind() == TCircuitNodeKind::ckTransformer && !static_cast<TTransformerNode&>(*c).IsHVTransformer)
        mv = c.get();
    if (mv == nullptr) return;
    aNode.RemoveOnlyChild(mv);
  }
}

void TCircuitBuilder::RefreshMVTransfos(TErrorList& aErrors) {
  const std::vector<TTransformerNode*> M = GetMVTransfoNodes();
  const int32_t mode = fMainArray->HasMVTransfoGlob();
  if (mode == 0) {
    if (!M.empty()) {
      RemoveMVTransfoNodes(*GetBaseNode());
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
    return;
  }
  if (mode == 1) {
    if (M.size() == 1) {
      UpdateMVTransfoNode(*M.front(), aErrors);
      return;
    }
    RemoveMVTransfoNodes(*GetBaseNode());
    AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    TCircuitNode* top = GetHVTransfoNode() != nullptr ? static_cast<TCircuitNode*>(GetHVTransfoNode()) : GetBaseNode();
    auto t = std::make_unique<TTransformerNode>(fMainArray->MVNbTransfos);
    UpdateMVTransfoNode(*t, aErrors);
    top->InsertOnInput(std::move(t));
    return;
  }
  if (static_cast<int32_t>(M.size()) == fMainArray->NSubArrays()) {
    for (TTransformerNode* t : M)
      if (const TSubArray* s = fMainArray->SubArrayById(t->SubArrayId)) UpdateSubArrayMVTransfoNode(*t, *s, aErrors);
    return;
  }
  RemoveMVTransfoNodes(*GetBaseNode());
  AddInfo(aErrors, eiCRC_CircuitStructureChanged);
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
    const TSubArray& s = *fMainArray->SubArray(i);
    TCircuitNode* P = FindSubArrayParent(s.SubArrayID);
    if (P == nullptr) continue;
    auto t = std::make_unique<TTransformerNode>(1);
    UpdateSubArrayMVTransfoNode(*t, s, aErrors);
    std::vector<const TCircuitNode*> moving;
    for (const auto& c : P->Children())
      if (c->ContainsSubArrayId(s.SubArrayID)) moving.push_back(c.get());
    for (const TCircuitNode* c : moving) t->AddChild(P->RemoveChild(c));
    P->AddChild(std::move(t));
  }
}

void TCircuitBuilder::RefreshACCables(TErrorList& aErrors) {
  const TMainArray& a = *fMainArray;
  if (!a.IsResACDefined()) {
    for (TCircuitNode* inv : GetNodes(TCircuitNodeKind::ckInverter, -1))
      if (inv->Cable().Length() > 1e-9) {
        inv->Cable().SetLength(0);
        AddInfo(aErrors, eiCRC_CircuitValuesChanged);
      }
    return;
  }
  auto refresh = [&](TCircuitNode& inv, double len, int32_t noSect) {
    TCable ref = inv.Cable();
    DefineCable(ref, len, noSect, a.ACWireMetal);
    if (!inv.Cable().IsEqual(ref)) {
      inv.SetCable(ref);
      AddInfo(aErrors, eiCRC_CircuitValuesChanged);
    }
  };
  if (a.IsResACByInverter()) {
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      for (TCircuitNode* inv : GetNodes(TCircuitNodeKind::ckInverter, s.SubArrayID))
        refresh(*inv, s.ACWireLength, s.ACWireNoSect);
    }
    return;
  }
  const TSubArray* only = a.NSubArrays() == 1 ? a.SubArray(1) : nullptr;
  for (TCircuitNode* inv : GetNodes(TCircuitNodeKind::ckInverter, -1))
    refresh(*inv, only != nullptr ? only->ACWireLength : a.ACWireLength,
            only != nullptr ? only->ACWireNoSect : a.ACWireNoSect);
}

void TCircuitBuilder::RemoveObsoleteNodes(TCircuitNode& aNode, TErrorList& aErrors) {
  std::vector<const TCircuitNode*> gone;
  for (const auto& c : aNode.Children())
    if (c->SubArrayId > 0 && fMainArray->SubArrayById(c->SubArrayId) == nullptr) gone.push_back(c.get());
  for (const TCircuitNode* c : gone) {
    aNode.RemoveChildCompletely(c);
    AddInfo(aErrors, eiCRC_CircuitStructureChanged);
  }
  for (const auto& c : aNode.Children()) RemoveObsoleteNodes(*c, aErrors);
}

TCircuitNode* TCircuitBuilder::GetInverterAttachNode() const {
  TCircuitNode* A = nullptr;
  const std::vector<TTransformerNode*> mv = GetMVTransfoNodes();
  if (fMainArray->HasMVTransfoGlob() == 1 && !mv.empty()) A = mv.front();
  else if (TTransformerNode* h = GetHVTransfoNode()) A = h;
  else A = GetBaseNode();
  if (A->NChildren() == 1 && A->GetFirstChild()->Kind() == TCircuitNodeKind::ckCombinerBox) A = A->GetFirstChild();
  return A;
}

TCircuitNode* TCircuitBuilder::FindSubArrayParent(int32_t aId) const {
  TCircuitNode* N = GetBaseNode();
  if (N == nullptr || !N->ContainsSubArrayId(aId)) return nullptr;
  for (;;) {
    TCircuitNode* only = nullptr;
    int32_t count = 0;
    for (const auto& c : N->Children())
      if (c->ContainsSubArrayId(aId)) {
        ++count;
        only = c.get();
      }
    if (count != 1 || only->Kind() != TCircuitNodeKind::ckTransformer) return N;
    const auto* t = static_cast<TTransformerNode*>(only);
    if (!t->IsHVTransformer && fMainArray->HasMVTransfoGlob() != 1) return N;
    N = only;
  }
}

void TCircuitBuilder::RefreshSubArrayBranches(TErrorList& aErrors) {
  RemoveObsoleteNodes(*GetBaseNode(), aErrors);
  TCircuitNode* A = GetInverterAttachNode();
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
    const TSubArray& s = *fMainArray->SubArray(i);
    if (A->ContainsSubArrayId(s.SubArrayID)) {
      RefreshSubArrayBranch(s, aErrors);
    } else {
      BuildSubArrayBranch(s, *A, aErrors);
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
  }
  aErrors.RemoveDuplicates();
}

void TCircuitBuilder::RefreshSubArrayBranch(const TSubArray& S, TErrorList& aErrors) {
  TCircuitNode* P = FindSubArrayParent(S.SubArrayID);
  if (P == nullptr) return;
  // The sub-array's branches gather under a holder while they are refreshed, then go back to the end of P.
  auto holder = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuAC);
  std::vector<const TCircuitNode*> moving;
  for (const auto& c : P->Children())
    if (c->ContainsSubArrayId(S.SubArrayID)) moving.push_back(c.get());
  for (const TCircuitNode* c : moving) holder->AddChild(P->RemoveChild(c));
  TCircuitNode* B = holder.get();
  P->AddChild(std::move(holder));
  std::vector<TCircuitNode*> T = GetNodes(TCircuitNodeKind::ckTransformer, S.SubArrayID);
  if (S.IsMVTransfoDefined()) {
    if (!T.empty()) {
      UpdateSubArrayMVTransfoNode(static_cast<TTransformerNode&>(*T.front()), S, aErrors);
    } else {
      auto t = std::make_unique<TTransformerNode>(1);
      UpdateSubArrayMVTransfoNode(*t, S, aErrors);
      B->InsertOnInput(std::move(t));
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
  } else if (!T.empty()) {
    if (TCircuitNode* tp = GetParentNode(T.front())) tp->RemoveOnlyChild(T.front());
    AddInfo(aErrors, eiCRC_CircuitStructureChanged);
  }
  RefreshInverterNodes(S, aErrors);
  P->RemoveOnlyChild(B);
}

void TCircuitBuilder::RefreshInverterNodes(const TSubArray& S, TErrorList& aErrors) {
  std::vector<TCircuitNode*> L = GetNodes(TCircuitNodeKind::ckInverter, S.SubArrayID);
  const int32_t n = S.NInverter;
  if (!S.UsesMultiMPPT()) {
    int64_t t = 0;
    bool allOnes = true;
    for (TCircuitNode* v : L) {
      t += v->NElements;
      allOnes = allOnes && v->NElements == 1;
    }
    if (!L.empty() && t < n) {
      if (L.size() == 1) {
        L.front()->NElements = n;
        AddInfo(aErrors, eiCRC_CircuitValuesChanged);
      } else if (allOnes) {
        auto inv = std::make_unique<TInverterNode>(static_cast<int32_t>(n - t));
        inv->SubArrayId = S.SubArrayID;
        inv->SubArrayName = S.Comment;
        if (TCircuitNode* p = GetParentNode(L.back())) p->AddChild(std::move(inv));
        AddInfo(aErrors, eiCRC_CircuitStructureChanged);
      } else {
        L.front()->NElements += static_cast<int32_t>(n - t);
        AddInfo(aErrors, eiCRC_CircuitValuesChanged);
      }
    } else if (!L.empty() && t > n) {
      if (L.size() == 1) {
        L.front()->NElements = n;
        AddInfo(aErrors, eiCRC_CircuitValuesChanged);
      } else {
        AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        int64_t e = t - n;
        while (e > 0 && !L.empty()) {
          TCircuitNode* last = L.back();
          if (e < last->NElements) {
            last->NElements -= static_cast<int32_t>(e);
            e = 0;
          } else {
            e -= last->NElements;
            L.pop_back();
            if (TCircuitNode* p = GetParentNode(last)) p->RemoveChildCompletely(last);
          }
        }
      }
    }
    L = GetNodes(TCircuitNodeKind::ckInverter, S.SubArrayID);
    // Strings per inverter, spread exactly over the inverters.
    TElementGrouping g(S.NStringCh, std::max(n, 1));
    if (g.SingleGroupSize()) {
      for (TCircuitNode* v : L) RefreshStringCount(*v, g.GetNElem1(), aErrors);
    } else if (L.size() == 1) {
      TCircuitNode* N = L.front();
      N->NElements = g.GetNGroup1();
      RefreshStringCount(*N, g.GetNElem1(), aErrors);
      std::unique_ptr<TCircuitNode> copy = N->Clone();
      copy->NElements = g.GetNGroup2();
      RefreshStringCount(*copy, g.GetNElem2(), aErrors);
      if (TCircuitNode* p = GetParentNode(N)) p->AddChild(std::move(copy));
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    }
  }
  RefreshStringWiring(S, aErrors);
}

void TCircuitBuilder::RefreshStringCount(TCircuitNode& N, int32_t s, TErrorList& aErrors) {
  std::vector<TCircuitNode*> X;
  CollectStrings(N, X);
  int64_t u = 0;
  for (TCircuitNode* x : X) u += x->NElements;
  if (u == s) return;
  if (X.empty()) {
    N.AddChild(std::make_unique<TStringNode>(s));
    AddInfo(aErrors, eiCRC_CircuitStructureChanged);
    AddInfo(aErrors, eiCRC_CircuitValuesChanged);
    return;
  }
  if (X.size() == 1) {
    // The divisor: the counts between the string node and N (the copy of a split is not yet in the tree).
    int64_t target = s;
    std::vector<const TCircuitNode*> path;
    auto find = [&](auto&& self, const TCircuitNode& n) -> bool {
      for (const auto& c : n.Children()) {
        if (c.get() == X.front()) return true;
        if (self(self, *c)) {
          path.push_back(c.get());
          return true;
        }
      }
      return false;
    };
    find(find, N);
    for (const TCircuitNode* p : path) target /= std::max<int32_t>(p->NElements, 1);
    if (X.front()->NElements != target) {
      X.front()->NElements = static_cast<int32_t>(target);
      AddInfo(aErrors, eiCRC_CircuitValuesChanged);
    }
    return;
  }
  if (u > s) return;
  X.front()->NElements += static_cast<int32_t>(s - u);
  AddInfo(aErrors, eiCRC_CircuitValuesChanged);
}

void TCircuitBuilder::RefreshStringWiring(const TSubArray& S, TErrorList& aErrors) {
  TStringWiringLayout w;
  const bool detailed = SubArrayWiring(S, w);
  const int32_t mode = !detailed ? 0 : (w.TypeLayout == 1 ? 1 : 2);
  const TWireMaterial metal = LayoutMetal(w);
  auto replaceCable = [&](TCircuitNode& n, double len, int32_t no) {
    TCable ref = n.Cable();
    DefineCable(ref, len, no, metal);
    if (!n.Cable().IsEqual(ref)) {
      n.SetCable(ref);
      AddInfo(aErrors, eiCRC_CircuitValuesChanged);
    }
  };
  TParentMap parents = ParentsOf(GetBaseNode());
  bool dirty = false;
  auto parentOf = [&](const TCircuitNode* n) {
    // A box inserted or taken out since the map was made: the map is made again.
    if (dirty) parents = ParentsOf(GetBaseNode());
    dirty = false;
    return ParentIn(parents, n);
  };
  for (TCircuitNode* X : GetNodes(TCircuitNodeKind::ckString, S.SubArrayID)) {
    TCircuitNode* P = parentOf(X);
    if (P == nullptr) continue;
    if (mode == 0) {
      if (P->Kind() == TCircuitNodeKind::ckCombinerBox) {
        TCircuitNode* Q = parentOf(P);
        if (Q != nullptr) {
          Q->RemoveOnlyChild(P);
          if (Q->Kind() == TCircuitNodeKind::ckCombinerBox)
            if (TCircuitNode* R = parentOf(Q)) R->RemoveOnlyChild(Q);
        }
        AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        dirty = true;
      }
      const double r = S.RSCablageCh / 1000.0;
      if (!X->Cable().CustomResistance() || std::fabs(X->Cable().Resistance() - r) > 1e-6 * std::fabs(r)) {
        X->Cable().SetResistance(r);
        AddInfo(aErrors, eiCRC_CircuitValuesChanged);
      }
      continue;
    }
    TCircuitNode* C = nullptr;
    TCircuitNode* G = nullptr;
    if (mode == 1) {
      if (P->Kind() == TCircuitNodeKind::ckCombinerBox) {
        C = P;
        TCircuitNode* Q = parentOf(P);
        if (Q != nullptr && Q->Kind() == TCircuitNodeKind::ckCombinerBox) {
          if (TCircuitNode* R = parentOf(Q)) {
            R->RemoveOnlyChild(Q);
            AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        dirty = true;
          }
        }
      } else {
        C = P->InsertOnInput(std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC));
        AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        dirty = true;
      }
      replaceCable(*X, w.LongString, w.NoSect[1]);
      replaceCable(*C, w.LongChamp, w.NoSect[3]);
      continue;
    }
    if (P->Kind() == TCircuitNodeKind::ckCombinerBox) {
      G = P;
      TCircuitNode* Q = parentOf(P);
      if (Q != nullptr && Q->Kind() == TCircuitNodeKind::ckCombinerBox) {
        C = Q;
      } else if (Q != nullptr) {
        C = Q->InsertOnInput(std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC));
        AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        dirty = true;
      }
    } else {
      C = P->InsertOnInput(std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC));
      G = C->InsertOnInput(std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC));
      AddInfo(aErrors, eiCRC_CircuitStructureChanged);
        dirty = true;
    }
    const int64_t x = static_cast<int64_t>(X->NElements) * G->NElements;
    const int32_t n = std::max(S.NInvMPPT * S.NInverter, 1);
    const int32_t g = std::min(w.NGroupP / n, 255);
    const int32_t xs = static_cast<int32_t>(x / std::max(1, g));
    if (X->NElements != xs || G->NElements != g) {
      X->NElements = xs;
      G->NElements = g;
      AddInfo(aErrors, eiCRC_CircuitValuesChanged);
    }
    replaceCable(*X, w.LongString, w.NoSect[1]);
    replaceCable(*G, w.LongGroup, w.NoSect[2]);
    if (C != nullptr) replaceCable(*C, w.LongChamp, w.NoSect[3]);
  }
}

}  // namespace tarvik
