/*
 * Shows one reusable window with three cards: the rendered summary of the dashboard's current
 * variant, the variant's notes and the project's notes. SetDashboard has to supply the link first,
 * as the show routines find their variant through it and do nothing without one. They meet in
 * ShowCard, which makes or reuses the window, attaches it to the calling dialog, selects the card
 * and refreshes. Render writes the summary, loads both notebooks and keeps a copy of the variant
 * with the summary's plain text; later refreshes compare with these and skip a needless rewrite.
 * Notes typed in a notebook go straight into the variant or the project.
 */
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/grid_system_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QUrl>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "base/environment/init_var.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/variant_summary.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/rich_text_tools.h"
#include "ui/framework/summary_window.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/site/horizon_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "util/core/log.h"

namespace tarvik::ui {

namespace {

// Built on first use and shared by the static routines. A link without an Owner means that there
// is no dashboard.
TSummaryDashboardLink& SummaryDashboard() {
  static TSummaryDashboardLink link;
  return link;
}

// A QPointer empties itself when the window is deleted elsewhere, so an isNull test is enough
// before use.
QPointer<TSummaryForm>& SummaryInstance() {
  static QPointer<TSummaryForm> form;
  return form;
}

// The variant is asked for at the time of the call instead of being kept, so a switch of variant
// in the dashboard is seen at the next use.
TVCalcul* SummaryDashboardVariant() {
  const TSummaryDashboardLink& d = SummaryDashboard();
  return d.Owner != nullptr && d.Variant ? d.Variant() : nullptr;
}

// The link's own Project answer comes first; where that function is absent or returns null, the
// project of the current variant is taken instead.
TProjet* SummaryDashboardProject() {
  const TSummaryDashboardLink& d = SummaryDashboard();
  if (d.Owner == nullptr) return nullptr;
  if (d.Project)
    if (TProjet* p = d.Project()) return p;
  TVCalcul* v = SummaryDashboardVariant();
  return v != nullptr ? v->Projet.get() : nullptr;
}

// Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above the 24th
// are ignored.
QColor SummaryRunColor(uint32_t aCode) {
  return QColor(static_cast<int>(aCode & 0xFF), static_cast<int>((aCode >> 8) & 0xFF),
                static_cast<int>((aCode >> 16) & 0xFF));
}

QStringList SummaryQtLines(const std::vector<std::string>& aLines) {
  QStringList l;
  for (const std::string& s : aLines) l << QString::fromStdString(s);
  return l;
}

std::vector<std::string> SummaryStdLines(const QStringList& aLines) {
  std::vector<std::string> l;
  l.reserve(static_cast<size_t>(aLines.size()));
  for (const QString& s : aLines) l.push_back(s.toStdString());
  return l;
}

// The card strips: light orange for the summary and the variant's notes, light blue for the project's.
const QColor kSummaryStripOrange(255, 206, 138);
const QColor kSummaryStripBlue(178, 208, 255);

// An action bar 40 pixels high, as wide as its items and 15 more, its title written in grey 15 pixels above its
// bottom, under its buttons (cut to five letters and "..." where the bar is narrower than the title).
class TBarCaption : public QObject {
 public:
  // The bar is the parent of both this object and its label, so they go with it and the caller may
  // drop the pointer that new returns.
  explicit TBarCaption(QToolBar* aBar) : QObject(aBar), fBar(aBar), fLabel(new QLabel(aBar)) {
    fLabel->setObjectName(aBar->objectName() + QStringLiteral("Caption"));
    fLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label lies over the bar; letting the mouse through keeps clicks in that strip for the
    // bar.
    fLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = fLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    fLabel->setPalette(palette);
    aBar->setMinimumHeight(kSummaryBarHeight);
    // The bottom margin keeps the buttons out of the strip where Lay puts the caption.
    aBar->setContentsMargins(0, 0, 0, kSummaryBarCaptionRise);
    aBar->installEventFilter(this);
  }
  // Lays the caption anew when the bar is shown, resized, given other items or retitled. The event
  // is not consumed, so the bar still handles it afterwards.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    switch (aEvent->type()) {
      case QEvent::Show:
      case QEvent::Resize:
      case QEvent::LayoutRequest:
      case QEvent::WindowTitleChange: Lay(); break;
      default: break;
    }
    return QObject::eventFilter(aWatched, aEvent);
  }

