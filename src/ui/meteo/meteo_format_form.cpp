/*
 * Runs the dialog that edits an import format for meteo or measured data, with a sample source
 * file drawn below its pages. The constructor builds the widgets, OnExecute binds them to the
 * fields of fFormat through the transfer controller, and CanClose checks, compares and saves.
 * Store calls copy variables to controls and Restore calls copy controls to variables. The
 * variable tree is edited apart: its cells change fTree, and ToFormat carries the rows into
 * fFormat. Both paths end in Refresh, which brings dependent fields in step, decides whether OK is
 * enabled and rebuilds the tree's model. The fWas fields keep the values last seen, so that a
 * change can be told from a mere refresh.
 */
#include "ui/meteo/meteo_format_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QFileDialog>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/objects/obj_pv_types.h"
#include "meteo/data_mes.h"
#include "plot/viewers/ascii_file_viewer.h"
#include "project/orientation/coll_plane.h"
#include "simvars/var_ident.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// One id for each kind of combo is enough because the former binding of that id is removed before
// a new editor is bound. These ids must stay clear of the page controls' ids below.
constexpr int kFormatUnitComboId = 999;
constexpr int kFormatGatherComboId = 998;
constexpr int kFormatRowRole = Qt::UserRole + 1;  // index of the variable row in the tree's rows (-1: date rows)
// The binding ids of the controls, by page; a group of radio buttons takes consecutive ids from its first.
constexpr int kIdComment = 90, kIdFileName = 91;
constexpr int kIdStep = 101, kIdSkipLines = 102, kIdHourly = 105, kIdDaily = 106, kIdAverage = 107, kIdMarkov = 108;
// The six separator buttons take 111 to 116, which is why the separator's own edit starts at 117.
// A seventh button would run into it.
constexpr int kIdSeparFirst = 111, kIdSeparChar = 117;
// The three date modes take 201 to 203 and the three time bases 211 to 213; the single controls
// fill the numbers between them.
constexpr int kIdDateModeFirst = 201, kIdDateFmt = 204, kIdBeginning = 205, kIdEnd = 206, kIdTimeShift = 207,
              kIdHourShift = 208, kIdSummerTime = 209, kIdRefTimeFirst = 211;
constexpr int kIdTilt = 301, kIdAzimuth = 302, kIdIrrPower = 303, kIdIrrEnergy = 304, kIdAlbedoMonthly = 305,
              kIdAlbedoOne = 306, kIdAlbedo = 307;
constexpr int kIdOutPower = 403, kIdOutEnergy = 404, kIdSystemType = 405;
// The common value is 501 and month m is 501 + m, so December has 513 and the next free id is 514.
constexpr int kIdAlbedoValue = 501;  // the twelve months' albedos follow it
constexpr int kIdHay = 514, kIdPerez = 515;
constexpr int kIdNameMask = 602, kIdDayFirst = 603, kIdDaySecond = 604, kIdMonthFirst = 605;
// January is 611 and December 622.
constexpr int kIdMonthNameBase = 610;  // plus the month, 1..12
constexpr int kIdFileTypeFirst = 6010;

QString FormatQ(const std::string& s) { return QString::fromStdString(s); }

// The ratio has no unit symbol to show, so it gets a translated word; the others show their own
// unit name.
QString FormatUnitName(tUnitIdent u) { return u == uiRatio ? UiText("Ratio") : FormatQ(TUnits::UName(u)); }

// Looks for a translated text under the identifier's name first. An empty text or the key given
// back counts as no translation, and the variable's definition string is used instead.
QString FormatVarDescription(TVarIdent v) {
  const std::string name = VarIdentToStr(v);
  const std::string t = T(name);
  if (!t.empty() && t != name) return FormatQ(t);
  // The definition's tenth field is the long description.
  const std::string_view def = VarDefinition(v);
  size_t at = 0;
  // Nine searches for ";" bring the position to the ninth one, after which the tenth field begins.
  // The first search starts at 0 and the later ones just after the semicolon found. A definition
  // with fewer fields ends at npos, and the identifier's name is shown.
  for (int f = 0; f < 9 && at != std::string_view::npos; ++f) at = def.find(';', at == 0 && f == 0 ? 0 : at + 1);
  if (at == std::string_view::npos) return FormatQ(name);
  // The field ends at the next semicolon, or at the end of the definition when it is the last
  // field.
  std::string d(def.substr(at + 1, def.find(';', at + 1) == std::string_view::npos ? std::string_view::npos
                                                                                  : def.find(';', at + 1) - at - 1));
  while (!d.empty() && d.front() == ' ') d.erase(0, 1);
  while (!d.empty() && d.back() == ' ') d.pop_back();
  return FormatQ(d);
}

// The default month names of chained files by how the month is written: 1 "01".."12", 2 the first two letters
// of the short name, 3 the short name, 4 the full name (upper case, in the current language); else empty.
std::string FormatMonthNameF(int aTypeMois, int aMonth) {
  // The strings are keys of the text table and must match it letter for letter. October_Short has
  // a capital S, as in the key list of BuildChainingPage.
  static const char* const kShort[12] = {"January_short", "February_short", "March_short", "April_short",
                                         "May_short", "June_short", "July_short", "August_short",
                                         "September_short", "October_Short", "November_short", "December_short"};
  static const char* const kFull[12] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};
  // The month must be 1 to 12: it indexes the key tables below without a check.
  const size_t m = static_cast<size_t>(aMonth - 1);
  switch (aTypeMois) {
    // Pads to two digits: month 3 gives "03", month 11 gives "11".
    case 1: return (aMonth < 10 ? "0" : "") + std::to_string(aMonth);
    case 2: return UpperCaseStr(T(kShort[m])).substr(0, 2);
    case 3: return UpperCaseStr(T(kShort[m]));
    case 4: return UpperCaseStr(T(kFull[m]));
    default: return {};
  }
}

std::string FormatFileNamePart(const std::string& aPath) { return std::filesystem::path(aPath).filename().string(); }

// The month's label of the monthly albedo page (October's key is spelt apart).
std::string FormatAlbMonthKey(int aMonth) {
  // The object names of the monthly albedo labels come from here, and SetTextLanguage uses those
  // names as text keys.
  static const char* const kKeys[12] = {"January_short4", "February_short4", "March_short4", "April_short4",
                                        "May_short4", "June_short4", "July_short4", "August_short4",
                                        "September_short4", "October_short4", "November_short4", "December_short4"};
  return kKeys[aMonth - 1];
}

QRadioButton* FmtRadio(QWidget* aParent, const char* aName) {
  auto* r = new QRadioButton(aParent);
  r->setObjectName(QLatin1String(aName));
  return r;
}

// A group of radio buttons one below the other.
QVBoxLayout* FmtRadioColumn(QWidget* aPage, QGroupBox*& bGroup,
                            std::initializer_list<std::pair<QRadioButton**, const char*>> aButtons) {
  // The caller hands in the addresses of its own pointers, which are filled here. The buttons
  // share one group box as parent, so Qt lets only one of them be checked. The layout is returned
  // so that more can be put under the buttons, such as the date explanation or the summer time
  // box.
  bGroup = new QGroupBox(aPage);
  auto* l = new QVBoxLayout(bGroup);
  for (const auto& [button, name] : aButtons) {
    *button = FmtRadio(bGroup, name);
    l->addWidget(*button);
  }
  return l;
}

}  // namespace

// The unit and the gathering type are chosen in a combo laid over the cell, bound to the row like every other
// control of the dialog; the other editable cells use the view's own text editor.
class TFormatTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TFormatTreeDelegate(TMeteoFormatForm& aForm) : QStyledItemDelegate(&aForm), fForm(aForm) {}

  // Opens a combo for the unit and gathering columns and leaves the other columns to the base
  // class. The combo is bound straight to the field of the row in fTree, so the row must stay in
  // place until the binding is removed in setModelData or destroyEditor.
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const int column = aIndex.column();
    if (column != fcUnit && column != fcGatherType) return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    // The row code is stored on the first cell of a line only, hence the step to column 0. A
    // heading, a date row or a single field of a gathered variable gives no row, and then no
    // editor opens.
    TFormatVarRow* row = fForm.RowAt(aIndex.siblingAtColumn(0).data(kFormatRowRole).toInt());
    if (row == nullptr) return nullptr;
    auto* combo = new QComboBox(aParent);
    combo->setObjectName(column == fcUnit ? QStringLiteral("UnitCombo") : QStringLiteral("GatherTypeCombo"));
    TTransferController& tc = fForm.TransferController();
    if (column == fcUnit) {
      // Remembered before the combo can write into the row, so that setModelData can put it back
      // when nothing was chosen.
      fUnitIn = row->UnitId;
      // The id may still be bound to an earlier editor and its row; that binding goes first.
      tc.RemoveTransferControl(kFormatUnitComboId);
      auto* a = tc.AddRecAdaptor<tUnitIdent>(kFormatUnitComboId, row->UnitId, combo);
      for (tUnitIdent u : TFormatTree::OfferedUnits(*row, fForm.fFormat, fForm.fTypeIrrad, fForm.fTypeEner))
        a->AddEntry(FormatUnitName(u), u);
    } else {
      tc.RemoveTransferControl(kFormatGatherComboId);
      auto* a = tc.AddRecAdaptor<bool>(kFormatGatherComboId, row->GatherSum, combo);
      a->AddEntry(UiText("Sum"), true);
      a->AddEntry(UiText("Average_fem"), false);
    }
    // Shows the row's present value in the combo. It comes after the entries are added, since a
    // value can only be selected among entries that exist.
    tc.StoreVariable(column == fcUnit ? kFormatUnitComboId : kFormatGatherComboId);
    // The choice is made at once: the list drops down as the editor opens.
    QTimer::singleShot(0, combo, [combo] {
      // By the time the event loop gets here the editor may have been closed, and a popup would
      // then have no cell to belong to. With the combo as context, the call is dropped altogether
      // if the combo is deleted first.
      if (combo->isVisible()) combo->showPopup();
    });
    return combo;
  }
  void setEditorData(QWidget*, const QModelIndex& aIndex) const override {
    if (aIndex.column() != fcUnit && aIndex.column() != fcGatherType) return;
  }
  // Text cells go to the model as usual and reach the form by itemChanged. The two combos bypass
  // the model: the choice is read into the row of fTree, and OnTreeComboChosen then has the tree
  // rebuilt from it.
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override {
    const int column = aIndex.column();
    if (column != fcUnit && column != fcGatherType) {
      QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
      return;
    }
    TTransferController& tc = fForm.TransferController();
    TFormatVarRow* row = fForm.RowAt(aIndex.siblingAtColumn(0).data(kFormatRowRole).toInt());
    if (row == nullptr) return;
    // The binding ends with the edit: the combo may outlive it a little (deleted later), the row may not.
    if (column == fcUnit) {
      tc.RestoreVariable(kFormatUnitComboId, true);
      tc.RemoveTransferControl(kFormatUnitComboId);
      // No choice keeps the unit the row had.
      if (row->UnitId == uiNone) row->UnitId = fUnitIn;
    } else {
      tc.RestoreVariable(kFormatGatherComboId, true);
      tc.RemoveTransferControl(kFormatGatherComboId);
    }
    fForm.OnTreeComboChosen(aIndex.row(), column, qobject_cast<QComboBox*>(aEditor));
  }
  // A cell the user may type or choose in shows an edit box: white, a black frame 2 pixels inside the cell.
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // The frame is drawn first and the base class paints the text over it.
    if ((aIndex.flags() & Qt::ItemIsEditable) != 0) {
      aPainter->save();
      aPainter->setPen(QPen(Qt::black, 1));
      aPainter->setBrush(Qt::white);
      // With a pen one pixel wide, drawRect covers one pixel more than the rectangle's width and
      // height. A cell 100 wide and 20 high is framed from x = 2 to 97 and over its full height,
      // so two pixels stay free at both sides.
      aPainter->drawRect(aOption.rect.adjusted(2, 0, -3, -1));
      aPainter->restore();
    }
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
  }
  // The description's hint: only for a text the column cuts (its width, plus a quarter, reaches the column's). It is
  // the platform's tooltip, placed and timed by the platform, not a hint window of the dialog's own.
  bool helpEvent(QHelpEvent* aEvent, QAbstractItemView* aView, const QStyleOptionViewItem& aOption,
                 const QModelIndex& aIndex) override {
    if (aEvent->type() != QEvent::ToolTip || aIndex.column() != fcDescription)
      return QStyledItemDelegate::helpEvent(aEvent, aView, aOption, aIndex);
    const QString text = aIndex.data(Qt::DisplayRole).toString();
    const auto* tree = qobject_cast<const QTreeView*>(aView);
    const int column = tree != nullptr ? tree->columnWidth(fcDescription) : aOption.rect.width();
    // For a column of 150 pixels a text of 119 gives 149 and needs no hint, while one of 120 gives
    // 150 and gets it. The margin of a quarter makes the hint appear somewhat before the text is
    // really cut.
    if (text.isEmpty() || std::lround(aOption.fontMetrics.horizontalAdvance(text) * 1.25) < column) {
      // A hint left from a neighbouring cell is taken away. Returning true tells the view that the
      // event is dealt with, so the base class shows no hint of its own.
      QToolTip::hideText();
      aEvent->ignore();
      return true;
    }
    QToolTip::showText(aEvent->globalPos(), text, aView->viewport(), aView->visualRect(aIndex));
    return true;
  }
  // An edit given up, as with Escape, never passes through setModelData, so its binding is removed
  // here. Otherwise a later restore of the controls could write through a combo that is gone.
  void destroyEditor(QWidget* aEditor, const QModelIndex& aIndex) const override {
    if (aIndex.column() == fcUnit) fForm.TransferController().RemoveTransferControl(kFormatUnitComboId);
    if (aIndex.column() == fcGatherType) fForm.TransferController().RemoveTransferControl(kFormatGatherComboId);
    QStyledItemDelegate::destroyEditor(aEditor, aIndex);
  }

 private:
  TMeteoFormatForm& fForm;
  // Mutable because Qt declares the editor methods const while the unit has to be kept from
  // createEditor to setModelData.
  mutable tUnitIdent fUnitIn = uiNone;
};

