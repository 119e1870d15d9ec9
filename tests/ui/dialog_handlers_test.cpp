// What a dialog does with the user's own actions on its controls: a combo box entered and typed into (a new name,
// or one of the list), a label that acts as a link, an item renamed in its editor, a child's name changed.
#include <fstream>
#include <iterator>
#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/column_item_delegate.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/help_window.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/project/orientation_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/preferences_form.h"
#include "ui/shell/workspace_form.h"
#include "ui_test_app.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {
namespace {

class THandlersDialog : public TFormAnc {
 public:
  THandlersDialog() : TFormAnc(nullptr, QStringLiteral("HandlersDialog")) {
    auto* layout = new QVBoxLayout(this);
    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("PlantCombo"));
    Combo->setEditable(true);
    Combo->setInsertPolicy(QComboBox::NoInsert);
    Combo->addItems({QStringLiteral("Plant A"), QStringLiteral("Plant B"), QStringLiteral(" plant b")});
    Other = new QLineEdit(this);
    Other->setObjectName(QStringLiteral("OtherEdit"));
    Link = new QLabel(QStringLiteral("Open the database"), this);
    Far = new QLabel(QStringLiteral("plain text"), this);
    Model = new QStandardItemModel(0, 1, this);
    for (const char* name : {"Variant 1", "Variant 2"}) Model->appendRow(new QStandardItem(QString::fromLatin1(name)));
    View = new QTreeView(this);
    View->setObjectName(QStringLiteral("VariantTree"));
    View->setModel(Model);
    View->setEditTriggers(QAbstractItemView::EditKeyPressed);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo, Other, Link, Far, View}) layout->addWidget(w);
    WatchCombo(Combo);
    SetLinkLabel(Link);
    WatchItemRenames(View, 0);
    resize(360, 360);
  }
  QComboBox* Combo;
  QLineEdit* Other;
  QLabel* Link;
  QLabel* Far;
  QStandardItemModel* Model;
  QTreeView* View;
};

class DialogHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Owner = std::make_unique<THandlersDialog>();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(Dlg()));
  }
  THandlersDialog& Dlg() { return *Owner; }
  void EnterCombo() {
    Dlg().Other->setFocus();
    QTRY_VERIFY(Dlg().Other->hasFocus());
    QTest::keyClick(Dlg().Other, Qt::Key_Backtab);  // the user tabs back into the combo box
    QTRY_VERIFY(Dlg().Combo->hasFocus());
  }
  std::unique_ptr<THandlersDialog> Owner;
};

