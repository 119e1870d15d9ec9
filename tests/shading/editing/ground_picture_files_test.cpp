// Pictures laid on the ground kept in the user's pictures folder: copied, used in place, renamed, never replacing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../../common/temp_folder.h"
#include "shading/editing/ground_picture_files.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

void WritePicture(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string ReadPicture(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GroundPictureFiles, CopiedUsedInPlaceOrRenamedNeverReplacing) {
  test::TTempFolder dir;
  const fs::path folder = fs::path(dir.File("UserImages"));
  const fs::path chosen = fs::path(dir.File("site")) / "plan.png";
  WritePicture(chosen, "new site plan");

  TGroundPicturePlan p = PlanGroundPicture(chosen, folder);
  EXPECT_EQ(p.Step, TGroundPictureStep::Copy);
  std::string err;
  ASSERT_TRUE(CopyGroundPicture(chosen, p.Target, err)) << err;
  // The picture now in the folder is used where it is.
  EXPECT_EQ(PlanGroundPicture(p.Target, folder).Step, TGroundPictureStep::UseInPlace);

  // Another picture of the same name: the user's picture in the folder stays as it is.
  const fs::path other = fs::path(dir.File("elsewhere")) / "plan.png";
  WritePicture(other, "another plan");
  p = PlanGroundPicture(other, folder);
  ASSERT_EQ(p.Step, TGroundPictureStep::AskNewName);
  EXPECT_FALSE(RenamedGroundPicture(folder, "plan", other).has_value());
  EXPECT_FALSE(RenamedGroundPicture(folder, "plan.png", other).has_value());
  EXPECT_FALSE(CopyGroundPicture(other, folder / "plan.png", err));
  EXPECT_EQ(ReadPicture(folder / "plan.png"), "new site plan");
  const auto renamed = RenamedGroundPicture(folder, "plan2", other);
  ASSERT_TRUE(renamed.has_value());
  EXPECT_EQ(renamed->filename(), "plan2.png");
  EXPECT_EQ(RenamedGroundPicture(folder, "../../outside", other)->parent_path(), folder);
  ASSERT_TRUE(CopyGroundPicture(other, *renamed, err)) << err;
  EXPECT_EQ(ReadPicture(*renamed), "another plan");
}

TEST(GroundPictureFiles, TenMillionPixelsTakenWithoutQuestion) {
  EXPECT_FALSE(GroundPictureNeedsConfirmation(4000, 2500));
  EXPECT_TRUE(GroundPictureNeedsConfirmation(4000, 2501));
}

// The ground points' kind by the file's extension: case and blanks around it (a non-breaking one too) do not count.
TEST(GroundPictureFiles, PointFilesKindByExtension) {
  const struct {
    const char* Path;
    tObjectSource Source;
  } cases[] = {{"/d/terrain.csv", tObjectSource::osGroundCSV},       {"/d/terrain.Csv", tObjectSource::osGroundCSV},
               {"/d/terrain.CSV ", tObjectSource::osGroundCSV},      {"/d/terrain.csv\xC2\xA0", tObjectSource::osGroundCSV},
               {"/d/terrain.txt", tObjectSource::osGroundTxt},       {"/d/terrain.xyz", tObjectSource::osGroundTxt},
               {"/d/csv", tObjectSource::osGroundTxt},               {"/d/terrain.csv.txt", tObjectSource::osGroundTxt}};
  for (const auto& c : cases) EXPECT_EQ(GroundPointsSource(c.Path), c.Source) << c.Path;
  EXPECT_FALSE(GroundPointsNeedConfirmation(300000));
  EXPECT_TRUE(GroundPointsNeedConfirmation(300001));
}

}  // namespace
}  // namespace tarvik
