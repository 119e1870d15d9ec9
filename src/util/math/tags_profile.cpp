// Tag elements of profiles and two-dimensional tables.
#include "util/math/tags_profile.h"

#include "util/core/version_number.h"
#include "util/files/dos_str.h"

namespace tarvik {

namespace {
// The version that held objects read with: every file carrying these elements is of the tagged era.
constexpr TVersion kTaggedBlockVersion(6, 4, 0, 0);
}  // namespace

// ---- TTagCProfile ----

TTagCProfile::TTagCProfile(std::string tagName, std::unique_ptr<TProfile>* var, int32_t indent, int32_t options,
                           int32_t nDecX, int32_t nDecY, int32_t nDecP)
    : TTagElem(std::move(tagName), var, indent, options), NDecX(nDecX), NDecY(nDecY), NDecP(nDecP) {
  VarType = vtCProfile;
}

TTagCProfile::~TTagCProfile() { DestroyVar(); }

TProfile* TTagCProfile::Profile() const {
  auto* holder = Var<std::unique_ptr<TProfile>>();
  return holder != nullptr ? holder->get() : nullptr;
}

int TTagCProfile::WriteTag(TDOSStr& stream) {
  TProfile* p = Profile();
  if (p == nullptr) return 0;
  if (!TagBitOn(TagOptions, 2) && p->NPtsMax <= 0) return 0;
  int r = 0;
  if (TagBitOn(TagOptions, 12)) r += stream.WriteLn("");
  Field = "TCubicProfile";
  r += TTagElem::WriteTag(stream);
  const int32_t saved = NSPIndent;
  if (!TagBitOn(TagOptions, 4)) NSPIndent += 2;
  p->NSPIndent = NSPIndent;
  p->ParentTag = this;
  r += p->Write(stream);
  // The element's depth is given back once the block is written: left grown, every later write of the same tag
  // list would put the block two spaces deeper again (ReadTag adds the step itself).
  NSPIndent = saved;
  return r;
}

tErrorRec TTagCProfile::ReadTag(TDOSStr& stream) {
  auto* holder = Var<std::unique_ptr<TProfile>>();
  if (holder == nullptr) return {};
  if (*holder == nullptr) *holder = std::make_unique<TProfile>(3, 50);
  TProfile& p = **holder;
  // The block is read at the depth it was written at (a depth of 0 would select the binary record).
  p.NSPIndent = NSPIndent + (TagBitOn(TagOptions, 4) ? 0 : 2);
  p.ParentTag = this;
  ++NRead;
  return p.Read(stream, kTaggedBlockVersion);
}

void TTagCProfile::CreateVar() {
  DestroyVar();
  auto* holder = new std::unique_ptr<TProfile>(std::make_unique<TProfile>(3, 50));
  VarAdr = holder;
  VarOwn = true;
}

void TTagCProfile::DestroyVar() { DestroyOwnVar<std::unique_ptr<TProfile>>(); }

bool TTagCProfile::GetTagDecimals(tTagDecimals which, int& nDec) const {
  switch (which) {
    case tdX:
      nDec = NDecX;
      return true;
    case tdY:
    case tdValue:
      nDec = NDecY;
      return true;
    case tdP:
      nDec = NDecP;
      return true;
  }
  return false;
}

// ---- TTagInterpole2D ----

TTagInterpole2D::TTagInterpole2D(std::string tagName, std::unique_ptr<TInterpole2D>* var, int32_t indent,
                                 int32_t options, int32_t nDecP)
    : TTagElem(std::move(tagName), var, indent, options), NDecP(nDecP) {
  VarType = vtInterpole2D;
}

TTagInterpole2D::~TTagInterpole2D() { DestroyVar(); }

TInterpole2D* TTagInterpole2D::Table() const {
  auto* holder = Var<std::unique_ptr<TInterpole2D>>();
  return holder != nullptr ? holder->get() : nullptr;
}

int TTagInterpole2D::WriteTag(TDOSStr& stream) {
  TInterpole2D* t = Table();
  if (t == nullptr) return 0;
  int r = 0;
  if (TagBitOn(TagOptions, 12)) r += stream.WriteLn("");
  Field = "TInterpole2D";
  r += TTagElem::WriteTag(stream);
  const int32_t saved = NSPIndent;
  if (!TagBitOn(TagOptions, 4)) NSPIndent += 2;
  t->NSPIndent = NSPIndent;
  t->ParentTag = this;
  r += t->Write(stream);
  NSPIndent = saved;  // given back, as for the profile element
  if (TagBitOn(TagOptions, 13)) r += stream.WriteLn("");
  return r;
}

tErrorRec TTagInterpole2D::ReadTag(TDOSStr& stream) {
  auto* holder = Var<std::unique_ptr<TInterpole2D>>();
  if (holder == nullptr) return {};
  if (*holder == nullptr) *holder = std::make_unique<TInterpole2D>(0, 0, 0, 0, 0, 0);
  TInterpole2D& t = **holder;
  t.NSPIndent = NSPIndent + (TagBitOn(TagOptions, 4) ? 0 : 2);
  t.ParentTag = this;
  ++NRead;
  return t.Read(stream);
}

void TTagInterpole2D::CreateVar() {
  DestroyVar();
  auto* holder = new std::unique_ptr<TInterpole2D>(std::make_unique<TInterpole2D>(0, 0, 0, 0, 0, 0));
  VarAdr = holder;
  VarOwn = true;
}

void TTagInterpole2D::DestroyVar() { DestroyOwnVar<std::unique_ptr<TInterpole2D>>(); }

bool TTagInterpole2D::GetTagDecimals(tTagDecimals which, int& nDec) const {
  if (which == tdP || which == tdValue) {
    nDec = NDecP;
    return true;
  }
  return false;
}

}  // namespace tarvik