TEST_F(DialogHandlersTest, AComboBoxTellsATypedTextFromAChoice) {
  struct TCase {
    const char* What;
    std::vector<Qt::Key> Keys;  // chosen in the list
    const char* Typed;          // then typed in place of the text
    bool TextChanged, NotAnItem;
  };
  for (const TCase& c : {TCase{"a new name", {}, "New plant", true, true},
                         TCase{"another item chosen", {Qt::Key_Down}, nullptr, false, false},
                         TCase{"the entered item typed again", {}, "Plant A", true, false},
                         TCase{"another item typed", {}, "Plant B", true, false}}) {
    Dlg().Combo->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(EnterCombo());
    EXPECT_EQ(Dlg().CBoxEnterText(), QStringLiteral("Plant A")) << c.What;
    EXPECT_EQ(Dlg().CBoxEnterIndex(), 0) << c.What;
    EXPECT_FALSE(Dlg().CBoxTextChanged()) << c.What;
    for (Qt::Key k : c.Keys) QTest::keyClick(Dlg().Combo, k);
    if (c.Typed != nullptr) {
      QTest::keyClick(Dlg().Combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(Dlg().Combo->lineEdit(), QString::fromLatin1(c.Typed));
    }
    EXPECT_EQ(Dlg().CBoxTextChanged(), c.TextChanged) << c.What;
    EXPECT_EQ(TFormAnc::ComboTextChanged(Dlg().Combo), c.NotAnItem) << c.What;
  }
}

TEST_F(DialogHandlersTest, AComboTextIsDoubledWhenTwoItemsHoldItInAnyCaseAndBlanks) {
  for (const auto& [text, doubled] : {std::pair{"PLANT B ", true}, std::pair{"Plant A", false}, std::pair{"Plant", false}}) {
    Dlg().Combo->setEditText(QString::fromLatin1(text));
    EXPECT_EQ(TFormAnc::ComboTextDoubled(Dlg().Combo), doubled) << text;
  }
}

TEST_F(DialogHandlersTest, ALinkLabelIsUnderlinedWhileThePointerIsOverIt) {
  QTest::mouseMove(Dlg().Far, Dlg().Far->rect().center());
  EXPECT_FALSE(Dlg().Link->font().underline());
  QTest::mouseMove(Dlg().Link, Dlg().Link->rect().center());
  QTRY_VERIFY(Dlg().Link->font().underline());
  QTest::mouseMove(Dlg().Far, Dlg().Far->rect().center());
  QTRY_VERIFY(!Dlg().Link->font().underline());
  EXPECT_FALSE(Dlg().Far->font().underline());  // a plain label stays as it is
}

TEST_F(DialogHandlersTest, AnItemRenamedInItsEditorKeepsItsNameWhenTheNewOneIsEmptyOrTaken) {
  struct TCase {
    const char* Typed;
    const char* Kept;   // the name afterwards
    const char* Why;    // what the bubble says; empty: accepted
  };
  for (const TCase& c : {TCase{" variant 1 ", "Variant 2", "The name variant 1 is taken already"},
                         TCase{"   ", "Variant 2", "A name cannot be empty"},
                         TCase{"  Variant 3 ", "Variant 3", ""},
                         TCase{"variant 3", "variant 3", ""}}) {  // its own name in another case
    Dlg().BalloonHint().HideHint();
    const QModelIndex second = Dlg().Model->index(1, 0);
    Dlg().View->setFocus();
    Dlg().View->setCurrentIndex(second);
    QTest::keyClick(Dlg().View, Qt::Key_F2);
    auto* editor = Dlg().View->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << c.Typed;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(Dlg().View->findChild<QLineEdit*>() == nullptr);  // committed once back in the event loop
    EXPECT_EQ(Dlg().Model->index(1, 0).data().toString(), QString::fromLatin1(c.Kept)) << c.Typed;
    EXPECT_EQ(Dlg().BalloonHint().isVisible() ? Dlg().BalloonHint().Description() : QString(), QString::fromLatin1(c.Why))
        << c.Typed;
  }
  EXPECT_EQ(Dlg().Model->index(0, 0).data().toString(), QStringLiteral("Variant 1"));
}

TEST_F(DialogHandlersTest, AChildTakesOnlyAValidNameThatNoOtherChildHas) {
  struct TCase {
    const char* NewName;
    bool Renamed;
    const char* Why;
  };
  for (const TCase& c : {TCase{"othereDIT", false, "A component named othereDIT already exists"},
                         TCase{"2Plants", false, "\"2Plants\" is not a valid component name"},
                         TCase{"Plant combo", false, "\"Plant combo\" is not a valid component name"},
                         TCase{"PLANTCOMBO", true, ""},  // its own name in another case
                         TCase{"Plants_2", true, ""}}) {
    const QString before = Dlg().Combo->objectName();
    QString why;
    EXPECT_EQ(Dlg().RenameComponent(Dlg().Combo, QString::fromLatin1(c.NewName), &why), c.Renamed) << c.NewName;
    EXPECT_EQ(Dlg().Combo->objectName(), c.Renamed ? QString::fromLatin1(c.NewName) : before) << c.NewName;
    EXPECT_EQ(why, QString::fromLatin1(c.Why)) << c.NewName;
  }
}

// Two pages: a number to type on the first, the same number shown on the second.
class TPagesDialog : public TFormAnc {
 public:
  TPagesDialog() : TFormAnc(nullptr, QStringLiteral("PagesDialog")) {
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    auto* first = new QWidget;
    first->setObjectName(QStringLiteral("EntryPage"));
    Edit = new QLineEdit(first);
    Edit->setObjectName(QStringLiteral("ValueEdit"));
    (new QVBoxLayout(first))->addWidget(Edit);
    auto* second = new QWidget;
    second->setObjectName(QStringLiteral("ShownPage"));
    Shown = new QLabel(second);
    Disabled = new QLineEdit(second);
    Disabled->setEnabled(false);
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(Shown);
    secondLayout->addWidget(Disabled);
    Tabs->addTab(first, QStringLiteral("Entry"));
    Tabs->addTab(second, QStringLiteral("Shown"));
    layout->addWidget(Tabs);
    WatchPageControl(Tabs);
    resize(300, 200);
  }
  void OnExecute() override {
    TransferController().AddRecReal(1, 6, 1, 0, 100, 1, Value, Edit);
    TransferController().AddRecLabel(2, [this] { return std::to_string(static_cast<int>(Value)); }, Shown);
    TransferController().AddRecReal(3, 6, 1, 0, 100, 1, Value, Disabled);
  }
  double Value = 10;
  QTabWidget* Tabs;
  QLineEdit* Edit;
  QLabel* Shown;
  QLineEdit* Disabled;
};

TEST(DialogPagesTest, APageIsLeftOnlyOverValidEntriesAndTheNewPageShowsTheValues) {
  tarvik_testing::EnsureUiApp();
  TPagesDialog dlg;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::ReadBackOnlyOnLeaving(dlg);  // only leaving the page decides
  QTabBar* bar = dlg.Tabs->tabBar();
  const QPoint second = bar->tabRect(1).center();
  struct TTry {
    const char* Typed;
    bool ByKeys;  // Ctrl+Tab rather than a click on the tab
    int Page;     // the page afterwards
  };
  for (const TTry& t : {TTry{"500", false, 0}, TTry{"500", true, 0}, TTry{"50", false, 1}}) {
    dlg.Tabs->setCurrentIndex(0);
    tarvik_testing::RetypeEdit(dlg.Edit, QString::fromLatin1(t.Typed));
    if (t.ByKeys) QTest::keyClick(dlg.Edit, Qt::Key_Tab, Qt::ControlModifier);
    else QTest::mouseClick(bar, Qt::LeftButton, {}, second);
    EXPECT_EQ(dlg.Tabs->currentIndex(), t.Page) << t.Typed << t.ByKeys;
    EXPECT_EQ(dlg.BalloonHint().isVisible(), t.Page == 0) << t.Typed << t.ByKeys;
  }
  EXPECT_EQ(dlg.Value, 50);
  EXPECT_EQ(dlg.Shown->text(), QStringLiteral("50"));
  EXPECT_TRUE(dlg.ActualSenderStr().isEmpty());  // a page change is no control's doing
  // Focus by binding: a disabled control, or an id without binding, keeps the focus where it is.
  dlg.FocusTransferControl(3);
  dlg.FocusTransferControl(77);
  EXPECT_FALSE(dlg.Disabled->hasFocus());
  dlg.Tabs->setCurrentIndex(0);
  dlg.FocusTransferControl(1);
  QTRY_VERIFY(dlg.Edit->hasFocus());
}

TEST(DialogRunTest, AFreeWindowAndAModalRunEndAsTheirCloseButtonSays) {
  tarvik_testing::EnsureUiApp();
  TPagesDialog dlg;
  EXPECT_EQ(dlg.ExecuteMDI(), 1);
  EXPECT_FALSE(dlg.IsModal());
  QTRY_VERIFY(dlg.FormReady());
  EXPECT_EQ(dlg.ExecCount(), 1);
  dlg.OnClickClose();
  EXPECT_FALSE(dlg.isVisible());
  for (const bool close : {true, false}) {
    QTimer::singleShot(0, &dlg, [&dlg, close] {
      if (!QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000)) return;
      if (close) dlg.OnClickClose();
      else dlg.reject();  // the close box, Escape or Cancel
    });
    EXPECT_EQ(dlg.Execute(), close ? mrClose : mrCancel) << close;
    EXPECT_TRUE(dlg.IsModal());
  }
  EXPECT_EQ(dlg.ExecCount(), 3);
  ASSERT_TRUE(GlobalLogExists());
  std::ifstream log(GlobalLogFileName());
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("OUT by Cancel or case X"), std::string::npos);
}

