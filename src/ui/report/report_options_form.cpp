/*
 * Runs the options dialog of a printed report, either for a simulation variant or for another
 * object's print. The constructor builds the pages, and OnExecute binds their fields to the
 * session's working state, so the target stays untouched until OnAccepted writes the result. An
 * object's dates and sections are edited in fWork, a copy of its document; a variant's sections
 * are edited in fSectionDoc, from which the choices go to the working settings. After a bound
 * change the handler settles dependent values, refreshes the widgets and, while the cover page is
 * in front, prints that page again as a preview. The trees share the flag fFilling, which keeps
 * their own filling from being read as the user's ticks.
 */
#include "ui/report/report_options_form.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPdfDocument>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/user_contact.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/rich_edit_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/user_images.h"
#include "ui/framework/window_openers.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

// A language of the report's list by its name in the language of the dialog, first letter upper-case ("Anglais",
// "Français" in French): the key of each name is the language's own name in English.
std::string ReportLanguageName(tLanguage aLanguage) {
  // The enum name without its prefix is the text key: lgEnglish looks up "English". A name that
  // lacks the prefix is looked up as it stands.
  std::string_view name = EnumTypeInfo<tLanguage>().Name(static_cast<int>(aLanguage));
  if (name.starts_with("lg")) name.remove_prefix(2);
  return T(name, toCapital);
}

// The choice of a stored client: the list with its objects loaded, Open and OK.
constexpr int kLoadClientMode = kChoiceReturnsObject | kChoiceOpenBtn | kChoiceOKBtn | kChoiceCancelBtn | kChoiceSearch;

// A source without a project gives an empty comment, which spares the callers a null test.
std::string ProjectCommentOf(const TReportOptionsSource& aSource) {
  return aSource.Project != nullptr ? aSource.Project->Comment : std::string();
}

// The state the dialog opens on: a kind, project or variant name that is not the user's own shows its default
// text, and so does an empty designation; the author is the user's own contact of the settings.
TReportOptionsState EntryOf(const TReportOptionsTarget& aTarget, const TReportOptionsSource& aSource,
                            const std::string& aDefaultKind) {
  TReportOptionsState s = ReportOptionsStateOf(aTarget);
  // A custom kind with an empty text gets the default text too, but its KindCustom flag stays set.
  if (aTarget.Variant != nullptr && (!s.KindCustom || s.KindText.empty())) s.KindText = aDefaultKind;
  if (aTarget.Variant != nullptr) {
    SetCoverNameDefaults(s, aSource.ProjectName, ProjectCommentOf(aSource), aTarget.Variant->Comment);
    SetCoverDesignationDefaults(s.Settings);
  }
  // Has to come before the header line below, which may take its company or name from this
  // contact. A target that brings its own user keeps it.
  if (aTarget.User == nullptr) GetUserContact(InitVar.get(), s.User);
  // The header line's text as its source gives it. An object's print keeps its document's at opening: its header
  // takes the company or the name itself, and an OK without a change leaves that document, and its print, as it is.
  if (aTarget.Variant != nullptr)
    s.Settings.FirstCommentText = HeaderTextFor(s.Settings.FirstCommentDisplay, s.Settings.FirstCommentText, s.User);
  return s;
}

// The object name is the link between the building of the pages and their binding: OnExecute and
// Refresh find the widget by this string, so a name changed here must be changed there as well.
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
// The fixed size keeps the rows beside it in place when a logo is loaded or cleared.
QLabel* LogoLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setFixedSize(96, 48);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::StyledPanel);
  return l;
}

// A file named bare lives in the user images folder.
QString ImagePath(const std::string& aFile) {
  // "logo.png" becomes the user images folder followed by "/logo.png"; "pictures/logo.png" has a
  // parent path and is returned unchanged; an empty name gives a null string.
  if (aFile.empty()) return {};
  const std::filesystem::path p(aFile);
  if (p.has_parent_path()) return QString::fromStdString(aFile);
  return UserImagesFolder() + QLatin1Char('/') + QString::fromStdString(aFile);
}

// A logo is found under its own path, or by its name in the user images folder.
bool LogoExists(const std::string& aFile) {
  // Looks in the same two places as ShowLogo, so the boxes and the pictures agree on whether a
  // logo is there. A folder of that name does not count.
  if (aFile.empty()) return false;
  const QString path = ImagePath(aFile);
  const QString named = UserImagesFolder() + QLatin1Char('/') + QFileInfo(path).fileName();
  return QFileInfo(path).isFile() || QFileInfo(named).isFile();
}

// The lines of a contact the cover page can show, in the order of their codes, with the flag of each.
struct TContactLine {
  TPrintOption Option;
  bool TPrintSettings::*ClientFlag;
  bool TPrintSettings::*UserFlag;
};
// The pointers to members let one table serve both contacts: FillContactTree reads a flag through
// them and OnContactTreeChecked writes it, picking the client's or the user's column. A new line
// needs an entry here and a case in ContactLineText.
constexpr TContactLine kContactLines[] = {
    {TPrintOption::proAddrName, &TPrintSettings::PrintClientName, &TPrintSettings::PrintUserName},
    {TPrintOption::proAddrCompanyName, &TPrintSettings::PrintClientCompany, &TPrintSettings::PrintUserCompany},
    {TPrintOption::proAddrBothLines, &TPrintSettings::PrintClientAddress, &TPrintSettings::PrintUserAddress},
    {TPrintOption::proAddrCity, &TPrintSettings::PrintClientCityZip, &TPrintSettings::PrintUserCityZip},
    {TPrintOption::proAddrCountry, &TPrintSettings::PrintClientCountry, &TPrintSettings::PrintUserCountry},
    {TPrintOption::proAddrPhone, &TPrintSettings::PrintClientPhoneFax, &TPrintSettings::PrintUserPhoneFax},
    {TPrintOption::proAddrEmail, &TPrintSettings::PrintClientEmail, &TPrintSettings::PrintUserEmail},
    {TPrintOption::proAddrURL, &TPrintSettings::PrintClientWebURL, &TPrintSettings::PrintUserWebURL},
    {TPrintOption::proAddrFiscalID, &TPrintSettings::PrintClientFiscalID, &TPrintSettings::PrintUserFiscalID},
};

// An empty result means that the contact has nothing for the line, and FillContactTree then leaves
// its row out.
std::string ContactLineText(const TContact& c, TPrintOption o) {
  // The separator appears when both parts are there: "Lyon" and "69001" give "Lyon 69001", while
  // either part alone comes back bare.
  const auto join = [](const std::string& a, const std::string& sep, const std::string& b) {
    return b.empty() ? a : a.empty() ? b : a + sep + b;
  };
  switch (o) {
    case TPrintOption::proAddrName: return c.Person;
    case TPrintOption::proAddrCompanyName: return c.Comment;
    case TPrintOption::proAddrBothLines: return join(c.Address, " ", c.Address2);
    case TPrintOption::proAddrCity: return join(c.City, " ", c.Zipcode);
    case TPrintOption::proAddrCountry: return c.Country;
    // A fax number without a telephone gives no line; join by itself would have returned the fax.
    case TPrintOption::proAddrPhone: return c.Telephone.empty() ? std::string() : join(c.Telephone, " / ", c.FAX);
    case TPrintOption::proAddrEmail: return c.E_mail;
    case TPrintOption::proAddrURL: return c.URL_Addr;
    case TPrintOption::proAddrFiscalID: return c.FiscalId;
    default: return {};
  }
}

// A contact's IsEqual is 0 when the two are equal, and is compared with 0 throughout this code.
// The TPrint method of the same name, used in OnAccepted, is true when they are equal.
bool IsEmptyContact(const TContact& c) { return c.IsEqual(TClient()) == 0; }

// Used by the section tree and by both contact trees; it lets a row be traced back to its option
// without reading its translated text.
constexpr int kNodeRole = Qt::UserRole + 1;  // the option code of a node

// The section tree: a plot node is dragged onto another plot node (above it, or on and below it: after it) or
// onto the plots' node (it goes first); the drop is the dialog's to make.
// An item tree, not the shared model view: Qt's drag-move and drop events with its drop indicator stand for the
// drop-mode and drop-mark hooks, and the dialog rebuilds its items after each drop.
class TSectionTree final : public QTreeWidget {
 public:
  explicit TSectionTree(QWidget* aParent) : QTreeWidget(aParent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
  }
  // Receives a null target when the plot is to go first. While it is empty, drops do nothing.
  std::function<void(QTreeWidgetItem* aDragged, QTreeWidgetItem* aTarget, bool aAbove)> OnDropped;

 protected:
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (Dragged(e) != nullptr) e->acceptProposedAction();
    else e->ignore();
  }
  // A target is either a plot or the plots' parent node; over other rows, or below the last one,
  // the drop is refused. The event's position is in viewport coordinates, which is what itemAt
  // expects.
  void dragMoveEvent(QDragMoveEvent* e) override {
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    if (Dragged(e) != nullptr && target != nullptr && (IsPlot(target) || IsPlots(target))) e->acceptProposedAction();
    else e->ignore();
  }
  void dropEvent(QDropEvent* e) override {
    QTreeWidgetItem* dragged = Dragged(e);
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    // Tells the drag's source that nothing was moved. Had the event ended as a move, Qt's item
    // view would delete the dragged row after the drop, on top of the dialog's own rebuilding.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();  // the tree itself never moves an item: the dialog rebuilds it
    if (dragged == nullptr || target == nullptr || target == dragged || !OnDropped) return;
    if (IsPlots(target)) {
      OnDropped(dragged, nullptr, false);
    } else if (IsPlot(target)) {
      const QRect r = visualItemRect(target);
      // The upper third of the row means above. In a row 18 pixels high that starts at y = 90 the
      // limit is 90 + 6 = 96: a drop at 95 goes before the target, one at 96 after it.
      OnDropped(dragged, target, e->position().toPoint().y() < r.top() + r.height() / 3);
    }
  }

 private:
  static bool IsPlot(const QTreeWidgetItem* i) {
    return i->data(0, kNodeRole).toInt() == static_cast<int>(TPrintOption::proVCPredefPlot);
  }
  static bool IsPlots(const QTreeWidgetItem* i) {
    return i->data(0, kNodeRole).toInt() == static_cast<int>(TPrintOption::proVCPredefPlots);
  }
  // The plot the drag started from (the selected one), only from this tree's own items.
  QTreeWidgetItem* Dragged(const QDropEvent* e) const {
    if (e->source() != nullptr && e->source() != this) return nullptr;
    if (!e->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))) return nullptr;
    // The press that starts a drag also makes its item current, so the current item stands for the
    // dragged one. A current item that is no plot gives null, and the drag is refused.
    QTreeWidgetItem* i = currentItem();
    return i != nullptr && IsPlot(i) ? i : nullptr;
  }
};

