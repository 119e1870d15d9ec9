#include "ui/report/report_options_form.h"

#include <algorithm>
#include <stdexcept>

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "simvars/var_ident.h"
#include "ui/framework/button_row.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/rich_edit_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The state the dialog opens on: a kind that is not the user's own shows its default text.
TReportOptionsState EntryOf(const TReportOptionsTarget& aTarget, const std::string& aDefaultKind) {
  TReportOptionsState s = ReportOptionsStateOf(aTarget);
  if (aTarget.Variant != nullptr && (!s.KindCustom || s.KindText.empty())) s.KindText = aDefaultKind;
  return s;
}

QRadioButton* Radio(QWidget* aParent, const char* aName) {
  auto* b = new QRadioButton(aParent);
  b->setObjectName(QLatin1String(aName));
  return b;
}
QCheckBox* Check(QWidget* aParent, const char* aName) {
  auto* b = new QCheckBox(aParent);
  b->setObjectName(QLatin1String(aName));
  return b;
}

}  // namespace

TReportOptionsForm::TReportOptionsForm(QWidget* aParent, const TReportOptionsTarget& aTarget,
                                       TReportOptionsSource aSource)
    : TFormAnc(aParent, QStringLiteral("ReportOptionsForm")),
      fTarget(aTarget),
      fSource(std::move(aSource)),
      fSession(EntryOf(aTarget, aTarget.Variant ? DefaultKindText(*aTarget.Variant) : std::string())),
      fDefaultKind(aTarget.Variant ? DefaultKindText(*aTarget.Variant) : std::string()) {
  SetHelpScreen(kReportOptionsHelpTopic);
  SetCaption(this, "UiRoTitle");
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("pages"));
  fPages->addTab(BuildGeneralPage(), QString());
  fPages->addTab(BuildReportPage(), QString());
  fPages->addTab(BuildCoverPage(), QString());
  SetTabCaption(fPages, 0, "UiRoGeneralPage");
  SetTabCaption(fPages, 1, "UiRoReportPage");
  SetTabCaption(fPages, 2, "UiRoCoverPage");
  fPages->setTabVisible(2, fTarget.Variant != nullptr);
  fPages->setCurrentIndex(1);
  layout->addWidget(fPages);
  AddButtonRow(layout, brOKCancel | brHelp);
  WatchPageControl(fPages);

  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.SetReportSource(PreviewReportSourceOf(fTarget, fSource, fReport ? fReport->Variant() : nullptr));
    preview.Execute(parentWidget(), aPrint, fTarget.Variant);
    if (preview.ReportChanged()) fReportChanged = true;
  };
  EditRichText = [this](std::vector<std::string>& bLines) {
    TRichEditForm dlg(this);
    return dlg.Execute(bLines) == mrOk;
  };
}

TReportOptionsForm::~TReportOptionsForm() = default;

QWidget* TReportOptionsForm::BuildGeneralPage() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* header = new QGroupBox(page);
  SetCaption(header, "UiRoHeaderGroup");
  auto* g = new QGridLayout(header);
  auto* source = new QGroupBox(header);
  source->setObjectName(QStringLiteral("firstLineBox"));
  SetCaption(source, "UiRoFirstLine");
  auto* sv = new QVBoxLayout(source);
  const char* names[] = {"firstLineCompany", "firstLinePerson", "firstLineCustom", "firstLineNothing"};
  const char* keys[] = {"UiRoFirstCompany", "UiRoFirstPerson", "UiRoFirstCustom", "UiRoFirstNothing"};
  for (int i = 0; i < 4; ++i) {
    auto* b = Radio(source, names[i]);
    SetCaption(b, keys[i]);
    sv->addWidget(b);
  }
  g->addWidget(source, 0, 0, 1, 3);
  fFirstText = AddEditRow(g, 1, "UiRoFirstText", {}, QStringLiteral("firstLineEdit"));
  fFirstText->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  auto* bold = Check(header, "firstLineBold");
  SetCaption(bold, "UiRoBold");
  g->addWidget(bold, 2, 1);
  auto* logo = Check(header, "logoCheck");
  SetCaption(logo, "UiRoShowLogo");
  g->addWidget(logo, 3, 1);
  fLanguage = AddRow(g, 4, "UiLanguage", new QComboBox(header), {}, QStringLiteral("languageCombo"));
  FillEnumCombo<tLanguage>(fLanguage, lgEnglish, lgJapanese);
  v->addWidget(header);
  v->addStretch(1);
  return page;
}

