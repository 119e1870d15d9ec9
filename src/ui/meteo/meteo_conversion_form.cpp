#include "ui/meteo/meteo_conversion_form.h"

#include <filesystem>
#include <mutex>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/data_mes.h"
#include "meteo/import/ascii_conversion.h"
#include "meteo/meteo_format.h"
#include "site/site_form_rules.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/meteo/meteo_format_form.h"
#include "ui/site/site_form.h"
#include "ui/site/site_list_combos.h"
#include "ui/framework/column_item_delegate.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString ConvQ(const std::string& aText) { return QString::fromStdString(aText); }

// The format list's entries: the file name, a narrow gap, then the format's comment, in the columns every list of
// several columns draws. The name stays the entry's text (what the combo shows and what is looked up); the comment is
// held beside it.
constexpr int kFormatCommentRole = Qt::UserRole + 1;
class TFormatItemDelegate : public TColumnItemDelegate {
 public:
  explicit TFormatItemDelegate(QObject* aParent) : TColumnItemDelegate({220, 10, 0}, aParent) {}
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const QString fields[] = {aIndex.data(Qt::DisplayRole).toString(), QString(),
                              aIndex.data(kFormatCommentRole).toString()};
    aPainter->save();
    QColor ink = Qt::black;
    if ((aOption.state & QStyle::State_Selected) != 0) {
      aPainter->fillRect(aOption.rect, aOption.palette.color(QPalette::Active, QPalette::Highlight));
      ink = Qt::white;
    }
    QFont font = aOption.font;
    font.setBold(false);
    font.setItalic(false);
    aPainter->setFont(font);
    aPainter->setPen(ink);
    const std::vector<QRect> columns = ColumnRects(aOption.rect);
    for (size_t i = 0; i < columns.size(); ++i) {
      aPainter->save();
      aPainter->setClipRect(columns[i]);
      aPainter->drawText(columns[i].adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, fields[i]);
      aPainter->restore();
    }
    aPainter->restore();
  }
};

std::vector<std::string> ConvFilesOf(const std::string& aFolder, const std::string& aExt) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(aFolder, ec)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && ext == aExt) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::function<std::string(QWidget&, TMeteoFormat*, int, const std::string&)>& TMeteoConversionForm::FormatEditor() {
  static std::function<std::string(QWidget&, TMeteoFormat*, int, const std::string&)> editor = RunMeteoFormatForm;
  return editor;
}