// Builds the widgets without binding them or giving them captions: OnExecute does the first,
// SetTextLanguage the second. The form keeps a reference to bFormat and edits it in place, so the
// format must outlive the dialog. Any type other than 2 is treated as 1, a meteo format.
TMeteoFormatForm::TMeteoFormatForm(QWidget* aParent, TMeteoFormat& bFormat, int aTypeForm, const std::string& aSampleFile)
    : TFormAnc(aParent, QStringLiteral("FormatForm")),
      fFormat(bFormat),
      fTypeForm(aTypeForm == 2 ? 2 : 1),
      fSampleFile(aSampleFile),
      fTree(aTypeForm == 2 ? 2 : 1) {
  SetPrefSection(QStringLiteral("FormatForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("MeteoFormatForm"));
  SetHelpScreen(kMeteoFormatHelpTopic);
  // The comparison copy must be of the same class as the format, so that the fields particular to
  // measured data are copied and compared too. OnExecute takes this copy afresh once the format
  // has been brought in step.
  if (fTypeForm == 2)
    fFormatShown = std::make_unique<TDataMesFormat>();
  else
    fFormatShown = std::make_unique<TMeteoFormat>();
  fFormatShown->CopyInst(fFormat);
  // The tree and the mouse change the format outside the bindings, so Cancel gives it back whole, of its own kind
  // (a measured-data format keeps its own fields), as the caller gave it: taken before the opening sets its date
  // fields.
  KeepWholeCopy(fFormat, [this]() -> std::unique_ptr<TMeteoFormat> {
    if (fTypeForm == 2) return std::make_unique<TDataMesFormat>();
    return std::make_unique<TMeteoFormat>();
  });
  TakeWholeCopies();
  auto* main = new QVBoxLayout(this);
  auto* names = new QGridLayout;
  fComment = AddEditRow(names, 0, "Description", {}, QStringLiteral("CommentEdit"), 0);
  fFileName = AddEditRow(names, 1, "FileName", {}, QStringLiteral("FileNameEdit"), 0);
  main->addLayout(names);
  auto* split = new QSplitter(Qt::Vertical, this);
  HorMiddleSplitter = split;
  split->setObjectName(QStringLiteral("HorMiddleSplitter"));
  // The user can make a half small but not drag it away entirely.
  split->setChildrenCollapsible(false);
  auto* top = new QWidget(split);
  TopPanel = top;
  top->setObjectName(QStringLiteral("TopPanel"));
  // The pages and the tree ask more than the splitter's minimum already: their own minimum stands, so that no
  // control is cut; the sample file's is the splitter's.
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  fPages = new QTabWidget(top);
  fPages->setObjectName(QStringLiteral("PageControl"));
  topLayout->addWidget(fPages);
  // The order of these calls fixes the tab numbers: General 0, Date 1, Variables 2, Chaining 3,
  // albedo last. Other methods use 2 and 3 as plain numbers, so a page inserted before them would
  // send the user to the wrong tab and check the wrong one on leaving.
  BuildGeneralPage();
  BuildDatePage();
  BuildVariablesPage();
  // Chaining page.
  auto* chain = new QWidget(fPages);
  auto* cl = new QVBoxLayout(chain);
  FmtRadioColumn(chain, fChainGroup,
                 {{&fFileSingle, "TypeFileSingleRadioB"}, {&fFileManual, "TypeFileManualRadioB"},
                  {&fFileDay, "TypeFileDayRadioB"}, {&fFileMonth, "TypeFileMonthRadioB"}});
  cl->addWidget(fChainGroup);
  // BuildChainingPage fetches the layout from the page itself, so the layout has to be set on it
  // before this call.
  BuildChainingPage(chain);
  cl->addStretch(1);
  fPages->addTab(chain, QString());
  BuildAlbedoPage();
  BuildVarTree(top, topLayout);
  // Needs the General page built already, because its Choose button is placed in the group made
  // there.
  BuildSamplePanel(split);
  split->addWidget(top);
  split->addWidget(fSampleGroup);
  main->addWidget(split, 1);
  BuildFootRow(main);
  // Comes last: the handlers attach to widgets from several of the build methods above, which must
  // exist by now.
  ConnectHandlers();
}

// Lays out the separator, the source file's step and heading lines, the way hourly values are
// built and the sample file's group. As on the other pages, captions stay empty here so that one
// method can set them again when the language changes.
void TMeteoFormatForm::BuildGeneralPage() {
  // General page.
  auto* general = new QWidget(fPages);
  auto* gl = new QVBoxLayout(general);
  fSepGroup = new QGroupBox(general);
  auto* sg = new QGridLayout(fSepGroup);
  fSepSemi = FmtRadio(fSepGroup, "SepSemiRadioB");
  fSepComma = FmtRadio(fSepGroup, "SepCommaRadioB");
  fSepSpace = FmtRadio(fSepGroup, "SepSpaceRadioB");
  fSepTab = FmtRadio(fSepGroup, "SepTabRadioB");
  fSepOther = FmtRadio(fSepGroup, "SepOtherRadioB");
  fSepFixed = FmtRadio(fSepGroup, "SepFixedRadioB");
  fSepChar = NewEdit(QStringLiteral("SeparatorEdit"), 8, fSepGroup);
  sg->addWidget(fSepSemi, 0, 0);
  sg->addWidget(fSepComma, 1, 0);
  sg->addWidget(fSepSpace, 2, 0);
  sg->addWidget(fSepTab, 0, 1);
  sg->addWidget(fSepOther, 1, 1);
  sg->addWidget(fSepChar, 1, 2);
  sg->addWidget(fSepFixed, 2, 1);
  gl->addWidget(fSepGroup);
  fSourceGroup = new QGroupBox(general);
  auto* so = new QGridLayout(fSourceGroup);
  fHourly = FmtRadio(fSourceGroup, "HourlyRadioB");
  fDaily = FmtRadio(fSourceGroup, "DailyRadioB");
  fStep = NewEdit(QStringLiteral("TimeStepEdit"), 7, fSourceGroup);
  fSkip = NewEdit(QStringLiteral("LinesSkipEdit"), 6, fSourceGroup);
  so->addWidget(fHourly, 0, 0);
  so->addWidget(fDaily, 0, 1);
  so->addWidget(HelpButton(fSourceGroup, "HourlyHelpBtn", kFormatHelpHourly), 0, 2);
  // AddRow also makes the caption and the unit beside the edit. Refresh finds them again from the
  // edit and greys the three together.
  AddRow(so, 1, "TimeStep", fStep, "Minutes", QStringLiteral("TimeStepEdit"));
  AddRow(so, 2, "HeadLinesSkipped", fSkip, {}, QStringLiteral("LinesSkipEdit"));
  fSourceInfo = new QLabel(fSourceGroup);
  fSourceInfo->setObjectName(QStringLiteral("SourceInfoLabel"));
  fSourceInfo->setWordWrap(true);
  so->addWidget(fSourceInfo, 3, 0, 1, 3);
  gl->addWidget(fSourceGroup);
  // Shown for daily sources only; Refresh switches it.
  fBuildGroup = new QGroupBox(general);
  fBuildGroup->setObjectName(QStringLiteral("HourlyDataGroupB"));
  auto* bg = new QHBoxLayout(fBuildGroup);
  fAverage = FmtRadio(fBuildGroup, "AverageRadioB");
  fMarkov = FmtRadio(fBuildGroup, "MarkovRadioB");
  bg->addWidget(fAverage);
  bg->addWidget(fMarkov);
  gl->addWidget(fBuildGroup);
  // The sample file's group: its Choose button (made with the sample's panel) comes in here.
  fSampleFileGroup = new QGroupBox(general);
  fSampleFileGroup->setObjectName(QStringLiteral("SampleFileGroupB"));
  new QHBoxLayout(fSampleFileGroup);
  gl->addWidget(fSampleFileGroup);
  gl->addStretch(1);
  // The tab is added without a title; SetTextLanguage gives it one by its index.
  fPages->addTab(general, QString());
}

// Lays out the date mode, the date format, the time base, the shifts and the record time in two
// columns. Which of them can be seen or used depends on the format and is settled in Refresh.
void TMeteoFormatForm::BuildDatePage() {
  // Date page.
  auto* date = new QWidget(fPages);
  auto* dl = new QGridLayout(date);
  QVBoxLayout* dg = FmtRadioColumn(
      date, fDateGroup, {{&fDateRef, "DateRefRadioB"}, {&fDateSeq, "DateSeqRadioB"}, {&fDateRead, "DateReadRadioB"}});
  fDateInfo = new QLabel(fDateGroup);
  fDateInfo->setObjectName(QStringLiteral("DateInfoLabel"));
  fDateInfo->setWordWrap(true);
  dg->addWidget(fDateInfo);
  dl->addWidget(fDateGroup, 0, 0);
  fDateFmtGroup = new QGroupBox(date);
  auto* dfv = new QVBoxLayout(fDateFmtGroup);
  auto* df = new QHBoxLayout;
  dfv->addLayout(df);
  fDateFmt = new QComboBox(fDateFmtGroup);
  fDateFmt->setObjectName(QStringLiteral("TypeDateFormatCBox"));
  df->addWidget(fDateFmt, 1);
  df->addWidget(HelpButton(fDateFmtGroup, "DateFmtHelpBtn", kFormatHelpDateFmt));
  fDateFmtHelp = new QLabel(fDateFmtGroup);
  fDateFmtHelp->setObjectName(QStringLiteral("DateCharHelpLabel"));
  fDateFmtHelp->setWordWrap(true);
  dfv->addWidget(fDateFmtHelp);
  dfv->addStretch();
  // The two explanations wrap over several lines: their groups have the left column to themselves, the record
  // time's group goes under the shifts, so that the page's height holds their lines whole.
  dl->addWidget(fDateFmtGroup, 1, 0, 2, 1);
  FmtRadioColumn(date, fRecordGroup, {{&fBeginning, "BeginningRadioB"}, {&fEnd, "EndRadioB"}});
  dl->addWidget(fRecordGroup, 2, 1);
  QVBoxLayout* tb = FmtRadioColumn(
      date, fTimeBaseGroup, {{&fLegal, "TimeLegalRadioB"}, {&fUT, "TimeUTRadioB"}, {&fSolar, "TimeSolarRadioB"}});
  // The box sits inside the time base's group, under its buttons, because it applies to the first
  // of them only.
  fSummerGroup = new QGroupBox(fTimeBaseGroup);
  fSummerGroup->setObjectName(QStringLiteral("SummerGroupB"));
  fSummer = new QCheckBox(fSummerGroup);
  fSummer->setObjectName(QStringLiteral("SummerCheckB"));
  auto* summer = new QHBoxLayout(fSummerGroup);
  summer->addWidget(fSummer, 1);
  summer->addWidget(HelpButton(fSummerGroup, "SummerHelpBtn", kFormatHelpSummer));
  tb->addWidget(fSummerGroup);
  dl->addWidget(fTimeBaseGroup, 0, 1);
  fShiftGroup = new QGroupBox(date);
  auto* sh = new QGridLayout(fShiftGroup);
  fHourShift = NewEdit(QStringLiteral("HourShiftEdit"), 7, fShiftGroup);
  fHourShiftLabel = new QLabel(fShiftGroup);
  fTimeShift = NewEdit(QStringLiteral("TimeShiftEdit"), 7, fShiftGroup);
  fTimeShiftLabel = new QLabel(fShiftGroup);
  sh->addWidget(fHourShift, 0, 0);
  sh->addWidget(fHourShiftLabel, 0, 1);
  sh->addWidget(fTimeShift, 1, 0);
  sh->addWidget(fTimeShiftLabel, 1, 1);
  // The arrows are only created here. They get their effect in OnExecute, where they are attached
  // to the bindings of the two edits.
  UpDownBesideEdit(fHourShift, "HourShiftUpDown", fHourShiftUp, fHourShiftDown);
  UpDownBesideEdit(fTimeShift, "TimeShiftUpDown", fTimeShiftUp, fTimeShiftDown);
  sh->addWidget(HelpButton(fShiftGroup, "TimeShiftHelpBtn", kFormatHelpTimeShift), 0, 2);
  dl->addWidget(fShiftGroup, 1, 1);
  fPages->addTab(date, QString());
}

// Holds the power or energy choices, the sensor's plane, the albedo and, for measured data, the
// system type. Most of these groups come and go with the step, the kind of format and the ticked
// variables.
void TMeteoFormatForm::BuildVariablesPage() {
  // Variables page.
  auto* vars = new QWidget(fPages);
  auto* vl = new QGridLayout(vars);
  FmtRadioColumn(vars, fIrrGroup, {{&fIrrPower, "IrrPowerRadioB"}, {&fIrrEnergy, "IrrEnergyRadioB"}});
  auto* irrRow = new QHBoxLayout;
  irrRow->addWidget(fIrrGroup, 1);
  PowerEnergyHelpButton = HelpButton(vars, "PowerEnergyHelpButton", kFormatHelpPowerEnergy);
  irrRow->addWidget(PowerEnergyHelpButton, 0, Qt::AlignTop);
  vl->addLayout(irrRow, 0, 0);
  FmtRadioColumn(vars, fOutGroup, {{&fOutPower, "OutPowerRadioB"}, {&fOutEnergy, "OutEnergyRadioB"}});
  vl->addWidget(fOutGroup, 1, 0);
  fPlaneGroup = new QGroupBox(vars);
  auto* pg = new QGridLayout(fPlaneGroup);
  // The tilt and azimuth rows are a fixed plane's only: a tracker's sensor shows its kind alone.
  fTiltAzimPanel = new QWidget(fPlaneGroup);
  fTiltAzimPanel->setObjectName(QStringLiteral("TiltAzimPanel"));
  auto* ta = new QGridLayout(fTiltAzimPanel);
  ta->setContentsMargins(0, 0, 0, 0);
  fTilt = NewEdit(QStringLiteral("TiltEdit"), 8, fTiltAzimPanel);
  fAzim = NewEdit(QStringLiteral("AzimEdit"), 8, fTiltAzimPanel);
  fOrientLabel = new QLabel(fPlaneGroup);
  fOrientLabel->setObjectName(QStringLiteral("OrientLabel"));
  fBacktrackingLabel = new QLabel(fPlaneGroup);
  fBacktrackingLabel->setObjectName(QStringLiteral("BacktrackingLabel"));
  fBacktrackingLabel->hide();
  fOrientBtn = new QPushButton(fPlaneGroup);
  fOrientBtn->setObjectName(QStringLiteral("OrientationBtn"));
  AddRow(ta, 0, "Tilt", fTilt, {}, QStringLiteral("TiltEdit"));
  AddRow(ta, 1, "Azimuth", fAzim, {}, QStringLiteral("AzimEdit"));
  pg->addWidget(fTiltAzimPanel, 0, 0, 2, 2);
  pg->addWidget(HelpButton(fPlaneGroup, "PlaneHelpButton", kFormatHelpPlane), 0, 2);
  pg->addWidget(fOrientLabel, 2, 0, 1, 2);
  pg->addWidget(fBacktrackingLabel, 3, 0, 1, 2);
  pg->addWidget(fOrientBtn, 4, 0, 1, 2);
  vl->addWidget(fPlaneGroup, 0, 1, 2, 1);
  fAlbedoGroup = new QGroupBox(vars);
  auto* ag = new QHBoxLayout(fAlbedoGroup);
  AlbMonRadioB = FmtRadio(fAlbedoGroup, "AlbMonRadioB");
  AlbValRadioB = FmtRadio(fAlbedoGroup, "AlbValRadioB");
  fAlbedo = NewEdit(QStringLiteral("AlbedoEdit"), 7, fAlbedoGroup);
  ag->addWidget(AlbMonRadioB);
  ag->addWidget(AlbValRadioB);
  fAlbedo->setMinimumWidth(fAlbedo->maximumWidth());  // beside its help, the group would cut its digits
  ag->addWidget(fAlbedo);
  ag->addWidget(HelpButton(fAlbedoGroup, "AlbedoHelpBtn", kFormatHelpAlbedo));
  vl->addWidget(fAlbedoGroup, 2, 1);
  SystemTypeGroupB = new QGroupBox(vars);
  auto* st = new QHBoxLayout(SystemTypeGroupB);
  DMSystemTypeCBox = new QComboBox(SystemTypeGroupB);
  DMSystemTypeCBox->setObjectName(QStringLiteral("DMSystemTypeCBox"));
  st->addWidget(DMSystemTypeCBox);
  vl->addWidget(SystemTypeGroupB, 2, 0);
  FmtRadioColumn(vars, HayPerezGroupBox, {{&HayRadioB, "HayRadioB"}, {&PerezRadioB, "PerezRadioB"}});
  HayPerezGroupBox->setObjectName(QStringLiteral("HayPerezGroupBox"));
  HayPerezGroupBox->setTitle(QStringLiteral("(Debug) transposition model"));
  HayRadioB->setText(QStringLiteral("Hay"));
  PerezRadioB->setText(QStringLiteral("Perez"));
  // Hidden, yet its two buttons are still bound in OnExecute, so they follow the format's setting
  // without the user seeing it.
  HayPerezGroupBox->hide();
  vl->addWidget(HayPerezGroupBox, 3, 0);
  TestLabel = new QLabel(vars);
  TestLabel->setObjectName(QStringLiteral("TestLabel"));
  TestLabel->hide();
  vl->addWidget(TestLabel, 3, 1);
  vl->setRowStretch(4, 1);
  fPages->addTab(vars, QString());
}

void TMeteoFormatForm::BuildVarTree(QWidget* aTop, QHBoxLayout* aTopLayout) {
  // The variable tree beside the pages.
  // A plain tree: its cells are edited by the format's own delegate (its combo boxes and checks, opened by a second
  // click as the grid of formats always was), and a header click opens the help of its column, not a filter.
  fTreeView = new QTreeView(aTop);
  fTreeView->setObjectName(QStringLiteral("VarTreeView"));
  // The eight columns must agree with the fc column constants, with the titles in SetTextLanguage
  // and with the cells of each line in BuildTreeModel.
  fModel = new QStandardItemModel(0, 8, fTreeView);
  fTreeView->setModel(fModel);
  // The view does not take ownership of a delegate. The delegate's constructor makes the form its
  // parent, and the form deletes it.
  fTreeView->setItemDelegate(new TFormatTreeDelegate(*this));
  fTreeView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
  // Narrower than its columns (it scrolls them sideways itself): beside the pages, the window fits a screen 1366 wide.
  fTreeView->setMinimumWidth(590);
  // The multiplier's and the unit's titles open their help.
  fTreeView->header()->setSectionsClickable(true);
  connect(fTreeView->header(), &QHeaderView::sectionClicked, this, [this](int aSection) {
    if (aSection == fcMult || aSection == fcUnit) WHelp(kFormatHelpMultUnit);
  });
  aTopLayout->addWidget(fTreeView, 1);
}

// Builds the view of the sample file with scroll bars of its own, since the view draws lines of
// text from the viewer object and does not scroll itself. The object that does the drawing comes
// later, from OpenSampleFile.
void TMeteoFormatForm::BuildSamplePanel(QSplitter* aSplit) {
  // The sample file below.
  fSampleGroup = new QGroupBox(aSplit);
  fSampleGroup->setObjectName(QStringLiteral("CustomFileBox"));
  BotPanel = fSampleGroup;
  BotPanel->setMinimumHeight(kFormatSplitterMin);
  auto* sl = new QVBoxLayout(fSampleGroup);
  fFixedInfo = new QLabel(fSampleGroup);
  fFixedInfo->setObjectName(QStringLiteral("FixedInfoLabel"));
  fFixedInfo->setAutoFillBackground(true);
  fFixedInfo->setStyleSheet(QStringLiteral("background-color: #DEE8F8;"));
  fFileView = new TPlotView(fSampleGroup);
  fFileView->setObjectName(QStringLiteral("FichierImage"));
  fFileView->setMinimumHeight(160);
  // Made here but placed on the General page, in the group prepared by BuildGeneralPage.
  FileOpenButton = new QPushButton(fSampleFileGroup);
  FileOpenButton->setObjectName(QStringLiteral("FileOpenButton"));
  FileOpenButton->setAutoDefault(false);
  fSampleFileGroup->layout()->addWidget(FileOpenButton);
  // The cast relies on BuildGeneralPage having given this group a QHBoxLayout; another kind of
  // layout there would break it.
  static_cast<QHBoxLayout*>(fSampleFileGroup->layout())->addStretch(1);
  sl->addWidget(fFixedInfo);
  FichScrollVert = new QScrollBar(Qt::Vertical, fSampleGroup);
  FichScrollVert->setObjectName(QStringLiteral("FichScrollVert"));
  // Lines and characters are counted from 1. The range is a provisional one until a file is
  // opened.
  FichScrollVert->setRange(1, 1000);
  FichScrollHoriz = new QScrollBar(Qt::Horizontal, fSampleGroup);
  FichScrollHoriz->setObjectName(QStringLiteral("FichScrollHoriz"));
  FichScrollHoriz->setRange(1, 1);
  auto* viewGrid = new QGridLayout;
  viewGrid->addWidget(fFileView, 0, 0);
  viewGrid->addWidget(FichScrollVert, 0, 1);
  viewGrid->addWidget(FichScrollHoriz, 1, 0);
  sl->addLayout(viewGrid, 1);
}

void TMeteoFormatForm::BuildFootRow(QVBoxLayout* aMain) {
  // What keeps OK off stands beside it, in the foot row: on a small screen the window's content scrolls, the foot
  // row never, so that the reason is in view with the disabled button.
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setAutoFillBackground(true);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(HelpButton(this, "ConvProtocolHelpBtn", kMeteoFormatHelpTopic), 0, Qt::AlignTop);
  bottom->addWidget(fWarning, 1);
  TButtonRow* buttons = AddButtonRow(bottom, brOKCancel);
  aMain->addLayout(bottom);
  fOk = buttons->OkButton();
  fCancel = buttons->CancelButton();
  // Enter in an edit reads the entry back and goes no further: no button of the dialog is pressed by it.
  fOk->setDefault(false);
  // In a dialog Qt makes push buttons auto-default, and Enter would press one of them; it has to
  // be switched off button by button.
  for (QPushButton* b : {fOk, fCancel, fOrientBtn}) b->setAutoDefault(false);
}

// Connects the buttons, the scroll bars, the tree, the mouse and the controller's change notice.
// Handlers that need a sample file return at once while fDisplay is empty.
void TMeteoFormatForm::ConnectHandlers() {
  connect(fOrientBtn, &QPushButton::clicked, this, [this] { OnClickOrientation(); });
  connect(FileOpenButton, &QPushButton::clicked, this, [this] { OnClickOpenFile(); });
  connect(SetCommonButton, &QPushButton::clicked, this, [this] { OnClickAlbAll(); });
  // The bar's value is the number of the first line drawn; the bar below does the same for the
  // first character.
  connect(FichScrollVert, &QScrollBar::valueChanged, this, [this](int aValue) {
    if (!fDisplay) return;
    fDisplay->NoLigDeb = aValue;
    fFileView->Invalidate();
  });
  connect(FichScrollHoriz, &QScrollBar::valueChanged, this, [this](int aValue) {
    if (!fDisplay) return;
    fDisplay->NoCarDeb = aValue;
    fFileView->Invalidate();
  });
  // The lines shown follow the view's height.
  fFileView->installEventFilter(this);
  // While BuildTreeModel fills the model, fFilling holds this handler back, so that the program's
  // own changes are not taken for the user's. The row's code is read from column 0, the only cell
  // that carries it.
  connect(fModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* aItem) {
    if (!fFilling) OnTreeItemChanged(aItem->index().siblingAtColumn(0).data(kFormatRowRole).toInt(), aItem->column());
  });
  // The sample file's field boundaries are set with the mouse (the viewer takes them only on the General page
  // with fixed-width fields).
  // The left button only: the others neither grab, split nor append a field.
  fFileView->MousePressed = [this](int x, int y) {
    if (!fDisplay || fFileView->PressedButton() != Qt::LeftButton) return;
    fDisplay->OnButtonDown(x, y);
    fFileView->Invalidate();
  };
  // Moves are passed on whatever button is down, even none, whereas press and release are filtered
  // to the left one.
  fFileView->MouseMoved = [this](int x, int y) {
    if (!fDisplay) return;
    fDisplay->OnMouseMove(x, y);
    fFileView->Invalidate();
  };
  fFileView->MouseReleased = [this](int x, int y) {
    if (!fDisplay || fFileView->PressedButton() != Qt::LeftButton) return;
    fDisplay->OnButtonUp(x, y);
    fFileView->Invalidate();
  };
  // Leaving the Chaining page is checked after Qt has already switched. When the check fails,
  // MayLeaveChaining switches back with signals blocked and fPageShown keeps 3, so the next
  // attempt is checked again.
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
    if (fPageShown == 3 && aIndex != 3 && !MayLeaveChaining()) return;
    fPageShown = aIndex;
    // The viewer counts pages from 1, the tab widget from 0.
    if (fDisplay) fDisplay->NoActiveTab = aIndex + 1;
    // The explanation on the Chaining page is written only while that page is shown, so entering
    // it needs a refresh. Before the form is ready there is nothing bound to refresh.
    if (aIndex == 3 && FormReady()) Refresh();
    fFileView->Invalidate();
  });
  // Runs after a bound control has written its variable. It does not ask which control it was: it
  // compares the format with the fWas values, treats what differs and ends in Refresh. A new
  // setting with side effects needs its own fWas field here and its starting value in OnExecute.
  TransferController().OnVariableChanged = [this] {
    // What the user switched is told by the values themselves: the daily flag and the power / energy choices.
    if (fFormat.isSourceDaily() != fWasDaily) OnDailyChanged(!fFormat.isSourceDaily());
    if (fTypeIrrad != fWasTypeIrrad || fTypeEner != fWasTypeEner) OnUnitKindChanged();
    fFormat.SetSepar();
    // The heading of the daily files' date formats is no format: it stands for the first of them.
    if (fFormat.DateFmtType == dfDummyHourlyFiles) fFormat.DateFmtType = dfDailyF_hh_mm;
    // The rows go into the format before the steps below, one of which rebuilds the rows from the
    // format; edits not yet carried over would be lost there.
    fTree.ToFormat(fFormat);
    // The twelve default names are written only when the way of writing the month changes. Names
    // typed by hand therefore survive other changes, but not a new choice here.
    if (fFormat.TypeMoisFich != fWasTypeMois) {
      fWasTypeMois = fFormat.TypeMoisFich;
      for (int m = 1; m <= 12; ++m) fFormat.MonthNameF[static_cast<size_t>(m)] = FormatMonthNameF(fWasTypeMois, m);
    }
    if (fFormat.FileType != fWasFileType) {
      fWasFileType = fFormat.FileType;
      const bool chained = fWasFileType == ftDailyFiles || fWasFileType == ftMonthlyFiles;
      // Only day and month files have a name mask, made from the sample file's name without its
      // folder. For the other two types it is emptied.
      fNomFMask = chained ? fFormat.SetDefaultMask(FormatFileNamePart(fSampleFile), false) : std::string();
    }
    // Other head lines or another separator change the lines' layout: the fixed-width fields start again.
    const bool lines = fFormat.NLigDeb != fWasNLigDeb;
    // An emptied separator is not yet a change, as the user may be about to type a new one. It is
    // recorded all the same: going from ";" to nothing and then to "," restarts the fields once,
    // at the comma.
    const bool separ = fFormat.SeparSpecial != fWasSeparSpecial && !fFormat.SeparSpecial.empty();
    fWasNLigDeb = fFormat.NLigDeb;
    if (separ || fFormat.SeparSpecial.empty()) fWasSeparSpecial = fFormat.SeparSpecial;
    if ((lines || separ) && fDisplay) fDisplay->InitChamps(8);
    // The measured variables offered depend on the system.
    if (fFormat.SystemType != fWasSystemType) {
      // FillVar makes the list for the new system type and FromFormat fills it from the format,
      // which holds the ticks thanks to ToFormat above. Pointers to the former rows are no longer
      // valid after this.
      fWasSystemType = fFormat.SystemType;
      fTree.FillVar(fFormat);
      fTree.FromFormat(fFormat);
    }
    Refresh();
  };
}