QWidget* TReportOptionsForm::BuildReportPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);

  auto* units = new QGroupBox(page);
  units->setObjectName(QStringLiteral("unitsGroup"));
  SetCaption(units, "UiRoUnitsGroup");
  auto* ug = new QGridLayout(units);
  auto* unitFrame = new QWidget(units);
  unitFrame->setObjectName(QStringLiteral("unitFrame"));
  auto* uh = new QHBoxLayout(unitFrame);
  uh->setContentsMargins(0, 0, 0, 0);
  auto* unitGroup = new QButtonGroup(unitFrame);
  const std::pair<const char*, tUnitIdent> unitButtons[] = {
      {"unitAuto", uiNone}, {"unitKWh", uikWh}, {"unitMWh", uiMWh}, {"unitGWh", uiGWh}};
  for (const auto& [name, unit] : unitButtons) {
    auto* b = Radio(unitFrame, name);
    unitGroup->addButton(b, static_cast<int>(unit));
    uh->addWidget(b);
  }
  SetCaption(unitFrame->findChild<QRadioButton*>(QStringLiteral("unitAuto")), "UiRoUnitAuto");
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitKWh"))->setText(QStringLiteral("kWh"));
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitMWh"))->setText(QStringLiteral("MWh"));
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitGWh"))->setText(QStringLiteral("GWh"));
  ug->addWidget(unitFrame, 0, 0, 1, 3);
  AddEditRow(ug, 1, "UiRoDecimals", {}, QStringLiteral("decimalsEdit"));
  grid->addWidget(units, 0, 0);

  auto* columns = new QGroupBox(page);
  SetCaption(columns, "UiRoColumnsGroup");
  auto* cg = new QGridLayout(columns);
  for (int i = 0; i < 4; ++i) {
    // Captioned "Column 7" .. "Column 10" at each texting.
    fColumns[i] = AddRow(cg, i, "UiRoColumn", new QComboBox(columns), {}, QStringLiteral("column%1Combo").arg(i + 7));
  }
  grid->addWidget(columns, 1, 0);

  auto* kind = new QGroupBox(page);
  SetCaption(kind, "UiRoKindGroup");
  auto* kg = new QGridLayout(kind);
  fKindCustom = Check(kind, "kindCheck");
  SetCaption(fKindCustom, "UiRoKindCustom");
  kg->addWidget(fKindCustom, 0, 0, 1, 3);
  fKindText = AddEditRow(kg, 1, "UiRoKindText", {}, QStringLiteral("kindEdit"));
  fKindText->setMinimumWidth(fontMetrics().averageCharWidth() * 32);  // a text, not a number
  grid->addWidget(kind, 2, 0);

  auto* graphs = new QGroupBox(page);
  SetCaption(graphs, "UiRoGraphsGroup");
  auto* gv = new QVBoxLayout(graphs);
  auto* pr = Check(graphs, "prPlotCheck");
  SetCaption(pr, "UiRoPRPlot");
  gv->addWidget(pr);
  fPlots = new QListWidget(graphs);
  fPlots->setObjectName(QStringLiteral("plotList"));
  // The order of the plots on the report is the order of the list: a plot is dragged to its place.
  fPlots->setDragDropMode(QAbstractItemView::InternalMove);
  fPlots->setDefaultDropAction(Qt::MoveAction);
  gv->addWidget(fPlots, 1);
  grid->addWidget(graphs, 0, 1, 2, 1);

  auto* notes = new QGroupBox(page);
  SetCaption(notes, "UiRoNotesGroup");
  auto* nh = new QHBoxLayout(notes);
  auto* notesCheck = Check(notes, "notesCheck");
  SetCaption(notesCheck, "UiRoNotesPrint");
  nh->addWidget(notesCheck);
  auto* notesBtn = new QPushButton(notes);
  notesBtn->setObjectName(QStringLiteral("notesButton"));
  SetCaption(notesBtn, "UiRoNotesEdit");
  nh->addWidget(notesBtn);
  connect(notesBtn, &QPushButton::clicked, this, [this] { EditNotes(); });
  grid->addWidget(notes, 2, 1);

  const bool variant = fTarget.Variant != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(columns), static_cast<QWidget*>(kind), static_cast<QWidget*>(graphs),
                     static_cast<QWidget*>(notes)})
    w->setVisible(variant);
  connect(fPlots->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int aFrom, int, const QModelIndex&, int aTo) { OnPlotsMoved(aFrom, aTo); });
  connect(fPlots, &QListWidget::itemChanged, this, [this](QListWidgetItem* aItem) {
    if (fFilling) return;
    const int row = fPlots->row(aItem);
    if (row >= 0 && row < static_cast<int>(fSession.Work.Plots.size()))
      fSession.Work.Plots[static_cast<size_t>(row)].ShowOnReport = aItem->checkState() == Qt::Checked;
  });
  return page;
}