 private:
  void Lay() {
    if (!fBar->isFloating()) {
      // Two visible items of 60 and 80 pixels give 15 + 140 = 155; if the bar's own hint is 160,
      // the minimum becomes 160. Hidden actions add nothing.
      int width = 15;
      for (QAction* a : fBar->actions())
        if (QWidget* item = a->isVisible() ? fBar->widgetForAction(a) : nullptr) width += item->sizeHint().width();
      // Never below what shows every item: a style's spacing between the items may take more than the 15 pixels,
      // and the items past the width would fold away behind the bar's extension.
      fBar->setMinimumWidth(std::max(width, fBar->sizeHint().width()));
    }
    const QString caption = fBar->windowTitle();
    fLabel->setText(FitToolBarCaption(caption, fLabel->fontMetrics().horizontalAdvance(caption), fBar->width()));
    // Five pixels stay free on either side; the lower limit of 0 avoids a negative width on a bar
    // narrower than 10 pixels.
    fLabel->setGeometry(5, fBar->height() - kSummaryBarCaptionRise, std::max(0, fBar->width() - 10),
                        kSummaryBarCaptionRise);
  }
  QToolBar* fBar;
  QLabel* fLabel;
};

}  // namespace

// ---- Class routines ----

void TSummaryForm::SetDashboard(TSummaryDashboardLink aLink) {
  // A window made for another owner is released while the old link is still in place, because
  // closing it runs AttachTo, which reads the link. With the same owner the window stays and
  // simply uses the new functions.
  if (SummaryDashboard().Owner != aLink.Owner) ReleaseSummaryForm();
  SummaryDashboard() = std::move(aLink);
  // The dialogs of the folders below this one reach the window through the framework.
  SetSummaryWindow({&TSummaryForm::ShowSummary, &TSummaryForm::ShowShdSummary, &TSummaryForm::IsVisible,
                    &TSummaryForm::Refresh});
}

void TSummaryForm::ClearDashboard(const QWidget* aOwner) {
  // Only the owner that is linked now can clear the link, so a late call from an earlier dashboard
  // leaves its successor's window alone.
  if (SummaryDashboard().Owner != aOwner) return;
  ReleaseSummaryForm();
  SummaryDashboard() = {};
}

// Returns true only with a variant to show, and then the window exists: callers may use
// SummaryInstance without a null test after it.
bool TSummaryForm::InitSummaryForm() {
  if (SummaryDashboardVariant() == nullptr) return false;
  if (SummaryInstance().isNull()) {
    SummaryInstance() = new TSummaryForm(SummaryDashboard().Owner);
  }
  return true;
}

bool TSummaryForm::IsVisible() { return !SummaryInstance().isNull() && SummaryInstance()->isVisible(); }

// The shared pointer is emptied before the window closes, so IsVisible, Refresh and Instance
// already report no window while the close is being handled.
void TSummaryForm::ReleaseSummaryForm() {
  if (SummaryInstance().isNull()) return;
  TSummaryForm* f = SummaryInstance();
  SummaryInstance() = nullptr;
  f->close();
  delete f;
}

// A hidden window is left as it is; ShowCard compares and renders when it is next shown.
void TSummaryForm::Refresh() {
  if (IsVisible()) SummaryInstance()->RefreshIfChanged();
}

TSummaryForm* TSummaryForm::Form() { return InitSummaryForm() ? SummaryInstance().data() : nullptr; }

// Unlike Form, this does not create the window, so callers must expect null.
TSummaryForm* TSummaryForm::Instance() { return SummaryInstance().data(); }

// Walks from the widget up to its window and accepts it as soon as one step is a known dialog. A
// button inside the grid system dialog therefore passes, while a separate message box parented to
// that dialog ends the walk at itself. Null is refused.
bool TSummaryForm::IsSummaryCompanion(const QWidget* aForm) {
  if (aForm == nullptr) return false;
  for (const QWidget* w = aForm; w != nullptr; w = w->parentWidget()) {
    // The dashboard's own windows of the folders above this one: the dashboard, the stand-alone and pumping system
    // dialogs.
    if (SummaryDashboard().IsCompanion && SummaryDashboard().IsCompanion(w)) return true;
    if (dynamic_cast<const TModuleLayoutForm*>(w) != nullptr ||
        dynamic_cast<const TUserNeedsForm*>(w) != nullptr || dynamic_cast<const THorizonForm*>(w) != nullptr ||
        dynamic_cast<const TSummaryForm*>(w) != nullptr || dynamic_cast<const TSystemegridForm*>(w) != nullptr)
      return true;
    // The dialogs of a grid system's storage and settings have their "System overview" too.
    if (dynamic_cast<const TGridStorageForm*>(w) != nullptr || dynamic_cast<const TSystemeAddForm*>(w) != nullptr)
      return true;
    // And the near shadings dialog, and its 3D editor ("Scene summary").
    if (dynamic_cast<const TShadingsForm*>(w) != nullptr || dynamic_cast<const TPerspectiveForm*>(w) != nullptr)
      return true;
    // The detailed losses and the economic evaluation, opened from the dashboard or from the results.
    if (dynamic_cast<const TDetailedLossesForm*>(w) != nullptr || dynamic_cast<const TEcoEvaluationForm*>(w) != nullptr)
      return true;
    // Tested after the casts, so the window itself is still examined but its opener is not.
    if (w->isWindow()) break;
  }
  // The dashboard sits in the home window: the home window stands for it.
  const QWidget* owner = SummaryDashboard().Owner;
  return owner != nullptr && aForm->window() == owner->window();
}