// The format belongs to the caller and lives on, so its pointer to the viewer must be cleared. The
// view has to let go too: the members of the form, fDisplay among them, are destroyed before Qt
// deletes the child widgets, and the view would be left with a dangling pointer and an event
// filter half destroyed.
TMeteoFormatForm::~TMeteoFormatForm() {
  fFormat.DisplayFile = nullptr;
  if (fFileView != nullptr) {
    fFileView->removeEventFilter(this);
    fFileView->SetPlot(nullptr);
  }
}

// Turns a row code into a row. Headings and date rows have negative codes and give null, as does a
// code past the end. The pointer is good until fTree.Rows is filled again.
TFormatVarRow* TMeteoFormatForm::RowAt(int aRow) {
  if (aRow < 0 || aRow >= static_cast<int>(fTree.Rows.size())) return nullptr;
  return &fTree.Rows[static_cast<size_t>(aRow)];
}

// Binds the controls to the format, fills the tree, opens the sample file and shows the first
// state. Bindings hold references into fFormat and the form, so both must stay in place while the
// dialog runs.
void TMeteoFormatForm::OnExecute() {
  // The step kept for a return from daily to hourly is at most 60 minutes: a format stored with
  // 1440 keeps 60, one with 10 keeps 10.
  fPasMesureA = std::min<int16_t>(fFormat.MeasureStep, 60);
  // TypeRE packs two choices: bit 0 set means irradiance as power, bit 1 production as power. They
  // are unpacked here for the radio buttons and packed again in CanClose, so 3 means both as
  // powers.
  fTypeIrrad = (fFormat.TypeRE & 1u) != 0;
  fTypeEner = (fFormat.TypeRE & 2u) != 0;
  TTransferController& tc = TransferController();
  tc.AddRecString(kIdComment, 80, fFormat.Comment, fComment);
  tc.AddRecString(kIdFileName, 60, fFormat.NomF, fFileName);
  int id = kIdSeparFirst;
  for (QRadioButton* r : {fSepSemi, fSepComma, fSepSpace, fSepTab, fSepOther, fSepFixed}) {
    // The value a button stands for follows from its id: 111 gives 1, 115 gives 5 for another
    // character, 116 gives 6 for fixed width. The order in the list above therefore decides what
    // is stored.
    tc.AddRecByte(id, static_cast<uint8_t>(id - kIdSeparFirst + 1), fFormat.TypeSepar, r);
    ++id;
  }
  tc.AddRecString(kIdSeparChar, 5, fFormat.SeparSpecial, fSepChar);
  // The upper limit depends on the kind of source at opening; OnDailyChanged replaces it when the
  // user switches between hourly and daily.
  tc.AddRecSmallInt(kIdStep, 4, 1, fFormat.isSourceDaily() ? 1440 : 60, fFormat.MeasureStep, fStep);
  // Two buttons share one bit of Calcul. Hourly is bound inverted, so a cleared bit checks it and
  // a set bit checks Daily; the other bits of the word keep their values.
  tc.AddRecBit(kIdHourly, kMefSourceDaily, fFormat.Calcul, fHourly, tcoInvert | tcoModifyBit);
  tc.AddRecBit(kIdDaily, kMefSourceDaily, fFormat.Calcul, fDaily, tcoModifyBit);
  tc.AddRecByte(kIdSkipLines, 3, 0, 255, fFormat.NLigDeb, fSkip);
  tc.AddRecBit(kIdAverage, kMefSynthetic, fFormat.Calcul, fAverage, tcoInvert | tcoModifyBit);
  tc.AddRecBit(kIdMarkov, kMefSynthetic, fFormat.Calcul, fMarkov, tcoModifyBit);
  const std::pair<QRadioButton*, tImportDateMode> modes[] = {{fDateRef, dmRefYear}, {fDateSeq, dmSequencial}, {fDateRead, dmReadOnFile}};
  id = kIdDateModeFirst;
  // The mode is read and written through the two lambdas, and the button is checked when the mode
  // equals the value it was bound with. Both capture the form, which outlives its bindings.
  for (const auto& [r, m] : modes) {
    tc.AddRecAdaptor<tImportDateMode>(
        id++, m, [this] { return fFormat.DatesMode; }, [this](tImportDateMode v) { fFormat.DatesMode = v; }, r);
  }
  auto* fmt = tc.AddRecAdaptor<TDateFmtType>(kIdDateFmt, fFormat.DateFmtType, fDateFmt);
  std::vector<std::pair<std::string, TDateFmtType>> formats;
  TMeteoFormat::FillDatesFormatCombo(formats);
  for (const auto& [text, value] : formats) fmt->AddEntry(FormatQ(text), value);
  // Two buttons write 1 for the beginning and 3 for the end of the interval into one byte. With
  // any other stored value neither is checked.
  tc.AddRecByte(kIdBeginning, 1, fFormat.TypeInterv, fBeginning);
  tc.AddRecByte(kIdEnd, 3, fFormat.TypeInterv, fEnd);
  tc.AddRecBoolean(kIdSummerTime, fFormat.UsesDST, fSummer);
  // Both shifts take -30 to 30, hours in the first and minutes in the second, and the arrows move
  // them by 1.
  tc.AttachUpDown(tc.AddRecSmallInt(kIdHourShift, 4, -30, 30, fFormat.HourShiftF, fHourShift), fHourShiftUp,
                  fHourShiftDown, 1, true);
  tc.AttachUpDown(tc.AddRecSmallInt(kIdTimeShift, 4, -30, 30, fFormat.TimeShiftF, fTimeShift), fTimeShiftUp,
                  fTimeShiftDown, 1, true);
  const std::pair<QRadioButton*, tRefTime> bases[] = {{fLegal, rtLegalTime}, {fUT, rtUniversalTime}, {fSolar, rtSolarTime}};
  id = kIdRefTimeFirst;
  for (const auto& [r, b] : bases) {
    tc.AddRecAdaptor<tRefTime>(
        id++, b, [this] { return fFormat.RefTimeS; }, [this](tRefTime v) { fFormat.RefTimeS = v; }, r);
  }
  // The buttons are bound to the form's own flags, not to the format. OnVariableChanged sees the
  // flags change, and the format gets them at closing.
  tc.AddRecBoolean(kIdIrrPower, true, fTypeIrrad, fIrrPower);
  tc.AddRecBoolean(kIdIrrEnergy, false, fTypeIrrad, fIrrEnergy);
  tc.AddRecBoolean(kIdOutPower, true, fTypeEner, fOutPower);
  tc.AddRecBoolean(kIdOutEnergy, false, fTypeEner, fOutEnergy);
  tc.AddRecBoolean(kIdHay, false, fFormat.UsesPerez, HayRadioB);
  tc.AddRecBoolean(kIdPerez, true, fFormat.UsesPerez, PerezRadioB);
  tc.AddRecAngle(kIdTilt, 5, 1, 0, 90, [this] { return fFormat.InclSolMF; }, [this](double v) { fFormat.InclSolMF = v; }, fTilt);
  tc.AddRecAngle(kIdAzimuth, 5, 1, -180, 180, [this] { return fFormat.AzimSolMF; }, [this](double v) { fFormat.AzimSolMF = v; }, fAzim);
  tc.AddRecReal(kIdAlbedo, 4, 2, 0, 1, 1, fFormat.AlbedoSolMF, fAlbedo);
  const std::pair<QRadioButton*, tImportFileType> files[] = {
      {fFileSingle, ftSingleFile}, {fFileManual, ftSequManual}, {fFileDay, ftDailyFiles}, {fFileMonth, ftMonthlyFiles}};
  id = kIdFileTypeFirst;
  for (const auto& [r, t] : files) {
    tc.AddRecAdaptor<tImportFileType>(
        id++, t, [this] { return fFormat.FileType; }, [this](tImportFileType v) { fFormat.FileType = v; }, r);
  }
  fOutGroup->setVisible(fTypeForm == 2);
  // The date fields are settled before the rows are made, and the rows are made before they are
  // filled from the format.
  fFormat.SetDateFields();
  fTree.FillVar(fFormat);
  fTree.FromFormat(fFormat);
  // Gathering several columns into one variable is offered for measured data only, so a meteo
  // format does not show its two columns.
  fTreeView->setColumnHidden(fcGather, fTypeForm != 2);
  fTreeView->setColumnHidden(fcGatherType, fTypeForm != 2);
  // The chaining: the positions of day and month in the chained files' names.
  tc.AddRecByte(kIdDayFirst, 1, fFormat.TypeJourFich, TypeDay1RadioB);
  tc.AddRecByte(kIdDaySecond, 2, fFormat.TypeJourFich, TypeDay2RadioB);
  for (int k = 0; k < 4; ++k)
    tc.AddRecByte(kIdMonthFirst + k, static_cast<uint8_t>(k + 1), fFormat.TypeMoisFich, TypeMonthRadioB[static_cast<size_t>(k)]);
  // The mask is a field of the form. The format receives its effect through VerifFichSeq and
  // SetDefaultMask.
  tc.AddRecString(kIdNameMask, 40, fNomFMask, NomFMaskEdit);
  for (int m = 1; m <= 12; ++m)
    tc.AddRecString(kIdMonthNameBase + m, 3, fFormat.MonthNameF[static_cast<size_t>(m)], MonthNameEdits[static_cast<size_t>(m - 1)]);
  // The albedo, one value or twelve.
  tc.AddRecBoolean(kIdAlbedoMonthly, true, fFormat.IsAlbedoMon, AlbMonRadioB);
  tc.AddRecBoolean(kIdAlbedoOne, false, fFormat.IsAlbedoMon, AlbValRadioB);
  // This edit and the one on the Variables page are bound to the same value. Refresh stores the
  // variables into the controls, which brings the two in step after either is changed.
  tc.AddRecReal(kIdAlbedoValue, 4, 2, 0, 1, 1, fFormat.AlbedoSolMF, CommEdit);
  // Month values are indexed 1 to 12 in the format and 0 to 11 in the array of edits.
  for (int m = 1; m <= 12; ++m)
    tc.AddRecReal(kIdAlbedoValue + m, 5, 2, 0, 1, 1, fFormat.AlbedoMon[static_cast<size_t>(m)], AlbedoMonEdits[static_cast<size_t>(m - 1)]);
  SystemTypeGroupB->setVisible(fTypeForm == 2);
  if (fTypeForm == 2) {
    auto* sys = tc.AddRecAdaptor<tSystemType>(kIdSystemType, fFormat.SystemType, DMSystemTypeCBox);
    sys->AddEntry(UiText("GridConnected"), stGrid);
    sys->AddEntry(UiText("DCGrid"), stDCGrid);
    sys->AddEntry(UiText("StandAloneSystemBatt"), stBattery);
  }
  // For day and month files the mask starts from the sample file's name. In the other cases
  // positions of day and month in a name have no meaning and are set to 0.
  fNomFMask.clear();
  if (fFormat.FileType == ftDailyFiles || fFormat.FileType == ftMonthlyFiles)
    fNomFMask = fFormat.SetDefaultMask(FormatFileNamePart(fSampleFile), false);
  else
    fFormat.DebJourFich = fFormat.DebMoisFich = 0;
  // These are the starting values for the comparisons in OnVariableChanged. Without them the
  // user's first action would look like a change of type, month style or separator and reset
  // names, mask or fields.
  fWasFileType = fFormat.FileType;
  fWasTypeMois = fFormat.TypeMoisFich;
  fWasSystemType = fFormat.SystemType;
  fWasNLigDeb = fFormat.NLigDeb;
  fWasSeparSpecial = fFormat.SeparSpecial;
  OpenSampleFile();
  fWasDaily = fFormat.isSourceDaily();
  fWasTypeIrrad = fTypeIrrad;
  fWasTypeEner = fTypeEner;
  Refresh();
  // What OK compares with: the format as the dialog first shows it (its columns and indicators brought in step).
  fFormatShown->CopyInst(fFormat);
}