// A list of items in columns, a bound edit with up and down buttons, and a list that shows the values again.
class TListsDialog : public TFormAnc {
 public:
  TListsDialog() : TFormAnc(nullptr, QStringLiteral("ListsDialog")) {
    auto* layout = new QVBoxLayout(this);
    Edit = new QLineEdit(this);
    Up = new QPushButton(QStringLiteral("+"), this);
    Down = new QPushButton(QStringLiteral("-"), this);
    Other = new QPushButton(QStringLiteral("other"), this);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("SiteList"));
    List->addItems({QStringLiteral("Geneva"), QStringLiteral("Lyon"), QStringLiteral("Turin")});
    Chosen = new QLabel(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit, Up, Down, Other, List, Chosen}) layout->addWidget(w);
    WatchColumnBox(List);
    resize(300, 400);
  }
  void OnExecute() override {
    TTransferControlEdit* e = TransferController().AddRecReal(5, 6, 0, 0, 100, 1, Value, Edit);
    TransferController().AttachUpDown(e, Up, Down, 1, true);
    TransferController().AddRecLabel(6, [this] { return List->currentItem() != nullptr ? List->currentItem()->text().toStdString() : std::string(); }, Chosen);
  }
  double Value = 10;
  QLineEdit* Edit;
  QPushButton* Up;
  QPushButton* Down;
  QPushButton* Other;
  QListWidget* List;
  QLabel* Chosen;
};