void TSummaryForm::ShowSummary(QWidget* aParentForm) { ShowCard(aParentForm, scSummary, false); }
void TSummaryForm::ShowVariantNotes(QWidget* aParentForm) { ShowCard(aParentForm, scVariantNotes, false); }
void TSummaryForm::ShowProjectNotes(QWidget* aParentForm) { ShowCard(aParentForm, scProjectNotes, false); }
void TSummaryForm::ShowShdSummary(QWidget* aParentForm) { ShowCard(aParentForm, scSummary, true); }

// The order matters. The window is attached before it is shown, and the card is set after showing,
// because OnCardChanged renders and moves the focus only in a visible window. A window already on
// screen is not moved, which leaves it where the user put it.
void TSummaryForm::ShowCard(QWidget* aParentForm, tSummaryCard aCard, bool aShading) {
  if (!IsSummaryCompanion(aParentForm) || !InitSummaryForm()) return;
  TSummaryForm* f = SummaryInstance();
  f->AttachTo(aParentForm);
  if (!f->isVisible()) {
    f->ExecuteMDI();
    // Beside the dashboard's window, where the screen allows.
    if (QWidget* owner = SummaryDashboard().Owner) {
      const QRect r = owner->window()->frameGeometry();
      // QRect's right() is the last pixel inside: a frame 1000 wide starting at 0 has right() 999,
      // so the window starts at 1007.
      f->move(r.right() + 8, r.top());
    }
  }
  f->raise();
  f->activateWindow();
  f->SetCard(aCard);
  f->RefreshIfChanged();
  if (aShading) {
    // The shading part: where the summary said it starts, or the end of a shorter text.
    f->fAutoRefresh->setVisible(false);
    QTextCursor c = f->fSummary->textCursor();
    // characterCount includes the final block separator, so the last valid position is one less.
    // An empty document counts 1 and gives 0; a start of 500 in a text ending at 300 is brought
    // back to 300.
    const int end = f->fSummary->document()->characterCount() - 1;
    c.setPosition(std::clamp(f->fShadingStart, 0, std::max(0, end)));
    f->fSummary->setTextCursor(c);
    f->fSummary->ensureCursorVisible();
  }
}

// ---- The window ----

TSummaryForm::TSummaryForm(QWidget* aOwner) : TFormAnc(nullptr, QStringLiteral("NotesSummaryForm")) {
  SetPrefSection(QStringLiteral("NotesSummaryForm"));  // keeps its window between openings
  // A window of its own beside the dashboard, not a child that would dim it; it goes with the dashboard.
  setWindowFlags(Qt::Window);
  setModal(false);
  SetHelpScreen(kSummaryHelpScreen);
  // Nothing rendered yet: an empty variant of the dashboard's project (a variant made without a project would
  // make one the program's current project).
  const TVCalcul* shown = SummaryDashboardVariant();
  // Filled from the start because UpdateNotesNeedsSaving writes to this copy without a null test.
  // The project is shared with the variant, not duplicated.
  fVCalculIN = std::make_unique<TVCalcul>(shown != nullptr && shown->Projet ? shown->Projet
                                                                             : std::make_shared<TProjet>(false));
  fHost = aOwner != nullptr ? aOwner->window() : nullptr;
  // PrintActiveCard prints through this member, so another function can take the dialog's place.
  // Cancelling the dialog prints nothing.
  RunPrint = [this](QTextDocument& aDoc) {
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted) aDoc.print(&printer);
  };
  // The window has no Qt parent that would delete it, so the end of the owner is watched here.
  if (aOwner != nullptr)
    connect(aOwner, &QObject::destroyed, this, [] { ReleaseSummaryForm(); });
  fResizeTimer = new QTimer(this);
  // resizeEvent restarts the timer, so a drag of the window's edge leads to one update after the
  // last movement.
  fResizeTimer->setSingleShot(true);
  fResizeTimer->setInterval(kSummaryResizeDelayMs);
  connect(fResizeTimer, &QTimer::timeout, this, [this] {
    if (SummaryDashboardVariant() == nullptr || !isVisible()) return;
    // A third of the width, but no more than 760 / 3: 600 pixels give a stop at 200, 900 pixels
    // give 253. Render uses the same rule.
    fSummary->setTabStopDistance(std::round(std::min(fSummary->width() / 3.0, 760.0 / 3.0)));
    StoreVariables();
  });
  BuildWindow();
  // A modal companion dialog that the user goes to takes the window along over it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* aNow) {
    if (!isVisible() || aNow == nullptr) return;
    QWidget* w = aNow->window();
    if (w != this && w->isModal() && IsSummaryCompanion(w)) AttachTo(w);
  });
}