// Gives the child indexes from the top level down: the third child of the second top-level item is
// {1, 2}. Indexes outlive a rebuilding of the tree, unlike item pointers, and they fit fTree as
// well, whose nodes are in the same order as the items.
std::vector<int> PathOf(const QTreeWidgetItem* aItem, const QTreeWidget* aTree) {
  std::vector<int> path;
  // The const_cast is there because Qt's index functions take a non-const pointer; the items are
  // not changed.
  for (const QTreeWidgetItem* i = aItem; i != nullptr; i = i->parent())
    path.insert(path.begin(), i->parent() != nullptr ? i->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(i))
                                                     : aTree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(i)));
  return path;
}

}  // namespace

// Recognised by its title alone; a null document is none.
bool IsCircuitDocument(const TPrint* aDocument) { return aDocument != nullptr && aDocument->DocumentTitle == "Circuit"; }

// Any bit set in DatesOptions is enough here, whereas DateUnit looks for the unit bits 2, 4 and 8.
bool HasObjectPrintOptions(const TPrint* aDocument) {
  return IsCircuitDocument(aDocument) || (aDocument != nullptr && aDocument->DatesOptions != 0);
}

// The cover page alone, made by the variant's report as it makes its own (a document of the dialog's settings with
// the cover page as its only section), written as a PDF file of its own and read back.
struct TReportOptionsForm::TCoverPreview {
  // The order of the members matters, as they are destroyed from the last to the first: the PDF
  // document is gone before the folder that holds its file is removed, and the print and the
  // report before the variant copy and the results they were made from.
  QTemporaryDir Folder;
  std::unique_ptr<TVCalcul> Variant;  // a copy, given the cover's names as the dialog has them
  TVarSimulList Results;              // none: the cover reads no result
  std::unique_ptr<TVariantPrint> Report;
  std::unique_ptr<TPrint> Print;
  QPdfDocument Pdf;
  QImage Image;
  // Numbers the files written, so that successive previews get different names; failed attempts
  // count too.
  int Files = 0;
};

// EntryOf is given fSource, since aSource has already been moved from. The class therefore has to
// declare fSource before fSession, because members are initialised in the order of their
// declaration.
TReportOptionsForm::TReportOptionsForm(QWidget* aParent, const TReportOptionsTarget& aTarget,
                                       TReportOptionsSource aSource)
    : TFormAnc(aParent, QStringLiteral("ReportOptionsForm")),
      fTarget(aTarget),
      fSource(std::move(aSource)),
      fSession(EntryOf(aTarget, fSource, aTarget.Variant ? DefaultKindText(*aTarget.Variant) : std::string())),
      fDefaultKind(aTarget.Variant ? DefaultKindText(*aTarget.Variant) : std::string()),
      fCircuit(aTarget.Variant == nullptr && IsCircuitDocument(fSource.Document)) {
  SetHelpScreen(kReportOptionsHelpTopic);
  if (fTarget.Variant == nullptr && fSource.Document != nullptr) {
    // The dialog edits this copy, and OnAccepted copies it back if it differs. For a variant fWork
    // stays null, which makes DateUnit return 0 and switches off everything about dates.
    fWork = std::make_unique<TPrint>(fSource.Document->FileName(), fSource.Document->DocumentTitle);
    fWork->CopyInst(*fSource.Document);
  }
  SetCaption(this, fTarget.Variant != nullptr ? "ReportOptions" : "Options");
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("pages"));
  // The pages are addressed by index from here on: 0 general, 1 report, 2 cover, 3 the empty one.
  // The captions, the visibility calls, the handler of page changes, ShowCoverPage and
  // RefreshCover rely on this order.
  fPages->addTab(BuildGeneralPage(), QString());
  fPages->addTab(BuildReportPage(), QString());
  fPages->addTab(BuildCoverPage(), QString());
  SetTabCaption(fPages, 0, {"GeneralOptions", toCapital});
  SetTabCaption(fPages, 1, fTarget.Variant != nullptr ? TTextKey("FinalReportOption", toCapital) : TTextKey("ReportOptions", toCapital));
  SetTabCaption(fPages, 2, {"CoverPage", toCapital});
  // The cover page is built for an object's print as well and then hidden, because Refresh and
  // SetTextLanguage use its widgets without testing for them.
  fPages->setTabVisible(2, fTarget.Variant != nullptr);
  // A page kept for contents to come: empty, never shown.
  auto* additional = new QWidget(fPages);
  additional->setObjectName(QStringLiteral("AdditionnalContentTab"));
  fPages->addTab(additional, QString());
  fPages->setTabVisible(3, false);
  // The single-line diagram's print has its logo to choose, nothing else.
  fPages->setTabVisible(1, !fCircuit);
  fPages->setCurrentIndex(fCircuit ? 0 : 1);
  layout->addWidget(fPages, 1);
  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()
      ->AddButton(QStringLiteral("SetDefaultBtn"), "SetAsDefault", [this] { OnSetDefault(); })
      ->setToolTip(UiText("ReportOptions") + QStringLiteral(" - ") + UiText("SetAsDefault"));
  WatchPageControl(fPages);
  // Room for the cover page's options beside its preview; within a 1366 x 768 screen with its frame.
  setMinimumSize(1180, 690);
  resize(1180, 700);
  // RefreshCover does nothing while another page is in front, so changes made meanwhile reach the
  // preview when the user comes to the cover page.
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aPage) {
    if (aPage == 2) RefreshCover();
  });

  // These three steps are held as functions and can be replaced; their callers first test that one
  // is set. Here true means that the editor was confirmed and bLines may be taken.
  EditRichText = [this](std::vector<std::string>& bLines) {
    TRichEditForm dlg(this);
    return dlg.Execute(bLines) == mrOk;
  };
  SelectImage = [this] { return SelectImageFromFile(this, UserImagesFolder()); };
  // aOption is 1 for the client and 2 for the user's own contact, as OnViewClient and OnViewUser
  // pass it.
  EditContact = [this](TContact& bContact, int aOption) {
    // The user's identity is written with the report options' OK, not by the contact dialog.
    return OpenContact(this, bContact, aOption, aOption == 2);
  };
}

// Defaulted here, where TCoverPreview is a complete type; the unique_ptr that holds it could not
// delete it from the header.
TReportOptionsForm::~TReportOptionsForm() = default;

// Null until OnAccepted has made a report, and null again if the making fails. The variant belongs
// to fReport and must not be used after it.
const TVCalcul* TReportOptionsForm::ReportedVariant() const { return fReport ? fReport->Variant() : nullptr; }

// For the single-line diagram the unused widgets are still made and are hidden at the end, so that
// pointers such as fFirstText stay valid for Refresh.
QWidget* TReportOptionsForm::BuildGeneralPage() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  fHeaderGroup = new QGroupBox(page);
  fHeaderGroup->setObjectName(QStringLiteral("headerGroup"));
  SetCaption(fHeaderGroup, fCircuit ? TTextKey("Logo", toCapital) : TTextKey("HeaderLanguage"));
  auto* g = new QGridLayout(fHeaderGroup);
  auto* source = new QGroupBox(fHeaderGroup);
  source->setObjectName(QStringLiteral("firstLineBox"));
  SetCaption(source, "FirstCommentLine");
  auto* sv = new QVBoxLayout(source);
  // The index is the value stored in FirstCommentDisplay: 0 company, 1 person, 2 custom, 3
  // nothing. OnExecute binds the radios by the same index and Refresh tests for 2, so names, keys
  // and order have to change together.
  const char* names[] = {"firstLineCompany", "firstLinePerson", "firstLineCustom", "firstLineNothing"};
  // The person's choice keeps a key of its own: "Person" is the contact forms' field caption, worded for them.
  const TTextKey keys[] = {{"Company", toCapital}, "UiRoFirstPerson", "CustomComment", "Nothing"};
  for (int i = 0; i < 4; ++i) {
    auto* b = Radio(source, names[i]);
    SetCaption(b, keys[i]);
    sv->addWidget(b);
  }
  g->addWidget(source, 0, 0, 1, 3);
  fFirstText = AddEditRow(g, 1, "UiRoFirstText", {}, QStringLiteral("firstLineEdit"));
  fFirstText->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  auto* bold = Check(fHeaderGroup, "firstLineBold");
  SetCaption(bold, "Bold");
  g->addWidget(bold, 2, 1);
  // The user's logo, shown at the top right of every page when ticked; imported from the user's images.
  auto* logoRow = new QHBoxLayout;
  fLogoImage = LogoLabel(fHeaderGroup, "logoImage");
  logoRow->addWidget(fLogoImage);
  auto* importLogo = new QPushButton(fHeaderGroup);
  importLogo->setObjectName(QStringLiteral("importLogoButton"));
  SetCaption(importLogo, "ImportLogo");
  connect(importLogo, &QPushButton::clicked, this, [this] { OnImportImage(0); });
  logoRow->addWidget(importLogo);
  auto* logo = Check(fHeaderGroup, "logoCheck");
  SetCaption(logo, "DisplayLogo");
  logoRow->addWidget(logo);
  logoRow->addStretch(1);
  g->addLayout(logoRow, 3, 0, 1, 3);
  fLanguage = AddRow(g, 4, "Language", new QComboBox(fHeaderGroup), {}, QStringLiteral("languageCombo"));
  // The items carry the language's value as their data, by which SetTextLanguage renames them in
  // place.
  FillEnumCombo<tLanguage>(fLanguage, lgEnglish, lgJapanese, ReportLanguageName);
  if (fCircuit) {
    for (QWidget* w : {static_cast<QWidget*>(source), static_cast<QWidget*>(fFirstText), static_cast<QWidget*>(bold),
                       static_cast<QWidget*>(fLanguage)})
      w->setVisible(false);
    // The caption is a label of its own beside the field and does not hide with it.
    if (QLabel* c = RowCaption(fFirstText)) c->setVisible(false);
    if (QLabel* c = RowCaption(fLanguage)) c->setVisible(false);
  }
  v->addWidget(fHeaderGroup);
  v->addWidget(BuildDatesGroup(page));
  v->addStretch(1);
  return page;
}

