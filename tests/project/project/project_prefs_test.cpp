// Reading and constructing projects leave the program-wide settings alone (batch runs read projects on worker
// threads); opening a project by name is the user's act and records it as the last project.
#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/project/project.h"
#include "project/project_fakes.h"
#include "util/text/units.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ProjectSettings, ReadingLeavesThePreferences) {
  const bool own = !InitVar;
  if (own) InitVar = std::make_unique<TInitVar>();
  InitVar->NomFProjet = "Kept.PRJ";
  TProjet p;
  p.Comment = "Batch";
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  TProjet r;
  r.LoadMeteoOnRead = false;
  auto in = TDOSStr::FromString(out->Text());
  r.Read(*in);
  EXPECT_EQ(r.Comment, "Batch");
  EXPECT_EQ(InitVar->NomFProjet, "Kept.PRJ");
  // Nor do the display units change with a new project (a batch run builds one per variant).
  const bool ownUnits = !GlobalUnits;
  if (ownUnits) GlobalUnits = std::make_unique<TUnits>();
  GlobalUnits->PCNDec = 3;
  TProjet fresh(true);
  EXPECT_EQ(GlobalUnits->PCNDec, 3);
  if (ownUnits) GlobalUnits.reset();

  testing::TempFolder dir;
  ASSERT_TRUE(p.WriteObj("Opened.PRJ", dir.str()).HasNoErrorOrWarning());
  std::shared_ptr<TProjet> opened;
  LoadProject(dir.str() + "Opened", opened);
  EXPECT_EQ(InitVar->NomFProjet, "Opened.PRJ");
  SetCurrentProject(nullptr);
  if (own) InitVar.reset();
}

}  // namespace
}  // namespace tarvik
