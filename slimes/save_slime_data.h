// The save file "CharacterData.txt" of the player's slimes: where it is, loading and saving.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "slimes/user_slime_data.h"

namespace squish {

class SaveSlimeData : public Component {
public:
    static constexpr std::string_view kFileName = "CharacterData.txt";
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;  // 16 MiB: a larger file is damage

    // Full path of the save file, shared by all. Every scene that loads or saves slimes sets it
    // at start-up to PersistentDataPath(); it keeps its value across scene changes.
    static inline std::string dataPath;

    // What a load found.
    struct LoadResult {
        enum class Status {
            Loaded,   // `slimes` holds the file's container (always a list and a selected record)
            Nothing,  // no file (an empty container was written) or a file without text
            Failed,   // the file was refused, could not be read or does not parse; logged, left as is
        };
        Status status = Status::Nothing;
        UserSlimes slimes;

        [[nodiscard]] bool loaded() const { return status == Status::Loaded; }
        // The operation that asked for the load must stop here.
        [[nodiscard]] bool failed() const { return status == Status::Failed; }
    };

    // The running engine's data folder joined with "CharacterData.txt".
    [[nodiscard]] static std::string PersistentDataPath();

    // Writes `data` in the file's text form (see user_slime_data.h) in place of the file at
    // `path`, through a flushed temporary file and a rename: a failed write leaves the old file
    // whole. False, with one error line naming the file, when the write fails.
    static bool SaveCharacter(const UserSlimes& data, const std::string& path);
    // No file at `path`: writes a new, empty container there and gives Nothing. A file without
    // text (a byte-order mark alone counts as none): Nothing, the file stays as it is. A FIFO, a
    // device, a folder or a file over kMaxFileBytes (a link is followed) is refused unread.
    // Otherwise the parsed container, or Failed with one error line naming the file.
    static LoadResult LoadCharacter(const std::string& path);
    static bool SaveSlimes(const UserSlimes& userSlimes) { return SaveCharacter(userSlimes, dataPath); }
    static LoadResult LoadSlimes() { return LoadCharacter(dataPath); }

    void Start() override { dataPath = PersistentDataPath(); }
};

}  // namespace squish