// The unit is 1 for hours, 2 for days and 3 for months, the lowest of the bits 2, 4 and 8
// deciding. DatesOptions = 20 is 16 + 4: bit 2 is not set, bit 4 is, so the result is 2. Zero
// means that there is no range to choose.
int TReportOptionsForm::DateUnit() const {
  const int o = fWork ? fWork->DatesOptions : 0;
  return (o & 2) != 0 ? 1 : (o & 4) != 0 ? 2 : (o & 8) != 0 ? 3 : 0;
}

QWidget* TReportOptionsForm::BuildDatesGroup(QWidget* aParent) {
  fDatesGroup = new QGroupBox(aParent);
  fDatesGroup->setObjectName(QStringLiteral("datesGroup"));
  SetCaption(fDatesGroup, "DataDateSelect");
  auto* g = new QGridLayout(fDatesGroup);
  const auto picker = [this](const char* aName) {
    auto* e = new QDateTimeEdit(fDatesGroup);
    e->setObjectName(QLatin1String(aName));
    // A range counted in hours is chosen to the hour, the others by the day.
    e->setDisplayFormat(DateUnit() == 1 ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
    return e;
  };
  auto* begLabel = new QLabel(fDatesGroup);
  begLabel->setObjectName(QStringLiteral("begDateLabel"));
  SetCaption(begLabel, "BeginningDate");
  g->addWidget(begLabel, 0, 0);
  auto* fileBeg = Check(fDatesGroup, "fileBegCheck");
  SetCaption(fileBeg, "FileBeginning");
  g->addWidget(fileBeg, 0, 1);
  g->addWidget(picker("begDatePicker"), 0, 2);
  const char* ends[] = {"endChoice1", "endChoice2", "endChoice3", "endChoice4"};
  // The four radios share one parent, so Qt keeps them exclusive. The first gets its caption
  // below, the second and third are texted by SetTextLanguage with the range's unit, and the
  // fourth has no text because the number of steps stands beside it in row 4.
  for (int i = 0; i < 4; ++i) g->addWidget(Radio(fDatesGroup, ends[i]), i + 1, 0);
  SetCaption(Named<QRadioButton>("endChoice1"), "EndDate");
  auto* fileEnd = Check(fDatesGroup, "fileEndCheck");
  SetCaption(fileEnd, "FileEnd");
  g->addWidget(fileEnd, 1, 1);
  g->addWidget(picker("endDatePicker"), 1, 2);
  auto* steps = new QHBoxLayout;
  auto* edit = new QLineEdit(fDatesGroup);
  edit->setObjectName(QStringLiteral("dateStepsEdit"));
  edit->setMaximumWidth(fontMetrics().averageCharWidth() * 6);
  steps->addWidget(edit);
  for (const auto& [name, arrow] : {std::pair{"dateStepsUp", Qt::UpArrow}, std::pair{"dateStepsDown", Qt::DownArrow}}) {
    auto* b = new QToolButton(fDatesGroup);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    steps->addWidget(b);
  }
  auto* unit = new QLabel(fDatesGroup);
  unit->setObjectName(QStringLiteral("dateStepsLabel"));
  steps->addWidget(unit);
  steps->addStretch(1);
  g->addLayout(steps, 4, 1, 1, 2);
  auto* stepLabel = new QLabel(fDatesGroup);
  stepLabel->setObjectName(QStringLiteral("timeStepLabel"));
  SetCaption(stepLabel, {"TimeStep", toCapital});
  g->addWidget(stepLabel, 5, 0);
  auto* step = new QLabel(fDatesGroup);
  step->setObjectName(QStringLiteral("timeStepValue"));
  g->addWidget(step, 5, 1, 1, 2);
  g->setColumnStretch(3, 1);
  // Shown in just the case in which RegisterDates binds the fields: a unit other than 0 requires
  // fWork, and fWork exists for an object's print alone.
  fDatesGroup->setVisible(fTarget.Variant == nullptr && DateUnit() != 0);
  return fDatesGroup;
}

void TReportOptionsForm::RegisterDates() {
  if (!fWork || DateUnit() == 0) return;
  TTransferController& c = TransferController();
  // The bindings below keep this reference, so fWork must not be replaced while the dialog is
  // open.
  TPrint& d = *fWork;
  auto* beg = c.AddRecDate(
      kRoBegDateId, [&d] { return d.StartDate; }, [&d](TDate x) { d.StartDate = x; }, Named<QDateTimeEdit>("begDatePicker"),
      d.MinDate, d.MaxDate);
  auto* end = c.AddRecDate(
      kRoEndDateId, [&d] { return d.EndDate; }, [&d](TDate x) { d.EndDate = x; }, Named<QDateTimeEdit>("endDatePicker"),
      d.MinDate, d.MaxDate);
  // The boxes that give back the data's first and last dates, when the document offers them.
  const bool boxes = (d.DatesOptions & 16) != 0;
  // Without bit 16 the two boxes are hidden and are given no default date.
  Named<QCheckBox>("fileBegCheck")->setVisible(boxes);
  Named<QCheckBox>("fileEndCheck")->setVisible(boxes);
  if (boxes) {
    c.SetDefault(beg, Named<QCheckBox>("fileBegCheck"), d.MinDate);
    c.SetDefault(end, Named<QCheckBox>("fileEndCheck"), d.MaxDate);
  }
  const char* ends[] = {"endChoice1", "endChoice2", "endChoice3", "endChoice4"};
  // Radio i stands for end choice i + 1, and its binding id is kRoEndChoiceId + i. OnDatesChanged
  // asks for the same four ids, so they have to stay consecutive.
  for (int i = 0; i < 4; ++i) c.AddRecInt(kRoEndChoiceId + i, i + 1, fEndOption, Named<QRadioButton>(ends[i]));
  auto* steps = c.AddRecInt(kRoDateStepsId, 1, 500, d.NDateSteps, Named<QLineEdit>("dateStepsEdit"));
  c.AttachUpDown(steps, Named<QToolButton>("dateStepsUp"), Named<QToolButton>("dateStepsDown"), 1.0, true);
}

// Works on the document, not on the fields: the new end date appears when the handler calls
// StoreVariables later on.
void TReportOptionsForm::OnDatesChanged() {
  if (!fWork || DateUnit() == 0) return;
  TPrint& d = *fWork;
  bool choice = false;
  for (int i = 0; i < 4; ++i) choice = choice || ControlIDChanged(kRoEndChoiceId + i);
  // A number of date units typed is the fourth end choice; an end date picked, the first.
  if (ControlIDChanged(kRoDateStepsId)) fEndOption = 4;
  else if (ControlIDChanged(kRoEndDateId)) fEndOption = 1;
  // The end follows its choice, also when the start moves under it.
  if (choice || ControlIDChanged(kRoDateStepsId) || ControlIDChanged(kRoBegDateId)) {
    // An end date picked by hand does not lead here by itself: it sets choice 1 above and is kept.
    // A computed end, such as one a number of steps after the start, can pass the last date of the
    // data, hence the limiting that follows.
    d.EndDate = ReportEndDate(d.StartDate, d.EndDate, DateUnit(), fEndOption, d.NDateSteps);
    (void)TDateClamp(d.EndDate, d.MinDate, d.MaxDate);
  }
}

QWidget* TReportOptionsForm::BuildReportPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);

  auto* select = new QGroupBox(page);
  select->setObjectName(QStringLiteral("sectionsGroup"));
  SetCaption(select, fTarget.Variant != nullptr ? "SelectionAvailablePages" : "SelectionAvailableSections");
  auto* sv = new QVBoxLayout(select);
  // Kept under its own type for a moment, as OnDropped is not a member of the QTreeWidget that
  // fSections points to.
  auto* tree = new TSectionTree(select);
  fSections = tree;
  fSections->setObjectName(QStringLiteral("sectionTree"));
  fSections->setColumnCount(1);
  fSections->setMinimumWidth(fontMetrics().averageCharWidth() * 42);
  sv->addWidget(fSections);
  grid->addWidget(select, 0, 0, 4, 1);
  tree->OnDropped = [this](QTreeWidgetItem* aDragged, QTreeWidgetItem* aTarget, bool aAbove) {
    OnPlotDropped(aDragged, aTarget, aAbove);
  };
  // Qt emits itemChanged for ticks set by the code too; OnSectionChecked tells those apart by
  // fFilling.
  connect(fSections, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int) { OnSectionChecked(aItem); });

  auto* units = new QGroupBox(page);
  units->setObjectName(QStringLiteral("unitsGroup"));
  SetCaption(units, "UnitsLossDiag");
  auto* ug = new QGridLayout(units);
  auto* unitFrame = new QWidget(units);
  unitFrame->setObjectName(QStringLiteral("unitFrame"));
  auto* uh = new QHBoxLayout(unitFrame);
  uh->setContentsMargins(0, 0, 0, 0);
  // The ids are tUnitIdent values, which the binding casts back. OnExecute finds this group as the
  // child of unitFrame, so the frame must not get a second one.
  auto* unitGroup = new QButtonGroup(unitFrame);
  const std::pair<const char*, tUnitIdent> unitButtons[] = {
      {"unitAuto", uiNone}, {"unitKWh", uikWh}, {"unitMWh", uiMWh}, {"unitGWh", uiGWh}};
  for (const auto& [name, unit] : unitButtons) {
    auto* b = Radio(unitFrame, name);
    unitGroup->addButton(b, static_cast<int>(unit));
    uh->addWidget(b);
  }
  SetCaption(unitFrame->findChild<QRadioButton*>(QStringLiteral("unitAuto")), "Automatic");
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitKWh"))->setText(QStringLiteral("kWh"));
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitMWh"))->setText(QStringLiteral("MWh"));
  unitFrame->findChild<QRadioButton*>(QStringLiteral("unitGWh"))->setText(QStringLiteral("GWh"));
  ug->addWidget(unitFrame, 0, 0, 1, 3);
  QLineEdit* decimals = AddEditRow(ug, 1, "NbDecimals", {}, QStringLiteral("decimalsEdit"));
  decimals->setMaximumWidth(fontMetrics().averageCharWidth() * 6);
  for (const auto& [name, arrow] : {std::pair{"PCNDecUp", Qt::UpArrow}, std::pair{"PCNDecDown", Qt::DownArrow}}) {
    auto* b = new QToolButton(units);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    ug->addWidget(b, 1, arrow == Qt::UpArrow ? 2 : 3);
  }
  grid->addWidget(units, 0, 1);

  auto* columns = new QGroupBox(page);
  SetCaption(columns, "MonthlyValuesTable");
  auto* cg = new QGridLayout(columns);
  // Combo i edits entry i of TableColumns, which is column i + 7 of the printed table: entry 0 is
  // column 7 and entry 3 is column 10.
  for (int i = 0; i < 4; ++i) {
    // Captioned "Column 7" .. "Column 10" at each texting.
    fColumns[i] = AddRow(cg, i, "UiRoColumn", new QComboBox(columns), {}, QStringLiteral("column%1Combo").arg(i + 7));
  }
  auto* revert = new QPushButton(columns);
  revert->setObjectName(QStringLiteral("MthTableRevertBtn"));
  SetCaption(revert, "ResetToDefault");
  connect(revert, &QPushButton::clicked, this, [this] { OnRevertColumns(); });
  cg->addWidget(revert, 4, 1, Qt::AlignLeft);
  grid->addWidget(columns, 1, 1);

  auto* kind = new QGroupBox(page);
  SetCaption(kind, "SystemKind");
  auto* kg = new QGridLayout(kind);
  fKindCustom = Check(kind, "kindCheck");
  SetCaption(fKindCustom, "ChangeSystemKind");
  kg->addWidget(fKindCustom, 0, 0, 1, 3);
  fKindText = AddEditRow(kg, 1, "UiRoKindText", {}, QStringLiteral("kindEdit"));
  fKindText->setMinimumWidth(fontMetrics().averageCharWidth() * 32);  // a text, not a number
  grid->addWidget(kind, 2, 1);

  auto* graphs = new QGroupBox(page);
  graphs->setObjectName(QStringLiteral("graphsGroup"));
  SetCaption(graphs, "GraphsOptions");
  auto* gv = new QVBoxLayout(graphs);
  auto* pr = Check(graphs, "prPlotCheck");
  SetCaption(pr, "DrawWeatherCorrPR");
  gv->addWidget(pr);
  // Where the predefined plots of the report are chosen; written at each texting.
  fGraphsInfo = new QLabel(graphs);
  fGraphsInfo->setObjectName(QStringLiteral("GraphsInfoLabel"));
  fGraphsInfo->setWordWrap(true);
  gv->addWidget(fGraphsInfo);
  grid->addWidget(graphs, 3, 1);

  auto* notes = new QGroupBox(page);
  notes->setObjectName(QStringLiteral("VariantNotesGroupB"));
  SetCaption(notes, {"VariantNotes", toCapital});
  auto* nh = new QHBoxLayout(notes);
  auto* notesCheck = Check(notes, "notesCheck");
  SetCaption(notesCheck, {"IncludeVariantNotes", toCapital});
  nh->addWidget(notesCheck);
  auto* notesBtn = new QPushButton(notes);
  notesBtn->setObjectName(QStringLiteral("notesButton"));
  SetCaption(notesBtn, {"VariantNotes", toCapital});
  notesBtn->setToolTip(UiText("EditText", toCapital) + QStringLiteral(" - ") + UiText("VariantNotes", toCapital));
  nh->addWidget(notesBtn);
  connect(notesBtn, &QPushButton::clicked, this, [this] { EditNotes(); });
  // The group's header in bold; its controls keep the dialog's weight.
  QFont header = notes->font();
  header.setBold(true);
  notes->setFont(header);
  // Qt hands a widget's font down to its children, so the bold set on the group would reach these
  // two controls as well.
  for (QWidget* w : {static_cast<QWidget*>(notesCheck), static_cast<QWidget*>(notesBtn)}) {
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
  }
  grid->addWidget(notes, 4, 1);
  grid->setRowStretch(5, 1);

  // For an object's print the section tree is the one group left visible on this page.
  const bool variant = fTarget.Variant != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(columns), static_cast<QWidget*>(kind), static_cast<QWidget*>(graphs),
                     static_cast<QWidget*>(notes), static_cast<QWidget*>(units)})
    w->setVisible(variant);
  // The weather-corrected PR is a plot of grid-connected systems only.
  graphs->setVisible(variant && fTarget.Variant->GetSystemType() == stGrid);
  return page;
}

