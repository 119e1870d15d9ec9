#include "base/objects/hydraulic_circuit.h"

#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A pipe element of a circuit's list, bound to the circuit's definition table.
std::unique_ptr<TTaggedObject> NewCircuitPipe(TTaggedObject* parent, int /*position*/) {
  auto pipe = std::make_unique<TPipe>();
  if (auto* circuit = dynamic_cast<TCircuit*>(parent)) pipe->Defs = &circuit->PipeDefs;
  return pipe;
}

// The circuit's pipe list: written as every object list ("CircElement, list of=N tPipe", "Pipe=i" and the pipe's
// block), read by creating the pipes itself, so that a circuit never depends on which class the process-wide
// element registry happens to hold for the pipe kind.
class TTagCircuitPipes final : public TTagListObjects {
 public:
  TTagCircuitPipes(TList* list, int32_t indent, TCircuit* owner)
      : TTagListObjects("CircElement", list, indent, 0, toPipe, owner), fOwner(owner) {}

  tErrorRec ReadTag(TDOSStr& S) override {
    tErrorRec rec;
    ++NRead;
    TList* list = Var<TList>();
    if (list == nullptr) {
      rec.SetError(efIOF_ListNotCreated, {}, TagName);
      return rec;
    }
    // The stored list is the circuit's whole list: read into a circuit that already holds pipes (the pumping layout
    // is stored with the system and again with its water needs), it replaces them rather than adding to them.
    list->clear();
    const int n = ValLinStr(Field, 1);
    std::string name, line;
    bool endRead = false;
    for (int i = 1; i <= n; ++i) {
      const int64_t before = S.Position();
      if (!NextName(S, name, line)) break;
      // An end line first: "End of List CircElement" must not pass for an element.
      if (name.rfind("End", 0) == 0) {
        rec.SetError(ewIOE_UnexpectedListEnd, {}, name);
        endRead = true;
        break;
      }
      if (UpperCaseStr(name).find("PIPE") == std::string::npos) {
        rec.SetError(ewIOE_UnexpectedTag, {}, std::string(TaggedObjectElementTag(toPipe)), name);
        S.Seek(before);  // the line belongs to the enclosing object
        S.NoLigne -= 1;
        break;
      }
      std::unique_ptr<TTaggedObject> pipe = NewCircuitPipe(fOwner, i);
      pipe->NSPIndent = NSPIndent + 4;
      pipe->Read(S);
      list->push_back(std::move(pipe));
    }
    if (!endRead) {
      // The end line; anything else is left to the enclosing list.
      const int64_t before = S.Position();
      if (NextName(S, name, line) && TrimSpacesView(line).rfind("End of List", 0) != 0) {
        S.Seek(before);
        S.NoLigne -= 1;
      }
    }
    return rec;
  }

 private:
  // The next non-empty line and its name (before "="); false at the end of the stream.
  static bool NextName(TDOSStr& S, std::string& name, std::string& line) {
    while (S.ReadLine(line, 0, kStripSpaces)) {
      if (TrimSpacesView(line).empty()) continue;
      const size_t eq = line.find('=');
      name = TrimSpaces(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
      return true;
    }
    return false;
  }

  TCircuit* fOwner;
};

}  // namespace

bool RegisterCircuitPipeElement() { return RegisterListElementClass(toPipe, &NewCircuitPipe); }

bool RegisterHydraulicCircuitClass() {
  return RegisterObjPVClass(pvHydrCircuit, [] { return std::unique_ptr<TObjPV>(new TCircuit()); });
}

TCircuit::TCircuit(tFluidType aFluidType, TObjPV* parent) : TObjPV(pvHydrCircuit, parent), Fluide(aFluidType) {
  TObjPV::InitInst();
  Comment = "Hydraulic circuit";
  CustomPipe.Defs = &PipeDefs;
}

TCircuit::~TCircuit() = default;

std::unique_ptr<TTaggedObject> TCircuit::NewInstance() const { return std::make_unique<TCircuit>(); }

void TCircuit::BindPipes() {
  CustomPipe.Defs = &PipeDefs;
  for (const auto& e : Pipes)
    if (auto* p = dynamic_cast<TPipe*>(e.get())) p->Defs = &PipeDefs;
}

void TCircuit::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const bool reading = (options & 1) != 0;
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagExistingObject>("Fluide", "TFluide", &Fluide, ind, 0);
  if (reading || !Pipes.empty()) TagList->AddNew<TTagCircuitPipes>(&Pipes, ind, this);
}

tErrorRec TCircuit::Read(TDOSStr& stream) {
  RAZPipes();
  const tErrorRec rec = TObjPV::Read(stream);
  BindPipes();
  for (const auto& e : Pipes) {
    auto* p = dynamic_cast<TPipe*>(e.get());
    if (p == nullptr) continue;
    if (!p->PipeName.empty()) {
      const int n = p->GetNoPipeDef(p->PipeName);
      if (n == 0 || n == kPipeDefCustom) {
        CustomPipe.PipeName = p->PipeName;
        CustomPipe.PipeType = p->PipeType;
        CustomPipe.NoPipeDef = p->NoPipeDef;
        CustomPipe.DiamInt = p->DiamInt;
        CustomPipe.DiamExt = p->DiamExt;
        PipeDefs.SetCustom(p->PipeName, p->DiamExt, p->DiamInt, p->PipeType);
      }
    } else {
      p->PipeName = p->GetPipeFullName(1, p->NoPipeDef);
    }
  }
  WriteLogMsg(DisplayStr(255), "TCircuit", "Read Circ", ltNorm);
  return rec;
}

