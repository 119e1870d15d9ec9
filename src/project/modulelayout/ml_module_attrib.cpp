// A module's string attribution: the module's string number and its place at the inverter input that holds the
// string are kept together, a module feeding one place only.
#include <algorithm>
#include <map>

#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

// Orientation 0 is that of a tracking array's inputs, which carry every table.
bool MLAttribOrientMatches(int32_t aCircOrient, int32_t aTableOrient) {
  // The test is one-sided: an input of orientation 0 accepts every table, but a table of
  // orientation 0 is accepted by inputs of orientation 0 only.
  return aCircOrient == 0 || aCircOrient == aTableOrient;
}

}  // namespace

// The colours repeat every ten numbers, so strings 1, 11 and 21 share one. Number 0 has a colour
// of its own, the same whether aPale is set or not.
uint32_t StringNumberColor(int32_t aNoString, bool aPale) {
  static constexpr uint32_t kStrong[10] = {0x3A4884, 0x8080FF, 0x84C0FF, 0x80FFFF, 0xB0FFB0,
                                           0xFF8060, 0xFF80FF, 0xC0C0C0, 0xFFFF00, 0x808080};
  static constexpr uint32_t kPale[10] = {0x82A6D7, 0xAAAAFF, 0xA4D1FF, 0xAAFFFF, 0xC4FFC4,
                                         0xFFB7C0, 0xFFC0FF, 0xBEBEBE, 0xFFFFA0, 0xC0C0C0};
  if (aNoString == 0) return 0xFFE0C0;
  // In 64 bits: 10 - n overflows an int32 for the most negative numbers.
  int64_t n = aNoString;
  // Lifts n into 1 to 10 by a multiple of ten: -1 gives 9, -9 gives 1, -10 gives 10. Without this
  // the remainder below could be negative and its cast to size_t a huge index.
  if (n < 1) n += 10 * ((10 - n) / 10);
  const auto i = static_cast<size_t>((n - 1) % 10);
  return aPale ? kPale[i] : kStrong[i];
}

// Inputs are numbered from 1 and a number outside the list gives null, which the callers must
// test. The list keeps ownership, so the pointer must not outlive the input.
TInvCircuit* TInvCircuits::InvCircuit(int32_t aNoInvCircuit) const {
  if (aNoInvCircuit < 1 || aNoInvCircuit > static_cast<int32_t>(size())) return nullptr;
  return (*this)[static_cast<size_t>(aNoInvCircuit - 1)].get();
}

// The string number counts through the whole layout, and the first input whose range NoStringBeg
// to NoStringEnd() contains it is taken, so the ranges must not overlap.
TInvCircuit* TInvCircuits::InvCircuitByString(int32_t aNoStringGlob) const {
  for (const auto& c : *this)
    if (aNoStringGlob >= c->NoStringBeg && aNoStringGlob <= c->NoStringEnd()) return c.get();
  return nullptr;
}

// The smallest string number from aNoStrGlob up that still has a free place and suits the
// orientation, or -1 when there is none. Sub-array 0 admits every input. The search goes through
// all inputs, since they need not stand in the order of their string numbers.
int32_t TInvCircuits::NextStringFree(int32_t aNoStrGlob, int32_t aNoOrient, int32_t aNoSubArrayId) const {
  int32_t best = -1;
  for (const auto& c : *this)
    if (aNoSubArrayId == 0 || c->NoSubArrayPar == aNoSubArrayId)
      for (int32_t s = std::max({aNoStrGlob, c->NoStringBeg, 1}); s <= c->NoStringEnd(); ++s) {
        // The string's number within its input, from 1: with NoStringBeg 5, string 7 gives 3.
        const int32_t k = s - c->NoStringBeg + 1;
        if ((best < 0 || s < best) && MLAttribOrientMatches(c->NoOrientEff(k), aNoOrient) &&
            c->NModNotAttributed(k) > 0) {
          // Later strings of this input have higher numbers and cannot improve the result; another
          // input can still hold a lower one.
          best = s;
          break;
        }
      }
  return best;
}