// A QPointer is emptied only in the base class destructors. Clearing it here keeps the static
// routines from reaching a window that is already partly destroyed.
TSummaryForm::~TSummaryForm() {
  if (SummaryInstance() == this) SummaryInstance() = nullptr;
}

void TSummaryForm::AttachTo(QWidget* aParentForm) {
  // A modal dialog blocks every window that is not above it: shown from one, the window stands over it until it
  // closes, then goes back beside the dashboard.
  QWidget* owner = SummaryDashboard().Owner != nullptr ? SummaryDashboard().Owner->window() : nullptr;
  // The host is the caller's window, or the dashboard's for null. Only a modal dialog is kept as
  // host; a caller that is not modal is replaced by the dashboard's window below.
  QWidget* host = aParentForm != nullptr ? aParentForm->window() : owner;
  // The window can itself be the caller, and must not become its own transient parent.
  if (host == this) return;
  if (host == nullptr || !host->isModal()) host = owner;
  if (host == fHost && fHost != nullptr) return;
  // Drops the connections to the previous dialog; otherwise its closing would later pull the
  // window away from the new host.
  if (auto* old = qobject_cast<QDialog*>(fHost.data()); old != nullptr && old != owner) disconnect(old, nullptr, this, nullptr);
  fHost = host;
  // Before the native window exists windowHandle() returns null, and the transient parent would be
  // skipped without notice.
  winId();  // the window handle, for its transient parent
  if (QWindow* own = windowHandle()) own->setTransientParent(host != nullptr ? host->windowHandle() : nullptr);
  if (auto* dialog = qobject_cast<QDialog*>(host); dialog != nullptr && host != owner) {
    connect(dialog, &QDialog::finished, this, [this] { AttachTo(nullptr); });
    // Covers a dialog deleted without finishing. With fHost emptied, the nested call neither
    // returns early nor disconnects from the object being destroyed.
    connect(dialog, &QObject::destroyed, this, [this] {
      fHost = nullptr;
      AttachTo(nullptr);
    });
  }
}

void TSummaryForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  fCardBar = new QToolBar(this);
  fCardBar->setObjectName(QStringLiteral("Toolbar"));
  fCardBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const char* cardNames[3] = {"SystemSummaryAction", "VariantNotesAction", "ProjectNotesAction"};
  // The button's index is cast to the card, so the names above and the pages added to the stack
  // below must keep the order of tSummaryCard.
  for (int k = 0; k < 3; ++k) {
    fCardActions[k] = fCardBar->addAction(QString());
    fCardActions[k]->setObjectName(QString::fromLatin1(cardNames[k]));
    fCardActions[k]->setCheckable(true);
    connect(fCardActions[k], &QAction::triggered, this, [this, k] { SetCard(static_cast<tSummaryCard>(k)); });
  }
  top->addWidget(fCardBar);
  auto* prefs = new QVBoxLayout;
  fAlwaysOpen = new QCheckBox(this);
  fAlwaysOpen->setObjectName(QStringLiteral("AlwaysOpenCheckB"));
  fAutoRefresh = new QCheckBox(this);
  fAutoRefresh->setObjectName(QStringLiteral("AutoRefreshCheckB"));
  prefs->addWidget(fAlwaysOpen);
  prefs->addWidget(fAutoRefresh);
  top->addLayout(prefs);
  top->addStretch(1);
  layout->addLayout(top);
  fColorStrip = new QFrame(this);
  fColorStrip->setObjectName(QStringLiteral("ColorPanel"));
  fColorStrip->setFixedHeight(6);
  fColorStrip->setAutoFillBackground(true);
  layout->addWidget(fColorStrip);

  // The tool bars of the cards: the summary's, and the notebooks' four.
  // The notebooks' bars on three rows: clipboard and selection, font, paragraph.
  auto* tools = new QHBoxLayout;
  auto* tools2 = new QHBoxLayout;
  auto* tools3 = new QHBoxLayout;
  const auto bar = [this](QHBoxLayout* aRow, const char* aName) {
    auto* b = new QToolBar(this);
    b->setObjectName(QString::fromLatin1(aName));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    aRow->addWidget(b);
    return b;
  };
  fSummaryBar = bar(tools, "SummaryToolBar");
  // The tools ask for the notebook when they need it, so one set of bars serves both notebooks. On
  // the summary card the answer is null.
  fRichTools = new TRichTextTools(this, [this] { return ActiveNotebook(); });
  fClipboardBar = fRichTools->ClipboardBar();
  fSelectionBar = fRichTools->SelectionBar();
  fFontBar = fRichTools->FontBar();
  fParagraphBar = fRichTools->ParagraphBar();
  tools->addWidget(fClipboardBar);
  tools->addWidget(fSelectionBar);
  tools2->addWidget(fFontBar);
  tools3->addWidget(fParagraphBar);
  tools2->addStretch(1);
  tools3->addStretch(1);
  tools->addStretch(1);
  fReportCheck = new QCheckBox(this);
  fReportCheck->setObjectName(QStringLiteral("VCPJNotesReportCheckB"));
  tools->addWidget(fReportCheck);
  layout->addLayout(tools);
  layout->addLayout(tools2);
  layout->addLayout(tools3);

  fCopySummary = fSummaryBar->addAction(QString(), this, [this] { CopySummaryToClipboard(); });
  // fSummary is created further down; the lambda reads the member only when the action is
  // triggered.
  fSelectAllSummary = fSummaryBar->addAction(QString(), this, [this] { fSummary->selectAll(); });
  fDeselectSummary = fSummaryBar->addAction(QString(), this, [this] { RichEditResetSelection(fSummary); });
  fPrintSummary = fSummaryBar->addAction(QString(), this, [this] { PrintActiveCard(); });
  fPrintSummary->setObjectName(QStringLiteral("PrintSummaryAction"));
  fRefresh = fSummaryBar->addAction(QString(), this, [this] { OnRefreshSummary(); });
  fRefresh->setObjectName(QStringLiteral("RefreshSummaryAction"));
  // The notebooks print from their selection bar too.
  fRichTools->AddCommand(fSelectionBar, "Print", [this](QTextEdit*) { PrintActiveCard(); },
                         QKeySequence(QKeySequence::Print));

  fCards = new QStackedWidget(this);
  fCards->setObjectName(QStringLiteral("CardPanel"));
  fSummary = new QTextEdit(fCards);
  fSummary->setObjectName(QStringLiteral("SummaryRichEdit"));
  fSummary->setReadOnly(true);
  fSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  fVariantNotes = new QTextEdit(fCards);
  fVariantNotes->setObjectName(QStringLiteral("VCUserTextRichEdit"));
  fProjectNotes = new QTextEdit(fCards);
  fProjectNotes->setObjectName(QStringLiteral("PJUserTextRichEdit"));
  for (QTextEdit* e : {fVariantNotes, fProjectNotes}) e->setTabChangesFocus(false);
  // Card() casts the stack's current index to tSummaryCard, so the pages go in by that order.
  fCards->addWidget(fSummary);
  fCards->addWidget(fVariantNotes);
  fCards->addWidget(fProjectNotes);
  layout->addWidget(fCards, 1);
  for (QTextEdit* e : {fVariantNotes, fProjectNotes}) {
    fRichTools->WatchLinks(e);
    fRichTools->FollowFormat(e);
  }
  // The tools' own opener is saved before it is replaced. The replacement calls this member, so
  // setting OpenLink on the window is enough to redirect links from the notebooks.
  OpenLink = fRichTools->OpenLink;
  fRichTools->OpenLink = [this](const QString& aUrl) {
    if (OpenLink) OpenLink(aUrl);
  };
  // Connected once the pages are in: adding the first page to an empty stack already emits
  // currentChanged.
  connect(fCards, &QStackedWidget::currentChanged, this, [this] { OnCardChanged(); });
  connect(fVariantNotes, &QTextEdit::textChanged, this, [this] { OnVariantNotesChanged(); });
  connect(fProjectNotes, &QTextEdit::textChanged, this, [this] { OnProjectNotesChanged(); });
  // clicked comes from the user, not from setChecked, so OnCardChanged can show the stored setting
  // without it being written back.
  connect(fReportCheck, &QCheckBox::clicked, this, [this] { OnReportCheck(); });

  QPushButton* closeBtn = AddButtonRow(layout, brClose)->Button(brClose);
  // Enter belongs to the notes being typed, not to Close.
  closeBtn->setAutoDefault(false);
  fClose = new QAction(this);
  fClose->setObjectName(QStringLiteral("CloseAction"));
  connect(fClose, &QAction::triggered, closeBtn, &QPushButton::click);
  resize(900, 600);
  for (QToolBar* b : {fCardBar, fSummaryBar, fClipboardBar, fSelectionBar, fFontBar, fParagraphBar}) new TBarCaption(b);
  // The stack already stands on its first page, so SetCard calls OnCardChanged directly instead of
  // waiting for a page change.
  SetCard(scSummary);
}

void TSummaryForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("NotesAndSysSummary", toCapital));
  fCardActions[scSummary]->setText(UiText("SystemSummary", toCapital));
  fCardActions[scVariantNotes]->setText(UiText("VariantNotes", toCapital));
  fCardActions[scProjectNotes]->setText(UiText("ProjectNotes", toCapital));
  fSummaryBar->setWindowTitle(UiText("SystemSummary", toCapital));
  fCopySummary->setText(UiText("CopyToClipboard", toCapital));
  fSelectAllSummary->setText(UiText("SelectAll", toCapital));
  fDeselectSummary->setText(UiText("DeselectAll", toCapital));
  fPrintSummary->setText(UiText("Print", toCapital));
  fRefresh->setText(UiText("RefreshSummary", toCapital));
  fClose->setText(UiText("Close", toCapital));
  fAlwaysOpen->setText(UiText("AlwaysOpenWithProj", toCapital));
  fAutoRefresh->setText(UiText("AutoRefreshSystemSummaryShort", toCapital));
  fRichTools->SetTextLanguage();
  // The report check's caption depends on the card, so it is translated there and not in the list
  // above.
  UpdateCardTools();
  // The card buttons are never folded away behind the bar's extension.
  for (QToolBar* b : {fCardBar, fSummaryBar, fClipboardBar, fSelectionBar, fFontBar, fParagraphBar})
    b->setMinimumWidth(b->sizeHint().width());
  TFormAnc::SetTextLanguage();
}

void TSummaryForm::OnExecute() {
  // The two preferences, kept in the preferences file when the program has one.
  bool& always = InitVar ? InitVar->AlwaysNotesAndSum : fAlwaysOpenPref;
  // As above, a reference to the stored preference itself, or to the window's own field when
  // InitVar is not there.
  bool& autoRefresh = InitVar ? InitVar->AutoRefreshSummary : fAutoRefreshPref;
  TransferController().AddRecBoolean(kSummaryAlwaysOpenId, always, fAlwaysOpen);
  TransferController().AddRecBoolean(kSummaryAutoRefreshId, autoRefresh, fAutoRefresh);
  // The file is written only when one of the two preferences changed. A failed write is logged as
  // a warning and the window carries on.
  TransferController().OnVariableChanged = [this] {
    if (InitVar && (ControlIDChanged(kSummaryAlwaysOpenId) || ControlIDChanged(kSummaryAutoRefreshId)))
      if (const tErrorRec w = InitVar->WriteIniFile(); w.HasFatalError())
        WriteLogMsg("preferences not written: " + w.EMessage, "TSummaryForm", "OnExitControl", ltWarn);
    StoreVariables();
  };
}

// The tests run from cheap to costly: another variant object counts as different whatever its
// content, then the fields are compared, and only for equal fields is the summary's text built.
// Before the first rendering fRendered matches no variant, so the answer is true.
bool TSummaryForm::VariantDiffers(TVCalcul& aVariant) const {
  if (fRendered != &aVariant || aVariant.IsEqual(*fVCalculIN, 0xFFFFFFFFu, true) != 0) return true;
  // The comparison of the variants leaves out texts that the summary shows (the comments of the objects it
  // owns): what the summary would say is compared too, before the window is written again.
  return SummaryPlainText(VariantSummary(aVariant)) != fRenderedText;
}

// A forced refresh skips the comparison. Without a variant nothing is rendered, but the controls
// are still stored.
void TSummaryForm::StoreVariables() {
  if (TVCalcul* v = SummaryDashboardVariant(); v != nullptr && (fForceRefresh || VariantDiffers(*v))) Render(*v);
  TransferController().StoreVariables();
}

void TSummaryForm::Render(TVCalcul& v) {
  {
    // Loading a notebook emits textChanged. Unblocked, it would pass for typing; with a new
    // variant fRendered does not match yet, so the handler would ask for another refresh and
    // Render would call itself again and again.
    const QSignalBlocker b1(fVariantNotes);
    const QSignalBlocker b2(fProjectNotes);
    RichEditLoadLines(fVariantNotes, SummaryQtLines(v.UserTextNotebook));
    const TProjet* p = SummaryDashboardProject();
    RichEditLoadLines(fProjectNotes, p != nullptr ? SummaryQtLines(p->PrintSettings.CoverPageCustomTexts) : QStringList());
  }
  fSummary->setTabStopDistance(std::round(std::min(fSummary->width() / 3.0, 760.0 / 3.0)));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Painting is held back while the text is cleared and rebuilt run by run, then allowed again
  // once the caret is at the start.
  fSummary->setUpdatesEnabled(false);
  fSummary->clear();
  const TVariantSummary s = VariantSummary(v);
  QTextCursor c(fSummary->document());
  for (const TVariantSummaryRun& r : s.Runs) {
    QTextCharFormat f;
    f.setForeground(SummaryRunColor(r.Color));
    f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
    f.setFontPointSize(r.Size);
    // The tab after a label moves the following value to the tab stop, which lines the values up
    // in a second column.
    c.insertText(QString::fromStdString(r.Text) + (r.Label ? QStringLiteral("\t") : QString()), f);
    if (r.LineBreak) c.insertBlock();
  }
  fShadingStart = s.ShadingStart;
  fRenderedText = SummaryPlainText(s);
  RichEditCaretToStart(fSummary);
  fSummary->setUpdatesEnabled(true);
  QGuiApplication::restoreOverrideCursor();
  // From here on the state just shown is the reference: VariantDiffers uses the copy, the pointer
  // and the plain text, and UpdateNotesNeedsSaving uses the notes and the report choice.
  fVCalculIN = std::make_unique<TVCalcul>(v.Projet ? v.Projet : std::make_shared<TProjet>(false));
  fVCalculIN->CopyInst(v);
  fRendered = &v;
  fNotesAtRender = v.UserTextNotebook;
  fReportAtRender = v.WriteNotesOnReport;
  fForceRefresh = false;
  ++fRenderCount;
}

