// The circuit's table: one line per node, depth first, with its cable and the cable's loss at STC.
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"

namespace tarvik {

namespace {

const TSubArray* TableSubArrayOf(const TCircuitBuilder& b, const TCircuitNode& n) {
  const TMainArray* a = b.MainArray();
  if (a == nullptr) return nullptr;
  if (n.SubArrayId > 0) return a->SubArrayById(n.SubArrayId);
  const std::vector<int32_t> ids = n.GetSubArrayIds();
  return ids.empty() ? nullptr : a->SubArrayById(ids.front());
}

bool TableModuleOk(const TSubArray* s) {
  return s != nullptr && s->PVModule && s->PVModule->Imp > 0 && s->PVModule->Vmp > 0 && s->PVModule->PNom > 0;
}

// Strings carried by one element of the node: its subtree's strings, each counted with the counts between it and
// the node.
double TableStringsBelow(const TCircuitNode& n, double aFactor) {
  double k = 0;
  for (const auto& c : n.Children())
    k += c->Kind() == TCircuitNodeKind::ckString ? aFactor * c->NElements
                                                  : TableStringsBelow(*c, aFactor * std::max(c->NElements, 1));
  return k;
}

// STC power (W) of one element of the node.
double TablePowerBelow(const TCircuitBuilder& b, const TCircuitNode& n, double aFactor) {
  double p = 0;
  for (const auto& c : n.Children()) {
    if (c->Kind() == TCircuitNodeKind::ckString) {
      const TSubArray* s = TableSubArrayOf(b, *c);
      if (TableModuleOk(s)) p += aFactor * c->NElements * s->NModSerie * s->PVModule->PNom;
    } else {
      p += TablePowerBelow(b, *c, aFactor * std::max(c->NElements, 1));
    }
  }
  return p;
}

double TableLossPct(const TCircuitBuilder& b, const TCircuitNode& n) {
  const double r = n.Cable().Resistance();
  if (!std::isfinite(r) || r <= 0) return 0;
  const TSubArray* s = TableSubArrayOf(b, n);
  switch (n.OutputCurrentType()) {
    case TCurrent::cuDC: {
      if (!TableModuleOk(s)) return 0;
      const double strings = n.Kind() == TCircuitNodeKind::ckString ? 1.0 : TableStringsBelow(n, 1.0);
      const double i = strings * s->PVModule->Imp, v = s->NModSerie * s->PVModule->Vmp;
      return 100.0 * r * i / v;
    }
    case TCurrent::cuAC: {
      // With the phase voltage, R · I / V is R · P / U² for the line voltage U (three-phase and single-phase).
      double u = 0;
      if (n.Kind() == TCircuitNodeKind::ckTransformer) u = static_cast<const TTransformerNode&>(n).OutputVoltage;
      else if (s != nullptr) u = s->VAC_Inv;
      if (!(u > 0)) u = 400;
      return 100.0 * r * TablePowerBelow(b, n, 1.0) / (u * u);
    }
    default: return 0;
  }
}

std::string TableWireName(const TCable& c) {
  if (c.CustomResistance() || c.WireType().CustomResPerLength()) return "Custom";
  switch (c.WireType().Material()) {
    case wmAluminium: return "Aluminium";
    case wmCustomResistivity: return "Custom";
    default: return "Copper";
  }
}

void TableWalk(const TCircuitBuilder& b, const TCircuitNode& n, int32_t level, std::vector<TCircuitTableRow>& out) {
  TCircuitTableRow row;
  row.Level = level;
  row.Kind = std::string(n.GetName());
  row.Name = CircuitNodeLabel(b, n);
  if (n.OutputCablePossible() && n.CableDefined()) {
    row.HasCable = true;
    row.Wire = TableWireName(n.Cable());
    if (!n.Cable().CustomResistance()) {
      row.LengthM = n.Cable().Length();
      const double s = n.Cable().WireType().CrossSection();
      row.SectionMM2 = std::isfinite(s) ? s : 0;
    }
    row.LossPct = TableLossPct(b, n);
  }
  out.push_back(std::move(row));
  for (const auto& c : n.Children()) TableWalk(b, *c, level + 1, out);
}

}  // namespace

std::string CircuitNodeLabel(const TCircuitBuilder& b, const TCircuitNode& n) {
  const TComponentNameManager& names = b.ComponentNames();
  const TSubArray* s = TableSubArrayOf(b, n);
  switch (n.Kind()) {
    case TCircuitNodeKind::ckInjectionPoint: return "Grid injection";
    case TCircuitNodeKind::ckTransformer:
      return static_cast<const TTransformerNode&>(n).IsHVTransformer ? "HV transformer" : "MV transformer";
    case TCircuitNodeKind::ckInverter:
      return s != nullptr ? names.GetInverterShortId(s->SubArrayID) : std::string();
    case TCircuitNodeKind::ckString:
      return s != nullptr ? names.GetPVStringShortId(s->SubArrayID) : std::string();
    case TCircuitNodeKind::ckMPPT: return n.SubArrayName;
    case TCircuitNodeKind::ckCombinerBox: return "Combiner box";
    case TCircuitNodeKind::ckEmpty: return "Unassigned";
  }
  return {};
}

std::vector<TCircuitTableRow> CircuitTable(const TCircuitBuilder& aBuilder) {
  std::vector<TCircuitTableRow> rows;
  if (const TCircuitNode* base = aBuilder.GetBaseNode()) TableWalk(aBuilder, *base, 0, rows);
  return rows;
}

}  // namespace tarvik
