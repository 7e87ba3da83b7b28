/*
 * Finds, writes and reads the player's save file, turning a slime container into text and back. A
 * load sorts its outcome into Loaded, Nothing or Failed, and on Failed the code writes nothing, so
 * the caller can tell a damaged file from an absent one.
 */
#include "slimes/save_slime_data.h"

#include "platform/engine.h"
#include "platform/storage.h"

namespace squish {

std::string SaveSlimeData::PersistentDataPath() { return JoinPath(Engine::Current().dataFolder(), kFileName); }

bool SaveSlimeData::SaveCharacter(const UserSlimes& data, const std::string& path) {
    return WriteTextFile(path, WriteUserSlimes(data));
}

SaveSlimeData::LoadResult SaveSlimeData::LoadCharacter(const std::string& path) {
    LoadResult result;
    const WholeFile file = ReadWholeFile(path, kMaxFileBytes);
    if (file.status == WholeFile::Status::Missing) {
        // The outcome of this write does not change the result: status keeps its default, Nothing.
        SaveCharacter(UserSlimes{}, path);
        return result;
    }
    if (file.status == WholeFile::Status::Failed) {
        Log::Error("Cannot load save file " + path + ": " + file.error);
        result.status = LoadResult::Status::Failed;
        return result;
    }
    std::string_view body = file.text;
    // Done before the emptiness test and the parse, so the parser gets text without the mark.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.empty()) return result;

    std::string error;
    std::optional<UserSlimes> slimes = ReadUserSlimes(body, error);
    if (!slimes) {
        Log::Error("Cannot load save file " + path + ": " + error);
        result.status = LoadResult::Status::Failed;
        return result;
    }
    result.status = LoadResult::Status::Loaded;
    result.slimes = std::move(*slimes);
    return result;
}

}  // namespace squish