// Forcing the refresh spares StoreVariables a second comparison, which may build the whole summary
// text.
void TSummaryForm::RefreshIfChanged() {
  if (TVCalcul* v = SummaryDashboardVariant(); v != nullptr && VariantDiffers(*v)) {
    fForceRefresh = true;
    StoreVariables();
  }
  update();
}

void TSummaryForm::OnRefreshSummary() {
  fForceRefresh = true;
  StoreVariables();
}

TSummaryForm::tSummaryCard TSummaryForm::Card() const {
  // An empty stack has index -1, which is read as the first card.
  return static_cast<tSummaryCard>(std::max(0, fCards->currentIndex()));
}

void TSummaryForm::SetCard(tSummaryCard aCard) {
  // A click on the button already checked would uncheck it; setting all three again makes them
  // behave as a single choice.
  for (int k = 0; k < 3; ++k) fCardActions[k]->setChecked(k == aCard);
  fAutoRefresh->setVisible(aCard == scSummary);
  QPalette pal = fColorStrip->palette();
  pal.setColor(QPalette::Window, aCard == scProjectNotes ? kSummaryStripBlue : kSummaryStripOrange);
  fColorStrip->setPalette(pal);
  if (fCards->currentIndex() != aCard) fCards->setCurrentIndex(aCard);  // the card change follows
  else OnCardChanged();
}

void TSummaryForm::OnCardChanged() {
  TVCalcul* v = SummaryDashboardVariant();
  if (v == nullptr) {
    UpdateCardTools();
    return;
  }
  // The variant is brought up to date before its settings are shown. A hidden window is not
  // rendered here, since ShowCard refreshes after showing it.
  if (isVisible() && VariantDiffers(*v)) StoreVariables();
  UpdateCardTools();
  const TProjet* p = SummaryDashboardProject();
  const bool printAlways = p != nullptr && p->PrintSettings.PrintVariantNotes;
  if (Card() == scVariantNotes) {
    // When the project prints the variants' notes, the box is checked and greyed even if
    // WriteNotesOnReport is false; the variant's own value is left unchanged.
    fReportCheck->setChecked(v->WriteNotesOnReport || printAlways);
    fReportCheck->setEnabled(!printAlways);
  } else if (Card() == scProjectNotes) {
    fReportCheck->setEnabled(true);
    fReportCheck->setChecked(p != nullptr && p->PrintSettings.CoverPImgReplaceByTxt);
  }
  if (QTextEdit* e = ActiveNotebook(); e != nullptr && isVisible()) {
    e->setFocus();
    RichEditCaretToStart(e);
  }
  update();
}

void TSummaryForm::UpdateCardTools() {
  const bool summary = Card() == scSummary;
  fSummaryBar->setVisible(summary);
  for (QToolBar* b : {fClipboardBar, fSelectionBar, fFontBar, fParagraphBar}) b->setVisible(!summary);
  fReportCheck->setVisible(!summary);
  // Only hides the box: SetCard is what shows it again, so the shading view can keep it hidden on
  // the summary card.
  if (!summary) fAutoRefresh->setVisible(false);
  // Ctrl+C copies the summary on its card; on a notebook it is the notebook's own copy.
  fCopySummary->setShortcut(summary ? QKeySequence(QKeySequence::Copy) : QKeySequence());
  QString caption = UiText("IncludeInFinalReport", toCapital);
  if (Card() == scProjectNotes) caption += QStringLiteral(" (") + UiText("CoverPage", toCapital) + QLatin1Char(')');
  fReportCheck->setText(caption);
}

QTextEdit* TSummaryForm::ActiveNotebook() const {
  switch (Card()) {
    case scVariantNotes: return fVariantNotes;
    case scProjectNotes: return fProjectNotes;
    default: return nullptr;
  }
}

void TSummaryForm::UpdateNotesNeedsSaving(TVCalcul& v) {
  // Compared with the state at the last rendering: after "A" was rendered, typing "AB" sets the
  // flag and going back to "A" clears it.
  v.NotesNeedsSaving = !(v.UserTextNotebook == fNotesAtRender && v.WriteNotesOnReport == fReportAtRender);
  // The notes typed here are no reason to write the summary again (which would load the notebook anew under the
  // user's caret): the kept copy follows them.
  fVCalculIN->UserTextNotebook = v.UserTextNotebook;
  fVCalculIN->WriteNotesOnReport = v.WriteNotesOnReport;
}

