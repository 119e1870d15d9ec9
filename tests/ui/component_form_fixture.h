#pragma once
// The one fixture of the component dialogs' tests (PV module, inverter, battery, generator, controllers, pump ...):
// a copy of the demo tree named after the test suite, the program's price list kept and put back after each test
// (the commercial page acts on it at once), the boxes shown answered and kept (TMessageHook), and the dialog opened
// on a component as the program opens it (Prepare, then shown, filled and active).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "project/economics/price_list.h"
#include "ui/components/common/component_form.h"
#include "ui_test_app.h"

namespace tarvik_testing {

class ComponentFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureUiApp();
    const QString suite = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    fDemo = std::filesystem::path(CopyDemoTree(suite).toStdString()).parent_path();
    fPricesAtStart = tarvik::TPricingSingleton::GetInstance().PriceList;
  }
  void TearDown() override { tarvik::TPricingSingleton::GetInstance().PriceList = fPricesAtStart; }

  // Opens bDlg on the component as the program does: the pause before a read-back long enough that only leaving an
  // edit reads it back, Prepare(aArgs...) (one that answers false fails the test), then shown, filled and active.
  template <class TDialog, class... TArgs>
  void Open(TDialog& bDlg, TArgs&&... aArgs) {
    tarvik_testing::ReadBackOnlyOnLeaving(bDlg);
    if constexpr (std::is_same_v<decltype(bDlg.Prepare(std::forward<TArgs>(aArgs)...)), bool>) {
      ASSERT_TRUE(bDlg.Prepare(std::forward<TArgs>(aArgs)...));
    } else {
      bDlg.Prepare(std::forward<TArgs>(aArgs)...);
    }
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(bDlg));
  }

  // A file's bytes (to see that Cancel wrote nothing).
  static std::string FileText(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The dialog's control of that class and object name.
  template <class T>
  static T* Find(const QWidget& aDlg, const char* aName) {
    return aDlg.findChild<T*>(QLatin1String(aName));
  }

  std::filesystem::path fDemo;  // the copied demo tree (Projects, Inverters, PVModules ...)
  tarvik::TPriceList fPricesAtStart;
  // Every box the dialogs show, kept and answered (Messages.Default: Yes / OK, unless answers are queued).
  TMessageHook Messages;
  // The texts of the boxes shown, in turn.
  QStringList Boxes() const {
    QStringList t;
    for (const auto& m : Messages.Messages()) t << m.Text;
    return t;
  }
};

}  // namespace tarvik_testing