// Sets the captions, then measures the pages with them, since the widths depend on the language.
// It may run again at any time, so nothing here may depend on being called once.
void TMeteoFormatForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText(fTypeForm == 2 ? "MeteoFmtFDam" : "MeteoFmtFMet"));
  fPages->setTabText(0, UiText("GeneralTab"));
  fPages->setTabText(1, UiText("Date"));
  fPages->setTabText(2, UiText("Variables"));
  fPages->setTabText(3, UiText("Chaining"));
  fSepGroup->setTitle(UiText("Separator"));
  fSepSemi->setText(QStringLiteral(";  ") + UiText("SemiCol"));
  fSepComma->setText(QStringLiteral(",  ") + UiText("Comma"));
  fSepSpace->setText(QStringLiteral("   ") + UiText("Space"));
  fSepTab->setText(QStringLiteral("   ") + UiText("TAB"));
  fSepOther->setText(QStringLiteral("   ") + UiText("Other") + QStringLiteral(" :"));
  fSepFixed->setText(QStringLiteral("   ") + UiText("FixedWidth"));
  fSourceGroup->setTitle(UiText("SourceFileOrga"));
  fHourly->setText(UiText("Hourly") + QStringLiteral("(") + UiText("SubHourly") + QStringLiteral(")"));
  fDaily->setText(UiText("Daily"));
  fBuildGroup->setTitle(UiText("BuildHourlyData"));
  fAverage->setText(UiText("ClearSkyShape"));
  fMarkov->setText(UiText("MarkovDistrib"));
  fDateGroup->setTitle(UiText("DateType"));
  fDateRef->setText(UiText("DateRef"));
  fDateSeq->setText(UiText("DateSeq"));
  fDateRead->setText(UiText("DateRead"));
  fDateFmtGroup->setTitle(UiText("DateFormat"));
  fDateFmtHelp->setText(UiText("DateFormatHelp"));
  fDateInfo->setText(UiText("DateSeqInfo"));
  fSourceInfo->setText(UiText("SourceHold"));
  TextRecordTime();
  fTimeBaseGroup->setTitle(UiText("TimeBase"));
  fLegal->setText(UiText("LegalTime"));
  fUT->setText(UiText("UniversalTime"));
  fSolar->setText(UiText("SolarTime"));
  fSummerGroup->setTitle(UiText("Dst"));
  fSummer->setText(UiText("UseDst"));
  fShiftGroup->setTitle(UiText("TimeShift"));
  fHourShiftLabel->setText(UiText("Hours"));
  fTimeShiftLabel->setText(UiText("Minutes"));
  fIrrGroup->setTitle(UiText("IrrMeasuredIn"));
  fIrrPower->setText(UiText("IrrPower"));
  fIrrEnergy->setText(UiText("IrrEnergy"));
  fOutGroup->setTitle(UiText("ProdMeasuredIn"));
  fOutPower->setText(UiText("ProdPower"));
  fOutEnergy->setText(UiText("ProdEnergy"));
  fPlaneGroup->setTitle(UiText("SolarimeterOrient"));
  fOrientBtn->setText(UiText("OtherOrient"));
  fBacktrackingLabel->setText(UiText("BacktrackingActivated"));
  fAlbedoGroup->setTitle(UiText("Albedo"));
  fChainGroup->setTitle(UiText("SourceFileType"));
  fFileSingle->setText(UiText("TypeFileSingle"));
  fFileManual->setText(UiText("TypeFileManual"));
  fFileDay->setText(UiText("TypeFileDay"));
  fFileMonth->setText(UiText("TypeFileMonth"));
  // The first label of this list is the mask's; the others are the month labels, whose object
  // names serve as text keys. The list's order is made in BuildChainingPage.
  fChainTitles.value(0)->setText(UiText("PositionInFileName"));
  for (QLabel* l : fChainTitles.mid(1)) l->setText(UiText(l->objectName().toStdString()));
  TypeDayFileGroupB->setTitle(UiText("InFName"));
  MonthsGrBox->setTitle(UiText("MonthNames"));
  const QString digits = QStringLiteral(" (2 ") + UiText("Digits") + QStringLiteral(")");
  TypeDay1RadioB->setText(UiText("DayOfMonth") + digits);
  TypeDay2RadioB->setText(UiText("DayOfYear") + QStringLiteral(" (3 ") + UiText("Digits") + QStringLiteral(")"));
  TypeMonthRadioB[0]->setText(UiText("MonthNumber") + digits);
  TypeMonthRadioB[1]->setText(UiText("MonthName") + QStringLiteral(" (2 ") + UiText("Char_Small") + QStringLiteral(")"));
  TypeMonthRadioB[2]->setText(UiText("MonthName") + QStringLiteral(" (3 ") + UiText("Char_Small") + QStringLiteral(")"));
  TypeMonthRadioB[3]->setText(UiText("MonthName") + QStringLiteral(" (") + UiText("FullName") + QStringLiteral(")"));
  fPages->setTabText(fPages->indexOf(AlbTab), UiText("MonthlyAlbedo"));
  AlbMonRadioB->setText(UiText("MonthlyValues"));
  AlbValRadioB->setText(UiText("Value"));
  SetCommonButton->setText(UiText("Set"));
  SystemTypeGroupB->setTitle(UiText("SystemType"));
  fSampleFileGroup->setTitle(UiText("SampleFile"));
  FileOpenButton->setText(UiText("Choose"));
  // The labels of the albedo page carry their text key as object name. Those without a name show
  // plain figures, the same in any language, and are left alone.
  for (QLabel* l : AlbTab->findChildren<QLabel*>())
    if (!l->objectName().isEmpty()) l->setText(UiText(l->objectName().toStdString(), toCapital));
  for (QGroupBox* g : AlbTab->findChildren<QGroupBox*>()) g->setTitle(UiText(g->objectName().toStdString(), toCapital));
  fSampleGroup->setTitle(fDisplay ? UiText("CustomSourceFile") + QStringLiteral(" : ") + FormatQ(fSampleFile)
                                  : UiText("CustomSourceFile"));
  fFixedInfo->setText(UiText("FixedInfoLabel"));
  // The titles stand in the order of the columns. Setting the icons has to wait until the header
  // items exist.
  fModel->setHorizontalHeaderLabels({UiText("Variables"), UiText("Description"),
                                     UiText("Field2") + QStringLiteral(" ") + UiText("Number_Ord_Short"),
                                     UiText("Mult_Small"), UiText("Unit"), UiText("Gathering"), UiText("GatheringType"),
                                     UiText("Information")});
  // The titles that open help say so.
  for (int c : {fcMult, fcUnit}) fModel->horizontalHeaderItem(c)->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  // The pages as wide as the widest of them, with its captions: the window keeps its width from page to page (it
  // would else widen when a wider page is first laid out, under the user's typing).
  int widest = 0;
  for (int p = 0; p < fPages->count(); ++p) widest = std::max(widest, fPages->widget(p)->minimumSizeHint().width());
  const QWidget* shown = fPages->currentWidget();
  fPages->setMinimumWidth(0);
  // The tabs' own room around a page: their hint counts either the widest page already (pages not yet hidden by
  // the stack) or the page shown only; counted twice, the window would scroll sideways on a small screen.
  const int tabs = fPages->minimumSizeHint().width();
  // Suppose the widest page asks 500 and the shown one 400. A hint of 520 already counts the
  // widest, so the room around it is 20; a hint of 420 counts the shown page only, and 420 - 400
  // gives 20 as well. Either way the tabs get 520.
  const int chrome = tabs >= widest ? tabs - widest : tabs - (shown ? shown->minimumSizeHint().width() : 0);
  fPages->setMinimumWidth(widest + chrome);
  // The tree's texts are translated when its items are made, so a new language needs new items.
  if (FormReady()) BuildTreeModel();
}