void TSummaryForm::OnVariantNotesChanged() {
  TVCalcul* v = SummaryDashboardVariant();
  if (v == nullptr) return;
  // Notes shown for another variant than the dashboard's are never written into it: shown again instead.
  if (v != fRendered) {
    OnRefreshSummary();
    return;
  }
  // The notebook is saved whole at each change, so the variant holds the notes as they stand on
  // screen.
  v->UserTextNotebook = SummaryStdLines(RichEditSaveLines(fVariantNotes));
  UpdateNotesNeedsSaving(*v);
  if (SummaryDashboard().NotesEdited) SummaryDashboard().NotesEdited();
}

void TSummaryForm::OnProjectNotesChanged() {
  TVCalcul* v = SummaryDashboardVariant();
  TProjet* p = SummaryDashboardProject();
  if (v == nullptr || p == nullptr) return;
  // The notebooks are loaded together with the variant, so a variant not rendered yet means that
  // these lines may belong to another project.
  if (v != fRendered) {
    OnRefreshSummary();
    return;
  }
  p->PrintSettings.CoverPageCustomTexts = SummaryStdLines(RichEditSaveLines(fProjectNotes));
  if (SummaryDashboard().NotesEdited) SummaryDashboard().NotesEdited();
}

void TSummaryForm::OnReportCheck() {
  TVCalcul* v = SummaryDashboardVariant();
  if (v == nullptr) return;
  // The same box stands for a setting of the variant on one card and of the project on the other.
  if (Card() == scVariantNotes) {
    v->WriteNotesOnReport = fReportCheck->isChecked();
  } else if (Card() == scProjectNotes) {
    if (TProjet* p = SummaryDashboardProject()) p->PrintSettings.CoverPImgReplaceByTxt = fReportCheck->isChecked();
  }
  UpdateNotesNeedsSaving(*v);
  if (SummaryDashboard().NotesEdited) SummaryDashboard().NotesEdited();
}

void TSummaryForm::ChangeFontSize(int aStep) { fRichTools->ChangeFontSize(aStep); }

void TSummaryForm::CopySummaryToClipboard() {
  // textCursor() returns a copy, so selecting everything below does not disturb it. Without a
  // selection the whole summary is copied, then the caret goes back to its place with nothing
  // selected.
  QTextCursor c = fSummary->textCursor();
  if (c.hasSelection()) {
    fSummary->copy();
    return;
  }
  const int at = c.position();
  fSummary->selectAll();
  fSummary->copy();
  c.clearSelection();
  c.setPosition(at);
  fSummary->setTextCursor(c);
}

// Prints a clone of the document: a title inserted into the notebook itself would count as typing
// and end up in the notes. The title is the project's name on its notes card, empty without a
// project, and the variant's name on the others.
void TSummaryForm::PrintActiveCard() {
  const TVCalcul* v = SummaryDashboardVariant();
  const TProjet* p = SummaryDashboardProject();
  QTextEdit* e = Card() == scSummary ? fSummary : ActiveNotebook();
  if (v == nullptr || e == nullptr) return;
  const std::string title = Card() == scProjectNotes ? (p != nullptr ? p->NomF : std::string()) : v->NomF;
  // The card's text under its title.
  std::unique_ptr<QTextDocument> doc(e->document()->clone());
  // A new cursor stands at the start of the document, so the title goes ahead of the text.
  QTextCursor c(doc.get());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(12);
  c.insertText(QString::fromStdString(title), bold);
  c.insertBlock();
  c.insertBlock();
  RunPrint(*doc);
}

void TSummaryForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  fResizeTimer->stop();
  // A hidden window starts no timer; its tab stops are set when it is rendered.
  if (isVisible()) fResizeTimer->start();
}

void TSummaryForm::closeEvent(QCloseEvent* aEvent) {
  // The next show routine shows the window again, beside the dashboard.
  fResizeTimer->stop();
  // Also cuts the connections to a modal host, so that dialog's later closing no longer concerns
  // the hidden window.
  AttachTo(nullptr);
  TFormAnc::closeEvent(aEvent);
}

void TSummaryForm::changeEvent(QEvent* aEvent) {
  TFormAnc::changeEvent(aEvent);
  // Back in the window: the variant may have changed meanwhile.
  if (aEvent->type() == QEvent::ActivationChange && isActiveWindow() && FormReady()) RefreshIfChanged();
}

QString TSummaryForm::LinkAt(const QString& aText, int aPos) { return RichTextLinkAt(aText, aPos); }

}  // namespace tarvik::ui
