// Linked shader programs kept between runs: the driver's program binary of each program, in the
// data folder's "cache" folder ("program-<n>-p<processors>.bin"), so a later start skips compiling
// and linking.
//
// A file holds a small header (its layout version, the driver's binary format and a 64-bit key
// of the driver's vendor, renderer and version strings, the processors the process may use and the
// program's full sources) and the
// binary. A file whose key does not match (another driver, changed sources), that is cut short,
// or that the driver refuses, is rebuilt from the sources and written again, with one log line
// naming the file. Without a folder, or on a GL without program binaries (WebGL2), every program
// is compiled as before.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/gl/gl.h"
#include "frontend/gl/shaders.h"

namespace squish::gl {

class ProgramCache {
public:
    // `folder`: where the binaries live (created on the first write); empty: no cache.
    explicit ProgramCache(std::string folder) : folder_(std::move(folder)) {}

    // The linked program of `kind`: from its cached binary when that is good, else built from the
    // sources (and cached). 0, with `error`, only when the sources do not build.
    [[nodiscard]] GLuint Program(Api api, ProgramKind kind, std::string* error);

    [[nodiscard]] std::string PathOf(ProgramKind kind) const;
    // Programs this cache gave from a binary / built from sources (for tests and the profile).
    [[nodiscard]] int loaded() const { return loaded_; }
    [[nodiscard]] int built() const { return built_; }

private:
    [[nodiscard]] GLuint Load(const std::string& path, std::uint64_t key);
    void Store(const std::string& path, std::uint64_t key, GLuint program);

    std::string folder_;
    int loaded_ = 0;
    int built_ = 0;
};

// The cache folder of a data folder ("<data>/cache"); empty for none.
[[nodiscard]] std::string ProgramCacheFolder(const std::string& dataFolder);

// The key of a program: the driver's strings and both stages' full sources.
[[nodiscard]] std::uint64_t ProgramKey(Api api, ProgramKind kind);

}  // namespace squish::gl