// Lays out the cover's options on the left and the preview on the right. The variables behind the
// fields are bound later, in OnExecute, and for a variant alone.
QWidget* TReportOptionsForm::BuildCoverPage() {
  auto* page = new QWidget(this);
  auto* outer = new QHBoxLayout(page);
  auto* options = new QGroupBox(page);
  SetCaption(options, {"Options", toCapital});
  auto* g = new QGridLayout(options);
  int row = 0;
  fProjectCustom = Check(options, "coverProjectCheck");
  SetCaption(fProjectCustom, {"ModifyForCoverPage", toCapital});
  g->addWidget(fProjectCustom, row++, 0, 1, 2);
  fProjectName = AddEditRow(g, row++, {"ProjectName", toCapital}, {}, QStringLiteral("coverProjectEdit"));
  fProjectName->setMinimumWidth(fontMetrics().averageCharWidth() * 40);  // the names are texts, not numbers
  auto* variantCustom = Check(options, "coverVariantCheck");
  SetCaption(variantCustom, {"ModifyForCoverPage", toCapital});
  g->addWidget(variantCustom, row++, 0, 1, 2);
  fVariantName = AddEditRow(g, row++, {"TvVariant", toCapital}, {}, QStringLiteral("coverVariantEdit"));
  fVariantName->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  auto* kindCustom = Check(options, "coverKindCheck");
  SetCaption(kindCustom, "ChangeSystemKind");
  g->addWidget(kindCustom, row++, 0, 1, 2);
  fCoverKindText = AddEditRow(g, row++, "UiRoKindText", {}, QStringLiteral("coverKindEdit"));
  fCoverKindText->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

  // The author's and the client's blocks side by side: their logos, signature lines, designations and the lines
  // of their contacts to show, with what can be done to the contacts.
  auto* contacts = new QGroupBox(options);
  SetCaption(contacts, {"ExhContactMessage", toCapital});
  auto* ch = new QHBoxLayout(contacts);
  // Makes a tool bar of text buttons from triples of object name, caption key and action. The
  // button of an action is named after it, "viewUserAction" giving "viewUserActionButton", so both
  // can be looked up.
  const auto bar = [this](QWidget* aParent, std::initializer_list<std::tuple<const char*, TTextKey, std::function<void()>>> aActions) {
    auto* b = new QToolBar(aParent);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [name, key, run] : aActions) {
      QAction* a = b->addAction(QString());
      a->setObjectName(QLatin1String(name));
      SetCaption(a, key);
      connect(a, &QAction::triggered, this, run);
      if (QWidget* w = b->widgetForAction(a)) w->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
    }
    return b;
  };
  // Plain item trees like the section tree: their rows are moved by the dialog's own drop step, Qt's drop
  // indicator being the drop mark.
  const auto contactTree = [](QWidget* aParent, const char* aName) {
    auto* t = new QTreeWidget(aParent);
    t->setObjectName(QLatin1String(aName));
    t->setColumnCount(2);
    t->setRootIsDecorated(false);
    t->setMinimumHeight(80);
    return t;
  };
  auto* author = new QGroupBox(contacts);
  author->setObjectName(QStringLiteral("authorGroup"));
  SetCaption(author, {"User", toCapital, QStringLiteral(" - ") + UiText("Author", toCapital)});
  auto* ag = new QGridLayout(author);
  fAuthorLogoImage = LogoLabel(author, "authorLogoImage");
  ag->addWidget(fAuthorLogoImage, 0, 0, 2, 1);
  auto* authorLogo = Check(author, "authorLogoCheck");
  SetCaption(authorLogo, "DisplayAuthorLogo");
  ag->addWidget(authorLogo, 0, 1);
  auto* authorSign = Check(author, "authorSignatureCheck");
  SetCaption(authorSign, "AuthorSignatureLine");
  ag->addWidget(authorSign, 1, 1);
  AddEditRow(ag, 2, {"UserAuthorDesignation", toCapital}, {}, QStringLiteral("userDesignationEdit"));
  ag->addWidget(bar(author, {{"viewUserAction", {"Edit", toCapital}, [this] { OnViewUser(); }},
                             {"authorLogoAction", {"ChangeLogo", toCapital}, [this] { OnImportImage(1); }}}),
                3, 0, 1, 3);
  fAuthorTree = contactTree(author, "authorTree");
  ag->addWidget(fAuthorTree, 4, 0, 1, 3);
  ch->addWidget(author);

  auto* client = new QGroupBox(contacts);
  client->setObjectName(QStringLiteral("clientGroup"));
  SetCaption(client, {"Client", toCapital});
  auto* cg = new QGridLayout(client);
  fClientLogoImage = LogoLabel(client, "clientLogoImage");
  cg->addWidget(fClientLogoImage, 0, 0, 3, 1);
  auto* clientShow = Check(client, "clientShowCheck");
  SetCaption(clientShow, "ShowClientOnCoverPage");
  cg->addWidget(clientShow, 0, 1);
  auto* clientSign = Check(client, "clientSignatureCheck");
  SetCaption(clientSign, "ClientSignatureLine");
  cg->addWidget(clientSign, 1, 1);
  auto* clientLogo = Check(client, "clientLogoCheck");
  SetCaption(clientLogo, "DisplayClientLogo");
  cg->addWidget(clientLogo, 2, 1);
  AddEditRow(cg, 3, {"ClientDesignation", toCapital}, {}, QStringLiteral("clientDesignationEdit"));
  cg->addWidget(bar(client, {{"viewClientAction", {"Edit", toCapital}, [this] { OnViewClient(); }},
                             {"loadClientAction", {"Load", toCapital}, [this] { OnLoadClient(); }},
                             // On the client's bar with its other actions: an action on no bar nor menu could
                             // not be reached by the user at all.
                             {"newClientAction", {"UiRoNewClient"}, [this] { OnNewClient(); }},
                             {"deselectClientAction", {"Deselect", toCapital}, [this] { OnDeselectClient(); }},
                             {"clientLogoAction", {"ChangeLogo", toCapital}, [this] { OnImportImage(2); }}}),
                4, 0, 1, 3);
  fClientTree = contactTree(client, "clientTree");
  cg->addWidget(fClientTree, 5, 0, 1, 3);
  ch->addWidget(client);
  g->addWidget(contacts, row++, 0, 1, 3);
  // Both trees share one handler; the flag tells it which contact's print flags to write.
  connect(fClientTree, &QTreeWidget::itemChanged, this, [this] { OnContactTreeChecked(fClientTree, true); });
  connect(fAuthorTree, &QTreeWidget::itemChanged, this, [this] { OnContactTreeChecked(fAuthorTree, false); });

  auto* imageOrText = new QGroupBox(options);
  SetCaption(imageOrText, {"CoverImage", 0, QStringLiteral(" - ") + UiText("CustomText")});
  auto* ih = new QHBoxLayout(imageOrText);
  // The frame is the parent of these two radios alone, which limits Qt's automatic exclusivity to
  // the pair.
  auto* frame = new QWidget(imageOrText);
  frame->setObjectName(QStringLiteral("coverImageFrame"));
  auto* fh = new QHBoxLayout(frame);
  fh->setContentsMargins(0, 0, 0, 0);
  auto* image = Radio(frame, "coverImageRadio");
  SetCaption(image, "CoverImage");
  auto* text = Radio(frame, "coverTextRadio");
  SetCaption(text, {"ProjectNotes", toCapital});
  fh->addWidget(image);
  fh->addWidget(text);
  ih->addWidget(frame);
  auto* coverImage = new QPushButton(imageOrText);
  coverImage->setObjectName(QStringLiteral("coverImageButton"));
  SetCaption(coverImage, {"ChangeCoverImage", toCapital});
  connect(coverImage, &QPushButton::clicked, this, [this] { OnImportImage(3); });
  ih->addWidget(coverImage);
  fCoverTextBtn = new QPushButton(imageOrText);
  fCoverTextBtn->setObjectName(QStringLiteral("coverTextButton"));
  SetCaption(fCoverTextBtn, {"ProjectNotes", toCapital});
  fCoverTextBtn->setToolTip(UiText("EditText", toCapital) + QStringLiteral(" - ") + UiText("ProjectNotes", toCapital));
  connect(fCoverTextBtn, &QPushButton::clicked, this, [this] { EditCoverText(); });
  ih->addWidget(fCoverTextBtn);
  // How a text or a picture is pasted from the clipboard into the cover's own text.
  auto* clipHelp = new QAction(imageOrText);
  clipHelp->setObjectName(QStringLiteral("ClipBHelpAction"));
  SetCaption(clipHelp, {"Help", toCapital});
  connect(clipHelp, &QAction::triggered, this, [this] { WHelp(kReportClipboardHelpTopic); });
  auto* clipHelpBtn = new QToolButton(imageOrText);
  clipHelpBtn->setObjectName(QStringLiteral("ClipBHelpBtn"));
  clipHelpBtn->setDefaultAction(clipHelp);
  ih->addWidget(clipHelpBtn);
  g->addWidget(imageOrText, row++, 0, 1, 3);
  auto* number = Check(options, "pageNumberCheck");
  SetCaption(number, "PageNumbOnCoverPage");
  g->addWidget(number, row++, 0, 1, 3);
  // By now row is the first unused one; it takes the spare height and keeps the options together
  // at the top.
  g->setRowStretch(row, 1);
  outer->addWidget(options, 3);

  // The cover page as it prints, made again as its fields change.
  auto* preview = new QGroupBox(page);
  SetCaption(preview, {"Preview", toCapital});
  auto* pv = new QVBoxLayout(preview);
  fCoverPreviewLabel = new QLabel(preview);
  fCoverPreviewLabel->setObjectName(QStringLiteral("coverPreview"));
  fCoverPreviewLabel->setFixedSize(280, 396);  // an A4 page
  fCoverPreviewLabel->setAlignment(Qt::AlignCenter);
  fCoverPreviewLabel->setFrameShape(QFrame::StyledPanel);
  pv->addWidget(fCoverPreviewLabel);
  pv->addStretch(1);
  outer->addWidget(preview, 0);
  return page;
}