// Follows a switch between daily and hourly: the step is adjusted, with fPasMesureA as the
// remembered hourly step, and the edit's limit takes the maximum that comes back. Ticked rows then
// get the default unit for the new step, replacing a unit chosen before.
void TMeteoFormatForm::OnDailyChanged(bool aFromHourly) {
  fWasDaily = fFormat.isSourceDaily();
  const int max = ApplySourceDailyStep(fFormat, fPasMesureA, aFromHourly);
  if (auto* c = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kIdStep))) c->SetValMax(max);
  // The units offered depend on the step.
  for (TFormatVarRow& r : fTree.Rows)
    if (r.Ticked) TFormatTree::SetDefaultUnit(r, fFormat, fTypeIrrad, fTypeEner);
}

// The flags are recorded first, so that the same switch is not treated twice. Only ticked rows
// have a unit in use and are reset.
void TMeteoFormatForm::OnUnitKindChanged() {
  fWasTypeIrrad = fTypeIrrad;
  fWasTypeEner = fTypeEner;
  for (TFormatVarRow& r : fTree.Rows)
    if (r.Ticked) TFormatTree::SetDefaultUnit(r, fFormat, fTypeIrrad, fTypeEner);
}

// Brings format, rows and controls in step after any change. The order matters: dependent fields
// are settled, then the format is checked, then the controls are filled and groups shown, and the
// tree is rebuilt last. It may alter the format itself, as with the extension, summer time or a
// tracker's angles. Because it replaces the tree's items, it must not run inside a signal of that
// tree.
void TMeteoFormatForm::Refresh() {
  // A stored format holds its separator character alone: the radio buttons show its kind. An "other" separator
  // chosen and not typed yet stays the user's choice.
  if (fFormat.TypeSepar != 5 || !TrimLeftSpaces(fFormat.SeparSpecial).empty()) fFormat.GetTypeSepar();
  // The date fields follow from the date format; the date rows are then matched to them, and only
  // then are the rows written back to the format.
  fFormat.SetDateFields();
  fTree.UpdateDateRows(fFormat);
  fTree.ToFormat(fFormat);
  fFormat.SetMeteoDataIndicators();
  // The way hourly values are built matters for a daily source only; its step is a day.
  fBuildGroup->setVisible(fFormat.isSourceDaily());
  // The edit keeps its value while greyed, caption and unit with it.
  SetControlsEnabled({fStep, RowCaption(fStep), RowUnit(fStep)}, !fFormat.isSourceDaily());
  fDateFmtGroup->setVisible(fFormat.DatesMode == dmReadOnFile);
  // Summer time is a matter of legal time only.
  if (fFormat.RefTimeS != rtLegalTime) fFormat.UsesDST = false;
  fSummer->setEnabled(fFormat.RefTimeS == rtLegalTime);
  TextRecordTime();
  // The sensor's plane: tilt and azimuth for a fixed plane, nothing to type for a tracker.
  const TFieldType field = fFormat.MeasOrient().FieldType();
  const bool fixed = field == ftHorizontal || field == ftFixedPlane;
  // The range test relies on the tracker types standing next to each other in the enumeration.
  // Tilt and azimuth are zeroed because a moving plane has no fixed ones; they do not return when
  // a fixed plane is chosen again.
  if (!fixed && field >= ftTrackHorizNSAxis && field <= ftTrackFrameEW) {
    fFormat.InclSolMF = 0;
    fFormat.AzimSolMF = 0;
  }
  fTilt->setEnabled(fixed);
  fAzim->setEnabled(fixed);
  fTiltAzimPanel->setVisible(fixed);
  const bool axisTracker = field >= ftTrackHorizNSAxis && field <= ftTrackFrameEW;
  fBacktrackingLabel->setVisible(!fixed && axisTracker && fFormat.MeasOrient().UsesBacktracking);
  fOrientLabel->setText(FormatQ(FieldTypeText(field)));
  // The second check runs only if the first found nothing fatal, so a fatal error of the first is
  // the one reported.
  tErrorRec e = fFormat.VerifFields(0);
  if (!e.HasFatalError()) e = fFormat.VerifFields(4096);
  // The sensor's orientation is entered on the Variables page, so the user is taken there.
  if (e.ErrCode == efMET_SolarOrientNotDef) fPages->setCurrentIndex(2);
  // A wrong extension is put right without asking and the error dropped: "site.txt" becomes
  // "site.MEF", or "site.DAF" for measured data. The comparison ignores case and a leading dot, so
  // "site.mef" is left as typed.
  if (e.ErrCode == efIOF_DefValidFileExt) {
    const std::string ext = fTypeForm == 2 ? "DAF" : "MEF";
    QString current = FormatQ(ExtensionFich(fFormat.NomF)).trimmed();
    if (current.startsWith(QLatin1Char('.'))) current.remove(0, 1);
    if (current.compare(FormatQ(ext), Qt::CaseInsensitive) != 0) fFormat.NomF = ChangeExtensionFich(fFormat.NomF, ext);
    e = tErrorRec{};
  }
  // A fatal error of the fields stays first, and the message on the variables is added under it.
  // Otherwise the variables' result comes forward, and if that is not fatal either, the fields are
  // checked once more, now with the corrected name, and that result is shown.
  tErrorRec e2 = CheckVarCombination(fTree);
  if (!e.HasFatalError()) {
    e = e2;
    e2 = tErrorRec{};
    if (!e.HasFatalError()) e = fFormat.VerifFields(0);
  }
  const bool show = e.HasErrorOrWarning();
  fWarning->setVisible(show);
  if (show) {
    QString text = FormatQ(e.EMessage);
    if (e2.HasErrorOrWarning()) text += QStringLiteral("\r\n") + FormatQ(e2.EMessage);
    fWarning->setText(text);
    const uint32_t colour = GetErrorColor(e.ErrCode, 0xCD0000);
    fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; color: %1;").arg(QColorOfBgr(colour).name()));
  }
  // Warnings leave OK enabled; only a fatal error keeps it off.
  fOk->setEnabled(!e.HasFatalError());
  // Until the heading lines and the date mode are settled, the tree is closed to editing.
  fTreeView->setEnabled(e.ErrCode != efMET_UnDefHeaderLines && e.ErrCode != efMET_InvalidHeaderLines &&
                        e.ErrCode != efMET_UndefDateMode);
  fFixedInfo->setVisible(fFormat.TypeSepar == 6);
  TestLabel->setText(QStringLiteral("Calcul = ") +
                     QString::number(static_cast<uint32_t>(fFormat.Calcul), 16).rightJustified(8, QLatin1Char('0')).toUpper());
  // Placed after the corrections above, so that the controls show the values as they now stand and
  // not what was typed.
  TransferController().StoreVariables();
  // Power and energy differ only below the hour: a mean of 500 W/m2 over 15 minutes is 125 Wh/m2,
  // whereas over one hour both figures are 500. The question is therefore hidden for hourly and
  // daily sources.
  const bool subHourly = !fFormat.isSourceDaily() && fFormat.MeasureStep < 60;
  fIrrGroup->setVisible(subHourly);
  fOutGroup->setVisible(subHourly && fTypeForm == 2);
  // The plane and the albedo concern a measurement in the sensor's plane, so their groups appear
  // only while that variable is ticked.
  const TFormatVarRow* poa = fTree.Find(viGlPMeas);
  const bool poaTicked = poa != nullptr && poa->Ticked;
  fPlaneGroup->setVisible(poaTicked);
  fAlbedoGroup->setVisible(poaTicked);
  // The twelve values have a tab only while monthly albedo is chosen; the single value's edit is
  // greyed in that case.
  fPages->setTabVisible(fPages->indexOf(AlbTab), fFormat.IsAlbedoMon);
  // Its page explains whether the values are powers or energies, a question an hourly step does not raise.
  PowerEnergyHelpButton->setVisible(fFormat.MeasureStep != 60);
  fAlbedo->setEnabled(!fFormat.IsAlbedoMon);
  RefreshChaining();
  BuildTreeModel();
  fFileView->Invalidate();
}

