/*
 * Builds the window that sets how strings are spread over modules and tables, and starts the
 * distribution or the clearing. Radio buttons are tied to the settings by transfer controls: a
 * click is read into the settings, then StoreVariables asks which choices the layout allows,
 * adapts the buttons and their texts, and writes the settings back to the controls. The
 * constructor only creates and places the window. OnExecute sets what depends on the layout's
 * shape and binds the fields, which has to be done before the first StoreVariables.
 */
#include "ui/modulelayout/ml_strings_attrib_form.h"

#include <string>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QScreen>
#include <QVBoxLayout>

#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"

namespace tarvik::ui {

namespace {

// Raises the first letter only. The test for an empty text is needed because t[0] would lie
// outside it.
QString MLAttribCap(const char* aKey) {
  QString t = UiText(aKey);
  if (!t.isEmpty()) t[0] = t[0].toUpper();
  return t;
}

// An enumeration of the settings shown by one radio button per value.
template <typename E>
void MLAttribBind(TTransferController& bController, int aID, QRadioButton* aButton, E aValue, E& bVar) {
  // Both functions keep a reference to the setting, not a copy, so it has to live as long as the
  // control does. The value passes as a long long, letting one kind of control serve every
  // enumeration.
  bController.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
      aID, aButton, static_cast<long long>(aValue), [&bVar] { return static_cast<long long>(bVar); },
      [&bVar](long long aV) { bVar = static_cast<E>(aV); }));
}

// N is deduced from the button array and from the list of names together, so a list of another
// length does not compile. A name's place in the list becomes its button's index. The texts are
// set later, by SetTextLanguage and StoreVariables.
template <size_t N>
QGroupBox* MLAttribGroup(QWidget* aParent, const char* aName, std::array<QRadioButton*, N>& bButtons,
                         const char* const (&aNames)[N]) {
  // The group belongs to its parent and the buttons to the group, so Qt deletes them with the
  // window. Sharing one parent also makes the buttons of a group exclude each other.
  auto* g = new QGroupBox(aParent);
  g->setObjectName(QLatin1String(aName));
  auto* box = new QVBoxLayout(g);
  for (size_t i = 0; i < N; ++i) {
    bButtons[i] = new QRadioButton(g);
    bButtons[i]->setObjectName(QLatin1String(aNames[i]));
    box->addWidget(bButtons[i]);
  }
  return g;
}

}  // namespace

TMLStringsAttribForm::TMLStringsAttribForm(QWidget* aParent, TModuleLayout& bLayout, TStringsAttrib& bSettings,
                                           QPoint aAt)
    : TFormAnc(aParent, QStringLiteral("MLStringsAttribForm")), fLayout(bLayout), fSettings(bSettings) {
  // The widgets have to exist before sizeHint is asked below, since the hint comes from their
  // layout.
  BuildWindow();
  // Beside the editor, but never beyond the screen.
  const QRect screen = this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
  const QSize size = sizeHint();
  PosX = PosY = 0;  // placed here, not by the placement codes
  // The lower right corner is what gets limited: on a screen 1920 wide, a window of 600 starts at
  // 1318 at the furthest, whatever point was asked for.
  move(std::min(aAt.x(), screen.width() - size.width() - 2), std::min(aAt.y(), screen.height() - size.height() - 28));
}