// An input of orientation 0 counts for each orientation asked, so the counts of separate
// orientations can add up to more than the count for aNoOrient 0.
int32_t TInvCircuits::NInvSelected(int32_t aNoOrient) const {
  return static_cast<int32_t>(std::count_if(begin(), end(), [aNoOrient](const auto& c) {
    return c->InvCSelected && (aNoOrient == 0 || c->NoOrientChPar == aNoOrient || c->NoOrientChPar == 0);
  }));
}

// Closes the gaps in one string and brings the modules' own place numbers back in line with the
// slots. An unknown string, or an input without slots, leaves everything as it is.
void TInvCircuits::CleanString(int32_t aNoStrGlob) {
  TInvCircuit* c = aNoStrGlob > 0 ? InvCircuitByString(aNoStrGlob) : nullptr;
  if (c == nullptr || c->fSlots.empty()) return;
  // The slots of all strings of an input lie end to end, NModInString for each. With NoStringBeg 5
  // and 20 modules per string, string 7 starts at slot 40 and ends before slot 60.
  const int32_t n = c->NModInString, b = (aNoStrGlob - c->NoStringBeg) * n;
  // Keeps both iterators inside fSlots when the slot list is shorter than the string numbers
  // imply.
  if (n <= 0 || b < 0 || b + n > static_cast<int32_t>(c->fSlots.size())) return;
  const auto first = c->fSlots.begin() + b, last = first + n;
  // The held places first, in their order; the free ones after them.
  std::stable_partition(first, last, [](const TModule* m) { return m != nullptr; });
  // The modules are reached through the layout's tables to take the number of their new slot, from
  // 1. Without a layout only the slots are packed.
  if (ModuleLayout == nullptr) return;
  for (const auto& o : ModuleLayout->MLTables)
    for (const auto& m : static_cast<TMLTable*>(o.get())->Modules)
      if (m->NoStringPar == aNoStrGlob)
        if (const auto it = std::find(first, last, m.get()); it != last)
          m->NoModInString = static_cast<int32_t>(it - first) + 1;
}

// The input that holds the string decides, not the module's own NoStringPar. A null module or an
// unknown string gives false.
bool TInvCircuits::IsModuleAttrib(int32_t aNoStrGlob, const TModule* aModule) const {
  const TInvCircuit* c = aModule != nullptr ? InvCircuitByString(aNoStrGlob) : nullptr;
  return c != nullptr && c->HoldsModule(*aModule, aNoStrGlob);
}

// Counted string by string, because the effective orientation is asked for each string and not
// once for the input. Orientation 0 takes in all strings.
int32_t TInvCircuits::NModNotAttributed(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& c : *this)
    for (int32_t s = 1; s <= c->NStringsInv; ++s)
      if (aNoOrient == 0 || c->NoOrientEff(s) == aNoOrient) n += c->NModNotAttributed(s);
  return n;
}

// The input's own NoOrientChPar decides here, and it must be equal: unlike in NInvSelected, an
// input of orientation 0 is counted only when aNoOrient is 0.
int32_t TInvCircuits::NStringSel(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& c : *this)
    if (c->InvCSelected && (aNoOrient == 0 || c->NoOrientChPar == aNoOrient)) n += c->NStringsInv;
  return n;
}

int32_t TInvCircuits::NStringTot(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& c : *this)
    if (aNoOrient == 0 || c->NoOrientChPar == aNoOrient) n += c->NStringsInv;
  return n;
}

// For one orientation the strings are tested singly and each adds NModInString, the modules it is
// meant to have, whether attributed or not.
int32_t TInvCircuits::NModuleTot(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& c : *this) {
    if (aNoOrient == 0) {
      n += c->NModTotal();
      continue;
    }
    for (int32_t s = 1; s <= c->NStringsInv; ++s)
      if (c->NoOrientEff(s) == aNoOrient) n += c->NModInString;
  }
  return n;
}

// The result is a number from 1, as InvCircuit takes it, and 0 when no input suits. An input of
// orientation 0 suits any request.
int32_t TInvCircuits::FirstInvOrient(int32_t aNoOrient) const {
  for (size_t i = 0; i < size(); ++i)
    if (aNoOrient == 0 || (*this)[i]->NoOrientChPar == aNoOrient || (*this)[i]->NoOrientChPar == 0)
      return static_cast<int32_t>(i) + 1;
  return 0;
}