void TMeteoFormatForm::TextRecordTime() {
  // Hourly lines whose dates the program counts itself: each line is an hour's interval, named by its hours.
  const bool hourLines =
      fFormat.MeasureStep == 60 && (fFormat.DatesMode == dmRefYear || fFormat.DatesMode == dmSequencial);
  // The title and both buttons change wording together; what the buttons store stays the same, 1
  // or 3.
  fRecordGroup->setTitle(UiText(hourLines ? "TimeIntervalLine" : "TimeLabel"));
  fBeginning->setText(hourLines ? QStringLiteral("0..1 ") + UiText("Hour") : UiText("IntervalBeginning"));
  fEnd->setText(hourLines ? QStringLiteral("23..0 ") + UiText("Hour") : UiText("IntervalEnd"));
}

// Looks through the lines under each heading for a variable. The lines of gathered fields, one
// level deeper, are not searched, and date rows drop out by their negative codes. The result is
// invalid if the variable is not listed, and any result dies with the next rebuild.
QModelIndex TMeteoFormatForm::VarIndex(TVarIdent aVarIdent, int aColumn) const {
  for (int top = 0; top < fModel->rowCount(); ++top) {
    const QModelIndex root = fModel->index(top, 0);
    for (int r = 0; r < fModel->rowCount(root); ++r) {
      const QModelIndex i = fModel->index(r, 0, root);
      const int row = i.data(kFormatRowRole).toInt();
      if (row >= 0 && row < static_cast<int>(fTree.Rows.size()) && fTree.Rows[static_cast<size_t>(row)].VarIdent == aVarIdent)
        return i.siblingAtColumn(aColumn);
    }
  }
  return {};
}

// Makes the tree's items anew from fTree and gives the current cell back its place. Nothing is
// kept in the items alone, so whatever a cell shows must already be in fTree or the format when
// this runs.
void TMeteoFormatForm::BuildTreeModel() {
  fFilling = true;
  // The current cell is found again by its place (rows from the top, and its column): indexes die with the rows.
  std::vector<int> path;
  int column = 0;
  // Climbs from the current cell to its heading, putting each row number in front. The column is
  // taken on the first pass only. The cell in column 3 of the first field of the fifth variable
  // under the second heading gives the path 1, 4, 0 and column 3.
  for (QModelIndex i = fTreeView->currentIndex(); i.isValid(); i = i.parent()) {
    path.insert(path.begin(), i.row());
    column = column == 0 && path.size() == 1 ? i.column() : column;
  }
  fModel->removeRows(0, fModel->rowCount());
  const auto cell = [](const QString& text, bool editable) {
    auto* i = new QStandardItem(text);
    i->setEditable(editable);
    return i;
  };
  const auto addRoot = [&](const QString& caption, const QString& description) {
    QList<QStandardItem*> items{cell(caption, false), cell(description, false)};
    for (int c = 2; c < 8; ++c) items.push_back(cell(QString(), false));
    // The code -1 matches no variable or date row, so a heading is never taken for one.
    items.front()->setData(-1, kFormatRowRole);
    fModel->appendRow(items);
    return items.front();
  };
  QString dateText;
  switch (fFormat.DatesMode) {
    case dmRefYear: dateText = UiText("DateRef"); break;
    case dmSequencial: dateText = UiText("DateSeq"); break;
    case dmReadOnFile:
      // DateFmtText names the fields with their time, the text a step below a day asks for: no step is passed.
      dateText = UiText("DateRead") + QStringLiteral(" - ") + FormatQ(DateFmtText(fTree.CachedDateFmt));
      break;
    default: dateText = UiText("DateUndef"); break;
  }
  QStandardItem* dateRoot = addRoot(UiText("Date"), dateText);
  for (size_t d = 0; d < fTree.DateRows.size(); ++d) {
    QList<QStandardItem*> items{cell(FormatQ(DateFieldText(fTree.DateRows[d].DateField, false)), false), cell(QString(), false),
                                cell(QString::number(fTree.DateRows[d].FieldNo), true)};
    for (int c = 3; c < 8; ++c) items.push_back(cell(QString(), false));
    // Date rows go downward from -2, as -1 is the headings': the first is -2, the third -4.
    items.front()->setData(-2 - static_cast<int>(d), kFormatRowRole);
    dateRoot->appendRow(items);
  }
  QStandardItem* meteoRoot = addRoot(UiText("MeteoData"), QString());
  QStandardItem* measRoot = fTypeForm == 2 ? addRoot(UiText("MeasuredData"), QString()) : nullptr;
  for (size_t r = 0; r < fTree.Rows.size(); ++r) {
    const TFormatVarRow& row = fTree.Rows[r];
    // A variable read from one column shows its field number and multiplier on its own line. From
    // two columns on these cells are empty and closed, and each column gets a line below with its
    // own number, multiplier and comment.
    const bool gathered = row.Ticked && row.GatherCount > 1;
    QList<QStandardItem*> items{cell(FormatQ(VarIdentToStr(row.VarIdent)), false), cell(FormatVarDescription(row.VarIdent), false),
                                cell(row.Ticked && !gathered ? QString::number(row.FieldNo) : QString(), row.Ticked && !gathered),
                                cell(row.Ticked && !gathered ? QString::number(row.Mult, 'f', 3) : QString(), row.Ticked && !gathered),
                                cell(row.Ticked ? FormatUnitName(row.UnitId) : QString(), row.Ticked),
                                cell(row.Ticked ? QString::number(row.GatherCount) : QString(), row.Ticked),
                                cell(gathered ? (row.GatherSum ? UiText("Sum") : UiText("Average_fem")) : QString(), gathered),
                                cell(row.Ticked ? FormatQ(row.Comment) : QString(), row.Ticked)};
    // The name cell cannot be edited, but it can be ticked: Qt treats the two separately. The tick
    // is what OnTreeItemChanged reads in that column.
    items.front()->setCheckable(true);
    items.front()->setCheckState(row.Ticked ? Qt::Checked : Qt::Unchecked);
    items.front()->setData(static_cast<int>(r), kFormatRowRole);
    for (size_t f = 0; f < row.Fields.size() && gathered; ++f) {
      const TFormatField& fd = row.Fields[f];
      QList<QStandardItem*> sub{cell(QString(), false), cell(QString(), false),
                                cell(QString::number(fd.FieldNo), true), cell(QString::number(fd.Mult, 'f', 3), true)};
      for (int c = 4; c < 7; ++c) sub.push_back(cell(QString(), false));
      sub.push_back(cell(FormatQ(fd.Comment), true));
      // The code holds both the row and its field: field 2 of row 3 is 4002. This works as long as
      // rows and fields each stay below 1000; beyond that, codes would coincide.
      sub.front()->setData(1000 * (static_cast<int>(r) + 1) + static_cast<int>(f), kFormatRowRole);
      items.front()->appendRow(sub);
    }
    (row.Measured && measRoot != nullptr ? measRoot : meteoRoot)->appendRow(items);
  }
  fTreeView->expandAll();
  // Wider than the 110 pixels the names need: here the column also holds the tree's indentation and check boxes.
  fTreeView->header()->resizeSection(fcVariable, 150);
  fTreeView->header()->resizeSection(fcDescription, 150);
  QModelIndex again;
  // Goes down the remembered path, using column 0 for the parents, since children hang on the
  // first cell, and the remembered column for the last step. If a line has gone, for instance a
  // field after a smaller gathering count, no cell is made current.
  for (size_t k = 0; k < path.size(); ++k) {
    again = fModel->index(path[k], k + 1 == path.size() ? column : 0, again);
    if (!again.isValid()) break;
  }
  if (again.isValid()) fTreeView->setCurrentIndex(again);
  fFilling = false;
}

