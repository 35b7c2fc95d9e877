#pragma once

#include <filesystem>
#include <string>

// The game reads its assets from res/ under its working directory. Started anywhere else it
// still runs, only silent and without its texture and font; this one line says why and what
// to do. Empty when the directory holds a res/ folder.
std::string missingAssetFolderNotice(const std::filesystem::path& workingDirectory);
