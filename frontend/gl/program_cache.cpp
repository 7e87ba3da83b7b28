#include "frontend/gl/program_cache.h"

#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/engine.h"
#include "platform/storage.h"

namespace squish::gl {

namespace {

#if !defined(__EMSCRIPTEN__)
constexpr char kMagic[4] = {'S', 'Q', 'P', 'B'};
constexpr std::uint32_t kLayout = 1;  // bump when the header below changes
#endif

struct Header {
    char magic[4];
    std::uint32_t layout;
    std::uint64_t key;
    std::uint32_t format;  // the driver's binary format (GLenum)
    std::uint32_t bytes;   // length of the binary that follows
};

void Mix(std::uint64_t& h, std::string_view bytes) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;  // 64-bit FNV-1a
    }
    h ^= 0xff;  // separates the parts, so "ab"+"c" and "a"+"bc" differ
    h *= 0x100000001b3ull;
}

std::string_view GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? std::string_view(s) : std::string_view();
}

bool HasProgramBinaries() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

// The processors this process may run on. The software driver's binaries depend on it (it sizes
// its threads by them) though none of its strings says so: a binary made under another CPU
// affinity is refused.
int UsableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

std::uint64_t ProgramKey(Api api, ProgramKind kind) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    Mix(h, GlString(GL_VENDOR));
    Mix(h, GlString(GL_RENDERER));
    Mix(h, GlString(GL_VERSION));
    Mix(h, std::to_string(UsableProcessors()));
    const ShaderSource src = SourceOf(kind);
    Mix(h, WithVersion(api, src.vertex));
    Mix(h, WithVersion(api, src.fragment));
    return h;
}

std::string ProgramCacheFolder(const std::string& dataFolder) {
    return dataFolder.empty() ? std::string() : JoinPath(dataFolder, "cache");
}

std::string ProgramCache::PathOf(ProgramKind kind) const {
    // One file per processor count, so runs under different affinities (a pinned benchmark, an
    // unpinned game) each keep theirs instead of rebuilding the other's.
    return JoinPath(folder_, "program-" + std::to_string(static_cast<int>(kind)) + "-p" +
                                 std::to_string(UsableProcessors()) + ".bin");
}

GLuint ProgramCache::Program(Api api, ProgramKind kind, std::string* error) {
    const bool cached = !folder_.empty() && HasProgramBinaries();
    const std::uint64_t key = cached ? ProgramKey(api, kind) : 0;
    const std::string path = cached ? PathOf(kind) : std::string();
    if (cached) {
        if (const GLuint program = Load(path, key)) {
            ++loaded_;
            return program;
        }
    }
    const GLuint program = BuildProgram(api, kind, error);
    if (!program) return 0;
    ++built_;
    if (cached) Store(path, key, program);
    return program;
}

GLuint ProgramCache::Load(const std::string& path, std::uint64_t key) {
#if defined(__EMSCRIPTEN__)
    (void)path;
    (void)key;
    return 0;
#else
    const WholeFile file = ReadWholeFile(path);
    if (file.status == WholeFile::Status::Missing) return 0;
    auto stale = [&](const char* why) -> GLuint {
        Log::Info("shader cache " + path + ": " + why + "; rebuilt from the sources");
        return 0;
    };
    if (file.status != WholeFile::Status::Read) return stale(file.error.c_str());
    Header h{};
    if (file.text.size() < sizeof h) return stale("cut short");
    std::memcpy(&h, file.text.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.layout != kLayout) return stale("not a program cache");
    if (h.key != key) return stale("made by another driver or from other sources");
    if (file.text.size() - sizeof h != h.bytes) return stale("cut short");
    const GLuint program = glCreateProgram();
    glProgramBinary(program, h.format, file.text.data() + sizeof h, static_cast<GLsizei>(h.bytes));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {}
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return stale("refused by the driver");
#endif
}

void ProgramCache::Store(const std::string& path, std::uint64_t key, GLuint program) {
#if defined(__EMSCRIPTEN__)
    (void)path;
    (void)key;
    (void)program;
#else
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.layout = kLayout;
    h.key = key;
    std::string bytes(sizeof h + static_cast<size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof h);
    if (written <= 0) return;
    h.format = format;
    h.bytes = static_cast<std::uint32_t>(written);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.resize(sizeof h + static_cast<size_t>(written));
    if (!EnsureFolder(folder_)) return;
    (void)WriteTextFile(path, bytes);  // a failed write logs its line; the program still works
#endif
}

}  // namespace squish::gl