void TMLStringsAttribForm::BuildWindow() {
  auto* root = new QHBoxLayout(this);
  auto* groups = new QVBoxLayout;
  root->addLayout(groups, 1);

  fWithinGroup = new QGroupBox(this);
  fWithinGroup->setObjectName(QStringLiteral("DistribWithinTableGroupB"));
  auto* within = new QGridLayout(fWithinGroup);
  // The order counts: BindFields and StoreVariables address these buttons by index, with one to
  // five rows at 0 to 4 and the remaining modules at 5.
  fModRowsGroup = MLAttribGroup(fWithinGroup, "ModFillingModeGroupB", fModRows,
                                {"ModOneRowRadioB", "ModTwoRowRadioB", "ModThreeRowRadioB", "ModFourRowRadioB",
                                 "ModFiveRowRadioB", "ModRemainRadioB"});
  fModOrientGroup = MLAttribGroup(fWithinGroup, "ModFillOrientGroupB", fModOrient,
                                  {"ModFillHorizRadioB", "ModFillVertRadioB"});
  fModOriginGroup = MLAttribGroup(fWithinGroup, "ModFillingDirGroupB", fModOrigin,
                                  {"ModBottomLeftRadioB", "ModBottomRightRadioB", "ModTopLeftRadioB", "ModTopRightRadioB"});
  fModModeGroup = MLAttribGroup(fWithinGroup, "ModulesFillingModeGroupB", fModMode,
                                {"ModLeftToRightAlignRadioB", "ModLeftToRightContRadioB", "ModBackAndForthRadioB"});
  // The rows group spans two grid lines, beside the direction and the origin; the mode group lies
  // below across both columns.
  within->addWidget(fModRowsGroup, 0, 0, 2, 1);
  within->addWidget(fModOrientGroup, 0, 1);
  within->addWidget(fModOriginGroup, 1, 1);
  within->addWidget(fModModeGroup, 2, 0, 1, 2);
  groups->addWidget(fWithinGroup);

  fTablesGroup = new QGroupBox(this);
  fTablesGroup->setObjectName(QStringLiteral("TablesDistribGroupB"));
  auto* tables = new QGridLayout(fTablesGroup);
  // Here index i - 1 stands for i tables, from one to five, and index 5 for the row per MPPT.
  // SetTextLanguage and StoreVariables rely on this shift.
  fTabRowsGroup = MLAttribGroup(fTablesGroup, "TabFillingModeGroupB", fTabRows,
                                {"OneTableRadioB", "TwoTablesRadioB", "ThreeTablesRadioB", "FourTablesRadioB",
                                 "FiveTablesRadioB", "RowPerMPPTRadioB"});
  fTabOrientGroup = MLAttribGroup(fTablesGroup, "TabFillingOrientGroupB", fTabOrient, {"TabHorizRadioB", "TabVertRadioB"});
  fTabOriginGroup = MLAttribGroup(fTablesGroup, "TabFillingOrigGroupB", fTabOrigin,
                                  {"TabBottomLeftRadioB", "TabBottomRightRadioB", "TabTopLeftRadioB", "TabTopRightRadioB"});
  fTabModeGroup = MLAttribGroup(fTablesGroup, "TablesFillingModeGroupB", fTabMode,
                                {"TabLeftToRightRadioB", "TabBackAndForthRadioB"});
  tables->addWidget(fTabRowsGroup, 0, 0, 2, 1);
  tables->addWidget(fTabOrientGroup, 0, 1);
  tables->addWidget(fTabOriginGroup, 1, 1);
  tables->addWidget(fTabModeGroup, 2, 0, 1, 2);
  groups->addWidget(fTablesGroup);
  // The stretch takes up the spare height, so the groups stay together at the top when some of
  // them are hidden.
  groups->addStretch(1);

  auto* side = new QVBoxLayout;
  root->addLayout(side);
  const char* distNames[] = {"DistributeSelBtn", "DistributeOrientBtn", "DistributeAllBtn"};
  // The modes run parallel to the names above, and a button's index ties it to its text. OnExecute
  // hides index 1, the orientation's button, so a new entry must not move it.
  const tSelectMode distModes[] = {smInverterSel, smOrientSel, smAll};
  for (size_t i = 0; i < fDistribute.size(); ++i) {
    fDistribute[i] = new QPushButton(this);
    fDistribute[i]->setObjectName(QLatin1String(distNames[i]));
    side->addWidget(fDistribute[i]);
    // The mode is copied into the handler, as the array it comes from is gone once this method
    // returns.
    connect(fDistribute[i], &QPushButton::clicked, this, [this, m = distModes[i]] { OnClickDistributeBtn(m); });
  }
  side->addSpacing(12);
  const char* clearNames[] = {"ClearSelInvBtn", "ClearSelTablesBtn", "ClearOrientBtn", "ClearAllBtn"};
  // Clearing has one mode more than distributing, the selected tables, which puts the
  // orientation's button at index 2 here.
  const tSelectMode clearModes[] = {smInverterSel, smTablesSel, smOrientSel, smAll};
  for (size_t i = 0; i < fClear.size(); ++i) {
    fClear[i] = new QPushButton(this);
    fClear[i]->setObjectName(QLatin1String(clearNames[i]));
    side->addWidget(fClear[i]);
    connect(fClear[i], &QPushButton::clicked, this, [this, m = clearModes[i]] { OnClickClearBtn(m); });
  }
  auto* infoPanel = new QWidget(this);
  infoPanel->setObjectName(QStringLiteral("InfoPanel"));
  // The selector limits the background to the panel itself; a bare rule would pass down to the
  // label inside it.
  infoPanel->setStyleSheet(QStringLiteral("#InfoPanel { background: #dee8f8; }"));
  auto* infoBox = new QVBoxLayout(infoPanel);
  fInfo = new QLabel(infoPanel);
  fInfo->setObjectName(QStringLiteral("InfoLabel"));
  fInfo->setWordWrap(true);
  fInfo->setStyleSheet(QStringLiteral("color: #0000a0;"));
  infoBox->addWidget(fInfo);
  side->addWidget(infoPanel);
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("GeneralInfoHelpBtn"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { OnClickHelpAttrib(); });
  side->addWidget(help, 0, Qt::AlignRight);
  side->addStretch(1);
  AddButtonRow(side, brClose);
}

