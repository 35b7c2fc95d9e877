/*
 * Empty when res/ exists; otherwise one line naming the working directory and how to start the
 * game.
 */
#include "game/asset_folder.h"

#include <system_error>

std::string missingAssetFolderNotice(const std::filesystem::path& workingDirectory) {
  std::error_code error;
  // The error_code overload does not throw; an unreadable path counts as missing.
  if (std::filesystem::is_directory(workingDirectory / "res", error)) return {};
  return "ZORP! found no res/ folder in its working directory " + workingDirectory.string() +
         ", so it plays without its sounds, texture and font: start it from the folder that "
         "holds res/ (as scripts/play.sh does), or install its package and type zorp.";
}