TMeteoConversionForm::TMeteoConversionForm(QWidget* aParent, int aKind)
    : TFormAnc(aParent, QStringLiteral("MeteoConversionForm")), fKind(aKind == 2 ? 2 : 1) {
  setObjectName(QStringLiteral("MeteoConversionForm"));
  SetHelpScreen(kConversionHelpTopic);
  fMeteoDlg = fKind == 2 ? std::make_unique<TDataMes>() : std::make_unique<TMeteo>();
  fMeteoDlg->TypeM = "Imported";
  auto* main = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  // The panels' titles over their rows: the data source, the site it belongs to, the file to be created.
  const auto title = [this](const char* aName) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(aName));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
  };
  const QString dataExt = fKind == 2 ? QStringLiteral(" (*.DAF)") : QStringLiteral(" (*.MEF)");
  const QString internalExt = fKind == 2 ? QStringLiteral(" (*.DAM)") : QStringLiteral(" (*.MET)");
  g->addWidget(title("DataSourceLabel"), 0, 0, 1, 5);
  fSourceEdit = AddEditRow(g, 1, "SourceFile", {}, QStringLiteral("SourceFileEdit"), 0);
  // A click on a long path shows its other end (the file's name, or the start of its folders).
  fSourceEdit->installEventFilter(this);
  fSourceEdit->setMinimumWidth(fSourceEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  fSourceButton = new QPushButton(this);
  fSourceButton->setObjectName(QStringLiteral("ChooseSourceFileButton"));
  g->addWidget(fSourceButton, 1, 2);
  g->addWidget(title("SourceSituationLabel"), 2, 0, 1, 5);
  // The program's site list, filtered by country, as every dialog that takes a site from it.
  fCountryCombo = AddRow(g, 3, {"Country", toCapital}, new QComboBox(this), {}, QStringLiteral("CountryCBox"));
  fSiteCombo = AddRow(g, 4, {"Site", toCapital}, new QComboBox(this), {}, QStringLiteral("SiteCBox"));
  fOpenSite = new QPushButton(this);
  fOpenSite->setObjectName(QStringLiteral("OpenLieuGeogrButton"));
  fNewSite = new QPushButton(this);
  fNewSite->setObjectName(QStringLiteral("NewSiteBitBtn"));
  g->addWidget(fOpenSite, 4, 2);
  g->addWidget(fNewSite, 4, 3);
  fFormatCombo = AddRow(g, 5, {"ConversionProtocolFile", 0, dataExt}, new QComboBox(this), {},
                        QStringLiteral("FormatCBox"));
  fFormatCombo->setItemDelegate(new TFormatItemDelegate(fFormatCombo));
  fFormatCombo->view()->setMinimumWidth(460);  // the name's column and room for the comment beside it
  fOpenFormat = new QPushButton(this);
  fOpenFormat->setObjectName(QStringLiteral("OpenFormatButton"));
  fNewFormat = new QPushButton(this);
  fNewFormat->setObjectName(QStringLiteral("NewFmtBitBtn"));
  g->addWidget(fOpenFormat, 5, 2);
  g->addWidget(fNewFormat, 5, 3);
  g->addWidget(AddHelpButton(this, kConvFormatHelpTopic, "FormatHelpBtn"), 5, 4);
  fYearEdit = AddEditRow(g, 6, {"ReferenceYear", toCapital}, {}, QStringLiteral("AnneeDebutEdit"), 0);
  fDatePicker = AddRow(g, 7, {"SequencialDates", toCapital}, new QDateTimeEdit(this), {},
                       QStringLiteral("DateDebutPicker"));
  fDateDebVLabel = AddRow(g, 8, {"BeginningDateHour", toCapital}, new QLabel(this), {},
                          QStringLiteral("DateDebutVLabel"));
  fDateHelp = AddHelpButton(this, kConvDateHelpTopic, "DateHelpBtn");
  g->addWidget(fDateHelp, 6, 2);
  g->addWidget(title("MetLabel"), 9, 0, 1, 5);
  fSiteMEdit = AddEditRow(g, 10, {"Site", toCapital}, {}, QStringLiteral("SiteEdit"), 0);
  fSourceMEdit = AddEditRow(g, 11, {"Source", toCapital}, {}, QStringLiteral("SourceEdit"), 0);
  fTypeMEdit = AddEditRow(g, 12, fKind == 2 ? TTextKey("MeasuredData") : TTextKey("KindOfData", toCapital), {},
                          QStringLiteral("TypeEdit"), 0);
  fTargetEdit = AddEditRow(g, 13, {"InternalFileName", 0, internalExt}, {}, QStringLiteral("TargetFileEdit"), 0);
  // The name is changed through the button, which checks it in the save dialog of objects.
  fTargetEdit->setReadOnly(true);
  fTargetButton = new QPushButton(this);
  fTargetButton->setObjectName(QStringLiteral("ChooseTargetFileButton"));
  SetCaption(fTargetButton, {"ChangeFileName", toCapital});
  g->addWidget(fTargetButton, 13, 2);
  g->setColumnStretch(1, 1);
  main->addLayout(g);
  fDSTGroup = new QGroupBox(this);
  auto* dg = new QGridLayout(fDSTGroup);
  fDST = new QCheckBox(fDSTGroup);
  fDST->setObjectName(QStringLiteral("SummerTimeCheckB"));
  fDSTEurope = new QCheckBox(fDSTGroup);
  fDSTEurope->setObjectName(QStringLiteral("SummerTStdEUCheckB"));
  fDSTUS = new QCheckBox(fDSTGroup);
  fDSTUS->setObjectName(QStringLiteral("SummerTStdUSCheckB"));
  dg->addWidget(fDST, 0, 0);
  dg->addWidget(fDSTEurope, 0, 1);
  dg->addWidget(fDSTUS, 0, 2);
  dg->addWidget(AddHelpButton(fDSTGroup, kConvDSTHelpTopic, "DSTHelpBtn"), 0, 3);
  // The passages to summer and to winter time: set by the rule ticked, or picked by hand (which clears the rule).
  fSummerLabel = new QLabel(fDSTGroup);
  fSummerLabel->setObjectName(QStringLiteral("SummerTimeLabel"));
  fSummerPicker = new QDateTimeEdit(fDSTGroup);
  fSummerPicker->setObjectName(QStringLiteral("DateHEtePicker"));
  fWinterLabel = new QLabel(fDSTGroup);
  fWinterLabel->setObjectName(QStringLiteral("WinterTimeLabel"));
  fWinterPicker = new QDateTimeEdit(fDSTGroup);
  fWinterPicker->setObjectName(QStringLiteral("DateHHiverPicker"));
  dg->addWidget(fSummerLabel, 1, 0);
  dg->addWidget(fSummerPicker, 1, 1, 1, 2);
  dg->addWidget(fWinterLabel, 2, 0);
  dg->addWidget(fWinterPicker, 2, 1, 1, 2);
  main->addWidget(fDSTGroup);
  fWarningTitle = title("WarningInfoLabel");
  main->addWidget(fWarningTitle);
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setMinimumHeight(fWarning->fontMetrics().height() * 3);
  main->addWidget(fWarning);
  // The hourly temperatures the format does not read come from the site's monthly values.
  fAmbTemperLabel = new QLabel(this);
  fAmbTemperLabel->setObjectName(QStringLiteral("AmbTemperLabel"));
  fAmbTemperLabel->setWordWrap(true);
  SetCaption(fAmbTemperLabel, "HourlyTAmbMissing");
  main->addWidget(fAmbTemperLabel);
  main->addWidget(title("ConvLabel"));
  AddButtonRow(main, brClose);
  fConvert = ButtonRow()->AddButton(QStringLiteral("ConversionButton"), {"Conversion", toCapital},
                                    [this] { OnClickConversion(); });
  fClose = ButtonRow()->Button(brClose);
  setTabOrder(fConvert, fClose);  // the keyboard goes along the row as it shows
  for (QPushButton* b : {fSourceButton, fTargetButton, fOpenSite, fNewSite, fOpenFormat, fNewFormat, fConvert, fClose})
    b->setAutoDefault(false);
  connect(fSourceButton, &QPushButton::clicked, this, [this] { OnClickSourceFile(); });
  connect(fTargetButton, &QPushButton::clicked, this, [this] { OnClickTargetFile(); });
  // A path typed (or pasted) is the source as well as one chosen: a path copied from the file manager or a mail
  // is taken as is, where the chooser would have to walk to it; the chooser stays the main way.
  connect(fSourceEdit, &QLineEdit::editingFinished, this, [this] {
    const std::string typed = fSourceEdit->text().trimmed().toStdString();
    if (fConverting || typed == fSourceFile) return;
    TakeSourceFile(typed);
  });
  connect(fOpenSite, &QPushButton::clicked, this, [this] { OnClickLieuGeogr(false); });
  connect(fNewSite, &QPushButton::clicked, this, [this] { OnClickLieuGeogr(true); });
  connect(fSiteCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { OnChangeSite(); });
  // Another country: its sites, the chosen one kept when it is among them, and the site shown taken.
  connect(fCountryCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (fConverting) return;
    FillListedSiteCombo(fSiteCombo, fCountryCombo->currentData().toString().toStdString(), fListedSite);
    // A site of another country gives way to the first of the country chosen, which the data then belong to.
    if (fSiteCombo->currentIndex() < 0 && fSiteCombo->count() > 0) fSiteCombo->setCurrentIndex(0);
    OnChangeSite();
  });
  connect(fFormatCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { OnChangeFormat(); });
  const auto editFormat = [this](bool aNew) {
    auto& editor = FormatEditor();
    if (!editor) return;
    auto* f = dynamic_cast<TMeteoFormat*>(fMeteoDlg->MeteoFormat.get());
    const std::string saved = editor(*this, aNew ? nullptr : f, fKind, fSourceFile);
    if (!saved.empty()) {
      // The format just saved is the one the conversion reads, a new one as well as one opened.
      FillFormats();
      const int at = fFormatCombo->findData(ConvQ(saved));
      if (at >= 0) fFormatCombo->setCurrentIndex(at);
      OnChangeFormat();
    }
  };
  connect(fOpenFormat, &QPushButton::clicked, this, [editFormat] { editFormat(false); });
  connect(fNewFormat, &QPushButton::clicked, this, [editFormat] { editFormat(true); });
  TransferController().OnVariableChanged = [this] {
    TTransferController& tc = TransferController();
    if (tc.HasVariableChanged(kConvDSTEuropeId) || tc.HasVariableChanged(kConvDSTUSId)) {
      fRuleTouched = true;
      fDSTRule = ExclusiveDSTRule(fDSTRule, tc.ActualSender() == fDSTEurope);
    }
    // A passage picked by hand stands for itself: no rule any more, and the dates stay as picked.
    if (tc.HasVariableChanged(kConvSummerDateId) || tc.HasVariableChanged(kConvWinterDateId)) {
      fPicked = true;
      fRuleTouched = true;
      fDSTRule = 0;
    }
    // The year given is the first record's: the summer-time dates follow it.
    if (tc.HasVariableChanged(kConvYearId)) fDateDeb.Year = static_cast<uint8_t>(fYearDeb % 100);
    if (tc.HasVariableChanged(kConvDatePickerId)) fDatePickerChanged = true;
    // Once the user named the file, the site name typed is no longer the data's: the file keeps its site.
    if (tc.HasVariableChanged(kConvSiteNameId) && !fFilenamehaschanged) {
      fMeteoDlg->SiteMet.SiteName = fMeteoDlg->SiteM;
      SetDefaultName();
    }
    // The default name is made of site, source and kind of data: a source or kind edit renews it too, else the
    // file proposed would name a source or kind the data no longer state.
    if (tc.HasVariableChanged(kConvSourceId) || tc.HasVariableChanged(kConvKindId)) SetDefaultName();
    Refresh();
  };
}