QWidget* TReportOptionsForm::BuildCoverPage() {
  auto* page = new QWidget(this);
  auto* g = new QGridLayout(page);
  fProjectCustom = Check(page, "coverProjectCheck");
  SetCaption(fProjectCustom, "UiRoCoverProjectCustom");
  g->addWidget(fProjectCustom, 0, 0, 1, 3);
  fProjectName = AddEditRow(g, 1, "UiRoCoverProjectName", {}, QStringLiteral("coverProjectEdit"));
  fProjectName->setMinimumWidth(fontMetrics().averageCharWidth() * 48);  // the names are texts, not numbers
  AddEditRow(g, 2, "UiRoCoverVariantName", {}, QStringLiteral("coverVariantEdit"))
      ->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
  AddEditRow(g, 3, "UiRoAuthorDesignation", {}, QStringLiteral("userDesignationEdit"));
  AddEditRow(g, 4, "UiRoClientDesignation", {}, QStringLiteral("clientDesignationEdit"));
  int row = 5;
  const std::pair<const char*, const char*> boxes[] = {{"clientShowCheck", "UiRoClientShow"},
                                                       {"clientSignatureCheck", "UiRoClientSignature"},
                                                       {"authorSignatureCheck", "UiRoAuthorSignature"},
                                                       {"pageNumberCheck", "UiRoPageNumber"}};
  for (const auto& [name, key] : boxes) {
    auto* b = Check(page, name);
    SetCaption(b, key);
    g->addWidget(b, row++, 0, 1, 3);
  }
  auto* imageOrText = new QGroupBox(page);
  SetCaption(imageOrText, "UiRoCoverImageOrText");
  auto* ih = new QHBoxLayout(imageOrText);
  auto* frame = new QWidget(imageOrText);
  frame->setObjectName(QStringLiteral("coverImageFrame"));
  auto* fh = new QHBoxLayout(frame);
  fh->setContentsMargins(0, 0, 0, 0);
  auto* image = Radio(frame, "coverImageRadio");
  SetCaption(image, "UiRoCoverImage");
  auto* text = Radio(frame, "coverTextRadio");
  SetCaption(text, "UiRoCoverText");
  fh->addWidget(image);
  fh->addWidget(text);
  ih->addWidget(frame);
  fCoverTextBtn = new QPushButton(imageOrText);
  fCoverTextBtn->setObjectName(QStringLiteral("coverTextButton"));
  SetCaption(fCoverTextBtn, "UiRoCoverTextEdit");
  ih->addWidget(fCoverTextBtn);
  connect(fCoverTextBtn, &QPushButton::clicked, this, [this] { EditCoverText(); });
  g->addWidget(imageOrText, row++, 0, 1, 3);
  g->setRowStretch(row, 1);
  return page;
}

void TReportOptionsForm::FillColumnCombos() {
  TVCalcul* v = fTarget.Variant;
  if (v == nullptr) return;
  // The variables the monthly tables of the variant show, then any column's own: each once, "none" first.
  // The tables as the variant's kind and context show them (tables made for the report and the results only).
  v->SetContextMonthTables(false);
  std::vector<TVarIdent> offered{viNone};
  const auto offer = [&offered](TVarIdent aId) {
    if (std::find(offered.begin(), offered.end(), aId) == offered.end()) offered.push_back(aId);
  };
  for (const TMonthTable& t : v->MonthTables)
    for (const TVarIdent id : t.VarMonth) offer(id);
  for (const std::string& name : fSession.Work.TableColumns) offer(VarIdentFromName(name));
  for (QComboBox* c : fColumns) {
    c->clear();
    for (const TVarIdent id : offered) {
      const std::string name(VarIdentName(id));
      const QString caption = id == viNone ? UiText("UiRoColumnNone")
                                           : QStringLiteral("%1 - %2").arg(QString::fromStdString(name.substr(2)),
                                                                           QString::fromStdString(std::string(VarDefinition(id))));
      c->addItem(caption, static_cast<int>(id));
    }
  }
}