// Sets the texts that do not depend on the settings. The row buttons of the modules, their first
// two modes and the first mode of the tables are missing here because StoreVariables words them by
// direction and origin.
void TMLStringsAttribForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(MLAttribCap("AutoDistribAttribStrToModules"));
  fWithinGroup->setTitle(MLAttribCap("ModulesDistribWithinTables"));
  for (QGroupBox* g : {fModRowsGroup, fModModeGroup, fTabModeGroup}) g->setTitle(MLAttribCap("FillingMode"));
  for (QGroupBox* g : {fModOrientGroup, fTabOrientGroup}) g->setTitle(MLAttribCap("FillingDirection"));
  for (QGroupBox* g : {fModOriginGroup, fTabOriginGroup}) g->setTitle(MLAttribCap("FillingOrigin"));
  // Index 0 is horizontal and 1 vertical, in line with the values 0 and 1 that BindFields gives
  // these buttons.
  for (auto* set : {&fModOrient, &fTabOrient}) {
    (*set)[0]->setText(MLAttribCap("Horizontally"));
    (*set)[1]->setText(MLAttribCap("Vertically"));
  }
  // The corners stand in the order of the origin values 1 to 4 in BindFields; changing one order
  // alone would put a wrong text on a choice.
  const char* corners[] = {"FromBottomLeft", "FromBottomRight", "FromTopLeft", "FromTopRight"};
  for (size_t i = 0; i < 4; ++i) {
    fModOrigin[i]->setText(MLAttribCap(corners[i]));
    fTabOrigin[i]->setText(MLAttribCap(corners[i]));
  }
  fModMode[2]->setText(MLAttribCap("GoingBackAndForth"));
  fTabMode[1]->setText(MLAttribCap("GoingBackAndForth"));
  fTablesGroup->setTitle(MLAttribCap("DistribFromTableToTable"));
  fTabRowsGroup->setTitle(MLAttribCap("StringsDistributedOn"));
  fTabRows[0]->setText(MLAttribCap("OneTable"));
  // The button at index 1 reads two tables and the one at index 4 five, the number taking the
  // place of {1}.
  for (int i = 2; i <= 5; ++i)
    fTabRows[static_cast<size_t>(i) - 1]->setText(UiText("XXTables").replace(QStringLiteral("{1}"), QString::number(i)));
  fTabRows[5]->setText(UiText("SameRowPerMPPT"));
  fDistribute[0]->setText(UiText("DistributeSelection"));
  fDistribute[1]->setText(UiText("DistributeThisOrientation"));
  fDistribute[2]->setText(UiText("DistributeAll"));
  fClear[0]->setText(UiText("ClearSelectedinverters"));
  fClear[1]->setText(UiText("ClearSelectedTables"));
  fClear[2]->setText(UiText("ClearThisOrientation"));
  fClear[3]->setText(UiText("ClearAll"));
  fInfo->setText(UiText("YouCanAttribWithMouse") + QLatin1Char('\n') + UiText("UseDedicatedButton"));
}

