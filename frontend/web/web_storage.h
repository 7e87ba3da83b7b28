// The page's data folder in the browser's persistent storage (IndexedDB, through the toolchain's
// IDBFS). persistent_storage.js mounts the folder and loads what an earlier visit saved before
// main() runs; this flushes the folder back after every file the game replaces, and the script
// flushes once more when the page is hidden or left, so a closed tab loses nothing saved.
#pragma once

namespace squish {

// Where the page keeps its preferences and saved slimes; persistent_storage.js mounts the same path.
inline constexpr const char* kWebDataFolder = "/squish";

// Installs the storage hook that starts a flush after each write.
void InstallWebStorageFlush();

}  // namespace squish
