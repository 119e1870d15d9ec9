/*
 * Keeps a converter's efficiency profile and its eleven-row display table in step. Refresh checks
 * or rebuilds the profile, then fills XPl and YPl from it; table edits travel back through
 * WriteBack or WriteBackRow, which need the mode and unit recorded by the last fill. Presses and
 * drags on the plot change the profile directly, and a press reports whether the page must
 * refresh. ProfilState, held by the converter, decides whether a refresh may check the profile,
 * while InsertMode and DeleteMode say what the next press does.
 */
#include "ui/components/common/effic_profile_editor.h"

#include <algorithm>
#include <cmath>

#include "base/objects/obj_pv.h"
#include "util/core/texts.h"

namespace tarvik::ui {

// The keys of the titles in a display mode, shared by the converter dialogs: the short efficiency key heads the table
// column and the full one the plot's axis; each dialog's widget and editor options choose the forms and units.
TEffProfTitles EffProfTitles(tConvertAffMode aMode) {
  TEffProfTitles t;
  if (aMode == caEfficf_POut) t.ColX = t.PlotX = "POut";
  if (IsEfficiencyMode(aMode)) {
    t.ColY = "Effic_Short";
    t.EfficiencyY = true;
    t.PlotY = "Effic";
  }
  return t;
}

int EffProfPowerDecimals(tUnitIdent aUnit, double aPNomConvKW) {
  if (aUnit == uiW) return aPNomConvKW < 100 ? 2 : aPNomConvKW < 400 ? 1 : 0;
  if (aUnit == uikW) return aPNomConvKW < 20 ? 2 : aPNomConvKW < 200 ? 1 : 0;
  return 0;
}

TEfficProfileEditor::TEfficProfileEditor(TConverter* aConverter, bool aEditable)
    : fConv(aConverter), fEditable(aEditable), fPlot(aConverter, false) {
  EnsureRoom();
}

void TEfficProfileEditor::Attach(TConverter* aConverter) {
  fConv = aConverter;
  fPlot.Converter = aConverter;
  // A drag under way is dropped too, as its point number belongs to the former converter's
  // profile.
  fPlot.NoPointDrag = 0;
  fPlot.ButtonDown = false;
  XPl.fill(0);
  YPl.fill(0);
  NPtsAff = 0;
  EnsureRoom();
}

bool TEfficProfileEditor::ProfilAuto() const { return fConv->UsesProfilAuto(); }

void TEfficProfileEditor::SetProfilAuto(bool aOn) {
  // The flag lives in the owner's Calcul, so a converter without an owner has nowhere to keep it.
  if (fConv->Parent == nullptr) return;
  const uint32_t bit = 1u << kConvBitProfilAuto;
  fConv->Parent->Calcul = aOn ? (fConv->Parent->Calcul | bit) : (fConv->Parent->Calcul & ~bit);
}

// The edits write up to 11 points: a profile read with less room gets it, its points kept.
void TEfficProfileEditor::EnsureRoom() {
  if (fConv->ProfilPIO == nullptr) fConv->NewOwnProfile();
  TProfile& p = *fConv->ProfilPIO;
  if (p.NPtsMax >= kEffProfRows && static_cast<int>(p.Pts.size()) >= kEffProfRows) return;
  // Copied out before the table is set up again with room for eleven; the clamp keeps the range
  // within the vector even when NPtsEff claims more points than it holds.
  const TProfilePoints kept(p.Pts.begin(), p.Pts.begin() + std::clamp<int32_t>(p.NPtsEff, 0, static_cast<int32_t>(p.Pts.size())));
  p.RAZTableC(kEffProfRows);
  for (const TProfilePoint& pt : kept) p.AddPoint(pt.X, pt.Y);
}

TEffProfRefresh TEfficProfileEditor::Refresh(const TEffProfCause& aCause) {
  TConverter& c = *fConv;
  EnsureRoom();
  TProfile& p = Profile();
  TEffProfRefresh r;
  // A nominal power not yet defined gives the decimals of 1 kW.
  const double pNom = c.PNomConv == kConvUndef ? 1.0 : c.PNomConv;
  p.P(1).X = c.PThresh;
  p.P(1).Y = 0;
  if (aCause.ByRowEdit) SetProfilAuto(false);
  // Without a Validate step the state is always 0 here, so every refresh counts as checked.
  if (!ValidateStep) c.ProfilState = 0;
  // The check sorts the profile: points being typed keep their order until Validate.
  const bool checked = c.ProfilState <= kEffProfStateValidated;
  const bool profileOk = checked && c.VerifEfficProfile(0).HasNoErrorOrWarning();
  if (!checked) {
  } else if (ProfilAuto()) {
    // A sound automatic profile is left alone unless one of its own controls caused the refresh;
    // with ValidateStep, a failed check also rebuilds it.
    if ((ValidateStep && !profileOk) || aCause.ByAutoControl) (void)c.SetAutoProfile(0, false);
  } else if (profileOk && SetsEfficiencies) {
    c.SetMaxAndEuroEfficiencies();
  }
  // While typed points await validation the row count stays as it was, so rows do not vanish under
  // the user.
  if (InsertMode == 0 && c.ProfilState <= kEffProfStateValidated) NPtsAff = p.NPtsEff;
  // Insert's first refresh: with 5 points shown, row 6 appears blank and NPtsEff rises to 6.
  // InsertMode then drops to 1.
  if (InsertMode == 2 && NPtsAff < kEffProfRows && p.NPtsEff < kEffProfRows) {
    ++NPtsAff;
    p.NPtsEff = std::max(p.NPtsEff, NPtsAff);
    p.P(NPtsAff) = TProfilePoint{};
  }
  if (InsertMode > 0) --InsertMode;
  NPtsAff = std::clamp(NPtsAff, 0, kEffProfRows);
  // Checked a second time because the automatic rebuild above may have changed the profile.
  if (checked && !c.VerifEfficProfile(0).HasNoErrorOrWarning()) {
    ++NWarnings;
    tErrorRec conv = c.VerifConverter(tErrOptions{}, ecNone);
    if (conv.HasErrorOrWarning()) {
      ++NWarnings;
      // The first failed check counts 1, and a failing converter check makes it 2, which is shown.
      // The next failure starts from 3 at least, so the user is not told again until the page
      // resets the counter.
      if (NWarnings <= 2) r.Warning = conv;
    }
  }
  r.DecX = NDecPowerOption != 0 ? c.NDecPower(NDecPowerOption) : EffProfPowerDecimals(c.UnitAff, pNom);
  r.DecY = IsEfficiencyMode(c.ModeAff) ? 2 : r.DecX;
  r.InsertEnabled = fEditable && p.NPtsEff < kEffProfRows && !TypedInsertActive;
  r.DeleteEnabled = fEditable && p.NPtsEff > 3;
  r.ValidateVisible = c.ProfilState > 0;
  r.ValidateEnabled = c.ProfilState > kEffProfStateValidated;
  // Lowered after the buttons are decided. From 10, five refreshes go unchecked and the sixth,
  // seeing 5, checks the profile; Validate then stays visible but disabled until the state reaches
  // 0.
  c.ProfilState = std::max(c.ProfilState - 1, 0);
  FillTable();
  const TEffProfTitles t = EffProfTitles(c.ModeAff);
  fPlot.TitXL = TranslatedReadout ? T(t.PlotX) : t.PlotX;
  fPlot.TitYL = TranslatedReadout ? T(t.PlotY) : t.PlotY;
  if (ShortEfficReadout && t.EfficiencyY) fPlot.TitYL = T("Effic_Short", toCapital);
  return r;
}

void TEfficProfileEditor::FillTable() {
  TConverter& c = *fConv;
  XPl.fill(0);
  YPl.fill(0);
  for (int i = 1; i <= NPtsAff; ++i) c.StoreTableC(Profile().P(i).X, Profile().P(i).Y, XPl[i - 1], YPl[i - 1]);
  // The pairs mean nothing without the mode and unit they were filled in; these copies keep them
  // for the write-back even if the display choice changes first.
  c.UnitAffA = c.UnitAff;
  c.ModeAffA = c.ModeAff;
}

std::vector<int> TEfficProfileEditor::WriteBack() {
  std::vector<int> capped;
  EnsureRoom();
  // Starts at 2 because point 1 is set from PThresh at each refresh.
  for (int i = 2; i <= kEffProfRows; ++i) WriteBackPoint(i, capped);
  return capped;
}

std::vector<int> TEfficProfileEditor::WriteBackRow(int aRow) {
  std::vector<int> capped;
  if (aRow < 1 || aRow > kEffProfRows) return capped;
  EnsureRoom();
  WriteBackPoint(aRow, capped);
  return capped;
}

void TEfficProfileEditor::WriteBackPoint(int aRow, std::vector<int>& aCapped) {
  fConv->RestoreTableC(XPl[static_cast<size_t>(aRow - 1)], YPl[static_cast<size_t>(aRow - 1)], aRow);
  // A point typed without input power (an efficiency of 0 against the output) is one the compilation drops: its
  // output is no error.
  TProfilePoint& pt = Profile().P(aRow);
  // An input of 5 with an output of 6 becomes 5 and 5, and the row is reported. While InsertMode
  // is on, the pair is left as typed.
  if (InsertMode == 0 && pt.X > 0 && pt.Y > pt.X) {
    pt.Y = pt.X;
    aCapped.push_back(aRow);
  }
}

void TEfficProfileEditor::StartInsert() {
  SetProfilAuto(false);
  // A typed insertion has its own two edits, so no blank row is asked for in the table.
  InsertMode = TypedInsertion ? 0 : 2;
  TypedInsertActive = TypedInsertion;
  InsertMess = false;
  fConv->ProfilState = kEffProfStateEdited;
}

bool TEfficProfileEditor::AddTypedPoint(double aX, double aY) {
  const auto missing = [](double v) { return !std::isfinite(v) || v == -9999; };
  if (!TypedInsertActive || missing(aX) || missing(aY)) return false;
  TProfile& p = Profile();
  if (p.NPtsEff >= kEffProfRows) return false;
  ++p.NPtsEff;
  fConv->RestoreTableC(static_cast<float>(aX), static_cast<float>(aY), p.NPtsEff);
  // Success brings the state to 0, so the next refresh checks the profile at once; otherwise the
  // state is left as it is.
  if (p.Compile(kEffProfCompileValidate)) fConv->ProfilState = 0;
  TypedInsertActive = false;
  NPtsAff = p.NPtsEff;
  return true;
}

void TEfficProfileEditor::Validate() {
  (void)Profile().Compile(kEffProfCompileValidate);
  fConv->ProfilState = kEffProfStateValidated;
}

bool TEfficProfileEditor::DeletePoint(int aNo) {
  DeleteMode = false;
  // Refuses the threshold point and numbers past the last point; the armed deletion has already
  // been cleared by then.
  if (aNo <= 1 || aNo > Profile().NPtsEff) return false;
  // The point is blanked, not removed: the deletion compilation is what drops null points.
  Profile().P(aNo) = TProfilePoint{};
  const bool ok = Profile().Compile(kEffProfCompileDelete);
  fConv->ProfilState = ok ? 0 : kEffProfStateEdited;
  return ok;
}

TEffProfPress TEfficProfileEditor::MouseDown(bool aRight, double aX, double aY, double aMmPerUnitX,
                                             double aMmPerUnitY) {
  TEffProfPress r;
  if (!fEditable) return r;
  std::vector<TContentPoint> shown;
  for (int i = 0; i < NPtsAff; ++i) shown.push_back({XPl[static_cast<size_t>(i)], YPl[static_cast<size_t>(i)]});
  const int n = NearestPointWithin(shown, aX, aY, aMmPerUnitX, aMmPerUnitY, 1.0);
  bool drag = n > 0;
  // A typed insertion ends at any press; a left press away from the points while it ran inserts a point there.
  if (TypedInsertActive && !aRight && n == 0) InsertMode = 1;
  TypedInsertActive = false;
  if (aRight) {
    // On a profile of 3 points or fewer, a right press on a point arms neither a deletion nor an
    // insertion.
    if (n > 0 && Profile().NPtsEff > 3) DeleteMode = true;
    else if (n == 0) InsertMode = 1;
    drag = false;
  }
  if (DeleteMode && n > 0) {
    (void)DeletePoint(n);
    // Replaces the edited state that DeletePoint leaves after a failed compilation, so the refresh
    // requested here checks the profile straight away.
    fConv->ProfilState = 0;
    r.Refresh = true;
    drag = false;  // the point pressed is gone: nothing to drag
  }
  if (InsertMode > 0) {
    TProfile& p = Profile();
    // With 5 points the new one goes into slot 6. With 11 the slot would be 12, so nothing is
    // written, though the compilation and the refresh still take place.
    const int slot = p.NPtsEff + 1;
    if (slot <= kEffProfRows) fConv->RestoreTableC(static_cast<float>(aX), static_cast<float>(aY), slot);
    const bool written = slot <= kEffProfRows;
    // Read back in the profile's own terms, since the compilation may move the point and only its
    // values can find it again.
    const TProfilePoint inserted = written ? p.P(slot) : TProfilePoint{};
    InsertMode = 0;
    if (p.Compile(kEffProfCompileInsert)) fConv->ProfilState = 0;
    NPtsAff = p.NPtsEff;
    FillTable();
    r.Refresh = true;
    // The drag goes on with the inserted point, under its number after the sorting; a point the compilation
    // dropped drags nothing (not the neighbour the press is near).
    const int k = written ? p.NoPointC(inserted.X, inserted.Y, 0.1) : 0;
    drag = false;
    if (k > 0) {
      // The drag is started by hand on the point found by value, so it holds the inserted point
      // even with a close neighbour.
      fPlot.NoPointDrag = k;
      fPlot.ButtonDown = true;
      (void)fPlot.OnMouseMove(aX, aY);
      r.DragStarted = true;
    }
  }
  if (drag) {
    fPlot.OnButtonDown(aX, aY, aMmPerUnitX, aMmPerUnitY);
    r.DragStarted = fPlot.ButtonDown;
  }
  InsertMode = 0;
  return r;
}

int TEfficProfileEditor::MouseMove(double aX, double aY) {
  if (!fPlot.ButtonDown || !fPlot.OnMouseMove(aX, aY)) return 0;
  const int n = fPlot.NoPointDrag;
  // Left automatic, the profile could be rebuilt by a later refresh and the dragged point lost.
  SetProfilAuto(false);
  // Updated at each move, as a drag does not pass through Refresh; for the same reason only the
  // dragged row of the table is rewritten below.
  fConv->EfficMax = fConv->GetMaxEfficiency(0);
  fConv->EfficEuro = fConv->GetEurEfficiency(0);
  if (n >= 1 && n <= kEffProfRows)
    fConv->StoreTableC(Profile().P(n).X, Profile().P(n).Y, XPl[static_cast<size_t>(n - 1)],
                       YPl[static_cast<size_t>(n - 1)]);
  return n;
}

void TEfficProfileEditor::MouseUp() { fPlot.OnButtonUp(); }

void TEfficProfileEditor::PaintContent(TCurveSetContent& aOut) { (void)fPlot.Paint(aOut); }

}  // namespace tarvik::ui