// Ties each radio button to one value of one setting. The ids do not overlap: the modules' lie
// between 101 and 118, the tables' between 121 and 138, and an added choice has to keep clear of
// them.
void TMLStringsAttribForm::BindFields() {
  TTransferController& c = TransferController();
  const tFillingRows rows[] = {frOneRow, frTwoRow, frThreeRow, frFourRow, frFiveRow, frRemaining};
  // Differs from the modules' list in its last value only: the sixth choice is a row per MPPT here
  // and the remaining modules there.
  const tFillingRows tabRows[] = {frOneRow, frTwoRow, frThreeRow, frFourRow, frFiveRow, frRowPerMPPT};
  for (size_t i = 0; i < 6; ++i) {
    MLAttribBind(c, 101 + static_cast<int>(i), fModRows[i], rows[i], fSettings.ModuleRows);
    MLAttribBind(c, 121 + static_cast<int>(i), fTabRows[i], tabRows[i], fSettings.TablesRows);
  }
  for (size_t i = 0; i < 2; ++i) {
    MLAttribBind(c, 110 + static_cast<int>(i), fModOrient[i], static_cast<tFillingOrient>(i), fSettings.ModulesOrient);
    MLAttribBind(c, 130 + static_cast<int>(i), fTabOrient[i], static_cast<tFillingOrient>(i), fSettings.TablesOrient);
    // The tables' modes start at value 1, as they have no counterpart to the modules' aligned mode
    // at 0. Their second button is thus value 2, going back and forth, like the modules' third.
    MLAttribBind(c, 137 + static_cast<int>(i), fTabMode[i], static_cast<tFillingMode>(i + 1), fSettings.TablesMode);
  }
  for (size_t i = 0; i < 4; ++i) {
    // The origins count from 1, so index 0, the bottom left, is value 1 and index 3, the top
    // right, is value 4.
    MLAttribBind(c, 112 + static_cast<int>(i), fModOrigin[i], static_cast<tFillingOrigin>(i + 1), fSettings.ModulesOrigin);
    MLAttribBind(c, 133 + static_cast<int>(i), fTabOrigin[i], static_cast<tFillingOrigin>(i + 1), fSettings.TablesOrigin);
  }
  for (size_t i = 0; i < 3; ++i)
    MLAttribBind(c, 116 + static_cast<int>(i), fModMode[i], static_cast<tFillingMode>(i), fSettings.ModulesMode);
}

