#include "ui/measured/measured_files_form.h"

#include <algorithm>
#include <filesystem>

#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "meteo/data_mes.h"
#include "meteo/data_mes_ops.h"
#include "simvars/var_list_texts.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/save_object_form.h"
#include "util/core/runtime_env.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace fs = std::filesystem;

namespace {

QString MfQ(const std::string& aText) { return QString::fromStdString(aText); }

TDate DateOfPicker(const QDateTimeEdit* aPicker) {
  const QDateTime d = aPicker->dateTime();
  return TDate{static_cast<uint8_t>(d.date().year() % 100), static_cast<uint8_t>(d.date().month()),
               static_cast<uint8_t>(d.date().day()), static_cast<uint8_t>(d.time().hour()), 0, 0};
}

void SetPicker(QDateTimeEdit* aPicker, const TDate& aDate) {
  const QSignalBlocker block(aPicker);
  aPicker->setDateTime(QDateTime(QDate(FullYear(aDate.Year), aDate.Month, aDate.Day), QTime(aDate.Hour, 0)));
}

// A date as the dialog shows the files' periods: day/month/two-digit year, "at", hours "h" minutes.
QString MfDate(const TDate& aDate) {
  const QString hour =
      QStringLiteral("%1h%2").arg(aDate.Hour, 2, 10, QLatin1Char('0')).arg(aDate.Minute, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1/%2/%3 ")
             .arg(aDate.Day, 2, 10, QLatin1Char('0'))
             .arg(aDate.Month, 2, 10, QLatin1Char('0'))
             .arg(aDate.Year % 100, 2, 10, QLatin1Char('0')) +
         MfQ(T("AtXX", {hour.toStdString()}));
}

// The measured-data files of a folder, sorted by path.
std::vector<std::string> MeasuredFilesOf(const std::string& aFolder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(aFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (it->is_regular_file(ec) && ext == ".DAM") files.push_back(p.string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TDate HourAfter(TDate aDate) {
  TDateAddHours(aDate, 1);
  return aDate;
}

}  // namespace

TDatamesFusionForm::TDatamesFusionForm(QWidget* aParent, std::string aFolder)
    : TFormAnc(aParent, QStringLiteral("DatamesFusionForm")), fFolder(std::move(aFolder)) {
  setObjectName(QStringLiteral("TDatamesFusionForm"));
  SetHelpScreen(kMeasuredFilesHelpTopic);
  SetCaption(this, {"FusionTitle", toCapital});
  fFiles = MeasuredFilesOf(fFolder);

  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  const char* titles[] = {"CutLinkFiles", "CutMergeFiles", "CutDates"};
  for (int page = pgLink; page <= pgCut; ++page) {
    auto* w = new QWidget(fPages);
    // The page's title on top, then the files it reads and the file it makes, each in its group.
    auto* outer = new QVBoxLayout(w);
    QFormLayout* form = new QFormLayout;
    outer->addLayout(form);
    const auto group = [&](const char* aName, const char* aKey) {
      auto* g = new QGroupBox(w);
      g->setObjectName(QLatin1String(aName));
      SetCaption(g, aKey);
      outer->addWidget(g);
      form = new QFormLayout(g);
    };
    TPageControls& c = fControls[page];
    auto combo = [&](const char* aName) {
      auto* b = new QComboBox(w);
      b->setObjectName(QLatin1String(aName));
      for (const std::string& f : fFiles) b->addItem(MfQ(fs::path(f).filename().string()));
      return b;
    };
    auto picker = [&](const char* aName) {
      auto* d = new QDateTimeEdit(w);
      d->setObjectName(QLatin1String(aName));
      // The day only: the hour stays the one proposed (the file's first hour, the hour after its last).
      d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
      d->setDateTimeRange(QDateTime(QDate(1980, 1, 1), QTime(0, 0)), QDateTime(QDate(2059, 12, 31), QTime(23, 0)));
      return d;
    };
    auto dates = [&]() {
      auto* l = new QLabel(w);
      l->setText(UiText("CutValuesFrom", toCapital));
      return l;
    };
    auto withOpen = [&](QWidget* aField, QPushButton*& bOpen, const char* aName) {
      auto* row = new QWidget(w);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(aField, 1);
      bOpen = new QPushButton(row);
      bOpen->setObjectName(QLatin1String(aName));
      SetCaption(bOpen, {"Open", toCapital});
      h->addWidget(bOpen);
      return row;
    };
    // What the page does: its title and, for a link and a merge, a word on what the new file holds.
    const auto note = [&](const char* aName, const char* aKey, bool aTitle) {
      auto* l = new QLabel(w);
      l->setObjectName(QLatin1String(aName));
      l->setWordWrap(true);
      if (aTitle) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
      }
      SetCaption(l, {aKey, toCapital});
      form->addRow(l);
      return l;
    };
    const struct {
      const char *TitleName, *TitleKey, *InfoName, *InfoKey;
    } heads[3] = {{"LinkTitleLabel", "CutLinkTitle", "LinkInfoLabel", "CutLinkInfo"},
                  {"MergeTitleLabel", "CutMergeTitle", "MergeInfoLabel", "CutMergeInfo"},
                  {"CutTitleLabel", "CutDatesTitle", nullptr, nullptr}};
    (void)note(heads[page].TitleName, heads[page].TitleKey, true);
    if (heads[page].InfoName != nullptr) (void)note(heads[page].InfoName, heads[page].InfoKey, false);
    if (page == pgLink) group("LinkSourceGroupB", "CutSourceFiles");
    else if (page == pgMerge) group("MergeSourceGroupB", "CutSourceFiles");
    else group("CutsSourceGroupB", "CutSourceFile");
    // A date of a link or a cut belongs to the period it opens or closes.
    const auto included = [&](const char* aName) {
      auto* l = new QLabel(w);
      l->setObjectName(QLatin1String(aName));
      SetCaption(l, {"CutIncluded", 0});
      form->addRow(QString(), l);
    };
    c.Primary = combo(page == pgCut ? "CutSourceComboB" : page == pgLink ? "LinkingFirstComboB" : "MergePrimComboB");
    // A field of a list and its Open button is named after its list.
    AddRow(form, {page == pgCut ? "CutMeasDatFile" : page == pgLink ? "CutFirstFile" : "CutPrimaryFile", toCapital},
           withOpen(c.Primary, c.OpenPrimary, page == pgCut ? "CutOpenBtn" : page == pgLink ? "LinkingFirstOpenBtn" : "MergePrimOpenBtn"),
           {}, c.Primary->objectName() + QStringLiteral("Row"));
    if (page != pgMerge) {
      c.PrimaryDates = dates();
      form->addRow(QString(), c.PrimaryDates);
    }
    if (page != pgCut) {
      c.Secondary = combo(page == pgLink ? "LinkingSecondComboB" : "MergeSecondComboB");
      AddRow(form, {page == pgLink ? "CutSecondFile" : "CutSecondaryFile", toCapital},
             withOpen(c.Secondary, c.OpenSecondary, page == pgLink ? "LinkingSecondOpenBtn" : "MergeSecondBtn"), {},
             c.Secondary->objectName() + QStringLiteral("Row"));
      c.Secondary->setCurrentIndex(fFiles.size() > 1 ? 1 : 0);
      if (page == pgMerge) {
        // The merged file is the first one's: its site, system and period.
        auto* l = new QLabel(w);
        l->setObjectName(QStringLiteral("MergeIncParLabel"));
        l->setWordWrap(true);
        SetCaption(l, {"CutDefinesPar", 0});
        form->addRow(QString(), l);
      }
    }
    if (page == pgLink) {
      c.SecondaryDates = dates();
      form->addRow(QString(), c.SecondaryDates);
    }
    if (page == pgLink) {
      c.From = picker("LinkingDatePicker");
      AddRow(form, {"CutStartLinkFrom", toCapital}, c.From, {}, c.From->objectName());
      included("LinkIncludedLabel");
    } else if (page == pgMerge) {
      c.Variables = new QListWidget(w);
      c.Variables->setObjectName(QStringLiteral("MergeVariablesListB"));
      c.Variables->setSelectionMode(QAbstractItemView::MultiSelection);
      AddRow(form, {"CutSelectVar", toCapital}, c.Variables, {}, c.Variables->objectName());
    } else {
      c.From = picker("CutDateDebPicker");
      c.To = picker("CutDateFinPicker");
      AddRow(form, {"CutMeasFrom", toCapital}, c.From, {}, c.From->objectName());
      AddRow(form, "ToDate", c.To, {}, c.To->objectName());
      included("CutIncludedLabel");
    }
    if (page == pgLink) group("LinkTargetGroupB", "CutNewLinkedFile");
    else if (page == pgMerge) group("MergeTargetGroupB", "CutNewMergedFile");
    else group("CutTargetGroupB", "CutNewDateFile");
    c.Description = new QLineEdit(w);
    c.Description->setObjectName(page == pgLink    ? QStringLiteral("LinkingCommentEdit")
                                 : page == pgMerge ? QStringLiteral("MergeCommentEdit")
                                                   : QStringLiteral("CutCommentEdit"));
    // Read at Work out from the edit and the pickers themselves, not through bindings: the edit takes at most the
    // 60 characters and the pickers only dates of 1980 to 2059, so no entry can be out of its bounds, and the
    // values the files propose are put in them without a binding rebound at each page change.
    c.Description->setMaxLength(60);
    AddRow(form, {"CutDatFileDescr", toCapital}, c.Description, {}, c.Description->objectName());
    c.FileName = new QLabel(w);
    c.FileName->setObjectName(page == pgLink    ? QStringLiteral("LinkingTargetLabel")
                              : page == pgMerge ? QStringLiteral("MergingTargetLabel")
                                                : QStringLiteral("CuttingTargetLabel"));
    c.FileName->setFrameShape(QFrame::StyledPanel);
    {
      auto* row = new QWidget(w);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(c.FileName, 1);
      c.Choose = new QPushButton(row);
      c.Choose->setObjectName(page == pgLink ? QStringLiteral("LinkingTargetChooseBtn")
                              : page == pgMerge ? QStringLiteral("MergeTargetBtn")
                                                : QStringLiteral("CutChooseBtn"));
      SetCaption(c.Choose, {"Choose", toCapital});
      h->addWidget(c.Choose);
      AddRow(form, {"CutMeasDatFile", toCapital}, row, {}, c.FileName->objectName() + QStringLiteral("Row"));
    }
    outer->addStretch(1);
    fPages->addTab(w, QString());
    SetTabCaption(fPages, page, {titles[page], toCapital});
    const auto p = static_cast<tPage>(page);
    connect(c.Primary, &QComboBox::currentIndexChanged, this, [this, p] { OnPrimaryChanged(p); });
    if (c.Secondary != nullptr)
      connect(c.Secondary, &QComboBox::currentIndexChanged, this, [this, p] { OnSecondaryChanged(p); });
    connect(c.OpenPrimary, &QPushButton::clicked, this, [this, p] { OnOpen(fControls[p].Primary); });
    if (c.OpenSecondary != nullptr)
      connect(c.OpenSecondary, &QPushButton::clicked, this, [this, p] { OnOpen(fControls[p].Secondary); });
    connect(c.Choose, &QPushButton::clicked, this, [this, p] { OnChoose(p); });
    OnPrimaryChanged(p);
    if (c.Secondary != nullptr) OnSecondaryChanged(p);
  }
  fAccepted = 0;
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aPage) { OnPageChanged(aPage); });
  AddButtonRow(layout, brClose | brHelp);
  ButtonRow()->AddButton(QStringLiteral("WorkOutBtn"), {"WorkOut", toCapital}, [this] { WorkOut(); });
  setMinimumSize(700, 500);
  resize(700, 500);
}

TDatamesFusionForm::~TDatamesFusionForm() = default;

TDataMes* TDatamesFusionForm::Loaded(const QComboBox* aCombo) {
  const int i = aCombo != nullptr ? aCombo->currentIndex() : -1;
  if (i < 0 || i >= static_cast<int>(fFiles.size())) return nullptr;
  return LoadedFile(fFiles[static_cast<size_t>(i)]);
}

TDataMes* TDatamesFusionForm::LoadedFile(const std::string& path) {
  auto& slot = fLoaded[path];
  if (!slot) {
    auto d = std::make_unique<TDataMes>();
    if (d->ReadObjet(path) != 0) return nullptr;
    slot = std::move(d);
  }
  return slot.get();
}

std::vector<std::string> TDatamesFusionForm::OtherDescriptions(const std::string& aTarget) {
  // Not TObjPV::VerifComment: that compares the comments the folder lists keep, while a measured-data file's
  // description is its source label, which only the file itself holds; the files of the dialog's folder are read
  // for it here. The folder as it is now: the files made since the dialog opened count too.
  std::vector<std::string> d;
  for (const std::string& file : MeasuredFilesOf(fFolder)) {
    std::error_code ec;
    if (fs::equivalent(file, aTarget, ec)) continue;  // the file replaced keeps no description of its own
    if (const TDataMes* f = LoadedFile(file)) d.push_back(f->SourceM);
  }
  return d;
}

void TDatamesFusionForm::OnPrimaryChanged(tPage aPage) {
  TPageControls& c = fControls[aPage];
  const TDataMes* p = Loaded(c.Primary);
  if (p == nullptr) return;
  if (aPage == pgLink) SetPicker(c.From, HourAfter(p->DateFinF));
  if (aPage == pgCut) {
    SetPicker(c.From, p->DateDebF);
    SetPicker(c.To, p->DateFinF);
  }
  const char* prefix = aPage == pgLink ? "Linked" : aPage == pgMerge ? "Merged" : "Cutted";
  // A measured-data file's description is its source label (its comment is made of the site, source and kind).
  c.Description->setText(MfQ(std::string(prefix) + " " + p->SourceM).left(60));
  c.FileName->setText(MfQ(std::string(prefix) + "_" + fs::path(p->NomF).filename().string()));
  ShowDates(aPage);
}

void TDatamesFusionForm::ShowDates(tPage aPage) {
  TPageControls& c = fControls[aPage];
  auto show = [this](QLabel* aLabel, const QComboBox* aCombo) {
    if (aLabel == nullptr) return;
    const TDataMes* d = Loaded(aCombo);
    aLabel->setText(d == nullptr ? QString()
                                 : MfQ(T("ValuesFromDate1ToDate2", {MfDate(d->DateDebF).toStdString(), MfDate(d->DateFinF).toStdString()})));
  };
  show(c.PrimaryDates, c.Primary);
  show(c.SecondaryDates, c.Secondary);
}

void TDatamesFusionForm::OnPageChanged(int aPage) {
  if (aPage < pgLink || aPage > pgCut || aPage == fShown) return;
  const TPageControls& from = fControls[fShown];
  TPageControls& to = fControls[aPage];
  fShown = aPage;
  // The files chosen go along to the page shown; its new file is named after its first file again.
  {
    const QSignalBlocker block(to.Primary);
    if (from.Primary->currentIndex() >= 0) to.Primary->setCurrentIndex(from.Primary->currentIndex());
  }
  if (to.Secondary != nullptr && from.Secondary != nullptr) {
    const QSignalBlocker block(to.Secondary);
    if (from.Secondary->currentIndex() >= 0) to.Secondary->setCurrentIndex(from.Secondary->currentIndex());
  }
  OnPrimaryChanged(static_cast<tPage>(aPage));
  if (aPage == pgMerge) OnSecondaryChanged(pgMerge);
  ShowDates(static_cast<tPage>(aPage));
}

void TDatamesFusionForm::OnOpen(const QComboBox* aCombo) {
  const int i = aCombo != nullptr ? aCombo->currentIndex() : -1;
  if (i < 0 || i >= static_cast<int>(fFiles.size())) return;
  TMeteoTablesGraphsForm dlg(this, 4, fFiles, i + 1);
  dlg.Execute();
}

void TDatamesFusionForm::OnChoose(tPage aPage) {
  TPageControls& c = fControls[aPage];
  const QString proposed = MfQ((fs::path(fFolder) / c.FileName->text().trimmed().toStdString()).string());
  QString chosen;
  if (ChooseTarget) {
    chosen = ChooseTarget(proposed);
  } else {
    const char* prefix = aPage == pgLink ? "Linked" : aPage == pgMerge ? "Merged" : "Cutted";
    const QString title = QStringLiteral("Save the \"%1\" file as...").arg(QLatin1String(prefix));
    const QString name = c.FileName->text().trimmed();
    std::error_code ec;
    const bool isNew = name.isEmpty() || !fs::exists(fs::path(fFolder) / name.toStdString(), ec);
    const QString dataRO = QDir(MfQ(RuntimeEnv().DataROPath)).absolutePath();
    const bool readOnly = !RuntimeEnv().DataROPath.empty() && QDir(MfQ(fFolder)).absolutePath().startsWith(dataRO);
    const QString kind = MfQ(TDataMes().ObjName());
    TSaveObjPVForm dlg(this);
    // Only the name is chosen here: Work out writes the file.
    dlg.OnSave = [](const QString&, const QString&) { return true; };
    int answer = mrCancel;
    if (OnTargetSaveDialog) {
      dlg.Prepare(kMfTargetSaveStyle, kind, title, {}, MfQ(fFolder), QStringLiteral("*.DAM"), isNew, name, readOnly);
      dlg.show();
      OnTargetSaveDialog(dlg);
      answer = dlg.result();
    } else {
      answer = dlg.Execute(kMfTargetSaveStyle, kind, title, {}, MfQ(fFolder), QStringLiteral("*.DAM"), isNew, name,
                           readOnly);
    }
    if (answer == mrSavedOwnName || answer == mrSavedAsNew) chosen = dlg.NomFSel();
  }
  if (chosen.isEmpty()) return;
  // The new files are written into the measured-data folder only: a name chosen elsewhere is refused.
  const QFileInfo info(chosen);
  std::error_code ec;
  if (info.isAbsolute() && !fs::equivalent(fs::path(info.absolutePath().toStdString()), fs::path(fFolder), ec)) {
    UiMessages().Tell(this, UiText("UiMfBadName"), UiText("Error", toCapital), mtError);
    return;
  }
  c.FileName->setText(info.fileName());
}

void TDatamesFusionForm::OnSecondaryChanged(tPage aPage) {
  TPageControls& c = fControls[aPage];
  // Another second file: the warnings accepted are asked again.
  fAccepted = 0;
  ShowDates(aPage);
  if (c.Variables == nullptr) return;
  c.Variables->clear();
  const TDataMes* s = Loaded(c.Secondary);
  if (s == nullptr || !s->VarMeteo) return;
  TVarStrings list;
  s->VarMeteo->FillListeVar(list, viNone, false, false, false);
  for (const TVarStringItem& v : list) {
    // The variable's name before its label: two measured files may label different channels alike, and the merge
    // is asked by the name the files store.
    auto* item = new QListWidgetItem(MfQ(VarIdentToStr(v.Object) + "  " + v.Text), c.Variables);
    item->setData(Qt::UserRole, static_cast<int>(v.Object));
  }
}

void TDatamesFusionForm::FocusAfterRefusal(tPage aPage, int aState) {
  // The control to mend for the state refused: the second file, the dates or the variables; the first file when
  // the new file would replace a file.
  const TPageControls& c = fControls[aPage];
  const bool replaces = aState == 11 || aState == 12;
  QWidget* to = nullptr;
  if (aPage == pgLink) {
    if (aState >= 1 && aState <= 4) to = c.Secondary;
    else if (aState == 5) to = c.From;
  } else if (aPage == pgMerge) {
    if (aState == 4) to = c.Variables;
    else if (replaces) to = c.Primary;
    else if ((aState >= 1 && aState <= 3) || aState == 9 || aState == 10) to = c.Secondary;
  } else {
    if (aState == 1 || aState == 3) to = c.From;
    else if (aState == 2) to = c.To;
    else if (replaces) to = c.Primary;
  }
  if (to != nullptr) to->setFocus();
}

bool TDatamesFusionForm::WorkOut() {
  const auto page = static_cast<tPage>(fPages->currentIndex());
  TPageControls& c = fControls[page];
  TDataMes* prim = Loaded(c.Primary);
  TDataMes* sec = page == pgCut ? nullptr : Loaded(c.Secondary);
  if (prim == nullptr || (page != pgCut && sec == nullptr)) {
    UiMessages().Tell(this, UiText("UiMfNoFile"), UiText("Error", toCapital), mtError);
    return false;
  }
  std::string name = c.FileName->text().trimmed().toStdString();
  // The new file is named only, in the measured-data folder: a name with a folder would write elsewhere.
  if (name.empty() || name != fs::path(name).filename().string()) {
    UiMessages().Tell(this, UiText("UiMfBadName"), UiText("Error", toCapital), mtError);
    return false;
  }
  if (fs::path(name).extension().empty()) name += ".DAM";
  const fs::path target = fs::path(fFolder) / name;
  std::error_code ec;
  const std::string description = c.Description->text().toStdString();
  const TDataMesTarget t{target.string(),
                         fs::equivalent(target, fs::path(fFolder) / fs::path(prim->NomF).filename(), ec),
                         fs::exists(target, ec), DescriptionInUse(OtherDescriptions(target.string()), description)};
  TVarIdentSet vars;
  if (page == pgMerge)
    for (QListWidgetItem* item : c.Variables->selectedItems()) vars.push_back(static_cast<TVarIdent>(item->data(Qt::UserRole).toInt()));
  // The check, again after each warning the user accepts; one accepted is not asked again for this second file.
  // Replacing a file is asked at every Work out: an answer given for one file never stands for the next.
  fAccepted &= ~((1u << 11) | (1u << 12));
  uint32_t& accepted = fAccepted;
  for (;;) {
    const TDataMesIssue i = page == pgLink    ? CheckLink(*prim, *sec, DateOfPicker(c.From), t, accepted)
                            : page == pgMerge ? CheckMerge(*prim, *sec, vars, t, accepted)
                                              : CheckCut(*prim, DateOfPicker(c.From), DateOfPicker(c.To), t, accepted);
    if (i.State == 0) break;
    if (i.State == 13) {
      // Another file of the folder has this description: the user is to give the new one its own.
      UiMessages().Tell(this, UiText("DescrExists") + QStringLiteral("\n") + UiText("DescrDistinct"),
                        UiText("Save_Subst", toCapital), mtError);
      c.Description->setFocus();
      return false;
    }
    const QString text = MfQ(T(i.Key, {i.Arg}));
    if (!i.Warning) {
      if (!i.Key.empty()) UiMessages().Tell(this, text, UiText("Error", toCapital), mtError);
      FocusAfterRefusal(page, i.State);
      return false;
    }
    // A link's date and distance warnings are statements followed by the question; the other warnings ask it.
    const bool linkNote = page == pgLink && (i.State == 6 || i.State == 7 || i.State == 9 || i.State == 10);
    const QString asked = linkNote ? text + QStringLiteral("\n\n") + UiText("DoYouWantToContinue", toCapital) : text;
    if (!UiMessages().Ask(this, asked, UiText("Warning", toCapital))) {
      FocusAfterRefusal(page, i.State);
      return false;
    }
    accepted |= 1u << i.State;
  }
  if (page == pgMerge) {
    // A variable the first file has already is replaced only when the user says so; one kept leaves the list.
    for (QListWidgetItem* item : c.Variables->selectedItems()) {
      const auto id = static_cast<TVarIdent>(item->data(Qt::UserRole).toInt());
      if (!prim->VarMeteo || !prim->VarMeteo->Contains(id)) continue;
      if (!UiMessages().Ask(this, MfQ(T("CutChannelExists", {item->text().toStdString()})), UiText("Warning", toCapital)))
        item->setSelected(false);
    }
    vars.clear();
    for (QListWidgetItem* item : c.Variables->selectedItems()) vars.push_back(static_cast<TVarIdent>(item->data(Qt::UserRole).toInt()));
    if (vars.empty()) {
      FocusAfterRefusal(page, 4);
      return false;
    }
  }
  TDataMes out;
  if (page == pgLink) LinkDataMes(*prim, *sec, out);
  else if (page == pgMerge) MergeDataMes(*prim, *sec, vars, out);
  else CutDataMes(*prim, DateOfPicker(c.From), DateOfPicker(c.To), out);
  out.NomF = name;
  out.SourceM = c.Description->text().toStdString();
  if (const tErrorRec r = WriteDataMesTarget(out, fFolder); r.HasErrorOrWarning()) {
    UiMessages().Tell(this, MfQ(T("UiMfNotWritten", {target.string()})) + QStringLiteral("\n") + MfQ(r.EMessage),
                      UiText("Error", toCapital), mtError);
    return false;
  }
  fWritten = target.string();
  fLoaded.erase(fWritten);  // read again when chosen
  const char* created = page == pgLink ? "CutLinkedFileCreated" : page == pgMerge ? "CutMergedFileCreated" : "CutFileCreated";
  UiMessages().Tell(this, MfQ(T(created, {name})), UiText(page == pgLink ? "Information" : "Info", toCapital),
                    mtInformation);
  return true;
}

}  // namespace tarvik::ui