void TReportOptionsForm::FillPlotList() {
  fFilling = true;
  fPlots->clear();
  for (const TReportPlotEntry& p : fSession.Work.Plots) {
    auto* item = new QListWidgetItem(QString::fromStdString(p.Title), fPlots);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setCheckState(p.ShowOnReport ? Qt::Checked : Qt::Unchecked);
  }
  fFilling = false;
}

void TReportOptionsForm::OnPlotsMoved(int aFrom, int aTo) {
  // The list moved the row from aFrom to before aTo (its row count before the move): the same move in the working
  // plots, named by title as the list shows them.
  std::vector<TReportPlotEntry>& plots = fSession.Work.Plots;
  if (aFrom < 0 || aFrom >= static_cast<int>(plots.size())) return;
  const std::string dragged = plots[static_cast<size_t>(aFrom)].Title;
  if (aTo == 0) {
    MoveReportPlot(plots, dragged, {}, true);
  } else if (aTo > aFrom) {
    MoveReportPlot(plots, dragged, plots[static_cast<size_t>(aTo - 1)].Title, false);
  } else {
    MoveReportPlot(plots, dragged, plots[static_cast<size_t>(aTo)].Title, true);
  }
}

void TReportOptionsForm::EditNotes() {
  std::vector<std::string> lines = NotesLines(fSession.Work.Notes);
  if (EditRichText && EditRichText(lines)) fSession.Work.Notes = NotesText(lines);
}

void TReportOptionsForm::EditCoverText() {
  std::vector<std::string> lines = fSession.Work.Settings.CoverPageCustomTexts;
  if (EditRichText && EditRichText(lines)) fSession.Work.Settings.CoverPageCustomTexts = std::move(lines);
}

void TReportOptionsForm::OnExecute() {
  TTransferController& c = TransferController();
  TPrintSettings& s = fSession.Work.Settings;
  const char* firstNames[] = {"firstLineCompany", "firstLinePerson", "firstLineCustom", "firstLineNothing"};
  for (int i = 0; i < 4; ++i) c.AddRecInt(kRoFirstLineId + i, i, s.FirstCommentDisplay, Named<QRadioButton>(firstNames[i]));
  c.AddRecString(kRoFirstTextId, 80, s.FirstCommentText, fFirstText);
  c.AddRecBoolean(kRoFirstBoldId, s.FirstCommentBold, Named<QCheckBox>("firstLineBold"));
  c.AddRecBoolean(kRoLogoId, s.HeaderShowLogo, Named<QCheckBox>("logoCheck"));
  // The language in force when the settings name none (the program's); chosen again, the settings keep naming none.
  const tLanguage atOpen = s.Lang;
  const auto inForce = [this] {
    const tLanguage l = fSession.Work.Settings.Lang;
    return l != lgNone ? l : RuntimeEnv().Language != lgNone ? RuntimeEnv().Language : lgEnglish;
  };
  AddRecEnumT<tLanguage>(
      c, kRoLanguageId, inForce,
      [this, atOpen, shownAtOpen = inForce()](tLanguage l) { fSession.Work.Settings.Lang = l == shownAtOpen ? atOpen : l; },
      fLanguage);
  auto* unitFrame = Named<QWidget>("unitFrame");
  c.AddRecRadioGroup(
      kRoEnergyUnitId, [this] { return static_cast<int>(fSession.Work.Settings.EnergyUnit); },
      [this](int u) { fSession.Work.Settings.EnergyUnit = static_cast<tUnitIdent>(u); }, unitFrame,
      unitFrame->findChild<QButtonGroup*>());
  c.AddRecInt(kRoDecimalsId, 1, 3, s.PCNDec, Named<QLineEdit>("decimalsEdit"));

  if (fTarget.Variant != nullptr) {
    TReportOptionsState& w = fSession.Work;
    FillColumnCombos();
    FillPlotList();
    for (size_t i = 0; i < 4; ++i)
      c.AddRecEnum(
          kRoColumnId + static_cast<int>(i), [this, i] { return static_cast<int>(VarIdentFromName(fSession.Work.TableColumns[i])); },
          [this, i](int aId) { fSession.Work.TableColumns[i] = std::string(VarIdentName(static_cast<TVarIdent>(aId))); },
          fColumns[i]);
    c.AddRecBoolean(kRoKindCustomId, w.KindCustom, fKindCustom);
    c.AddRecString(kRoKindTextId, 60, w.KindText, fKindText);
    c.AddRecBoolean(kRoPRPlotId, w.CorrectedPRPlot, Named<QCheckBox>("prPlotCheck"));
    c.AddRecBoolean(kRoVariantNotesId, s.PrintVariantNotes, Named<QCheckBox>("notesCheck"));
    c.AddRecBoolean(kRoProjectCustomId, s.CoverPageCustomPJName, fProjectCustom);
    c.AddRecString(kRoProjectNameId, 80, s.CoverPagePJNameText, fProjectName);
    c.AddRecString(kRoVariantNameId, 200, w.CoverVariantName, Named<QLineEdit>("coverVariantEdit"));
    c.AddRecString(kRoUserDesignationId, 30, s.UserDesignation, Named<QLineEdit>("userDesignationEdit"));
    c.AddRecString(kRoClientDesignationId, 30, s.ClientDesignation, Named<QLineEdit>("clientDesignationEdit"));
    c.AddRecBoolean(kRoPrintClientId, s.PrintClient, Named<QCheckBox>("clientShowCheck"));
    c.AddRecBoolean(kRoClientSignatureId, s.ClientSignatureBox, Named<QCheckBox>("clientSignatureCheck"));
    c.AddRecBoolean(kRoUserSignatureId, s.UserSignatureBox, Named<QCheckBox>("authorSignatureCheck"));
    c.AddRecBoolean(kRoPageNumberId, s.CoverPageNumber, Named<QCheckBox>("pageNumberCheck"));
    c.AddRecBoolean(kRoCoverTextId, false, s.CoverPImgReplaceByTxt, Named<QRadioButton>("coverImageRadio"));
    c.AddRecBoolean(kRoCoverTextId + 1, true, s.CoverPImgReplaceByTxt, Named<QRadioButton>("coverTextRadio"));
  }
  c.OnVariableChanged = [this] {
    // A kind text typed by the user is the user's own; unticked again, the kind shows its default text.
    if (ControlIDChanged(kRoKindTextId) && fSession.Work.KindText != fDefaultKind) fSession.SetKindText(fSession.Work.KindText);
    if (ControlIDChanged(kRoKindCustomId) && !fSession.Work.KindCustom) fSession.Work.KindText = fDefaultKind;
    Refresh();
    TransferController().StoreVariables();
  };
  Refresh();
}

