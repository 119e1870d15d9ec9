#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../../common/temp_folder.h"
#include "../shading_log_capture.h"
#include "import_fixtures.h"
#include "shading/import/import_common.h"
#include "shading/import/scene_import.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

// Every 3D reader takes regular files only: a link to an endless device would fill the memory, a pipe would block
// the import for ever, a file beyond the limit would be held whole. Each is refused before a byte is read, the
// message saying what is read; the scene is left as it was.
TEST(ImportFileKinds, OnlyRegularFilesWithinTheLimitAreRead) {
  test::TTempFolder dir;
  const std::string limit = std::to_string(ImportFileLimitBytes() >> 20) + " MiB";
  ASSERT_EQ(limit, "256 MiB");
  for (const char* ext : {".dae", ".pvc", ".3ds", ".h2p", ".csv", ".txt"}) {
    struct Case {
      std::string name;
      std::string what;
    };
    const std::string fifo = dir.File(std::string("pipe") + ext);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.File(std::string("zero") + ext);
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string folder = dir.File(std::string("folder") + ext);
    std::filesystem::create_directory(folder);
    // Sparse: a byte past the limit takes no room on the disk.
    const std::string large = dir.File(std::string("large") + ext);
    test::WriteTextFile(large, "x");
    std::filesystem::resize_file(large, uintmax_t(ImportFileLimitBytes()) + 1);
    const Case cases[] = {{large, "larger than " + limit},
                          {folder, "not a regular file"},
                          {zero, "not a regular file"},
                          {fifo, "not a regular file"}};
    for (const Case& c : cases) {
      TShdScene scene;
      TImportError err;
      EXPECT_FALSE(ImportFileIntoScene(c.name, std::nullopt, scene, err)) << c.name;
      EXPECT_EQ(err.File, c.name);
      EXPECT_NE(err.Message.find(c.what), std::string::npos) << c.name << ": " << err.Message;
      EXPECT_NE(err.Message.find(limit), std::string::npos) << c.name << ": " << err.Message;
      EXPECT_TRUE(scene.Objects().empty()) << c.name;
    }
  }
  // A link to a regular file is read as that file.
  test::WriteTextFile(dir.File("ground.csv"), "0;0;0\n10;0;0\n0;10;0\n10;10;1\n");
  std::filesystem::create_symlink(dir.File("ground.csv"), dir.File("link.csv"));
  TShdScene scene;
  TImportError err;
  EXPECT_TRUE(ImportFileIntoScene(dir.File("link.csv"), std::nullopt, scene, err)) << err.Text();
  EXPECT_EQ(scene.Objects().size(), 1u);
}

// A Helios ground beyond what the views and the shading can take is cut down on reading; a file imported outside
// the desktop says so in the log as a warning (the command line prints it).
TEST(ImportFileKinds, AHugeHeliosGroundCutDownIsToldInTheLog) {
  test::TTempFolder dir;
  std::string h2p = "START\nDGM\n";
  for (int i = 0; i < 166668; ++i) {
    const std::string x = std::to_string(i);
    h2p += x + ",0,0;" + x + ",1,0;" + x + ".5,0,1\n";
  }
  test::WriteTextFile(dir.File("huge.h2p"), h2p + "END\n");
  shading_test::TLogCapture log("huge_helios");
  TShdScene scene;
  TImportError err;
  ASSERT_TRUE(ImportFileIntoScene(dir.File("huge.h2p"), std::nullopt, scene, err)) << err.Text();
  // The texts of the languages are not loaded here: the entry is known by its place and level.
  const std::string text = log.Text();
  const size_t at = text.find("|ImportFileIntoScene");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t lineStart = text.rfind('\n', at) + 1;
  EXPECT_EQ(text.compare(lineStart + 8, 6, "|Warn|"), 0) << text.substr(lineStart, at - lineStart);
  EXPECT_NE(text.find("H3DSimplify", at), std::string::npos) << text.substr(at);
}

}  // namespace
}  // namespace tarvik