// Takes one edited cell into fTree. The row's code tells which of the three kinds of line it is
// and the column which value. The format is then brought up to date and a refresh is queued.
void TMeteoFormatForm::OnTreeItemChanged(int aRow, int aColumn) {
  // Rows: 0.. variable rows; -2-d date rows; 1000 (r + 1) + f the fields of a gathered variable.
  // Read as every typed number is: a decimal comma too where the user's convention has it.
  const auto number = [](const QModelIndex& i, bool& ok) {
    const std::string text = i.data().toString().trimmed().toStdString();
    // A text that is no number is refused without the reader's own message box.
    TGlobalVars& g = ThreadGlobalVars();
    const int32_t messages = g.ValErrMessage;
    g.ValErrMessage = 0;
    ok = !text.empty() && ValRFormat(text);
    g.ValErrMessage = messages;
    const double v = ok ? ValRAlt(text) : 0.0;
    // Values that are not finite are refused like text that is no number.
    ok = ok && std::isfinite(v);
    return ok ? v : 0.0;
  };
  // Only the code was passed, so the line is looked for at its three possible depths: under a
  // heading, and under a variable for gathered fields. Finding nothing means the line no longer
  // exists, and the edit is dropped.
  QModelIndex index;
  for (int top = 0; top < fModel->rowCount() && !index.isValid(); ++top) {
    const QModelIndex root = fModel->index(top, 0);
    for (int r = 0; r < fModel->rowCount(root) && !index.isValid(); ++r) {
      const QModelIndex i = fModel->index(r, 0, root);
      if (i.data(kFormatRowRole).toInt() == aRow) index = i;
      for (int f = 0; f < fModel->rowCount(i) && !index.isValid(); ++f)
        if (fModel->index(f, 0, i).data(kFormatRowRole).toInt() == aRow) index = fModel->index(f, 0, i);
    }
  }
  if (!index.isValid()) return;
  const QModelIndex at = index.siblingAtColumn(aColumn);
  bool ok = false;
  // Only the cells of numbers are read as numbers: a variable's name ("EArray") would read as an exponent.
  const bool numeric = aColumn == fcFieldNo || aColumn == fcMult || aColumn == fcGather;
  const double value = numeric ? number(at, ok) : 0.0;
  if (aRow <= -2) {
    // The reverse of the code given in BuildTreeModel: -4 is date row 2.
    const size_t d = static_cast<size_t>(-2 - aRow);
    if (aColumn == fcFieldNo && ok && d < fTree.DateRows.size())
      fTree.DateRows[d].FieldNo = std::clamp(static_cast<int>(value), 0, kFormatMaxFieldNo);
  } else if (aRow >= 1000) {
    // Code 3002 splits into row 3002 / 1000 - 1 = 2 and field 3002 % 1000 = 2.
    TFormatVarRow* row = RowAt(aRow / 1000 - 1);
    const size_t f = static_cast<size_t>(aRow % 1000);
    if (row != nullptr && f < row->Fields.size()) {
      if (aColumn == fcFieldNo && ok) row->Fields[f].FieldNo = std::clamp(static_cast<int>(value), 0, kFormatMaxFieldNo);
      if (aColumn == fcMult && ok) row->Fields[f].Mult = value;
      if (aColumn == fcComment) row->Fields[f].Comment = at.data().toString().toStdString();
    }
  } else if (TFormatVarRow* row = RowAt(aRow)) {
    if (aColumn == fcVariable) {
      // The first column reports any change of its item, not only the tick. Comparing with the row
      // avoids ticking it a second time, which could reset what the row already holds.
      const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
      if (ticked != row->Ticked) fTree.SetTicked(*row, ticked, fFormat, fTypeIrrad, fTypeEner);
    }
    // A text that is no number leaves the value as it was.
    if (aColumn == fcFieldNo && ok) row->FieldNo = std::clamp(static_cast<int>(value), 0, kFormatMaxFieldNo);
    if (aColumn == fcMult && ok) row->Mult = value;
    if (aColumn == fcGather && ok) TFormatTree::SetGatherCount(*row, static_cast<int>(value));
    if (aColumn == fcComment) row->Comment = at.data().toString().toStdString();
  }
  TransferController().SetActualSender(fTreeView);
  // Other entries still being typed are read first. If one is refused, the format is left as it is
  // for now; the row in fTree already has its new value and reaches the format at the next
  // ToFormat.
  if (TransferController().RestoreVariables() != 0) return;
  fFormat.SetSepar();
  fTree.ToFormat(fFormat);
  // The view's model is rebuilt: that waits until the view has finished with the item that changed.
  QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

// The row itself was written by the combo's binding, so only the format is left to update. The
// refresh is queued here too, because the delegate is still finishing with the editor that the
// rebuild would remove.
void TMeteoFormatForm::OnTreeComboChosen(int, int, QComboBox*) {
  fTree.ToFormat(fFormat);
  QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

// Edits the sensor's plane on a separate plane object, filled from the format's orientation and
// copied back afterwards. A refused entry in the dialog stops it before anything is changed.
void TMeteoFormatForm::OnClickOrientation() {
  if (TransferController().RestoreVariables() != 0) return;
  TOrientParams& orient = fFormat.MeasOrient();
  // A horizontal sensor has no tilt to set, so it enters the editor as a fixed plane. It stays one
  // afterwards, even if the user changes nothing.
  if (orient.FieldType() == ftHorizontal) orient.SetFieldType(ftFixedPlane);
  TPlanCapteurs plane;
  plane.FromOrientParams(orient, 0);
  // When the hook is set it replaces the window.
  if (EditOrientation)
    EditOrientation(plane);
  else
    OpenPlaneOrientation(this, plane);
  // Whatever the answer, the plane as it stands is the sensor's.
  plane.ToOrientParams(0, orient);
  // A fixed plane's angles are also kept in the two fields bound to the edits, which must follow.
  // For a tracker Refresh sets them to 0.
  if (orient.FieldType() == ftFixedPlane) {
    fFormat.InclSolMF = orient.Tilt;
    fFormat.AzimSolMF = orient.Azim;
  }
  Refresh();
}

// Called for OK. The result mrNone keeps the dialog open; any other value closes it. The format
// passes a last check, is compared with what was first shown, and goes to the save dialog only if
// it differs.
int TMeteoFormatForm::CanClose() {
  // Power for both gives 3, for irradiance alone 1, for production alone 2. A daily source has no
  // such choice and stores 0.
  fFormat.TypeRE = static_cast<uint8_t>((fTypeIrrad ? 1u : 0u) | (fTypeEner ? 2u : 0u));
  if (fFormat.isSourceDaily()) fFormat.TypeRE = 0;
  fFormat.SetSepar();
  fTree.ToFormat(fFormat);
  const tErrorRec e = fFormat.VerifFields(4096);
  if (e.HasErrorOrWarning()) {
    const QString caption = UiText(e.HasFatalError() ? "Error" : "Warning");
    if (Tell)
      Tell(FormatQ(e.EMessage), caption);
    else
      QMessageBox::warning(this, caption, FormatQ(e.EMessage));
  }
  // A warning has been shown by now but does not hold the user back.
  if (e.HasFatalError()) return mrNone;
  fFormat.SetMeteoDataIndicators();
  // The result is a set of difference bits; 0 means that nothing changed since the dialog
  // appeared. OK then closes without saving, and fSaved stays false.
  const uint32_t difference = fFormat.IsEqual(*fFormatShown, 0xFFFF, true);
  if (difference == 0) return mrOk;
  ShowWarning("IsEqual = " + QString::number(difference, 16).toUpper().rightJustified(8, QLatin1Char('0')).toStdString(),
              "TMeteoFormatForm.OnClickOK");
  // Only reached when something differs, so the format is not marked as modified by merely opening
  // it and pressing OK.
  fFormat.SetModified(true);
  const tObjPVType kind = fTypeForm == 2 ? pvDataMeasFmt : pvMeteoFormat;
  const int result = SaveFormat ? SaveFormat(fFormat)
                                : SaveObjPVDialog(fFormat, this, kSaveStyleCommentEditable | 2, windowTitle(),
                                                  FormatQ(ObjPVTypeDir(kind)));
  if (result != 13 && result != 14) return mrNone;  // the save was cancelled: back to editing
  // Set after the save went through; RunMeteoFormatForm relies on it to decide whether to return a
  // name.
  fSaved = true;
  return result;
}

QRadioButton* TMeteoFormatForm::TypeFileRadio(tImportFileType aType) const {
  switch (aType) {
    case ftSingleFile: return fFileSingle;
    case ftSequManual: return fFileManual;
    case ftDailyFiles: return fFileDay;
    case ftMonthlyFiles: return fFileMonth;
    default: return nullptr;
  }
}

// Fills the Chaining page below the file type buttons. The page must already have a QVBoxLayout,
// which is fetched from it here.
void TMeteoFormatForm::BuildChainingPage(QWidget* aPage) {
  auto* layout = qobject_cast<QVBoxLayout*>(aPage->layout());
  const auto radio = [](QWidget* p, const QString& name) {
    auto* r = new QRadioButton(p);
    r->setObjectName(name);
    return r;
  };
  TypeFileCommentLabel = new QLabel(aPage);
  TypeFileCommentLabel->setObjectName(QStringLiteral("TypeFileCommentLabel"));
  TypeFileCommentLabel->setWordWrap(true);
  layout->addWidget(TypeFileCommentLabel);
  auto* row = new QHBoxLayout;
  TypeDayFileGroupB = new QGroupBox(aPage);
  TypeDayFileGroupB->setObjectName(QStringLiteral("TypeDayFileGroupB"));
  auto* dg = new QVBoxLayout(TypeDayFileGroupB);
  TypeDay1RadioB = radio(TypeDayFileGroupB, QStringLiteral("TypeDay1RadioB"));
  TypeDay2RadioB = radio(TypeDayFileGroupB, QStringLiteral("TypeDay2RadioB"));
  dg->addWidget(TypeDay1RadioB);
  dg->addWidget(TypeDay2RadioB);
  // The month's radios are a group of their own inside the day's: the day's and the month's choices are apart.
  TypeMonthFileGroupB = new QGroupBox(TypeDayFileGroupB);
  auto* mg = new QVBoxLayout(TypeMonthFileGroupB);
  for (int k = 0; k < 4; ++k) {
    TypeMonthRadioB[static_cast<size_t>(k)] = radio(TypeMonthFileGroupB, QStringLiteral("TypeMonth%1RadioB").arg(k + 1));
    mg->addWidget(TypeMonthRadioB[static_cast<size_t>(k)]);
  }
  dg->addWidget(TypeMonthFileGroupB);
  auto* maskRow = new QHBoxLayout;
  auto* maskLabel = new QLabel(TypeDayFileGroupB);
  // Must be added before the month labels: SetTextLanguage takes the first entry as the mask's
  // title and reads the others' keys from their names.
  fChainTitles.push_back(maskLabel);
  NomFMaskEdit = new QLineEdit(TypeDayFileGroupB);
  NomFMaskEdit->setObjectName(QStringLiteral("NomFMaskEdit"));
  maskRow->addWidget(maskLabel);
  maskRow->addWidget(NomFMaskEdit, 1);
  dg->addLayout(maskRow);
  row->addWidget(TypeDayFileGroupB, 1);
  MonthsGrBox = new QGroupBox(aPage);
  MonthsGrBox->setObjectName(QStringLiteral("MonthsGrBox"));
  auto* ng = new QGridLayout(MonthsGrBox);
  static const char* const kMonthKeys[12] = {"January_short", "February_short", "March_short", "April_short",
                                             "May_short", "June_short", "July_short", "August_short",
                                             "September_short", "October_Short", "November_short", "December_short"};
  for (int m = 0; m < 12; ++m) {
    auto* l = new QLabel(MonthsGrBox);
    // The object name is the text key, so the label needs no other record of which month it shows.
    l->setObjectName(QLatin1String(kMonthKeys[m]));
    fChainTitles.push_back(l);
    auto* e = new QLineEdit(MonthsGrBox);
    e->setObjectName(QStringLiteral("MonthNameEdit%1").arg(m + 1));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    MonthNameEdits[static_cast<size_t>(m)] = e;
    // Two blocks of six months, label and edit side by side: index 8, September, falls in row 2
    // with its label in column 2 and its edit in column 3.
    ng->addWidget(l, m % 6, (m / 6) * 2);
    ng->addWidget(e, m % 6, (m / 6) * 2 + 1);
  }
  row->addWidget(MonthsGrBox);
  layout->addLayout(row);
}

// Builds the page of monthly albedos: a common value with a button that copies it to the months,
// the twelve values, and a list of usual ones. The object names of groups and labels are text
// keys, so renaming one changes its caption.
void TMeteoFormatForm::BuildAlbedoPage() {
  AlbTab = new QWidget(fPages);
  AlbTab->setObjectName(QStringLiteral("AlbTab"));
  auto* layout = new QHBoxLayout(AlbTab);
  auto* left = new QVBoxLayout;
  auto* common = new QGroupBox(AlbTab);
  common->setObjectName(QStringLiteral("SetCommonValueShort"));
  auto* cg = new QGridLayout(common);
  auto* commonLabel = new QLabel(common);
  commonLabel->setObjectName(QStringLiteral("CommonValue"));
  CommEdit = new QLineEdit(common);
  CommEdit->setObjectName(QStringLiteral("CommEdit"));
  CommEdit->setMaximumWidth(CommEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
  EditKeepValueRoom(CommEdit, kEditValueRoomChars);
  SetCommonButton = new QPushButton(common);
  SetCommonButton->setObjectName(QStringLiteral("SetCommonButton"));
  SetCommonButton->setAutoDefault(false);
  auto* defLabel = new QLabel(common);
  defLabel->setObjectName(QStringLiteral("DefAlbedoVal"));
  cg->addWidget(commonLabel, 0, 0);
  cg->addWidget(CommEdit, 0, 1);
  cg->addWidget(SetCommonButton, 0, 2);
  cg->addWidget(defLabel, 1, 0, 1, 3);
  left->addWidget(common);
  auto* months = new QGroupBox(AlbTab);
  months->setObjectName(QStringLiteral("MonthlyValues"));
  auto* mg = new QGridLayout(months);
  for (int m = 1; m <= 12; ++m) {
    auto* l = new QLabel(months);
    l->setObjectName(QString::fromStdString(FormatAlbMonthKey(m)));
    auto* e = new QLineEdit(months);
    e->setObjectName(QStringLiteral("AlbMonEdit%1").arg(m));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    // Month m is kept at m - 1, the place where OnExecute looks for it when binding.
    AlbedoMonEdits[static_cast<size_t>(m - 1)] = e;
    mg->addWidget(l, (m - 1) % 6, ((m - 1) / 6) * 2);
    mg->addWidget(e, (m - 1) % 6, ((m - 1) / 6) * 2 + 1);
  }
  left->addWidget(months);
  left->addStretch(1);
  layout->addLayout(left);
  auto* usual = new QGroupBox(AlbTab);
  usual->setObjectName(QStringLiteral("UsualAlbedoValues"));
  auto* ug = new QGridLayout(usual);
  // For reading only: these figures are bound to nothing and are not copied anywhere. Their labels
  // have no object name, which keeps SetTextLanguage from replacing them.
  static const std::pair<const char*, const char*> kUsual[] = {
      {"UrbanSituation", "0.14 - 0.22"}, {"Grass", "0.15 - 0.25"},      {"FreshGrass", "0.26"},
      {"FreshSnow", "0.82"},             {"WetSnow", "0.55 - 0.75"},    {"DryAsphalt", "0.09 - 0.15"},
      {"WetAsphalt", "0.18"},            {"Concrete", "0.25 - 0.35"},   {"RedTiles", "0.33"},
      {"Aluminium", "0.85"},             {"NewGalvSteel", "0.35"},      {"OldGalvSteel", "0.08"}};
  int r = 0;
  for (const auto& [key, value] : kUsual) {
    auto* l = new QLabel(usual);
    l->setObjectName(QLatin1String(key));
    ug->addWidget(l, r, 0);
    ug->addWidget(new QLabel(QLatin1String(value), usual), r++, 1);
  }
  layout->addWidget(usual);
  layout->addStretch(1);
  fPages->addTab(AlbTab, QString());
}

// Shows what the chosen kind of chaining needs and explains which parts the mask must contain.
// Refresh calls it, so it only reads the format's choices and does not call Refresh itself.
void TMeteoFormatForm::RefreshChaining() {
  const tImportFileType type = fFormat.FileType;
  const bool chained = type == ftDailyFiles || type == ftMonthlyFiles;
  TypeDayFileGroupB->setVisible(chained);
  SetControlsVisible({TypeDay1RadioB, TypeDay2RadioB}, type == ftDailyFiles);
  // The month must be found in the name of a month file, and of a day file that gives the day of
  // the month. A day of the year, as in 032 for the first of February, already tells the month.
  const bool month = chained && (type == ftMonthlyFiles || fFormat.TypeJourFich == 1);
  TypeMonthFileGroupB->setVisible(month);
  // A month written as a number needs no names; the other three ways do.
  MonthsGrBox->setVisible(month && fFormat.TypeMoisFich > 1);
  // The text below, and the check of the mask before it, are left until the page is in view.
  if (fPages->currentIndex() != 3) return;
  if (type == ftSingleFile) {
    TypeFileCommentLabel->setText(UiText("Chaining") + QStringLiteral(" ") + UiText("Disabled"));
  } else if (type == ftSequManual) {
    TypeFileCommentLabel->setText(UiText("ManualSeq"));
  } else if (chained) {
    (void)fFormat.VerifFichSeq(fNomFMask);
    // Which parts of the name the mask must show: the day (DD or DDD), the month (MM or MMM).
    std::string parts;
    // A day file with the day of the month and a numbered month asks for "DD and MM"; with the day
    // of the year, for "DDD" alone; a month file with full names, for "MMM".
    if (type == ftDailyFiles) parts = fFormat.TypeJourFich == 1 ? "DD" : "DDD";
    if (type == ftMonthlyFiles || fFormat.TypeJourFich != 2) {
      if (!parts.empty()) parts += " and ";
      parts += fFormat.TypeMoisFich <= 2 ? "MM" : "MMM";
    }
    TypeFileCommentLabel->setText(FormatQ(T("ChainingMMDDPosition", {parts})));
  }
}

// Tells whether the Chaining page may be left: the entries must be accepted and, for day or month
// files, the mask must be valid. If not, the page is shown again.
bool TMeteoFormatForm::MayLeaveChaining() {
  const bool chained = fFormat.FileType == ftDailyFiles || fFormat.FileType == ftMonthlyFiles;
  if (TransferController().RestoreVariables() == 0 && (!chained || fFormat.VerifFichSeq(fNomFMask) == 0)) return true;
  // Without the blocker, switching back would raise currentChanged and enter the page handler a
  // second time.
  const QSignalBlocker block(fPages);
  fPages->setCurrentIndex(3);
  // The message on the mask is given only if the entries themselves are accepted, since the mask
  // is then what failed. Otherwise it would blame the mask for another entry.
  if (TransferController().RestoreVariables() == 0) {
    if (Tell)
      Tell(UiText("InvalidFileMask"), UiText("Error"));
    else
      QMessageBox::warning(this, UiText("Error"), UiText("InvalidFileMask"));
    SetFocusSafe(NomFMaskEdit);
  }
  return false;
}

// Loads the sample file into a new viewer. With no name, an invalid one or no such file it returns
// early and leaves the present view untouched.
void TMeteoFormatForm::OpenSampleFile() {
  // With the error code passed, is_regular_file reports trouble as false and does not throw.
  std::error_code missing;
  if (fSampleFile.empty() || VerifNomFichStrict(NomFichSansChemin(fSampleFile), "", false) != 0 ||
      !std::filesystem::is_regular_file(fSampleFile, missing))
    return;
  // The former view goes first: a file that cannot be read leaves no view, not the former file's.
  fFormat.DisplayFile = nullptr;
  fFileView->SetPlot(nullptr);
  fDisplay.reset();
  auto view = std::make_unique<TDisplayFileView>(fSampleFile, &fFormat);
  // The new viewer takes its place only if the file loads. If not, it is dropped at the end of the
  // method and the format's pointer stays null.
  if (view->CheckFichLoad() == 0) {
    // A starting number of lines; SizeFileView replaces it as soon as the viewer knows its line
    // spacing.
    view->NLigAff = 15;
    view->NoActiveTab = fPages->currentIndex() + 1;
    view->InitChamps(8);
    fFileView->SetPlot(nullptr);
    fDisplay = std::move(view);
    fFileView->SetPlot(fDisplay.get());
    fSampleGroup->setTitle(UiText("CustomSourceFile") + QStringLiteral(" : ") + FormatQ(fSampleFile));
    // Setting range and position would otherwise call the scroll handlers while the bars are only
    // half set.
    const QSignalBlocker blockV(FichScrollVert), blockH(FichScrollHoriz);
    // The lines read so far: the longest sets the horizontal range, the viewer's estimate the vertical one (until
    // the viewer sets one, a file too short to scroll, the bar keeps a wide range).
    size_t longest = 1;
    for (const std::string& l : fDisplay->Lignes) longest = std::max(longest, l.size());
    FichScrollVert->setRange(1, 1000);
    ApplyViewerScrollRange();
    // The viewer may work out its range later, so it calls back when it does. The callback holds
    // the form, which owns the viewer and therefore outlives it.
    fDisplay->ScrollRangeSet = [this] { ApplyViewerScrollRange(); };
    FichScrollVert->setValue(1);
    FichScrollHoriz->setRange(1, static_cast<int>(longest));
    FichScrollHoriz->setPageStep(8);
    FichScrollHoriz->setValue(1);
    SizeFileView();
  }
  fFormat.DisplayFile = fDisplay.get();
}

// Takes over the vertical range worked out by the viewer. A maximum of 0 or less means that there
// is none yet, and the bar keeps its present range. Signals are blocked because a narrower range
// can move the bar's value.
void TMeteoFormatForm::ApplyViewerScrollRange() {
  if (!fDisplay || fDisplay->ScrollMax <= 0) return;
  const QSignalBlocker block(FichScrollVert);
  FichScrollVert->setRange(fDisplay->ScrollMin, fDisplay->ScrollMax);
  FichScrollVert->setPageStep(std::max(fDisplay->ScrollLargeChange, 1));
}

void TMeteoFormatForm::SizeFileView() {
  if (!fDisplay || fDisplay->Interligne <= 0) return;
  // One line less than the height holds, and at least one: a height of 160 with a spacing of 16
  // gives 10 - 1 = 9 lines. The test above also keeps the division from a spacing of 0.
  fDisplay->NLigAff = std::max(1, static_cast<int>(std::lround(static_cast<double>(fFileView->height()) / fDisplay->Interligne)) - 1);
  fFileView->Invalidate();
}

QToolButton* TMeteoFormatForm::HelpButton(QWidget* aParent, const char* aName, int aTopic) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(QLatin1String(aName));
  b->setText(QStringLiteral("?"));
  b->setFocusPolicy(Qt::NoFocus);  // leaving an edit for help reads nothing back
  connect(b, &QToolButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  return b;
}

// Keeps the wanted height between the panel's minimum and what the window leaves above the sample
// file, then shares the splitter's height anew.
void TMeteoFormatForm::SetTopPanelHeight(int aHeight) {
  const int h = aHeight < kFormatTopPanelMin ? kFormatTopPanelMin : std::min(aHeight, height() - kFormatBotRoom);
  const QList<int> sizes = HorMiddleSplitter->sizes();
  if (sizes.size() != 2 || sizes[0] == h) return;
  // The sample file takes what the pages give up or gain (the splitter keeps both sides above their minimum).
  HorMiddleSplitter->setSizes({h, std::max(0, sizes[0] + sizes[1] - h)});
}

void TMeteoFormatForm::LoadUIPrefsItems(const TUIPrefs& aPrefs) {
  // The dialog has its size by now (its placement): the panel is set within it.
  if (layout() != nullptr) layout()->activate();
  SetTopPanelHeight(aPrefs.Integer(PrefSection(), QStringLiteral("TopPanelHeight"), kFormatTopPanelMin));
}

void TMeteoFormatForm::SaveUIPrefsItems(TUIPrefs& bPrefs) const {
  bPrefs.SetInteger(PrefSection(), QStringLiteral("TopPanelHeight"), TopPanel->height());
}

// Only watches the view being resized, to fit the number of lines. The event still goes on to the
// base class, so the view receives it as usual.
bool TMeteoFormatForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fFileView && aEvent->type() == QEvent::Resize) SizeFileView();
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// Asks for another sample file, starting in the folder of the present one or, without one, in the
// meteo folder. Entries being typed are read first, since the refresh at the end would overwrite
// them.
void TMeteoFormatForm::OnClickOpenFile() {
  if (TransferController().RestoreVariables() != 0) return;
  const std::string start = fSampleFile.empty() ? ObjPVTypeDir(pvMeteo) : std::filesystem::path(fSampleFile).parent_path().string();
  const std::string chosen = ChooseSampleFile ? ChooseSampleFile(start)
                                              : QFileDialog::getOpenFileName(this, UiText("CustomSourceFile"), FormatQ(start),
                                                                             UiText("SourceFile") + QStringLiteral(" (*.*)"))
                                                    .toStdString();
  // An empty name means the choice was cancelled; file, view and mask stay as they are.
  if (chosen.empty()) return;
  fSampleFile = chosen;
  OpenSampleFile();
  fNomFMask = fFormat.SetDefaultMask(FormatFileNamePart(fSampleFile), fNomFMask.empty());
  Refresh();
}

// The entries are read first so that a common value just typed, with the cursor still in its edit,
// is the one copied. The twelve values are overwritten without asking.
void TMeteoFormatForm::OnClickAlbAll() {
  if (TransferController().RestoreVariables() != 0) return;
  for (int m = 1; m <= 12; ++m) fFormat.AlbedoMon[static_cast<size_t>(m)] = fFormat.AlbedoSolMF;
  Refresh();
}

// Runs the dialog on the caller's format, or on a new one of the right kind that lives only for
// this call. The name comes back only if the format was saved; a cancelled dialog and an OK
// without changes both return an empty string.
std::string RunMeteoFormatForm(QWidget& aParent, TMeteoFormat* aFormat, int aTypeForm, const std::string& aSampleFile) {
  std::unique_ptr<TMeteoFormat> fresh;
  if (aFormat == nullptr) {
    fresh = aTypeForm == 2 ? std::make_unique<TDataMesFormat>() : std::make_unique<TMeteoFormat>();
    aFormat = fresh.get();
  }
  TMeteoFormatForm dlg(&aParent, *aFormat, aTypeForm, aSampleFile);
  dlg.Execute();
  return dlg.Saved() ? aFormat->NomF : std::string();
}

}  // namespace tarvik::ui