TMeteoConversionForm::~TMeteoConversionForm() = default;

bool TMeteoConversionForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fSourceEdit && aEvent->type() == QEvent::MouseButtonPress && !fConverting)
    fSourceEdit->setAlignment(SourceAlignmentAfterClick(fSourceEdit->alignment(), fSourceEdit->text().size()));
  return TFormAnc::eventFilter(aWatched, aEvent);
}

Qt::Alignment SourceAlignmentAfterClick(Qt::Alignment aCurrent, qsizetype aLength) {
  if (aLength < 70) return Qt::AlignLeft | Qt::AlignVCenter;
  return ((aCurrent & Qt::AlignRight) != 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

void TMeteoConversionForm::FillSites() {
  FillSiteCountryCombo(fCountryCombo, fListedSite);
  FillListedSiteCombo(fSiteCombo, fCountryCombo->currentData().toString().toStdString(), fListedSite);
}

void TMeteoConversionForm::FillFormats() {
  const QString current = fFormatCombo->currentData().toString();
  fFormatCombo->clear();
  fFormatCombo->addItem(UiText("New", toCapital), QString());
  const tObjPVType kind = fKind == 2 ? pvDataMeasFmt : pvMeteoFormat;
  for (const std::string& n : ConvFilesOf(ObjPVTypeDir(kind), "." + ObjPVTypeExt(kind))) {
    fFormatCombo->addItem(ConvQ(n), ConvQ(n));
    std::unique_ptr<TMeteoFormat> f = fKind == 2 ? std::make_unique<TDataMesFormat>() : std::make_unique<TMeteoFormat>();
    if (f->ReadObjet(AddChemin(ObjPVTypeDir(kind), n)) == 0)
      fFormatCombo->setItemData(fFormatCombo->count() - 1, ConvQ(f->Comment), kFormatCommentRole);
  }
  const int at = fFormatCombo->findData(current);
  fFormatCombo->setCurrentIndex(at < 0 ? 0 : at);
}

void TMeteoConversionForm::OnExecute() {
  TTransferController& tc = TransferController();
  tc.AddRecString(kConvSiteNameId, 60, fMeteoDlg->SiteM, fSiteMEdit);
  tc.AddRecString(kConvSourceId, 100, fMeteoDlg->SourceM, fSourceMEdit);
  tc.AddRecString(kConvKindId, 40, fMeteoDlg->TypeM, fTypeMEdit);
  tc.AddRecString(kConvTargetId, 100, fMeteoDlg->NomF, fTargetEdit);
  tc.AddRecInt(kConvYearId, 1980, 2059, fYearDeb, fYearEdit);
  tc.AddRecDate(kConvDatePickerId, [this] { return fDateDeb; }, [this](const TDate& aDate) { fDateDeb = aDate; },
                fDatePicker, ConvMinDate(), ConvMaxDate());
  tc.AddRecBoolean(kConvDSTId, fUsesDST, fDST);
  tc.AddRecBit(kConvDSTEuropeId, 0, fDSTRule, fDSTEurope);
  tc.AddRecBit(kConvDSTUSId, 1, fDSTRule, fDSTUS);
  tc.AddRecDate(kConvSummerDateId, [this] { return fDSTDates.Start; },
                [this](const TDate& aDate) { fDSTDates.Start = aDate; }, fSummerPicker, ConvMinDate(), ConvMaxDate());
  tc.AddRecDate(kConvWinterDateId, [this] { return fDSTDates.End; },
                [this](const TDate& aDate) { fDSTDates.End = aDate; }, fWinterPicker, ConvMinDate(), ConvMaxDate());
  fMeteoDlg->NomF = "*." + ObjPVTypeExt(fKind == 2 ? pvDataMeas : pvMeteo);
  // The source is first looked for where the last one was chosen, else in the data folder of the kind created.
  fSourceFolder = InitVar ? InitVar->AsciiMetPath : std::string();
  if (fSourceFolder.empty()) fSourceFolder = ObjPVTypeDir(fKind == 2 ? pvDataMeas : pvMeteo);
  // A wild-card path that names no file yet: the chooser opens in its folder.
  fSourceFile = AddChemin(fSourceFolder, "*.*");
  // The last site chosen is proposed again, and taken as the data's at once.
  fListedSite = InitVar ? InitVar->LastSite : 0;
  FillSites();
  FillFormats();
  fNewFormat->setEnabled(static_cast<bool>(FormatEditor()));
  OnChangeFormat();
  OnChangeSite(false);
}

void TMeteoConversionForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(fKind == 2 ? ConvQ(T("MeteoConvFDam")) : ConvQ(T("MeteoConvFMet")));
  fSourceButton->setText(UiText("Choose", toCapital));
  fOpenSite->setText(UiText("Open", toCapital));
  fNewSite->setText(UiText("New", toCapital));
  fOpenFormat->setText(UiText("Open", toCapital));
  fNewFormat->setText(UiText("New", toCapital));
  fDSTGroup->setTitle(UiText("Dst", toCapital));
  fDST->setText(UiText("UseDst", toCapital));
  fDSTEurope->setText(UiText("StdEU", toCapital));
  fDSTUS->setText(UiText("StdUS", toCapital));
  fSummerLabel->setText(UiText("SummerTimeStart", toCapital));
  fWinterLabel->setText(UiText("WinterTimeStart", toCapital));
  for (const auto& [name, key] : {std::pair{"DataSourceLabel", "DataSource"}, std::pair{"SourceSituationLabel", "Situation"},
                                  std::pair{"MetLabel", "InternalFileToBeCreated"}, std::pair{"ConvLabel", "Conversion"},
                                  std::pair{"WarningInfoLabel", "Information"}})
    if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(UiText(key, toCapital));
  ShowFirstDateRows();
}

void TMeteoConversionForm::OnChangeSite(bool aByUser) {
  fMeteoDlg->SetModifVal(1);
  const int no = fSiteCombo->currentIndex() >= 0 ? fSiteCombo->currentData().toInt() : 0;
  if (no <= 0) return;
  std::unique_ptr<TGeoSite> read;
  if (LoadListedSite(no, read).HasFatalError() || !read) {
    fSiteChosen = false;
    Refresh();
    return;
  }
  const TGeoSite& loaded = *read;
  fListedSite = no;
  if (InitVar && aByUser) {
    InitVar->LastSite = no;
    InitVar->LastRegion = loaded.Region;
  }
  fMeteoDlg->SiteMet.CopyInst(loaded);
  // A site's name stands for its comment: the site files shipped (the demo's among them) carry no comment, and the
  // database's towns are named by their town; a site with neither is still to be made.
  fSiteChosen = !loaded.IsNewComment() || !TrimSpaces(loaded.SiteName).empty();
  fMeteoDlg->SiteM = loaded.SiteName;
  fMeteoDlg->SiteMet.SetSourceCustom({}, true);
  if (fMeteoDlg->SourceM.empty()) fMeteoDlg->SourceM = fMeteoDlg->SourceMDefault();
  fFilenamehaschanged = false;
  SetDefaultName();
  if (!fRuleTouched && fUsesDST) fDSTRule = DSTRuleOfRegion(loaded.Region);
  TakeFirstDate();
  Refresh();
}

void TMeteoConversionForm::SetDefaultName() {
  if (fFilenamehaschanged || fMeteoDlg->SiteM.empty()) return;
  // The site and source as typed, with the extension of the file this kind creates.
  const std::string ext = ObjPVTypeExt(fKind == 2 ? pvDataMeas : pvMeteo);
  fMeteoDlg->NomF = ChangeExtensionFich(fMeteoDlg->NomFDefault(fMeteoDlg->SourceM), ext);
}

void TMeteoConversionForm::OnChangeFormat() {
  const QString name = fFormatCombo->currentData().toString();
  std::unique_ptr<TMeteoFormat> f = fKind == 2 ? std::make_unique<TDataMesFormat>() : std::make_unique<TMeteoFormat>();
  fFormatSaved = false;
  const tObjPVType kind = fKind == 2 ? pvDataMeasFmt : pvMeteoFormat;
  if (!name.isEmpty() && f->ReadObjet(AddChemin(ObjPVTypeDir(kind), name.toStdString())) == 0) fFormatSaved = true;
  fUsesDST = f->UsesDST;
  fDSTRule = f->UsesDST_Std;
  fRuleTouched = false;
  fMeteoDlg->MeteoFormat = std::move(f);
  fPicked = false;
  // A format saved with its summer-time rule says how its source was written: the site's region proposes a rule
  // only to a format that names none (the region would turn a European format of a station abroad into no rule).
  if (fUsesDST && !fRuleTouched) fDSTRule = fDSTRule != 0 ? fDSTRule : DSTRuleOfRegion(fMeteoDlg->SiteMet.Region);
  TakeFirstDate();
  Refresh();
}

void TMeteoConversionForm::OnClickLieuGeogr(bool aNew) {
  if (fConverting || TransferController().RestoreVariables() != 0) return;
  TGeoSiteForm dlg(this);
  if (aNew) {
    // A new site of the site list: once saved there, it is the site of the data. Its geography is all it needs
    // here: the hourly data converted give its monthly values.
    TGeoSite site;
    dlg.Execute(site, 0, kSiteFormConversionNew);
    if (dlg.SavedSiteFile().empty()) return;
    // The site dialog keeps the new site as the last one used: it is chosen in the list filled again.
    fListedSite = InitVar ? InitVar->LastSite : 0;
    FillSites();
    if (fSiteCombo->currentIndex() < 0) {
      // Not listed under the country filter of the list: all the countries.
      fCountryCombo->setCurrentIndex(0);
      FillListedSiteCombo(fSiteCombo, {}, fListedSite);
    }
  } else {
    // The chosen site, to be looked at: the data keep it as the list holds it.
    const int no = fSiteCombo->currentIndex() >= 0 ? fSiteCombo->currentData().toInt() : 0;
    std::unique_ptr<TGeoSite> site;
    if (no <= 0) {
      Tell(UiText("DefineSiteAssocData"));
      fSiteCombo->setFocus();
      return;
    }
    if (const tErrorRec r = LoadListedSite(no, site); r.HasFatalError() || !site) {
      Tell(ConvQ(r.EMessage), mtWarning);
      return;
    }
    dlg.Execute(*site, 0, kSiteFormMeteoView);
  }
  OnChangeSite();
}

TConversionInputs TMeteoConversionForm::Inputs() const {
  TConversionInputs in;
  in.Format = dynamic_cast<const TMeteoFormat*>(fMeteoDlg->MeteoFormat.get());
  in.FormatSaved = fFormatSaved;
  in.SourceFile = fSourceFile;
  in.Site = &fMeteoDlg->SiteMet;
  in.SiteChosen = fSiteChosen;
  in.SiteM = fMeteoDlg->SiteM;
  in.SourceM = fMeteoDlg->SourceM;
  in.NomF = fMeteoDlg->NomF;
  in.MeasuredData = fKind == 2;
  in.YearEditVisible = fYearEdit->isVisibleTo(this);
  in.DatePickerVisible = fDatePicker->isVisibleTo(this);
  in.DateDeb = fDateDeb;
  in.YearDeb = fYearDeb;
  in.IsValidDateDeb = fIsValidDateDeb;
  return in;
}

void TMeteoConversionForm::TakeFirstDate() {
  auto* f = dynamic_cast<TMeteoFormat*>(fMeteoDlg->MeteoFormat.get());
  std::error_code ec;
  fIsValidDateDeb = false;
  if (f == nullptr || !fFormatSaved || !std::filesystem::is_regular_file(fSourceFile, ec)) {
    fDebDateAffMode = 0;
    return;
  }
  switch (f->DatesMode) {
    case dmRefYear:
      fDateDeb = ConvMinDate();
      fDateDeb.Year = 90;
      fYearDeb = 1990;
      fDebDateAffMode = 3;
      break;
    case dmSequencial:
      if (!fDatePickerChanged) {
        fDateDeb = ConvMinDate();
        fYearDeb = 1980;
      }
      fDebDateAffMode = 2;
      break;
    case dmReadOnFile: {
      fDateDeb = ConvMinDate();
      fYearDeb = 1980;
      f->SetDateFields();
      // The first date of the file, read through the format: its year dates the summer time, and a file that
      // gives no year asks for the year it starts in.
      TCustomMeteo probe(fSourceFile, fMeteoDlg.get());
      int year = 0;
      const tErrorRec read = probe.Conv_FirstDate(year);
      fIsValidDateDeb = read.HasNoErrorOrWarning();
      if (fIsValidDateDeb) {
        TDate first = probe.DateRead;
        if (year == 2059 || first.Year == 59) {
          year = 1990;
          first.Year = 90;
        }
        fDateDeb = first;
        fYearDeb = year;
        fDebDateAffMode = 1;
        if (year == FullYear(ConvMinDate().Year) || f->DateFmtType == dfMM_DD_hh_mm) {
          fDateDeb.Year = 90;
          fYearDeb = 1990;
          fDebDateAffMode = 3;
        }
      }
      WriteLogMsg("GetDateDebFromFile: DateDebDlg = " + DateStr(fDateDeb, "dd/mm/yy hh:nn"), "TMeteoConversionForm",
                  "StoreVariables", ltNorm);
      break;
    }
    default:
      fDebDateAffMode = 0;
      break;
  }
}

void TMeteoConversionForm::ShowFirstDateRows() {
  const auto* f = dynamic_cast<const TMeteoFormat*>(fMeteoDlg->MeteoFormat.get());
  const bool refYear = f != nullptr && f->DatesMode == dmRefYear;
  SetRowVisible(fYearEdit, fDebDateAffMode == 3);
  SetRowVisible(fDatePicker, fDebDateAffMode == 2);
  SetRowVisible(fDateDebVLabel, fDebDateAffMode == 1);
  fDateHelp->setVisible(fDebDateAffMode == 2 || fDebDateAffMode == 3);
  // A reference year is the format's, shown only; a file without years starts in the year the user gives.
  fYearEdit->setEnabled(!refYear);
  if (QLabel* caption = RowCaption(fYearEdit))
    caption->setText(UiText(refYear ? "ReferenceYear" : "StartingYear", toCapital));
  fDateDebVLabel->setText(ConvQ(DateStr(fDateDeb, "dd/mm/yy hh:nn")));
}

void TMeteoConversionForm::FocusFaultyControl(const tErrorRec& aCheck) {
  if (!isVisible() || aCheck.HasNoErrorOrWarning() || aCheck.ErrParam <= 0 || aCheck.ErrParam == fVerifIDErrA) return;
  QWidget* w = nullptr;
  switch (aCheck.ErrParam) {
    case kConvSourceButton: w = fSourceButton; break;
    case kConvSiteList: w = fSiteCombo; break;
    case kConvTargetButton: w = fTargetButton; break;
    case kConvFormatList: w = fFormatCombo; break;
    case kConvFormatButton: w = fOpenFormat; break;
    default: w = Control<QWidget>(aCheck.ErrParam); break;
  }
  if (w != nullptr) w->setFocus();
  fVerifIDErrA = aCheck.ErrParam;
}

void TMeteoConversionForm::Refresh() {
  const auto* f = dynamic_cast<const TMeteoFormat*>(fMeteoDlg->MeteoFormat.get());
  std::error_code ec;
  if (f == nullptr || !fFormatSaved || !std::filesystem::is_regular_file(fSourceFile, ec)) fDebDateAffMode = 0;
  ShowFirstDateRows();
  fDSTGroup->setVisible(f != nullptr && f->UsesDST && f->RefTimeS == rtLegalTime);
  SetControlsEnabled({fDSTEurope, fDSTUS, fSummerLabel, fSummerPicker, fWinterLabel, fWinterPicker}, fUsesDST);
  SetControlsVisible({fSummerLabel, fSummerPicker, fWinterLabel, fWinterPicker},
                     std::filesystem::is_regular_file(fSourceFile, ec));
  if (fDSTRule == 1 || fDSTRule == 2) fPicked = false;
  fDSTDates = ConversionDSTDates(FullYear(fDateDeb.Year), fDSTRule, fPicked, fDSTDates);
  fSourceEdit->setText(ConvQ(fSourceFile));
  fSourceEdit->setToolTip(ConvQ(fSourceFile));
  const tErrorRec check = VerifConvParams(Inputs());
  fConvert->setEnabled(check.HasNoErrorOrWarning() && !fConverting);
  // Open edits a saved format; the list's first entry stands for a new one, which only New makes.
  fOpenFormat->setEnabled(static_cast<bool>(FormatEditor()) && fFormatCombo->currentIndex() > 0 && !fConverting);
  QString text;
  // $00BBGGRR as the severities' colours are written, an information in blue; the default dates in orange.
  uint32_t bgr = 0x0080FFu;
  if (check.HasErrorOrWarning()) {
    text = ConvQ(check.EMessage);
    bgr = GetErrorColor(check.ErrCode, 0xCD0000u);
  } else if (fUsesDST && f != nullptr && f->RefTimeS == rtLegalTime && (fDSTRule == 1 || fDSTRule == 2) && !fPicked) {
    // The rule's dates are a default the user may not have looked at.
    text = UiText("DefaultDSTdates");
  }
  fWarning->setText(text);
  fWarningTitle->setVisible(!text.isEmpty());
  const QColor colour(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
  QPalette pal = fWarning->palette();
  pal.setColor(QPalette::WindowText, colour);
  fWarning->setPalette(pal);
  fAmbTemperLabel->setVisible(f != nullptr && fFormatSaved && !f->isTAmbDefined());
  FocusFaultyControl(check);
  TransferController().StoreVariables();
}

int TMeteoConversionForm::AskBox(const QString& aText, const QString& aCaption, int aFlags) {
  if (Box) return Box(aText, aCaption, aFlags);
  return MessageBoxSafe(aText.toStdString(), aCaption.toStdString(), static_cast<uint16_t>(aFlags));
}

QString TMeteoConversionForm::AskSourceFile(const QString& aTitle, const QString& aFolder) {
  if (ChooseSourceFile) return ChooseSourceFile(aTitle, aFolder);
  TCustomOpenDialogVista dlg(this);
  dlg.Title = aTitle;
  dlg.DefaultFolder = aFolder;
  const QString all = ConvQ(T("AllFiles")), data = ConvQ(T("DataFiles"));
  dlg.FileTypes = all + QStringLiteral(" (*.*);;") + data + QStringLiteral(" (*.DAT);;") + data +
                  QStringLiteral(" (*.TXT);;") + data + QStringLiteral(" (*.CSV)");
  return dlg.Execute() ? dlg.FileName : QString();
}

void TMeteoConversionForm::OnClickSourceFile() {
  const QString folder = ConvQ(fSourceFile.empty() ? fSourceFolder : CheminFich(false, fSourceFile));
  const QString chosen = AskSourceFile(ConvQ(T("CustomSourceFile")), folder);
  if (chosen.isEmpty()) return;
  TakeSourceFile(chosen.toStdString());
}

void TMeteoConversionForm::OnClickTargetFile() {
  if (fConverting || TransferController().RestoreVariables() != 0) return;
  const tObjPVType kind = fKind == 2 ? pvDataMeas : pvMeteo;
  const QString folder = ConvQ(ObjPVTypeDir(kind));
  const QString dataRO = QDir(ConvQ(RuntimeEnv().DataROPath)).absolutePath();
  const bool readOnly = !RuntimeEnv().DataROPath.empty() && QDir(folder).absolutePath().startsWith(dataRO);
  TSaveObjPVForm dlg(this);
  // Only the name is chosen here: the file is written by the conversion.
  dlg.OnSave = [](const QString&, const QString&) { return true; };
  const std::string what = T(fKind == 2 ? "TvMeasuredData" : "Meteo");
  const int r = dlg.Execute(26, ConvQ(ObjPVTypeName(pvMeteo)), ConvQ(T("xxxFileNameToBeCreated", {what})),
                            ConvQ(fMeteoDlg->Comment), folder,
                            QStringLiteral("*") + ConvQ(ObjPVTypeExt(kind, true)), fMeteoDlg->IsNewObj(),
                            ConvQ(fMeteoDlg->NomF), readOnly);
  if (r != mrCancel && !dlg.NomFSel().isEmpty()) {
    fMeteoDlg->NomF = QFileInfo(dlg.NomFSel()).fileName().toStdString();
    fFilenamehaschanged = true;
  }
  Refresh();
}

void TMeteoConversionForm::TakeSourceFile(const std::string& aFile) {
  // What is typed in the other edits and not yet read back is kept: read it before the edits are shown again.
  if (TransferController().RestoreVariables() != 0) return;
  fSourceFile = aFile;
  if (InitVar && !fSourceFile.empty()) InitVar->AsciiMetPath = CheminFich(false, fSourceFile);
  TakeFirstDate();
  Refresh();
}

void TMeteoConversionForm::OnClickConversion() {
  if (TransferController().RestoreVariables() != 0) return;
  if (!VerifConvParams(Inputs()).HasNoErrorOrWarning()) return;
  const tObjPVType kind = fKind == 2 ? pvDataMeas : pvMeteo;
  const std::filesystem::path target = std::filesystem::path(ObjPVTypeDir(kind)) / fMeteoDlg->NomF;
  if (!OverwriteAllowed(2, target.string())) return;
  // The meteo object of the conversion: the dialog's, with the dates, summer time and site as the dialog says.
  auto meteo = fKind == 2 ? std::unique_ptr<TMeteo>(std::make_unique<TDataMes>()) : std::make_unique<TMeteo>();
  SetMeteoFromDialog(*meteo, *fMeteoDlg, TConversionDialogValues{fUsesDST, fDSTRule, fDSTDates, fDateDeb});
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  QTemporaryDir scratch(ConvQ(target.parent_path().string()) + QStringLiteral("/.conversion-XXXXXX"));
  TCustomMeteo conv(fSourceFile, meteo.get());
  conv.OutDir = scratch.path().toStdString();
  conv.NomF = fMeteoDlg->NomF;
  conv.YearDeb = fYearDeb;
  TThreadProgressForm progress(this, UiText("Conversion", toCapital));
  if (OnConversionProgress) progress.OnRefresh = OnConversionProgress;
  if (OnConversionStart) OnConversionStart(progress);
  TProgressSink* sink = &progress.Sink();
  // The values of the line being converted, shown as the converter reports them: a line's notices end with its
  // source file, when the whole line is shown. The execution panel is the shared progress window, whose Abort and
  // elapsed time run beside the conversion's worker while the dialog's own controls wait.
  struct TLiveValues {
    std::string NoLine, Line, Date, GlobH, DiffH, TAmb, Wind, Source;
    bool ShowWind = false;
    std::string Text() const {
      // The panel's own captions and the line's are written as stored; the converted values' names upper-cased.
      const auto row = [](const char* aKey, const std::string& aValue, tUnitIdent aUnit = uiNone,
                          tTextOptions aCase = toCapital) {
        std::string r = T(aKey, aCase) + ": " + aValue;
        if (aUnit != uiNone && !aValue.empty()) r += " " + TUnits::UName(aUnit);
        return r + "\n";
      };
      std::string t = T("ConversionInfo") + "\n" + row("LineNumber", NoLine, uiNone, 0) +
                      row("LineContent", Line, uiNone, 0) + T("ConvertedValues") + "\n" +
                      row("IntervalBeginning", Date, uiNone, 0) + row("HorizGlobal", GlobH, uiW_m2) +
                      row("HorizDiffuse", DiffH, uiW_m2) + row("T_Amb", TAmb, uiDegC);
      if (ShowWind) t += row("WindVelocity_abbrev", Wind, uim_s);
      return t + Source;
    }
  } live;
  live.ShowWind = meteo->isWindVelDefined();
  conv.SetProgressHandler([this, sink, &conv, &live](double, const std::string& aMessage) {
    const size_t semi = aMessage.find(';');
    const std::string key = aMessage.substr(0, semi);
    const std::string value = semi == std::string::npos ? std::string() : aMessage.substr(semi + 1);
    if (key == "NextFile") {
      // The next file of a chain: asked on the interface's thread, the worker waiting for the answer.
      bool go = value.empty();
      if (!value.empty())
        go = MessageBoxSafe(value + "\r\n\n" + T("ChainingContinueNewFile"), "Chaining", 36) == 6;
      std::string next;
      if (go)
        RunOnMainThread([this, &next] {
          next = AskSourceFile(ConvQ(T("ManualSeq")), ConvQ(CheminFich(false, fSourceFile))).toStdString();
          if (InitVar && !next.empty()) InitVar->AsciiMetPath = CheminFich(false, next);
        });
      conv.LastFile = next.empty();
      if (!next.empty()) conv.NomFSourceR = next;
      return sink->Update(0, {});
    }
    if (key == "NoLine" || key == "SourceFile") {
      (key == "NoLine" ? live.NoLine : live.Source) = value;
      return sink->Update(0, live.Text());
    }
    for (auto& [name, field] : {std::pair{"ASCIILine", &live.Line}, std::pair{"DateRead", &live.Date},
                                std::pair{"GlobH", &live.GlobH}, std::pair{"DiffH", &live.DiffH},
                                std::pair{"Tamb", &live.TAmb}, std::pair{"WindV", &live.Wind}})
      if (key == name) *field = value;
    return sink->Update(0, {});
  });
  fConverting = true;
  const std::string first = fSourceFile;
  const int run = progress.Run([&](TProgressSink&) {
    fLastResult = conv.Conv_Write(&fMeteoDlg->SiteMet);
    return fLastResult.HasNoFatalError();
  });
  fConverting = false;
  fSourceFile = first;
  fLastWritten.clear();
  if (run == trAborted || sink->AbortRequested()) {
    // Stopped by the user: the private folder goes with what it holds, and the dialog closes once the conversion
    // has returned.
    fLastResult.Clear();
    fLastResult.SetError(efIMP_ImportAborted);
    Refresh();
    done(mrCancel);
    return;
  }
  if (fLastResult.HasNoErrorOrWarning() && !conv.WrittenFiles.empty()) {
    std::filesystem::rename(conv.WrittenFiles.front(), target, ec);
    if (ec) {
      ec.clear();
      std::filesystem::copy_file(conv.WrittenFiles.front(), target, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!ec) {
      fLastWritten = target.string();
      if (auto* list = DatabaseListOfType(kind)) {
        const int no = list->AddFromNomFich(target.filename().string());
        if (InitVar && no >= 0) (fKind == 2 ? InitVar->LastMeasData : InitVar->LastMeteo) = no;
      }
      // What the conversion found doubtful is said before the data can be looked at.
      // The conversion's closing message first (the success, the one fault or the word that the faults' list is on
      // the clipboard), with its caption; then the question whether to look at the data.
      QString text = conv.EndMessage.empty() ? QString() : ConvQ(conv.EndMessage) + QStringLiteral("\r\n\n");
      if (!conv.Report.empty())
        text += ConvQ(target.filename().string()) + QStringLiteral("\r\n\n") + ConvQ(fLastResult.EMessage) +
                QStringLiteral("\r\n") + ConvQ(conv.Report) + QStringLiteral("\r\n\n");
      const QString caption = conv.EndCaption.empty() ? UiText("Warning", toCapital) : ConvQ(conv.EndCaption);
      if (AskBox(text + ConvQ(T("CheckDataQuality")), caption, 36) == 6) {
        // The tables and graphs window on the file just written, among the files of its kind.
        const bool measured = fKind == 2;
        std::vector<std::string> files = measured ? TMeteoTablesGraphsForm::WorkspaceMeasuredFiles()
                                                  : TMeteoTablesGraphsForm::WorkspaceMeteoFiles();
        int no = 0;
        for (size_t i = 0; i < files.size(); ++i)
          if (std::filesystem::equivalent(files[i], target, ec)) no = static_cast<int>(i) + 1;
        TMeteoTablesGraphsForm tables(this, 2 * fKind - 1, std::move(files), no);
        tables.Execute();
      }
    }
  } else {
    // The run's fault is said in a box: the window's message line shows the check of the parameters, which passed,
    // so without it a failed conversion would look like one that wrote its file. Nothing is listed, nothing asked.
    AskBox(ConvQ(fLastResult.EMessage), UiText("Error", toCapital), 48);
  }
  Refresh();
  fClose->setFocus();
}

void OpenMeteoConversion(QWidget* aParent) {
  TMeteoConversionForm dlg(aParent, 1);
  dlg.Execute();
}

}  // namespace tarvik::ui