void TMLStringsAttribForm::OnExecute() {
  WriteLogMsg("IN", "TMLInvStringsAttribForm", "OnExecute", ltNorm);
  // With a single orientation the orientation buttons go; the layout closes the gap.
  const bool severalOrients = fLayout.NOrientEff() > 1;
  fDistribute[1]->setVisible(severalOrients);
  fClear[2]->setVisible(severalOrients);
  // The direction from table to table matters only for tables in more than one line and column; that of the
  // modules only for a table with several rows and one with several columns.
  int32_t lines = 0, columns = 0;
  // Orientation 1 is looked at even when the layout counts none. The maxima are taken over all
  // orientations, so the lines may come from one and the columns from another.
  for (int32_t o = 1; o <= std::max(fLayout.NOrientations, 1); ++o) {
    lines = std::max(lines, fLayout.NLinesInOrient(o, true));
    columns = std::max(columns, fLayout.NoColMax(o, 0, true));
  }
  fTabOrientGroup->setVisible(lines > 1 && columns > 1);
  // The direction is set anew at each run, whatever the settings held: one column or none gives
  // vertical, more give horizontal. This also fixes a fitting value when the group is hidden and
  // the user cannot choose.
  fSettings.TablesOrient = columns <= 1 ? foVertical : foHorizontal;
  int32_t modRows = 0, modCols = 0;
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
    if (const TMLTable* t = fLayout.MLTable(i)) {
      modRows = std::max(modRows, t->GetNLigMod());
      modCols = std::max(modCols, t->GetNColMod());
    }
  fModOrientGroup->setVisible(modRows > 1 && modCols > 1);
  // Same rule as for the tables, judged by the widest table: if no table has more than one column
  // of modules, the filling is vertical.
  fSettings.ModulesOrient = modCols <= 1 ? foVertical : foHorizontal;
  // The options the distribution starts from, for a user's report.
  const auto n = [](auto aValue) { return std::to_string(static_cast<int>(aValue)); };
  WriteLogMsg("ModuleRows = " + n(fSettings.ModuleRows) + ", ModulesOrient = " + n(fSettings.ModulesOrient) +
                  ", ModulesOrigin = " + n(fSettings.ModulesOrigin) + ", ModulesMode = " + n(fSettings.ModulesMode) +
                  ", TablesRows = " + n(fSettings.TablesRows) + ", TablesOrient = " + n(fSettings.TablesOrient) +
                  ", TablesOrigin = " + n(fSettings.TablesOrigin) + ", TablesMode = " + n(fSettings.TablesMode) +
                  ", NMLTables = " + n(fLayout.NMLTables()),
              "TMLInvStringsAttribForm", "OnExecute", ltNorm);
  // Comes after the directions are settled and before StoreVariables, which needs the controls in
  // place to show the settings.
  BindFields();
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  // A choice is the settings' at once, and the rules follow it.
  for (QRadioButton* r : findChildren<QRadioButton*>())
    connect(r, &QRadioButton::clicked, this, [this] {
      // The click is first read into the settings, and the rules are applied only if that
      // succeeded with 0. StoreVariables may then check buttons without coming back here, because
      // clicked is not emitted for a change made by code.
      if (TransferController().RestoreVariables() == 0) StoreVariables();
    });
  // The first pass brings the settings onto the buttons and applies the rules before the user has
  // touched anything.
  StoreVariables();
}