tErrorRec TCircuit::ReadLegacyBody(TDOSStr& stream) {
  Fluide.NSPIndent = 0;
  tErrorRec rec = Fluide.Read(stream);
  if (rec.NotEmpty()) return rec;
  // Calcul holds the pipe count; a count beyond the lines of the file stops at the end of the stream.
  const uint32_t count = Calcul & 0x7FFFFFFFu;
  for (uint32_t i = 0; i < count; ++i) {
    auto pipe = std::make_unique<TPipe>();
    pipe->Defs = &PipeDefs;
    pipe->NSPIndent = 0;
    const tErrorRec pipeRec = pipe->Read(stream);
    if (pipeRec.NotEmpty()) {
      rec = pipeRec;
      break;
    }
    Pipes.push_back(std::move(pipe));
  }
  return rec;
}

int TCircuit::Write(TDOSStr& stream) {
  BindPipes();
  Calcul = static_cast<uint32_t>(Pipes.size());
  return TObjPV::Write(stream);
}

void TCircuit::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  TObjPV::CopyInst(source);
  const auto* src = dynamic_cast<const TCircuit*>(&source);
  if (src == nullptr) return;
  Fluide.CopyInst(&src->Fluide);
  // The definition table and the custom pipe go along: the pipes of the copy may name the custom entry.
  PipeDefs = src->PipeDefs;
  CustomPipe.CopyInst(&src->CustomPipe);
  RAZPipes();
  for (const auto& e : src->Pipes) {
    auto pipe = std::make_unique<TPipe>();
    pipe->Defs = &PipeDefs;
    pipe->CopyInst(dynamic_cast<const TPipe*>(e.get()));
    Pipes.push_back(std::move(pipe));
  }
  BindPipes();
}

uint32_t TCircuit::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* other = dynamic_cast<const TCircuit*>(&ref);
  if (other == nullptr) return 255;
  uint32_t result = 0;
  if (Fluide.IsEqual(&other->Fluide) != 0) result |= 2u;
  if (Pipes.size() != other->Pipes.size()) {
    result |= 4u;
  } else {
    for (int i = 1; i <= PipeCount(); ++i) {
      const TPipe* mine = Pipe(i);
      if (mine == nullptr || mine->IsEqual(other->Pipe(i)) != 0) {
        result |= 4u;
        break;
      }
    }
  }
  return result;
}

TPipe* TCircuit::Pipe(int aNoPipe) const {
  if (aNoPipe < 1 || aNoPipe > PipeCount()) return nullptr;
  return dynamic_cast<TPipe*>(Pipes[static_cast<size_t>(aNoPipe - 1)].get());
}

TPipe* TCircuit::AddPipe(double aLength, std::string_view aPipeName) {
  auto pipe = std::make_unique<TPipe>();
  pipe->Defs = &PipeDefs;
  pipe->Length = aLength;
  pipe->NoPipeDef = pipe->GetNoPipeDef(aPipeName);
  pipe->SetPipeParams(pipe->NoPipeDef);
  TPipe* raw = pipe.get();
  Pipes.push_back(std::move(pipe));
  return raw;
}

double TCircuit::LengthTot() const {
  double sum = 0.0;
  for (int i = 1; i <= PipeCount(); ++i)
    if (const TPipe* p = Pipe(i)) sum += p->Length;
  return sum;
}

double TCircuit::PerteChargeTot(double aDebit) {
  double sum = 0.0;
  for (int i = 1; i <= PipeCount(); ++i)
    if (TPipe* p = Pipe(i)) sum += p->PerteCharge(Fluide, aDebit, 0.0);
  return sum;
}

std::string TCircuit::DisplayStr(int /*aOptions*/) const {
  static constexpr std::string_view kEol = "\r\n";
  std::string s = "Hydraulic circuit\r\n";
  s.append("Fluide = ").append(FluidTypeStr(Fluide.FluidType));
  s.append(", Fluide.Concentr (antigel) = ").append(ReStr(Fluide.Concentr, 0, 2));
  s.append(", Fluide.Temper = ").append(ReStr(Fluide.Temper, 0, 1)).append("°C").append(kEol);
  s.append("List of ").append(IntStr(PipeCount())).append("pipes").append(kEol);
  for (int i = 1; i <= PipeCount(); ++i) {
    const TPipe* p = Pipe(i);
    if (p == nullptr) continue;
    s.append("Pipe(").append(IntStr(i)).append("): PipeName = ").append(p->PipeName);
    s.append(", PipeType = ").append(PipeTypeStr(p->PipeType));
    s.append(", NoPipedef = ").append(IntStr(p->NoPipeDef)).append(kEol);
    s.append("Length = ").append(ReStr(p->Length, 0, 1)).append(" m, ");
    s.append("DiamInt = ").append(ReStr(p->DiamInt * 1000.0, 0, 1)).append(" mm, ");
    s.append("DiamExt = ").append(ReStr(p->DiamExt * 1000.0, 0, 1)).append(" mm").append(kEol);
  }
  return s;
}

}  // namespace tarvik