TEST(DialogListsTest, TheUpDownsBindingAndWhatItsClickChangedAreFound) {
  tarvik_testing::EnsureUiApp();
  TListsDialog dlg;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.ControlByUpDown(dlg.Down), dlg.TransferController().GetTransferControl(5));
  EXPECT_EQ(dlg.ControlByUpDown(dlg.Other), nullptr);
  QTest::mouseClick(dlg.Up, Qt::LeftButton);
  EXPECT_EQ(dlg.Value, 11);
  EXPECT_TRUE(dlg.ControlIDChanged(5));
  EXPECT_TRUE(dlg.ControlChanged(dlg.Edit));
  EXPECT_TRUE(dlg.VariableChanged(&dlg.Value));
  EXPECT_FALSE(dlg.ControlChanged(dlg.Chosen));
  // A press on a row of the list without binding shows every value again, the list being what the user touched.
  QTest::mouseClick(dlg.List->viewport(), Qt::LeftButton, {}, dlg.List->visualItemRect(dlg.List->item(1)).center());
  QTRY_COMPARE(dlg.Chosen->text(), QStringLiteral("Lyon"));
  EXPECT_EQ(dlg.ActualSenderStr(), QStringLiteral("SiteList"));
}

// The dialog's look-ups and single-binding operations reach the bindings by id, control or variable.
TEST(DialogListsTest, OneBindingFoundShownReadBackMovedAndRemovedByTheDialog) {
  tarvik_testing::EnsureUiApp();
  TListsDialog dlg;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TTransferControl* edit = dlg.TransferController().GetTransferControl(5);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(dlg.TransferControl(5), edit);
  EXPECT_EQ(dlg.TransferControl(dlg.Edit), edit);
  EXPECT_EQ(dlg.TransferControl(&dlg.Value), edit);
  EXPECT_EQ(dlg.TransferControl(99), nullptr);
  EXPECT_EQ(dlg.TransferControlEdit(5), edit);
  EXPECT_EQ(dlg.TransferControlEdit(dlg.Edit), edit);
  EXPECT_EQ(dlg.TransferControlEdit(6), nullptr);  // a label's binding
  // Shown and read back one at a time: by id, by control, by binding.
  dlg.Value = 42;
  dlg.StoreVariable(5);
  EXPECT_EQ(dlg.Edit->text(), QStringLiteral("42"));
  dlg.Edit->setText(QStringLiteral("43"));
  EXPECT_TRUE(dlg.RestoreVariable(5, false));
  EXPECT_EQ(dlg.Value, 43);
  dlg.Edit->setText(QStringLiteral("44"));
  EXPECT_TRUE(dlg.RestoreVariable(static_cast<const QWidget*>(dlg.Edit), false));
  EXPECT_EQ(dlg.Value, 44);
  dlg.Edit->setText(QStringLiteral("500"));  // above the limit of 100
  EXPECT_FALSE(dlg.RestoreVariable(edit, false));
  EXPECT_EQ(dlg.Value, 44);
  // Another control for the binding; then the binding goes.
  QLineEdit other(&dlg);
  dlg.ChangeControl(5, &other);
  EXPECT_EQ(dlg.TransferControl(&other), edit);
  EXPECT_EQ(dlg.TransferControl(dlg.Edit), nullptr);
  dlg.DelRec(5);
  EXPECT_EQ(dlg.TransferControl(5), nullptr);
  dlg.reject();
}