// Refilling a combo loses its selection. Callers therefore either bind the combos afterwards, as
// OnExecute does, or call StoreVariables to select the chosen columns again, as OnRevertColumns
// and SetTextLanguage do.
void TReportOptionsForm::FillColumnCombos() {
  TVCalcul* v = fTarget.Variant;
  if (v == nullptr) return;
  const std::vector<TVarIdent> offered = OfferedTableColumns(*v, fSession.Work.TableColumns);
  // For the developer: the variables the free columns are offered, and whether the solar energy is among them.
  const bool solar = std::find(offered.begin(), offered.end(), viE_Solar) != offered.end();
  WriteLogMsg(std::string("Contains viE_Solar) = ") + (solar ? "True" : "False"), "TPrintOptionsForm",
              "FillMonthlyTableCombos", ltDev);
  for (const TVarIdent id : offered)
    if (id != viNone)
      WriteLogMsg(std::string(VarIdentName(id)) + "  " + VarLibelle(id), "TPrintOptionsForm", "FillMonthlyTableCombos",
                  ltDev);
  for (QComboBox* c : fColumns) {
    c->clear();
    for (const TVarIdent id : offered) {
      // The two-letter prefix of the identifier is dropped from the caption: viE_Solar is shown as
      // "E_Solar", followed by its label.
      const std::string name(VarIdentName(id));
      // The variable's acronym and its label, as the result tables name it (its definition record is no name).
      const QString caption = id == viNone ? UiText("UiRoColumnNone")
                                           : QStringLiteral("%1 - %2").arg(QString::fromStdString(name.substr(2)),
                                                                           QString::fromStdString(VarLibelle(id)));
      c->addItem(caption, static_cast<int>(id));
    }
  }
}

// The defaults are put into the working state first and the lists made after that, because the
// offer is worked out from the columns chosen; StoreVariables then selects them in the new lists.
void TReportOptionsForm::OnRevertColumns() {
  if (fTarget.Variant == nullptr) return;
  fSession.Work.TableColumns = DefaultTableColumns(*fTarget.Variant);
  FillColumnCombos();
  TransferController().StoreVariables();
}

void TReportOptionsForm::FillSectionTree() {
  // A variant's sections are in fSectionDoc, an object's in fWork. Before either exists there is
  // nothing to show, and the tree is left alone.
  const TPrtObjOptList* list = fSectionDoc ? &fSectionDoc->Options() : fWork ? &fWork->Options() : nullptr;
  if (list == nullptr) return;
  // Setting a tick emits itemChanged; without the flag OnSectionChecked would read a half-filled
  // tree back into the options.
  fFilling = true;
  fTree = FillOptionTree(*list, fTarget.Variant != nullptr ? &fSession.Work.Plots : nullptr);
  // The variant's node is named by the variant.
  for (TPrintOptionNode& n : fTree)
    if (n.ObjId >= 0 && fTarget.Variant != nullptr) n.Text = T("Variant", toCapital) + ": " + fTarget.Variant->Comment;
  fSections->clear();
  const std::function<void(const TPrintOptionNode&, QTreeWidgetItem*)> add = [&](const TPrintOptionNode& n,
                                                                                  QTreeWidgetItem* aParent) {
    auto* item = aParent != nullptr ? new QTreeWidgetItem(aParent) : new QTreeWidgetItem(fSections);
    item->setText(0, QString::fromStdString(n.Caption()));
    item->setData(0, kNodeRole, static_cast<int>(n.Option));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // Plots are the one kind of row that can be dragged, in keeping with what TSectionTree
    // accepts.
    if (n.Option == TPrintOption::proVCPredefPlot) f |= Qt::ItemIsDragEnabled;
    if (!n.Children.empty()) f |= Qt::ItemIsAutoTristate;
    item->setFlags(f);
    for (const TPrintOptionNode& c : n.Children) add(c, item);
    // A parent with children shows what its children say.
    if (n.Children.empty()) item->setCheckState(0, n.Checked() ? Qt::Checked : Qt::Unchecked);
  };
  // Items are made in the order of fTree and of the nodes' children. OnSectionChecked pairs the
  // two by index, so neither side may be sorted or filtered on its own.
  for (const TPrintOptionNode& n : fTree) add(n, nullptr);
  fSections->expandAll();
  fFilling = false;
}

// Takes the ticks from the items to the nodes of fTree and from there to the document's options.
// If that would leave the report without a section, the tick removed last is put back and the way
// is gone in reverse.
void TReportOptionsForm::OnSectionChecked(QTreeWidgetItem* aItem) {
  if (fFilling || aItem == nullptr) return;
  // The section the user unticked (a parent's state only follows its children's).
  if (aItem->childCount() == 0 && aItem->checkState(0) == Qt::Unchecked) fLastUnchecked = PathOf(aItem, fSections);
  // Walks an item and its node side by side; the loop stops at the shorter list of children, so a
  // mismatch cannot run past either.
  const std::function<void(QTreeWidgetItem*, TPrintOptionNode&)> read = [&](QTreeWidgetItem* i, TPrintOptionNode& n) {
    const Qt::CheckState c = i->checkState(0);
    n.Check = c == Qt::Checked ? tNodeCheck::ncChecked : c == Qt::PartiallyChecked ? tNodeCheck::ncMixed : tNodeCheck::ncUnchecked;
    for (int k = 0; k < i->childCount() && k < static_cast<int>(n.Children.size()); ++k)
      read(i->child(k), n.Children[static_cast<size_t>(k)]);
  };
  for (int k = 0; k < fSections->topLevelItemCount() && k < static_cast<int>(fTree.size()); ++k)
    read(fSections->topLevelItem(k), fTree[static_cast<size_t>(k)]);
  if (!fSectionDoc && !fWork) return;
  TPrtObjOptList& list = fSectionDoc ? fSectionDoc->Options() : fWork->Options();
  // fLastUnchecked tells which section to tick again when none would remain, and the result says
  // whether that happened.
  const bool rechecked = StoreOptionTree(fTree, list, fTarget.Variant != nullptr ? &fSession.Work.Plots : nullptr,
                                         fLastUnchecked);
  if (fSectionDoc) {
    // The settings keep the sections chosen, as the next report of the project is made from them.
    fSectionDoc->StoreOptions();
    // Copied after StoreOptions, which brings the document's settings up to date with its options;
    // read earlier, they would still hold the former choice.
    fSession.Work.Settings.PrintedSections = fSectionDoc->Settings.PrintedSections;
    fSession.Work.Settings.PrintCoverPage = fSectionDoc->Settings.PrintCoverPage;
  }
  if (rechecked) {
    // The last section stays on the report: its tick comes back.
    fFilling = true;
    // Ticks are set on the leaves alone, since Qt works out a parent's state from its children.
    const std::function<void(QTreeWidgetItem*, const TPrintOptionNode&)> apply = [&](QTreeWidgetItem* i,
                                                                                     const TPrintOptionNode& n) {
      if (i->childCount() == 0) i->setCheckState(0, n.Checked() ? Qt::Checked : Qt::Unchecked);
      for (int k = 0; k < i->childCount() && k < static_cast<int>(n.Children.size()); ++k)
        apply(i->child(k), n.Children[static_cast<size_t>(k)]);
    };
    for (int k = 0; k < fSections->topLevelItemCount() && k < static_cast<int>(fTree.size()); ++k)
      apply(fSections->topLevelItem(k), fTree[static_cast<size_t>(k)]);
    fFilling = false;
  }
}

