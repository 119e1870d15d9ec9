#pragma once
// The pages of a component dialog that are the tabs of its page control, each a widget named as the dialog and its
// other pages find it ("MainParamTab", "BasicTab" ...) and texting itself (SetTextLanguage, Caption): the grid
// inverter's and the PV module's pages.
#include <vector>

#include <QSignalBlocker>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace tarvik::ui {

class TComponentForm;
class TTransferController;

// One page (tab) of such a dialog, and what its dialog asks of every page. A page builds its widgets in its
// constructor, registers its bindings in DefVar (once, when the dialog opens), shows the component in StoreVar
// (while it is the page in front, at every refresh of the dialog) and sets its texts in SetTextLanguage. The
// dialog's own page class (TGridInverterPage, TPVModulePage) adds its component and its own questions.
class TComponentPage : public QWidget {
 public:
  // aName: the page's object name, by which the dialog and the other pages find it.
  TComponentPage(TComponentForm& aForm, const QString& aName);

  TTransferController& Controller() const;

  // The tab's caption (in SetTextLanguage's language).
  virtual QString Caption() const = 0;
  virtual void DefVar() {}
  virtual void StoreVar() {}
  virtual void SetTextLanguage() {}
  // After a value the user changed, before the refresh.
  virtual void OnVariableChanged() {}
  // The page has just become the one in front (before the dialog's refresh).
  virtual void OnEnter() {}
  // The dialog's component was replaced by a pasted line: the page's own fields taken from it again (before the
  // dialog's refresh).
  virtual void AfterPaste() {}
  // The help topic F1 opens on this page.
  virtual int HelpTopic() const { return 0; }
  // Whether this page is the one in front of its dialog's page control.
  bool IsActive() const;

 private:
  TComponentForm& fOwner;
};

// Every page a tab of aTabs, in the order of aPages (the page control owns them then).
template <class TPage>
void AddComponentPages(QTabWidget* aTabs, const std::vector<TPage*>& aPages) {
  for (TPage* p : aPages) aTabs->addTab(p, p->objectName());
}

// The page of that object name (null: none).
template <class TPage>
TPage* ComponentPageNamed(const std::vector<TPage*>& aPages, const QString& aObjectName) {
  for (TPage* p : aPages)
    if (p->objectName() == aObjectName) return p;
  return nullptr;
}

// The first page of class T (null: none).
template <class T, class TPage>
T* ComponentPageOfKind(const std::vector<TPage*>& aPages) {
  for (TPage* p : aPages)
    if (auto* t = dynamic_cast<T*>(p)) return t;
  return nullptr;
}

// The page in front (null: none, or none of the dialog's pages).
template <class TPage>
TPage* ComponentActivePage(const QTabWidget* aTabs) {
  return dynamic_cast<TPage*>(aTabs->currentWidget());
}

// aPage brought to the front, its tab shown first if the dialog had hidden it; nothing for a page of no tab.
inline void ComponentSetActivePage(QTabWidget* aTabs, QWidget* aPage) {
  const int i = aTabs->indexOf(aPage);
  if (i < 0 || i == aTabs->currentIndex()) return;
  if (!aTabs->isTabVisible(i)) aTabs->setTabVisible(i, true);
  aTabs->setCurrentIndex(i);
}

// The dialog opening: every page's bindings registered (DefVar, in the order of aPages), then the page named
// aFirstName put in front without the page control's signal (the dialog enters it itself once it is set up).
template <class TPage>
void OpenComponentPages(QTabWidget* aTabs, const std::vector<TPage*>& aPages, const QString& aFirstName) {
  for (TPage* p : aPages) p->DefVar();
  if (TPage* first = ComponentPageNamed(aPages, aFirstName)) {
    const QSignalBlocker block(aTabs);
    aTabs->setCurrentWidget(first);
  }
}

// aActive (null: none of the dialog's pages) has come to the front of aForm: a paste's reading findings are kept
// only while the page named aFindingsPage is (the page a paste brings forward), the page is entered with no control
// as the sender, and the dialog, once filled, shown again.
void EnterComponentPage(TComponentForm& aForm, TComponentPage* aActive, const char* aFindingsPage);

// Every page's texts and its tab's caption in the current language.
template <class TPage>
void TextComponentPages(QTabWidget* aTabs, const std::vector<TPage*>& aPages) {
  for (TPage* p : aPages) {
    p->SetTextLanguage();
    aTabs->setTabText(aTabs->indexOf(p), p->Caption());
  }
}

}  // namespace tarvik::ui
