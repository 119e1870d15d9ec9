#pragma once
// The editing of a converter's efficiency profile on the efficiency pages of the controller, pump controller,
// DC converter and inverter dialogs, without a widget: the display table (the pairs the table's edits show, in the
// display mode and unit of the converter), the rows shown, the editing state ProfilState of the converter (10 just
// typed or inserted, 5 validated, 0 accepted; each refresh lowers it by one), point insertion, deletion, validation
// and the drag of a point on the plot. The plot is the converter's efficiency plot (TConvertPlot); mouse positions
// come in data coordinates with the plot's page scales (millimetres per data unit).
//
// Point 1 of the profile is the power threshold with no output: every refresh sets it, the table never writes it
// and no edit deletes it.
#include <array>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "components/converters/converter_plot_data.h"
#include "util/core/error_rec.h"

namespace tarvik::ui {

inline constexpr int kEffProfRows = 11;  // the profile's room and the table's rows
// Compilations of the edits: after an insertion or a drag (sorted, no doubled or null input power but the
// threshold's), after a deletion (also no null points), after Validate (as after an insertion, without a log line).
inline constexpr int32_t kEffProfCompileInsert = 133;
inline constexpr int32_t kEffProfCompileDelete = 141;
inline constexpr int32_t kEffProfCompileValidate = 32901;
inline constexpr int kEffProfStateEdited = 10, kEffProfStateValidated = 5;

// Text keys of the table's column titles and the plot's read-out names in a display mode.
struct TEffProfTitles {
  const char* ColX = "PIn";   // the table's power column
  const char* ColY = "POut";  // "POut", or "Effic_Short" followed by " [%]" (EfficiencyY)
  bool EfficiencyY = false;
  const char* PlotX = "PIn";  // keys of the plot's read-out names (shown bare unless TranslatedReadout)
  const char* PlotY = "POut";
};
TEffProfTitles EffProfTitles(tConvertAffMode aMode);

// Decimals of the power column for a nominal output power in kW, by the display unit's thresholds: W 2 below 100,
// 1 below 400, else 0; kW 2 below 20, 1 below 200, else 0; any other unit 0.
int EffProfPowerDecimals(tUnitIdent aUnit, double aPNomConvKW);

// What the refresh found, for the page to show.
struct TEffProfRefresh {
  bool InsertEnabled = false;     // fewer than 11 points
  bool DeleteEnabled = false;     // more than 3 points
  bool ValidateVisible = false;   // ProfilState above 0
  bool ValidateEnabled = false;   // ProfilState above 5
  int DecX = 0, DecY = 0;         // decimals of the two columns
  tErrorRec Warning;              // the converter's check when the profile fails its own, else empty
};

// Why the page is refreshed.
struct TEffProfCause {
  bool ByRowEdit = false;      // the user typed in a row of the table: the profile becomes manual
  bool ByAutoControl = false;  // the automatic-profile box or one of its two efficiencies: the profile is rebuilt
};

// The result of a press on the plot.
struct TEffProfPress {
  bool Refresh = false;     // the profile changed: the page is refreshed
  bool DragStarted = false;
};

class TEfficProfileEditor {
 public:
  // aConverter: the converter edited (its owner's Calcul bit 4 is the automatic profile); aEditable false: no
  // edit by mouse or table (a universal controller).
  TEfficProfileEditor(TConverter* aConverter, bool aEditable);

  TConverter* Converter() const { return fConv; }
  // Edits another converter from now on (the owner's converter was replaced); the display table is emptied.
  void Attach(TConverter* aConverter);
  bool Editable() const { return fEditable; }
  void SetEditable(bool aEditable) { fEditable = aEditable; }
  bool ProfilAuto() const;
  void SetProfilAuto(bool aOn);
  TProfile& Profile() const { return *fConv->ProfilPIO; }