void TReportOptionsForm::OnPlotDropped(QTreeWidgetItem* aDragged, QTreeWidgetItem* aTarget, bool aAbove) {
  // The name is copied first because FillSectionTree deletes all items, aDragged included. The
  // same name then finds the plot's new item, so that it stays selected.
  const std::string dragged = aDragged->text(0).toStdString();
  // Plots are known here by their caption. A null target is passed as an empty name, which stands
  // for the first place; if nothing is moved, the tree is kept as it is.
  if (!MoveReportPlot(fSession.Work.Plots, dragged, aTarget != nullptr ? aTarget->text(0).toStdString() : std::string(),
                      aAbove))
    return;
  FillSectionTree();
  const QList<QTreeWidgetItem*> found = fSections->findItems(QString::fromStdString(dragged), Qt::MatchExactly | Qt::MatchRecursive);
  if (!found.isEmpty()) fSections->setCurrentItem(found.front());
}

// An empty contact leaves an empty tree. A line without a text gets no row, yet its print flag
// keeps its value and applies again once the contact has that text.
void TReportOptionsForm::FillContactTree(QTreeWidget* aTree, const TContact* aContact, bool aClient) {
  fFilling = true;
  aTree->clear();
  const TPrintSettings& s = fSession.Work.Settings;
  if (aContact != nullptr && !IsEmptyContact(*aContact)) {
    for (const TContactLine& l : kContactLines) {
      const std::string text = ContactLineText(*aContact, l.Option);
      if (text.empty()) continue;
      auto* item = new QTreeWidgetItem(aTree, {QString::fromStdString(PrintOptionText(l.Option)), QString::fromStdString(text)});
      item->setData(0, kNodeRole, static_cast<int>(l.Option));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(0, s.*(aClient ? l.ClientFlag : l.UserFlag) ? Qt::Checked : Qt::Unchecked);
    }
  }
  aTree->resizeColumnToContents(0);
  fFilling = false;
}

// Reads all rows again instead of the changed one, which the connection does not pass on. Flags of
// lines without a row are left as they are.
void TReportOptionsForm::OnContactTreeChecked(QTreeWidget* aTree, bool aClient) {
  if (fFilling) return;
  TPrintSettings& s = fSession.Work.Settings;
  for (int k = 0; k < aTree->topLevelItemCount(); ++k) {
    QTreeWidgetItem* i = aTree->topLevelItem(k);
    const auto code = static_cast<TPrintOption>(i->data(0, kNodeRole).toInt());
    for (const TContactLine& l : kContactLines)
      if (l.Option == code) s.*(aClient ? l.ClientFlag : l.UserFlag) = i->checkState(0) == Qt::Checked;
  }
  RefreshCover();
}

// aWhat is 0 for the header's logo, 1 for the author's, 2 for the client's and otherwise the cover
// image. The cases 0 and 1 both replace the user's single logo and differ in the box they tick. A
// cancelled choice changes nothing.
void TReportOptionsForm::OnImportImage(int aWhat) {
  const QString chosen = SelectImage ? SelectImage() : QString();
  if (chosen.isEmpty()) return;
  // The picture is in the user images folder: kept by its bare name.
  const std::string name = std::filesystem::path(chosen.toStdString()).filename().string();
  TReportOptionsState& w = fSession.Work;
  switch (aWhat) {
    case 0: w.User.Logo = name; w.Settings.HeaderShowLogo = true; break;
    case 1: w.User.Logo = name; w.Settings.UserShowLogo = true; break;
    case 2: w.Client.Logo = name; w.Settings.ClientShowLogo = true; break;
    default: w.Settings.CoverPageImageName = name; break;
  }
  // StoreVariables brings the new ticks to the boxes first; Refresh then enables them, and takes
  // the header's tick back if the file is not found.
  TransferController().StoreVariables();
  Refresh();
  RefreshCover();
}

void TReportOptionsForm::OnViewClient() {
  // The contact is edited in place in the working state, so the tree is filled again only after a
  // confirmed edit; Cancel of the report options still drops it.
  if (EditContact && EditContact(fSession.Work.Client, 1)) FillContactTree(fClientTree, &fSession.Work.Client, true);
  TransferController().StoreVariables();
  Refresh();
  RefreshCover();
}

void TReportOptionsForm::OnViewUser() {
  if (EditContact && EditContact(fSession.Work.User, 2)) FillContactTree(fAuthorTree, &fSession.Work.User, false);
  // The header line may show the company or the name just edited, so it is settled before
  // StoreVariables brings it to its field.
  FollowHeaderSource();
  Refresh();
  TransferController().StoreVariables();
  RefreshCover();
}

void TReportOptionsForm::OnLoadClient() {
  std::unique_ptr<TListeObjetsPV> list = CreateComponentList(nullptr, 10, pvClient);
  if (!list) return;
  // The mode makes the choice return the object itself: after OK the chosen client is in ObjetPVL,
  // from which it is copied into the working state.
  TChoixObjetPVForm form(this, *list, kLoadClientMode);
  if (form.Execute() == mrOk)
    if (const auto* c = dynamic_cast<const TContact*>(list->ObjetPVL.get())) {
      fSession.Work.Client.CopyInst(*c);
      FillContactTree(fClientTree, &fSession.Work.Client, true);
    }
  // The list's object is let go whether or not a client was chosen; the dialog keeps its own copy.
  list->ObjetPVL.reset();
  TransferController().StoreVariables();
  Refresh();
  RefreshCover();
}

// Starts from an empty client. It replaces the working one if the contact dialog was confirmed and
// the two differ, while LastClient is updated in either case.
void TReportOptionsForm::OnNewClient() {
  TClient c;
  const bool kept = EditContact && EditContact(c, 1);
  // The client stored by the contact dialog is the one the next choice of a client opens on.
  if (const TListeObjetsPV* clients = DatabaseListOfType(pvClient); clients != nullptr && InitVar)
    InitVar->LastClient = clients->NoObjet;
  if (kept && c.IsEqual(fSession.Work.Client) != 0) {
    fSession.Work.Client.CopyInst(c);
    FillContactTree(fClientTree, &fSession.Work.Client, true);
  }
  TransferController().StoreVariables();
  Refresh();
  RefreshCover();
}

// Empties the contact but leaves the client's print flags alone. Refresh turns their boxes off
// while there is no client, and the flags count again with the next one.
void TReportOptionsForm::OnDeselectClient() {
  if (!IsEmptyContact(fSession.Work.Client)) fSession.Work.Client.CopyInst(TClient());
  FillContactTree(fClientTree, &fSession.Work.Client, true);
  Refresh();
  RefreshCover();
}

void TReportOptionsForm::OnSetDefault() {
  // Brings what is still in the fields into the working state; a result other than 0 ends the
  // action before anything is stored as default.
  if (TransferController().RestoreVariables() != 0 || !InitVar) return;
  StoreAsUserDefaults(fSession.Work.Settings, InitVar->DefaultPrintSettings);
  // The defaults go to the settings file at once, so a later Cancel of the dialog does not take
  // them back. A failed write is told and skips the message of success.
  if (const tErrorRec w = InitVar->WriteIniFile(); w.HasFatalError()) {
    Tell(QString::fromStdString(w.EMessage), mtWarning);
    return;
  }
  UiMessages().Tell(this, UiText("SettingsSavedAsDefault"), UiText("SaveAsDefault"), mtInformation);
}

void TReportOptionsForm::EditNotes() {
  // The notes are one text in the state and a list of lines in the editor; they are converted back
  // after a confirmed edit alone.
  std::vector<std::string> lines = NotesLines(fSession.Work.Notes);
  if (EditRichText && EditRichText(lines)) fSession.Work.Notes = NotesText(lines);
}

void TReportOptionsForm::EditCoverText() {
  // A copy goes to the editor, so leaving it without confirming keeps the former text.
  std::vector<std::string> lines = fSession.Work.Settings.CoverPageCustomTexts;
  if (EditRichText && EditRichText(lines)) fSession.Work.Settings.CoverPageCustomTexts = std::move(lines);
  RefreshCover();
}