// Applies the rules to the buttons and then shows the settings. The offer is worked out from the
// layout and the settings at each call, so this has to run after every change to either, including
// a distribution or a clearing.
void TMLStringsAttribForm::StoreVariables() {
  const TMLAttribOffer offer = MLAttribOffer(MLAttribFacts(fLayout), fSettings);
  fTablesGroup->setVisible(offer.TablesGroup);
  // An offer of 3 shows the buttons for two and three tables and hides those for four and five.
  // The button for one table is not touched.
  for (int i = 2; i <= 5; ++i) fTabRows[static_cast<size_t>(i) - 1]->setVisible(i <= offer.TablesOffered);
  fTabModeGroup->setVisible(offer.TablesMode);
  // Indexes 2 and 3 are the two top corners; the bottom ones stay open to choice whatever the
  // offer says.
  fModOrigin[2]->setEnabled(offer.TopOrigins);
  fModOrigin[3]->setEnabled(offer.TopOrigins);
  fModOrient[1]->setEnabled(offer.VerticalModules);
  fModMode[0]->setVisible(offer.LeftToRightModes);
  fModMode[1]->setVisible(offer.LeftToRightModes);
  // The aligned mode needs its own permission on top of the one it shares with the continued mode.
  fModMode[0]->setEnabled(offer.AlignedMode && offer.LeftToRightModes);
  fModMode[1]->setEnabled(offer.LeftToRightModes);
  fModMode[2]->setEnabled(offer.BackAndForthModules);
  fTabRows[5]->setEnabled(offer.RowPerMPPT);
  // Starts at 1, so a string on one row can be chosen even when the other ways, the remaining
  // modules included, cannot.
  for (size_t i = 1; i < fModRows.size(); ++i) fModRows[i]->setEnabled(offer.ModuleRowsChoice);

  // The row and mode texts follow the direction and the corner.
  const bool vertical = fSettings.ModulesOrient == foVertical;
  // Side and height are taken from the corner separately, since a horizontal filling is worded by
  // the side and a vertical one by the height.
  const bool left = fSettings.ModulesOrigin == foBottomLeft || fSettings.ModulesOrigin == foTopLeft;
  const bool bottom = fSettings.ModulesOrigin == foBottomLeft || fSettings.ModulesOrigin == foBottomRight;
  const char* rowKeys[] = {"StringOnOneRow", "StringOn2Rows", "StringOn3Rows", "StringOn4Rows", "StringOn5Rows"};
  const char* colKeys[] = {"StringOnOneColumn", "StringOn2Columns", "StringOn3Columns", "StringOn4Columns",
                           "StringOn5Columns"};
  // In a vertical filling the same five choices count columns instead of rows. The sixth keeps one
  // text in both directions and is set apart below.
  for (size_t i = 0; i < 5; ++i) fModRows[i]->setText(UiText(vertical ? colKeys[i] : rowKeys[i]));
  fModRows[5]->setText(UiText("RemainingNotAttr"));
  // Vertically both modes take one text, given by the corner's height; horizontally the texts also
  // tell the aligned mode from the continued one.
  if (vertical) {
    const char* key = bottom ? "BottomToUp" : "UpToBottom";
    fModMode[0]->setText(UiText(key));
    fModMode[1]->setText(UiText(key));
  } else {
    fModMode[0]->setText(UiText(left ? "LeftToRightAlign" : "RightToLeftAligned"));
    fModMode[1]->setText(UiText(left ? "LeftToRightContinued" : "RightToLeftContinued"));
  }
  const bool tabLeft = fSettings.TablesOrigin == foBottomLeft || fSettings.TablesOrigin == foTopLeft;
  const bool tabBottom = fSettings.TablesOrigin == foBottomLeft || fSettings.TablesOrigin == foBottomRight;
  // The tables follow their own direction and corner, independently of the modules: horizontal
  // from a right corner reads right to left, vertical from a top corner reads up to bottom.
  fTabMode[0]->setText(fSettings.TablesOrient == foHorizontal ? UiText(tabLeft ? "LeftToRight" : "RightToLeft")
                                                              : UiText(tabBottom ? "BottomToUp" : "UpToBottom"));
  // Comes last, so the controls take the settings after the buttons have been shown, enabled and
  // worded for them.
  TransferController().StoreVariables();
}

void TMLStringsAttribForm::OnClickDistributeBtn(tSelectMode aMode) {
  // The walk goes over the tables by their lines and columns: numbered as they stand now.
  (void)fLayout.SetNoLigNoCol();
  (void)fSettings.FillInverters(aMode);
  // The attributions have changed, so the offer is worked out again before the callback is told.
  StoreVariables();
  // The callback is optional, and calling an empty one would throw.
  if (OnChanged) OnChanged();
}

void TMLStringsAttribForm::OnClickClearBtn(tSelectMode aMode) {
  // Only a clearing of the selected inverters that returns false is told to the user; the other
  // modes end without a message. The window is refreshed and the callback called in either case.
  if (!fSettings.ClearAttributions(aMode) && aMode == smInverterSel) {
    const QString text = UiText("SelectInvToBeCleared");
    UiMessages().Tell(this, text, UiText("Info", toCapital));
  }
  StoreVariables();
  if (OnChanged) OnChanged();
}

}  // namespace tarvik::ui