  // The refresh of the page: threshold point, automatic or manual profile, rows shown, buttons, decimals, the
  // state lowered by one, then the display table filled in the converter's mode and unit (remembered as ModeAffA
  // and UnitAffA for the write-back).
  TEffProfRefresh Refresh(const TEffProfCause& aCause);
  // The table's pairs written back into points 2 to 11 in the mode and unit of the last fill. Unless a point is
  // being inserted, an output above its input is set to the input: the numbers of those points are returned.
  std::vector<int> WriteBack();
  // Row aRow's pair alone written back into point aRow (1 to 11), the others left as they are; the same cap.
  std::vector<int> WriteBackRow(int aRow);

  // Insert (after its explanation and a read-back): the profile becomes manual and the next refresh shows an
  // empty row; the next press on the plot puts the point there.
  void StartInsert();
  // Validate: the typed points are sorted and cleaned; the state becomes "validated".
  void Validate();
  // The grid inverter's insertion (TypedInsertion): Insert opens an insertion that lasts until the next press on
  // the plot (a left press away from the points inserts there) or until a point typed in its own two edits is
  // added. AddTypedPoint adds that point, given in the shown mode and unit, as the profile's last point, compiles
  // (kEffProfCompileValidate; the state 0 when that succeeds) and ends the insertion; nothing when a value is
  // missing (NaN or -9999) or the profile is full.
  bool TypedInsertion = false;
  bool TypedInsertActive = false;
  bool AddTypedPoint(double aX, double aY);
  // Deletes point aNo (never the threshold point 1); whether the compilation succeeded.
  bool DeletePoint(int aNo);
  // The next press on a point deletes it (the Delete button of a page without the right-button deletion).
  void ArmDelete() { DeleteMode = true; }
  // The Delete button arms a deletion (ArmDelete, after its explanation while DeleteMess holds) rather than only
  // telling the right click; the pump controller's page works so.
  bool DeleteByButton = false;
  // False: no Validate step (the pump controller's page): typed and inserted points are checked at each refresh,
  // and an automatic profile is rebuilt only when its box or one of its two efficiencies changed.
  bool ValidateStep = true;
  // True: the plot's read-out names the powers and the efficiency in the user's language (the controllers' pages);
  // the inverter's page keeps the bare names.
  bool TranslatedReadout = false;
  // True: the read-out names the efficiency by its short translated name, capitalised ("Effic."), and the powers
  // by their bare names (the DC converter's page, as the efficiency curve names them).
  bool ShortEfficReadout = false;
  // False: the refresh never sets EfficMax and EfficEuro from the profile (the DC converter's page sets them itself,
  // from the profile number it shows, where profile 0 would mix the three stored profiles).
  bool SetsEfficiencies = true;
  // 0: the power decimals shared by the converter pages (EffProfPowerDecimals); else the converter's own
  // (TConverter::NDecPower with this option; the pump controller's page: 2).
  int NDecPowerOption = 0;

  // Mouse on the plot, in data coordinates. A right press deletes the point under it (while more than 3 remain)
  // or inserts one there; a press on a point starts its drag.
  TEffProfPress MouseDown(bool aRight, double aX, double aY, double aMmPerUnitX, double aMmPerUnitY);
  // Moves the dragged point; its number (its row) when it moved, else 0. The profile becomes manual and the
  // maximum and European efficiencies follow it.
  int MouseMove(double aX, double aY);
  void MouseUp();

  // What the plot shows.
  void PaintContent(TCurveSetContent& aOut);
  TConvertPlot& Plot() { return fPlot; }

  // The display table the edits are bound to (row i is element i - 1), and the rows shown.
  std::array<float, kEffProfRows> XPl{}, YPl{};
  int NPtsAff = 0;
  int InsertMode = 0;     // 2 Insert pressed, 1 the next press inserts, 0 none
  bool InsertMess = true;  // the explanation of Insert is still to be shown
  bool DeleteMode = false;
  bool DeleteMess = true;  // the explanation of Delete is still to be shown (DeleteByButton)
  int NWarnings = 0;       // failed checks since the page was entered (the page resets it)

 private:
  void FillTable();
  void EnsureRoom();
  void WriteBackPoint(int aRow, std::vector<int>& aCapped);
  TConverter* fConv;
  bool fEditable;
  TConvertPlot fPlot;
};

}  // namespace tarvik::ui