// Binds the fields in an order that follows their needs: the section document before the section
// tree, and the column lists before their combos. The change handler is set after the bindings,
// and the first Refresh closes the method.
void TReportOptionsForm::OnExecute() {
  TTransferController& c = TransferController();
  TPrintSettings& s = fSession.Work.Settings;
  const char* firstNames[] = {"firstLineCompany", "firstLinePerson", "firstLineCustom", "firstLineNothing"};
  if (!fCircuit)
    for (int i = 0; i < 4; ++i) c.AddRecInt(kRoFirstLineId + i, i, s.FirstCommentDisplay, Named<QRadioButton>(firstNames[i]));
  if (!fCircuit) {
    c.AddRecString(kRoFirstTextId, 80, s.FirstCommentText, fFirstText);
    c.AddRecBoolean(kRoFirstBoldId, s.FirstCommentBold, Named<QCheckBox>("firstLineBold"));
  }
  // Bound for the single-line diagram's print as well, unlike the header text and the language.
  c.AddRecBoolean(kRoLogoId, s.HeaderShowLogo, Named<QCheckBox>("logoCheck"));
  // The language in force when the settings name none (the program's); chosen again, the settings keep naming none.
  const tLanguage atOpen = s.Lang;
  const auto inForce = [this] {
    const tLanguage l = fSession.Work.Settings.Lang;
    return l != lgNone ? l : RuntimeEnv().Language != lgNone ? RuntimeEnv().Language : lgEnglish;
  };
  // Both the stored and the shown language at opening are captured. With none stored and the
  // program in French, the combo shows French: choosing French again stores lgNone as before,
  // choosing English stores lgEnglish.
  if (!fCircuit)
    AddRecEnumT<tLanguage>(
        c, kRoLanguageId, inForce,
        [this, atOpen, shownAtOpen = inForce()](tLanguage l) { fSession.Work.Settings.Lang = l == shownAtOpen ? atOpen : l; },
        fLanguage);
  RegisterDates();

  if (fTarget.Variant != nullptr) {
    TVCalcul& v = *fTarget.Variant;
    // The sections the variant's report offers, registered as its report registers them.
    fSectionVariant = std::make_unique<TVCalcul>(v.Projet);
    // The section document is built on a copy of the variant. The inputs point to that copy and
    // the print object is made from the inputs, so they are members, made in this order, and live
    // as long as the dialog.
    fSectionVariant->CopyInst(v);
    fSectionInputs = std::make_unique<TVariantPrintInputs>();
    fSectionInputs->Variant = fSectionVariant.get();
    fSectionInputs->Facts = VariantReportFactsOf(*fSectionVariant, v.GetSystemType());
    fSectionObject = std::make_unique<TVariantPrint>(*fSectionInputs);
    fSectionDoc = std::make_unique<TPrint>();
    InitVariantPrint(*fSectionDoc, *fSectionObject, *fSectionInputs, &s);

    auto* unitFrame = Named<QWidget>("unitFrame");
    c.AddRecRadioGroup(
        kRoEnergyUnitId, [this] { return static_cast<int>(fSession.Work.Settings.EnergyUnit); },
        [this](int u) { fSession.Work.Settings.EnergyUnit = static_cast<tUnitIdent>(u); }, unitFrame,
        unitFrame->findChild<QButtonGroup*>());
    auto* decimals = c.AddRecInt(kRoDecimalsId, 1, 3, s.PCNDec, Named<QLineEdit>("decimalsEdit"));
    c.AttachUpDown(decimals, Named<QToolButton>("PCNDecUp"), Named<QToolButton>("PCNDecDown"), 1.0, true);
    TReportOptionsState& w = fSession.Work;
    // The combos need their items before they are bound, or the chosen column could not be found
    // in them.
    FillColumnCombos();
    // The state keeps a column by its variable's name and the combo by its identifier; the two
    // functions convert between them. Capturing i by value gives each binding its own column.
    for (size_t i = 0; i < 4; ++i)
      c.AddRecEnum(
          kRoColumnId + static_cast<int>(i), [this, i] { return static_cast<int>(VarIdentFromName(fSession.Work.TableColumns[i])); },
          [this, i](int aId) { fSession.Work.TableColumns[i] = std::string(VarIdentName(static_cast<TVarIdent>(aId))); },
          fColumns[i]);
    c.AddRecBoolean(kRoKindCustomId, w.KindCustom, fKindCustom);
    c.AddRecString(kRoKindTextId, 60, w.KindText, fKindText);
    // The same flag and text are bound a second time for the cover page. StoreVariables in the
    // handler carries an edit made on one page to the fields of the other.
    c.AddRecBoolean(kRoCoverKindCustomId, w.KindCustom, Named<QCheckBox>("coverKindCheck"));
    c.AddRecString(kRoCoverKindTextId, 60, w.KindText, fCoverKindText);
    c.AddRecBoolean(kRoPRPlotId, w.CorrectedPRPlot, Named<QCheckBox>("prPlotCheck"));
    c.AddRecBoolean(kRoVariantNotesId, s.PrintVariantNotes, Named<QCheckBox>("notesCheck"));
    c.AddRecBoolean(kRoProjectCustomId, s.CoverPageCustomPJName, fProjectCustom);
    c.AddRecString(kRoProjectNameId, 80, s.CoverPagePJNameText, fProjectName);
    c.AddRecBoolean(kRoVariantCustomId, w.CoverVariantCustom, Named<QCheckBox>("coverVariantCheck"));
    c.AddRecString(kRoVariantNameId, 200, w.CoverVariantName, fVariantName);
    c.AddRecString(kRoUserDesignationId, 30, s.UserDesignation, Named<QLineEdit>("userDesignationEdit"));
    c.AddRecString(kRoClientDesignationId, 30, s.ClientDesignation, Named<QLineEdit>("clientDesignationEdit"));
    c.AddRecBoolean(kRoPrintClientId, s.PrintClient, Named<QCheckBox>("clientShowCheck"));
    c.AddRecBoolean(kRoClientSignatureId, s.ClientSignatureBox, Named<QCheckBox>("clientSignatureCheck"));
    c.AddRecBoolean(kRoUserSignatureId, s.UserSignatureBox, Named<QCheckBox>("authorSignatureCheck"));
    c.AddRecBoolean(kRoClientLogoId, s.ClientShowLogo, Named<QCheckBox>("clientLogoCheck"));
    c.AddRecBoolean(kRoUserLogoId, s.UserShowLogo, Named<QCheckBox>("authorLogoCheck"));
    c.AddRecBoolean(kRoPageNumberId, s.CoverPageNumber, Named<QCheckBox>("pageNumberCheck"));
    // Two radios share one boolean, the image standing for false and the text for true. The second
    // uses the next id, so kRoCoverTextId + 1 has to stay free.
    c.AddRecBoolean(kRoCoverTextId, false, s.CoverPImgReplaceByTxt, Named<QRadioButton>("coverImageRadio"));
    c.AddRecBoolean(kRoCoverTextId + 1, true, s.CoverPImgReplaceByTxt, Named<QRadioButton>("coverTextRadio"));
    FillContactTree(fClientTree, &w.Client, true);
    FillContactTree(fAuthorTree, &w.User, false);
  }
  FillSectionTree();
  // The order of the steps counts: dates, header line, kind and names are settled in the working
  // state first, then Refresh sets what is enabled, StoreVariables shows the settled values, and
  // RefreshCover prints from them last.
  c.OnVariableChanged = [this] {
    OnDatesChanged();
    FollowHeaderSource();
    // A kind text typed by the user is the user's own; unticked again, the kind shows its default text.
    if ((ControlIDChanged(kRoKindTextId) || ControlIDChanged(kRoCoverKindTextId)) && fSession.Work.KindText != fDefaultKind)
      fSession.SetKindText(fSession.Work.KindText);
    if ((ControlIDChanged(kRoKindCustomId) || ControlIDChanged(kRoCoverKindCustomId)) && !fSession.Work.KindCustom)
      fSession.Work.KindText = fDefaultKind;
    // The notes' section of the tree follows the box: on when the variant writes its notes on its report anyway.
    if (fTarget.Variant != nullptr && fSectionDoc && ControlIDChanged(kRoVariantNotesId) &&
        fSectionDoc->Options().ContainsObjOpt(fSectionObject.get(), TPrintOption::proVCNotes)) {
      fSectionDoc->Options().SetEnabledObjOpt(fSectionObject.get(), TPrintOption::proVCNotes,
                                              fTarget.Variant->WriteNotesOnReport || fSession.Work.Settings.PrintVariantNotes);
      FillSectionTree();
    }
    if (fTarget.Variant != nullptr && (ControlIDChanged(kRoProjectCustomId) || ControlIDChanged(kRoVariantCustomId)))
      SetCoverNameDefaults(fSession.Work, fSource.ProjectName, ProjectCommentOf(fSource), fTarget.Variant->Comment);
    Refresh();
    TransferController().StoreVariables();
    RefreshCover();
  };
  Refresh();
  RefreshCover();
}

void TReportOptionsForm::ShowCoverPage() {
  // The tab is hidden for an object's print, which has no cover page to show.
  if (!fPages->isTabVisible(2)) return;
  // Opened to add or edit the cover page: it is on the report.
  fSession.Work.Settings.PrintCoverPage = true;
  // Unless that page was already in front, the change of page also makes the preview.
  fPages->setCurrentIndex(2);
}

void TReportOptionsForm::ShowLogo(QLabel* aLabel, const std::string& aFile) {
  // An empty name means that no picture is to be shown; Refresh passes one when a contact's logo
  // box is not ticked.
  if (aFile.empty()) {
    aLabel->clear();
    return;
  }
  // A logo whose folder moved is still found by its name in the user images folder.
  QString path = ImagePath(aFile);
  if (!QFileInfo(path).isFile()) path = UserImagesFolder() + QLatin1Char('/') + QFileInfo(path).fileName();
  LoadImageFromFile(aLabel, path, true, true);
}

// Called after a bound change and after an edit of the user's contact, the two events in this
// dialog that can alter what the source gives.
void TReportOptionsForm::FollowHeaderSource() {
  // The header line shows what its source gives: the user's company or name, nothing, or the text typed.
  TPrintSettings& s = fSession.Work.Settings;
  s.FirstCommentText = HeaderTextFor(s.FirstCommentDisplay, s.FirstCommentText, fSession.Work.User);
}

// Derives enabled states, fonts and pictures from the working state. It changes that state in one
// case, a header logo whose file is not found.
void TReportOptionsForm::Refresh() {
  const TReportOptionsState& w = fSession.Work;
  const TPrintSettings& s = w.Settings;
  // 2 is the custom comment, the index of its radio in BuildGeneralPage; with the other sources
  // the line is not the user's to type.
  fFirstText->setEnabled(s.FirstCommentDisplay == 2);
  QFont f = fFirstText->font();
  f.setBold(s.FirstCommentBold);
  fFirstText->setFont(f);
  fKindText->setEnabled(w.KindCustom);
  fCoverKindText->setEnabled(w.KindCustom);
  fProjectName->setEnabled(s.CoverPageCustomPJName);
  fVariantName->setEnabled(w.CoverVariantCustom);
  fCoverTextBtn->setEnabled(s.CoverPImgReplaceByTxt);
  Named<QPushButton>("coverImageButton")->setEnabled(!s.CoverPImgReplaceByTxt);
  // Without a client the boxes are merely switched off. Their flags are not cleared, so they still
  // hold when a client is loaded.
  const bool client = !IsEmptyContact(w.Client);
  fClientTree->setEnabled(s.PrintClient);
  Named<QCheckBox>("clientShowCheck")->setEnabled(client);
  Named<QCheckBox>("clientSignatureCheck")->setEnabled(client);
  Named<QCheckBox>("clientLogoCheck")->setEnabled(client && !w.Client.Logo.empty());
  Named<QCheckBox>("authorLogoCheck")->setEnabled(!w.User.Logo.empty());
  // A logo that is not there cannot be shown: its box is off and cannot be ticked, no picture.
  const bool logo = LogoExists(w.User.Logo);
  auto* logoCheck = Named<QCheckBox>("logoCheck");
  logoCheck->setEnabled(logo);
  if (!logo && s.HeaderShowLogo) {
    fSession.Work.Settings.HeaderShowLogo = false;
    // The flag has just been set, so the box need not report its change; unblocked, it would look
    // like a click of the user and could lead back here through the change handler.
    const QSignalBlocker block(logoCheck);
    logoCheck->setChecked(false);
  }
  fLogoImage->setVisible(logo);
  ShowLogo(fLogoImage, w.User.Logo);
  // The contacts' logos as the cover shows them: each when its box is ticked.
  ShowLogo(fAuthorLogoImage, s.UserShowLogo ? w.User.Logo : std::string());
  ShowLogo(fClientLogoImage, client && s.ClientShowLogo ? w.Client.Logo : std::string());
}