TEST(ColumnItemsTest, TheFieldsGoInTheirColumnsOnTheColourTheFieldAfterThemNames) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    std::vector<int> Widths;
    bool Red;  // $0000FF, a Windows colour: red
  };
  for (const TCase& c : {TCase{{40, 60}, false}, TCase{{40, 60, 30}, true}}) {
    QListWidget list;
    auto* columns = new TColumnItemDelegate(c.Widths, &list);
    list.setItemDelegate(columns);
    list.addItems({QStringLiteral("A;B;C;$0000FF"), QStringLiteral("D;E;F;$0000FF")});
    list.resize(220, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect row = list.visualItemRect(list.item(0));
    const std::vector<QRect> rects = columns->ColumnRects(row);
    ASSERT_EQ(rects.size(), c.Widths.size());
    EXPECT_EQ(rects[0].left(), row.left());
    EXPECT_EQ(rects[1].left(), row.left() + 41);        // the first column's width and one
    EXPECT_EQ(rects.back().right(), row.right());       // the last one up to the right edge
    EXPECT_EQ(columns->ItemColor(list.item(0)->text()).isValid(), c.Red);
    list.setCurrentRow(1);
    const QImage shot = list.viewport()->grab().toImage();
    const QColor back = shot.pixelColor(row.right() - 2, row.center().y());
    EXPECT_EQ(back == QColor(Qt::red), c.Red) << back.name().toStdString();
    const QRect selected = list.visualItemRect(list.item(1));
    EXPECT_EQ(shot.pixelColor(selected.right() - 2, selected.center().y()), list.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(columns->LastSelectedRow(), 1);
  }
  // A width of 0 takes what the others leave: a narrow column kept on the right of a wide one.
  TColumnItemDelegate rightColumn({0, 85}, nullptr);
  const QRect row(10, 0, 400, 20);
  const std::vector<QRect> rects = rightColumn.ColumnRects(row);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].left(), row.left());
  EXPECT_EQ(rects[1].left(), rects[0].right());
  EXPECT_EQ(rects[1].right(), row.right());
  EXPECT_EQ(rects[1].width(), 86);  // the width given and one, as every column
}

// The help holds pages for a few windows only: the Help button of a dialog whose topic has none says so in plain
// words and where the pages are listed, the topic and its page only behind the box's details (they tell a user
// nothing), and no help window opens.
TEST(DialogHelpTest, TheHelpButtonOfAWindowWithoutItsPageSaysSoPlainly) {
  tarvik_testing::EnsureUiApp();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  TFormAnc dlg(nullptr, QStringLiteral("HelpWithoutPageDialog"));
  auto* layout = new QVBoxLayout(&dlg);
  dlg.AddButtonRow(layout, brOKCancel | brHelp);
  dlg.SetHelpScreen(381);
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("HelpBtn")));
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told.front().contains(QStringLiteral("There is no help page for this window"))) << told.front().toStdString();
  EXPECT_FALSE(told.front().contains(QStringLiteral("not installed"))) << told.front().toStdString();
  // The page is named within the help, never by the data folder's absolute path.
  EXPECT_TRUE(told.front().contains(QStringLiteral("Help/381.html"))) << told.front().toStdString();
  ASSERT_FALSE(RuntimeEnv().DataROPath.empty());
  EXPECT_FALSE(told.front().contains(QString::fromStdString(RuntimeEnv().DataROPath))) << told.front().toStdString();
  EXPECT_TRUE(THelpWindow::Existing() == nullptr || !THelpWindow::Instance().isVisible());
  // The box the user meets: the words, where the pages are listed; the topic and its page in its details only.
  dlg.TellHelp = {};
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("HelpBtn")));
  ASSERT_EQ(hook.Messages().size(), 1u);
  const TUiMessage& box = hook.Messages().front();
  EXPECT_TRUE(box.Text.contains(QStringLiteral("There is no help page for this window"))) << box.Text.toStdString();
  EXPECT_TRUE(box.Text.contains(UiText("UiHelpContents"))) << box.Text.toStdString();
  EXPECT_FALSE(box.Text.contains(QStringLiteral("381"))) << box.Text.toStdString();
  EXPECT_TRUE(box.Details.contains(QStringLiteral("Help/381.html"))) << box.Details.toStdString();
  dlg.reject();
}