// The inputs behind the deleted one move down by one, so a list number taken before the call may
// then mean another input.
void TInvCircuits::DeleteItem(int32_t NoItem) {
  if (NoItem >= 1 && NoItem <= static_cast<int32_t>(size())) erase(begin() + (NoItem - 1));
}

// Also resets the mode to icNone; a caller that wants to keep the mode has to save it first, as
// CopyInst does.
void TInvCircuits::FreeAll() {
  while (!empty()) pop_back();
  InvCircMode = icNone;
}

// Replaces the inputs by copies of the source's. The tables and modules of this layout must be in
// place before the call, since the copied places are matched to them by position. A null source
// changes nothing.
void TInvCircuits::CopyInst(const TInvCircuits* aInvCircuitsExt) {
  if (aInvCircuitsExt == nullptr) return;
  InvCircMode = aInvCircuitsExt->InvCircMode;
  NoInvCircuitSel = aInvCircuitsExt->NoInvCircuitSel;
  NoModElecSel = aInvCircuitsExt->NoModElecSel;
  NoStrElecSel = aInvCircuitsExt->NoStrElecSel;
  NoSubAElecSel = aInvCircuitsExt->NoSubAElecSel;
  const tInvCircMode mode = InvCircMode;
  FreeAll();
  InvCircMode = mode;
  // The places hold modules: a source module's counterpart is this layout's module at the same place of the
  // same table of the list.
  std::map<const TModule*, const TModule*> copies;
  // When either list has no layout the map stays empty, and every module looked up below gives
  // null.
  const TModuleLayout* from = aInvCircuitsExt->ModuleLayout;
  if (from != nullptr && ModuleLayout != nullptr)
    for (size_t i = 0; i < from->MLTables.size() && i < ModuleLayout->MLTables.size(); ++i) {
      const auto* st = dynamic_cast<const TMLTable*>(from->MLTables[i].get());
      const auto* nt = dynamic_cast<const TMLTable*>(ModuleLayout->MLTables[i].get());
      if (st == nullptr || nt == nullptr) continue;
      // Pairs modules up to the end of the shorter list; source modules beyond it get no
      // counterpart.
      for (size_t j = 0; j < st->Modules.size() && j < nt->Modules.size(); ++j)
        copies[st->Modules[j].get()] = nt->Modules[j].get();
    }
  for (const auto& c : *aInvCircuitsExt) {
    push_back(TInvCircuit::CopyOf(
        *c,
        [&copies](const TModule* aModule) -> const TModule* {
          const auto it = copies.find(aModule);
          // A module without a counterpart becomes null rather than the source's own module, so
          // that the copy is not given a pointer into the other layout.
          return it != copies.end() ? it->second : nullptr;
        },
        ModuleLayout));
  }
}

// The layout's own queries of its inputs are the list's.
TInvCircuit* TModuleLayout::InvCircuitByString(int32_t aNoStrGlob) const { return InvCircuits.InvCircuitByString(aNoStrGlob); }

int32_t TModuleLayout::NextStringFree(int32_t aNoStrBeg, int32_t aNoOrient, int32_t aNoSubArrayId) const {
  return InvCircuits.NextStringFree(aNoStrBeg, aNoOrient, aNoSubArrayId);
}

int32_t TModuleLayout::NInvSelected(int32_t aNoOrient) const { return InvCircuits.NInvSelected(aNoOrient); }
void TModuleLayout::CleanString(int32_t aNoStrGlob) { InvCircuits.CleanString(aNoStrGlob); }
bool TModuleLayout::IsModuleAttrib(int32_t aNoStrGlob, const TModule* aModule) const {
  return InvCircuits.IsModuleAttrib(aNoStrGlob, aModule);
}
int32_t TModuleLayout::NStringSel(int32_t aNoOrient) const { return InvCircuits.NStringSel(aNoOrient); }
int32_t TModuleLayout::NStringTot(int32_t aNoOrient) const { return InvCircuits.NStringTot(aNoOrient); }
int32_t TModuleLayout::NModuleTot(int32_t aNoOrient) const { return InvCircuits.NModuleTot(aNoOrient); }
int32_t TModuleLayout::FirstInvOrient(int32_t aNoOrient) const { return InvCircuits.FirstInvOrient(aNoOrient); }
void TModuleLayout::DeleteInvCircuit(int32_t aNoItem) { InvCircuits.DeleteItem(aNoItem); }
void TModuleLayout::FreeAllInvCircuits() { InvCircuits.FreeAll(); }