// Prints the cover page to a PDF file from the working state and shows its first page as a
// picture. The target variant is read but not written; the names typed in the dialog go to a copy.
void TReportOptionsForm::RefreshCover() {
  TVCalcul* v = fTarget.Variant;
  // Each preview writes and reads a whole PDF, so none is made while another page is in front.
  if (v == nullptr || fPages->currentIndex() != 2) return;
  if (!fCover) fCover = std::make_unique<TCoverPreview>();
  TCoverPreview& cp = *fCover;
  const TReportOptionsState& w = fSession.Work;
  // The variant is copied once per dialog. Later calls set just the four fields below, which are
  // those the dialog can change for the cover.
  if (!cp.Variant) {
    cp.Variant = std::make_unique<TVCalcul>(v->Projet);
    cp.Variant->CopyInst(*v);
  }
  TVCalcul& copy = *cp.Variant;
  copy.CoverPageCustomVCName = w.CoverVariantCustom;
  copy.CoverPageVCNameText = w.CoverVariantName;
  copy.SystemKindCustom = w.KindCustom;
  // Without a kind of the user's own the default text is printed, whatever KindText holds.
  copy.SystemKindString = w.KindCustom ? w.KindText : fDefaultKind;
  TVariantPrintInputs in;
  in.Variant = &copy;
  in.Results = &cp.Results;
  // The facts worked out in OnExecute are used again when they are there; otherwise they are taken
  // from the copy.
  in.Facts = fSectionInputs ? fSectionInputs->Facts : VariantReportFactsOf(copy, v->GetSystemType());
  in.ProjectName = fSource.ProjectName;
  in.ProjectComment = ProjectCommentOf(fSource);
  in.Client = &w.Client;
  in.User = &w.User;
  if (const TMainArray* a = v->GetMainArray(); a != nullptr) in.Context.PNomPV = a->PNomPV(0, 0);
  cp.Report = std::make_unique<TVariantPrint>(in);
  cp.Print = std::make_unique<TPrint>("CoverPreview", "CoverPreview");
  TPrintSettings settings;
  settings.CopyInst(w.Settings);
  // Set on a local copy of the settings: the preview shows the cover even if the user leaves it
  // off the report, and that choice is not touched.
  settings.PrintCoverPage = true;
  InitVariantPrint(*cp.Print, *cp.Report, in, &settings);
  // Only the cover page: every other section of the variant left out.
  TPrtObjOptList& list = cp.Print->Options();
  for (const TPrintOption o : list.GetObjOpts(cp.Report.get()).Codes())
    list.SetEnabledObjOpt(cp.Report.get(), o, o == TPrintOption::proCoverPage);
  cp.Print->Refresh = true;
  // The first call writes cover_1.pdf and the next cover_2.pdf. The former file is removed at the
  // very end, after the new one has been loaded.
  const QString file = cp.Folder.filePath(QStringLiteral("cover_%1.pdf").arg(++cp.Files));
  cp.Pdf.close();
  // The tests run from left to right and stop at the first failure: the folder, the writing, the
  // loading, then the page count. A failure clears the label and returns before fCoverPreviews is
  // raised.
  if (!cp.Folder.isValid() || !WriteReportPdf(*cp.Print, file.toStdString()).Ok ||
      cp.Pdf.load(file) != QPdfDocument::Error::None || cp.Pdf.pageCount() < 1) {
    WriteLogMsg(file.toStdString() + " does not exist", "TPrintOptionsForm", "StoreVarCoverPage", ltErr);
    fCoverPreviewLabel->clear();
    return;
  }
  // The label measures 280 x 396, so the page is rendered at 276 x 392, which leaves room for the
  // label's frame.
  cp.Image = cp.Pdf.render(0, fCoverPreviewLabel->size() - QSize(4, 4));
  fCoverPreviewLabel->setPixmap(QPixmap::fromImage(cp.Image));
  ++fCoverPreviews;
  if (cp.Files > 1) QFile::remove(cp.Folder.filePath(QStringLiteral("cover_%1.pdf").arg(cp.Files - 1)));
}

// A null image until a first preview has been made. After a failed one it still gives the last
// picture made, although the label is empty.
QImage TReportOptionsForm::CoverPreviewImage() const { return fCover ? fCover->Image : QImage(); }

void TReportOptionsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The items are renamed in place by the value in their data, so the selection survives a change
  // of language.
  for (int i = 0; fLanguage != nullptr && i < fLanguage->count(); ++i)
    fLanguage->setItemText(i, QString::fromStdString(ReportLanguageName(static_cast<tLanguage>(fLanguage->itemData(i).toInt()))));
  for (int i = 0; i < 4; ++i)
    if (QLabel* caption = RowCaption(fColumns[i])) caption->setText(QString::fromStdString(T("ColumnX", {std::to_string(i + 7)})));
  fSections->setHeaderLabels({UiText("Section", toCapital)});
  // The project window's button is named by its own caption ("Results"), the one the user is sent to press.
  fGraphsInfo->setText(UiText("AddPredefPlots") + QStringLiteral(": \n") +
                       QString::fromStdString(T("YouCanUseXX_YYinProjectDlg", {T("UiResults"), T("PredefGraphs")})));
  if (const int unit = DateUnit(); unit != 0) {
    // The end choices and the data's step in the range's units: hours over minutes, days over hours, months over
    // days.
    static constexpr const char* kUnits[3][4] = {
        {"Hours", "Hours", "Minute", "Minutes"}, {"Day", "Days", "Hour", "Hours"}, {"Month", "Months", "Day", "Days"}};
    // DateUnit runs from 1 to 3 and the table from 0 to 2, with 0 excluded by the test above.
    // Entries 0 and 1 serve the end choices, entries 2 and 3 are the singular and plural of the
    // data's step.
    const auto* u = kUnits[unit - 1];
    // A range in hours offers 12 and 24 of them, one in days or months 1 and 2: for days the
    // choices read "1 Day" and "2 Days" in English.
    const QString one = unit == 1 ? QStringLiteral("12 ") : QStringLiteral("1 ");
    const QString two = unit == 1 ? QStringLiteral("24 ") : QStringLiteral("2 ");
    Named<QRadioButton>("endChoice2")->setText(one + UiText(u[0]));
    Named<QRadioButton>("endChoice3")->setText(two + UiText(u[1]));
    Named<QLabel>("dateStepsLabel")->setText(UiText(u[1]));
    // fWork cannot be null here, since DateUnit returns 0 without it. In a range of days, a step
    // of 1 reads "1 Hour" and a step of 3 "3 Hours".
    const int step = fWork->StepValuePr;
    Named<QLabel>("timeStepValue")
        ->setText(step == 1 ? QStringLiteral("1 ") + UiText(u[2]) : QStringLiteral("%1 ").arg(step) + UiText(u[3]));
  }
  fClientTree->setHeaderLabels({UiText("Lines", toCapital), UiText("Client", toCapital)});
  fAuthorTree->setHeaderLabels({UiText("Lines", toCapital), UiText("Author", toCapital)});
  // The rows hold translated texts and are made again in the new language. Until the form is ready
  // this is left to OnExecute, which creates the section document the tree needs.
  if (FormReady()) {
    FillSectionTree();
    FillContactTree(fClientTree, &fSession.Work.Client, true);
    FillContactTree(fAuthorTree, &fSession.Work.User, false);
  }
  if (fTarget.Variant != nullptr && FormReady()) {
    FillColumnCombos();
    // Needed after FillColumnCombos, which has emptied the combos and with them the selected
    // columns.
    TransferController().StoreVariables();
  }
}

void TReportOptionsForm::OnAccepted() {
  // Written field by field against the state at opening: what the user did not change stays as it was.
  bool differs = false;
  // entry is the state at opening and work the edited one; the two are compared below to find what
  // the user changed.
  const TReportOptionsState& entry = fSession.Cancel();
  const TReportOptionsState& work = fSession.Ok(differs);
  if (fWork) {
    // An object's print: its whole document copied back when the dialog changed it.
    fWork->Settings.CopyInst(work.Settings);
    // Sections and dates were edited in fWork directly and the settings in the session, so the
    // settings are brought over before the two documents are compared. Without a difference the
    // source document is not written at all.
    fReportChanged = !fWork->IsEqual(*fSource.Document);
    if (fReportChanged) fSource.Document->CopyInst(*fWork);
  } else {
    fReportChanged = ApplyReportOptions(entry, work, fTarget);
  }
  // The user's own contact lives in the settings file.
  if (InitVar && work.User.IsEqual(entry.User) != 0) {
    // This contact is not part of the target: it goes to the program's settings, and from there to
    // the file at once.
    SetUserContact(*InitVar, work.User);
    if (const tErrorRec w = InitVar->WriteIniFile(); w.HasFatalError()) Tell(QString::fromStdString(w.EMessage), mtWarning);
    // A changed contact counts as a change of the report even if nothing else was edited, and also
    // when the file could not be written.
    fReportChanged = true;
  }
  // An object's print ends here, as does a variant's when no preview function is set; the caller
  // learns the outcome from fReportChanged.
  if (fTarget.Variant == nullptr || !RunPreview) return;
  fReport = std::make_unique<TVariantReportDocument>();
  // The report is made from the target variant, so it has to come after ApplyReportOptions has
  // written the new options there.
  const std::string why = fReport->Make(*fTarget.Variant, fSource.Project, fSource.ProjectName, fSource.VariantName);
  // A reason given or a missing print both count as failure. Dropping fReport makes
  // ReportedVariant return null again.
  if (!why.empty() || fReport->Print() == nullptr) {
    fReport.reset();
    Tell(UiText("UiRoReportNotMade") + QStringLiteral("\n") + QString::fromStdString(why), mtWarning);
    return;
  }
  // An exception thrown by the preview is told to the user and ends here. The options are already
  // written by then, and fReport is kept.
  try {
    RunPreview(*fReport->Print());
  } catch (const std::exception& e) {
    Tell(UiText("UiRoReportNotMade") + QStringLiteral("\n") + QString::fromUtf8(e.what()), mtWarning);
  }
}

}  // namespace tarvik::ui