void TReportOptionsForm::ShowCoverPage() {
  if (fPages->isTabVisible(2)) fPages->setCurrentIndex(2);
}

void TReportOptionsForm::Refresh() {
  const TReportOptionsState& w = fSession.Work;
  fFirstText->setEnabled(w.Settings.FirstCommentDisplay == 2);
  QFont f = fFirstText->font();
  f.setBold(w.Settings.FirstCommentBold);
  fFirstText->setFont(f);
  fKindText->setEnabled(w.KindCustom);
  fProjectName->setEnabled(w.Settings.CoverPageCustomPJName);
  fCoverTextBtn->setEnabled(w.Settings.CoverPImgReplaceByTxt);
}

void TReportOptionsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  for (int i = 0; i < 4; ++i)
    if (QLabel* caption = RowCaption(fColumns[i])) caption->setText(QStringLiteral("%1 %2").arg(UiText("UiRoColumn")).arg(i + 7));
  if (fTarget.Variant != nullptr && FormReady()) {
    FillColumnCombos();
    TransferController().StoreVariables();
  }
}

void TReportOptionsForm::OnAccepted() {
  // Written field by field against the state at opening: what the user did not change stays as it was.
  bool differs = false;
  fReportChanged = ApplyReportOptions(fSession.Cancel(), fSession.Ok(differs), fTarget);
  if (fTarget.Variant == nullptr || !RunPreview) return;
  fReport = std::make_unique<TVariantReportDocument>();
  const std::string why = fReport->Make(*fTarget.Variant, fSource.Project, fSource.ProjectName, fSource.VariantName);
  if (!why.empty() || fReport->Print() == nullptr) {
    fReport.reset();
    Tell(UiText("UiRoReportNotMade") + QStringLiteral("\n") + QString::fromStdString(why), mtWarning);
    return;
  }
  try {
    RunPreview(*fReport->Print());
  } catch (const std::exception& e) {
    Tell(UiText("UiRoReportNotMade") + QStringLiteral("\n") + QString::fromUtf8(e.what()), mtWarning);
  }
}

}  // namespace tarvik::ui