// Walks the modules of the tables and not the slots of the input, because ClearStringAttrib makes
// the inputs forget the module while the loop runs.
void TModuleLayout::ClearInvCircuitAttrib(int32_t aNoInvCirc) {
  TInvCircuit* c = InvCircuit(aNoInvCirc);
  if (c == nullptr) return;
  for (const auto& o : MLTables)
    for (const auto& m : static_cast<TMLTable*>(o.get())->Modules)
      if (m->NoStringPar > 0 && c->HoldsModule(*m, m->NoStringPar)) m->ClearStringAttrib(false);
}

// Checks and sets the module's string, then its place. Option values: 2 takes the first free
// place, 4 picks a free string when the module has none, 8 gives up the old attribution first, 16
// and 32 silence the messages for a changed and for a missing string. With aNoStrGlob 0 or less
// the module's present string is used. On success IValue is what NModNotAttributed still reports
// for the string; -1 means that no place was obtained.
tErrorRec TModule::SetStringAttrib(uint32_t aOptions, int32_t aNoStrGlob) {
  tErrorRec rec;
  TModuleLayout* l = Table != nullptr ? Table->Layout() : nullptr;
  const int32_t noTable = Table != nullptr ? Table->NoMLTable : 0;
  const int32_t orient = Table != nullptr ? Table->NoOrient3D : 0;
  if (aNoStrGlob > 0) {
    if (NoStringPar != 0 && NoStringPar != aNoStrGlob && (aOptions & 16u) == 0)
      rec.SetError(ewMLS_StringAttAlreadyDef, {}, std::to_string(NoModule), std::to_string(noTable),
                   std::to_string(aNoStrGlob), std::to_string(NoStringPar));
    NoStringPar = aNoStrGlob;
  } else if (NoStringPar == 0) {
    if ((aOptions & 32u) == 0) rec.SetError(ewMLS_StringAttribNotDef, {}, std::to_string(NoModule), std::to_string(noTable));
    // Only a string of the table's own sub-array: another sub-array's strings are of other modules. None free:
    // the module stays without string.
    if ((aOptions & 4u) != 0 && l != nullptr)
      NoStringPar = std::max(l->NextStringFree(1, orient, Table->NoSubArrayPar), 0);
  }
  TInvCircuit* c = nullptr;
  int32_t k = 0;
  // With no string asked and none found, NoStringPar is 0 here: c stays null and the placing below
  // is skipped.
  if (NoStringPar >= 1) {
    c = l != nullptr ? l->InvCircuitByString(NoStringPar) : nullptr;
    if (c == nullptr) {
      rec.SetError(efMLS_InvCircuitNotFound, {}, std::to_string(NoStringPar));
    } else {
      k = NoStringPar - c->NoStringBeg + 1;
      if (!MLAttribOrientMatches(c->NoOrientEff(k), orient))
        rec.SetError(efMLS_OrientStringNETable, {}, std::to_string(c->NoOrientEff(k)), std::to_string(orient));
    }
    if (rec.HasNoFatalError() && (aOptions & 8u) != 0 && c != nullptr && aNoStrGlob > 0) {
      // Clearing sets NoStringPar to 0, so the requested number has to be put back before the
      // string is searched for a place.
      ClearStringAttrib(true);
      NoStringPar = aNoStrGlob;
      k = aNoStrGlob - c->NoStringBeg + 1;
    }
  }
  if (rec.HasNoFatalError() && c != nullptr && k >= 1 && k <= c->NStringsInv) {
    // A module already at a place of its string keeps that place: moving it to an earlier free one would reorder
    // the string behind the user's back (packing a string is CleanString's work).
    bool inPlace = c->HoldsModule(*this, NoStringPar);
    if (!inPlace && (aOptions & 2u) != 0) {
      // Asked before the other places are given up, so a module that finds no room here is not
      // taken out of its former slot by the loop below.
      const int32_t place = c->FirstFreePlace(NoStringPar);
      if (place > 0) {
        // A module feeds one place: a place it held in another string or input is given up first, or the
        // module would be counted (and shaded) twice.
        for (const auto& other : l->InvCircuits) other->ForgetModule(*this);
        inPlace = c->AttributeModule(*this, NoStringPar, place);
      }
    }
    if (inPlace) {
      rec.IValue = c->NModNotAttributed(k);
      NoInvCircuitPar = c->NoInvCircuit;
    } else {
      // The module must not keep the number of a string that has no place for it, so both numbers
      // go back to 0.
      rec.IValue = -1;
      NoStringPar = 0;
      NoInvCircuitPar = 0;
      rec.SetError(ewGEN_Warn, {},
                   "Tries to attribute a module to string #" + std::to_string(k) + " in the InvCitcuitC #" +
                       std::to_string(c->NoInvCircuit) + ", but all modules of this string are already attributed.");
    }
  }
  if (rec.HasErrorOrWarning())
    WriteLogMsg("Error in TModule.SetStringAttrib  (aNoStringGlob = " + std::to_string(aNoStrGlob) + ")\r\n" +
                    rec.EMessage,
                "TModule", "SetStringAttrib", ltWarn);
  return rec;
}

