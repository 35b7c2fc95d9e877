/*
 * Checks missingAssetFolderNotice against three folders made under the test temp directory. A
 * folder holding a res directory gets an empty string. An empty folder, and one where res is a
 * plain file, each get a one-line notice naming the folder and mentioning "type zorp".
 */
#include "game/asset_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(AssetFolder, OnlyAWorkingDirectoryWithoutAResFolderGetsTheOneLineNotice) {
  const fs::path base = fs::path(::testing::TempDir()) / "zorp_asset_folder";
  // Removing the folder first keeps leftovers from an earlier run from changing the cases.
  fs::remove_all(base);
  fs::create_directories(base / "with_res" / "res");
  fs::create_directories(base / "empty");
  fs::create_directories(base / "res_is_a_file");
  // res exists here only as a file, so the check must need a directory, not just the name.
  std::ofstream(base / "res_is_a_file" / "res") << "not a folder";

  EXPECT_EQ(missingAssetFolderNotice(base / "with_res"), "");
  for (const char* name : {"empty", "res_is_a_file"}) {
    SCOPED_TRACE(name);
    const std::string notice = missingAssetFolderNotice(base / name);
    EXPECT_NE(notice.find("no res/ folder"), std::string::npos) << notice;
    EXPECT_NE(notice.find((base / name).string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("type zorp"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line, newline added by the caller";
  }
  fs::remove_all(base);
}

}  // namespace