// The help asked from a modal dialog comes over it and takes the user's input there; the dialog closed, the help
// stays open, a window of its own.
TEST(DialogHelpTest, TheHelpOfAModalDialogComesOverItAndStaysAfterIt) {
  tarvik_testing::EnsureUiApp();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  struct TBlockWatch : QObject {
    bool Blocked = false;
    bool eventFilter(QObject*, QEvent* aEvent) override {
      if (aEvent->type() == QEvent::WindowBlocked) Blocked = true;
      if (aEvent->type() == QEvent::WindowUnblocked) Blocked = false;
      return false;
    }
  } watch;
  THelpWindow::Instance().installEventFilter(&watch);
  TFormAnc dlg(nullptr, QStringLiteral("ModalWithHelpDialog"));
  auto* layout = new QVBoxLayout(&dlg);
  dlg.AddButtonRow(layout, brOKCancel | brHelp);
  dlg.SetHelpScreen(kOrientationHelpTopic);
  bool shownOver = false, blocked = true, active = false;
  tarvik_testing::WhenShownReady(dlg, [&] {
    QTest::keyClick(&dlg, Qt::Key_F1);
    THelpWindow& help = THelpWindow::Instance();
    shownOver = help.isVisible() && help.Topic() == kOrientationHelpTopic;
    QTest::qWait(50);
    blocked = watch.Blocked;
    help.activateWindow();
    active = QTest::qWaitForWindowActive(&help);
    dlg.reject();
  });
  dlg.Execute();
  EXPECT_TRUE(shownOver);
  EXPECT_FALSE(blocked);
  EXPECT_TRUE(active);
  EXPECT_TRUE(THelpWindow::Instance().isVisible());
  EXPECT_EQ(THelpWindow::Instance().parentWidget(), nullptr);
  THelpWindow::Instance().removeEventFilter(&watch);
  THelpWindow::Instance().close();
}

TEST(DialogHelpTest, EveryDialogsHelpTopicHasItsPage) {
  tarvik_testing::EnsureUiApp();
  struct TTopic {
    int Topic;
    const char* Title;
  };
  for (const TTopic& t : {TTopic{kPreferencesHelpTopic, "Preferences"}, TTopic{kOrientationHelpTopic, "Orientation"},
                          TTopic{kWorkspaceHelpTopic, "Workspace"}, TTopic{820, "A file that cannot be read"},
                          TTopic{kMeteoImportHelpTopic, "Import of meteo data"},
                          TTopic{kMeteoWebHelpTopic, "Meteo data from web services"}}) {
    QString told;
    ASSERT_TRUE(OpenHelpTopic(t.Topic, nullptr, [&told](const QString& aText) { told = aText; })) << told.toStdString();
    EXPECT_EQ(THelpWindow::Instance().Topic(), t.Topic);
    EXPECT_EQ(THelpWindow::Instance().Browser()->documentTitle(), QString::fromLatin1(t.Title));
    EXPECT_TRUE(THelpWindow::Instance().isVisible());
    THelpWindow::Instance().close();
  }
}

// The main window's Help menu lists the help's pages by their titles, each page opened from its link.
TEST(DialogHelpTest, TheMainWindowsHelpMenuListsThePages) {
  tarvik_testing::EnsureUiApp();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("help_menu_admin")));
  QMenu* help = nullptr;
  for (QAction* a : window.menuBar()->actions())
    if (a->text() == UiText("UiHelpMenu")) help = a->menu();
  ASSERT_NE(help, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(help, "HelpContentsAction"));
  THelpWindow& shown = THelpWindow::Instance();
  ASSERT_TRUE(shown.isVisible());
  const QString page = shown.Browser()->toPlainText();
  for (const char* title : {"Orientation", "Workspace", "Import of meteo data"})
    EXPECT_TRUE(page.contains(QLatin1String(title))) << title << "\n" << page.toStdString();
  // A link leads to its page.
  const QString html = shown.Browser()->toHtml();
  const qsizetype at = html.indexOf(QStringLiteral("4201.html"));
  ASSERT_GE(at, 0) << html.toStdString();
  const qsizetype from = html.lastIndexOf(QStringLiteral("href=\""), at) + 6;
  shown.Browser()->setSource(QUrl(html.mid(from, at + 9 - from)));
  EXPECT_EQ(shown.Browser()->documentTitle(), QStringLiteral("Orientation"));
  shown.close();
}

}  // namespace
}  // namespace tarvik::ui