// Checks only, changing neither the module nor the inputs: an unknown string and an orientation
// that does not match give different errors.
tErrorRec TModule::VerifOrientAttrib(int32_t aNoStrGlob) const {
  tErrorRec rec;
  const TModuleLayout* l = Table != nullptr ? Table->Layout() : nullptr;
  const TInvCircuit* c = l != nullptr ? l->InvCircuitByString(aNoStrGlob) : nullptr;
  if (c == nullptr) {
    rec.SetError(efMLS_InvCircuitNotFound, {}, std::to_string(aNoStrGlob));
    return rec;
  }
  const int32_t k = aNoStrGlob - c->NoStringBeg + 1;
  // Table needs no test here: without a table there is no layout, hence no input, and the method
  // has already returned.
  const int32_t orient = Table->NoOrientEff();
  if (!MLAttribOrientMatches(c->NoOrientEff(k), orient))
    rec.SetError(efMLS_OrientStringNETable, {}, std::to_string(c->NoOrientEff(k)), std::to_string(orient));
  return rec;
}

// Every input is told to forget the module, not just the one its string number points to, so a
// place is released even where the two disagree. Without a table or a layout only the module's own
// numbers are reset.
void TModule::ClearStringAttrib(bool aClean) {
  const TModuleLayout* l = Table != nullptr ? Table->Layout() : nullptr;
  if (l != nullptr)
    for (const auto& c : l->InvCircuits) c->ForgetModule(*this);
  // aClean does not pack the string: the editor's removal by a right click (which asks for tidying) keeps every
  // other module at its place, so that the string's squares show the very place left free; packing is asked of
  // CleanString where it is wanted.
  (void)aClean;
  NoStringPar = 0;
  NoInvCircuitPar = 0;
  NoModInString = 0;
}

// Decided by the string number lying in the selected input's range; the slots are not consulted.
// Selection number 0 means that no input is selected.
bool TModule::IsInSelectedInvCircuit() const {
  const TModuleLayout* l = Table != nullptr ? Table->Layout() : nullptr;
  if (NoStringPar <= 0 || l == nullptr || l->InvCircuits.NoInvCircuitSel == 0) return false;
  const TInvCircuit* c = l->InvCircuit(l->InvCircuits.NoInvCircuitSel);
  return c != nullptr && NoStringPar >= c->NoStringBeg && NoStringPar <= c->NoStringEnd();
}

}  // namespace tarvik
