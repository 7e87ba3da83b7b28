/*
 * Turns a prepared draw list into GL calls on one framebuffer and keeps GPU copies of the meshes
 * and textures it uses. Init must succeed first, and until then Draw returns at once. Each frame
 * clears the target, streams the quads, draws the camera passes and paints the interface over
 * them, and the copies are looked up, and refreshed if their version moved, at the moment
 * something is drawn. Items that stand still can be painted once into an offscreen layer that is
 * copied in on later frames, and when that is not possible the passes are drawn whole. Most
 * methods share the frame counter, which also decides when idle copies are dropped, and all of
 * them need the GL context to be current.
 */
#include "frontend/gl/renderer.h"

#include "frontend/gl/mip_chain.h"
#include "frontend/gl/program_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "frontend/gl/environment_map.h"
#include "frontend/gl/measure_switches.h"
#include "platform/engine.h"

namespace squish {

namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;     // GL_TEXTURE_MAX_ANISOTROPY(_EXT)
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
// The sweep runs on multiples of this number and drops what has been idle for more than this
// number, so an idle copy can live for up to twice as long. One last used in frame 1 is 239 frames
// old at frame 240 and stays until frame 480.
constexpr int kReleaseEveryFrames = 240;             // sweep of dead GPU copies, ~4 s at 60 Hz

// Slime look defaults for materials that do not set the named floats.
constexpr float kDefaultShininess = 160.0f;
constexpr float kDefaultReflectivity = 0.55f;
constexpr float kDefaultRim = 0.3f;
constexpr float kDefaultWrap = 0.45f;
constexpr float kDefaultSubsurface = 0.45f;
// Hemisphere ambient, linear light.
constexpr float kSky[3] = {0.42f, 0.42f, 0.48f};
constexpr float kGround[3] = {0.2f, 0.16f, 0.18f};

// The fallback serves only when the property is missing. A material that sets 0 gets 0.
float FloatOr(const Material& m, std::string_view name, float fallback) {
    return m.HasProperty(name) ? m.GetFloat(name) : fallback;
}

// A plain 2.2 power stands in for the exact sRGB curve: 0.5 becomes about 0.218. Input above 1 is
// cut to 1, so extra brightness has to be multiplied in afterwards, as DrawMesh does with light
// intensity.
float ToLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }

// The choice rests on a case-sensitive search in the shader's name. A name with neither word is
// drawn with the lit program.
bool UsesUnlit(const Material& m) {
    return m.shader.find("Unlit") != std::string::npos || m.shader.find("Skybox") != std::string::npos;
}

// A location of -1 means the linked program has no such uniform. GL_FALSE hands the 16 floats over
// as they are, so the matrix has to be stored column by column.
void SetMatrix4(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void SetColor(GLint location, Color c) {
    if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Expects size x size RGBA pixels with sRGB colour. The new texture stays bound on the active
// unit, and the caller has to delete it.
GLuint MakeSolidTexture(const std::uint8_t* rgba, int size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    gl::UploadMipmapped(GL_SRGB8_ALPHA8, GL_RGBA, rgba, size, size, 4, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Records the layout in the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// at that moment, so both must be bound first. Locations 1 and 2 are left out because meshes use
// them for normals and tangents. Colour bytes are normalised, so 255 arrives as 1.0.
void QuadAttributes(bool twoD) {
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, twoD ? 2 : 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
}

// Streams `vertices` into `vbo` (orphaned first, so the driver never stalls), unless they are the
// ones `held` says it holds already: sprites and the interface stand still in most frames.
// True when it uploaded.
bool Stream(GLuint vbo, const std::vector<QuadVertex>& vertices, size_t& capacity, std::vector<QuadVertex>& held) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = vertices.size() * sizeof(QuadVertex);
    // A comparison of raw bytes can at worst find a difference that does not show, such as 0.0
    // against -0.0, and that costs one needless upload.
    if (held.size() == vertices.size() && std::memcmp(held.data(), vertices.data(), bytes) == 0) return false;
    // Capacity counts vertices and never shrinks. Growing at least doubles it, so a slowly growing
    // list does not need a larger size every frame: from 100, a need for 150 gives 200, and a need
    // for 500 gives 500.
    if (vertices.size() > capacity) capacity = std::max(vertices.size(), capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(QuadVertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    // Must stay an exact copy of what the buffer holds, since the next call relies on it to skip
    // the upload.
    held = vertices;
    return true;
}

}  // namespace

// GL ignores the name 0 in its delete calls, so objects that were never made, such as the texture
// of a missing font, need no test of their own.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    const GLuint textures[] = {fontTexture_, whiteTexture_, dotTexture_, blackEnvironment_, flatNormal_};
    glDeleteTextures(5, textures);
    const GLuint buffers[] = {quadVbo_, uiVbo_};
    glDeleteBuffers(2, buffers);
    const GLuint arrays[] = {quadVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(3, arrays);
    for (Program& p : programs_) glDeleteProgram(p.id);
    ReleaseLayer();
}

bool GlRenderer::Init(gl::Api api, std::unique_ptr<FontAtlas> font, std::string* error,
                      const std::string& programCache) {
    api_ = api;
    gl::ProgramCache cache(programCache);
    for (int k = 0; k < gl::kProgramCount; ++k) {
        std::string why;
        GLuint id = cache.Program(api, static_cast<gl::ProgramKind>(k), &why);
        if (!id) {
            if (error) *error = "shader program " + std::to_string(k) + ": " + why;
            return false;
        }
        // The id has to be stored before LoadProgram, which asks this very slot for its uniform
        // locations. The loop index is both the program kind and the slot.
        programs_[k].id = id;
        LoadProgram(static_cast<gl::ProgramKind>(k));
    }
    programsLoaded_ = cache.loaded();
    programsBuilt_ = cache.built();

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeSolidTexture(white, 1);
    // A soft round dot for particles without a texture of their own.
    constexpr int kDot = 64;
    std::vector<std::uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Pixel centres are mapped to -1..1, so x = 0 gives about -0.984 and x = 63 gives
            // 0.984, which keeps the dot symmetric. Alpha falls from the centre to 0 at radius 1
            // and is then eased by 3a² - 2a³: halfway out a is 0.5, which stays 0.5 and is stored
            // as 128. The corners lie beyond radius 1 and are fully clear.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &dot[static_cast<size_t>((y * kDot + x) * 4)];
            // The colour is white even where alpha is 0, so filtering and smaller mip levels do
            // not blend a dark fringe into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    dotTexture_ = MakeSolidTexture(dot.data(), kDot);

    // Bound in place of a missing environment, so the lit program's second sampler has a valid
    // texture in every draw.
    const std::uint8_t black[4] = {0, 0, 0, 255};
    blackEnvironment_ = MakeSolidTexture(black, 1);
    // The relief of a material without a normal map: straight up in tangent space. Sampled only
    // through uHasBump = 0, so its sRGB decoding never matters.
    const std::uint8_t up[4] = {128, 128, 255, 255};
    flatNormal_ = MakeSolidTexture(up, 1);

    font_ = std::move(font);
    if (font_) {
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        // One channel per pixel, uploaded as plain linear values: this is glyph coverage, not
        // colour, so no sRGB conversion may touch it.
        gl::UploadMipmapped(GL_R8, GL_RED, font_->pixels().data(), font_->width(), font_->height(), 1, false);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    // The vertex array and its buffer are bound before QuadAttributes because the attribute
    // pointers capture them. Later draws then need to bind only the vertex array.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    QuadAttributes(false);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    QuadAttributes(true);
    // Has no attributes at all. The backdrop in DrawPass is drawn without vertex data, but a core
    // profile still demands a bound vertex array.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

#if !defined(__EMSCRIPTEN__)
    // Anisotropic filtering sharpens the tiled bodies at grazing angles on a GPU; software
    // rasterisers (llvmpipe, where tests and headless screenshots run) take tens of times longer
    // per frame with it on heavily minified textures, so they go without.
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, and a string_view must not be built from a null pointer.
    const std::string_view name = rendererName ? rendererName : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos ||
                          name.find("SwiftShader") != std::string_view::npos;
    if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        glGetFloatv(kMaxTextureMaxAnisotropy, &maxAnisotropy_);
        // A driver that offers 16 is held to 8. SetSampling turns the filter on only for a value
        // above 1.
        maxAnisotropy_ = std::min(maxAnisotropy_, 8.0f);
    }
#endif
    if (!gl::CheckErrors("renderer set-up")) {
        if (error) *error = "renderer set-up raised GL errors";
        return false;
    }
    // Set last, because Draw and the destructor take it to mean that everything above exists.
    ready_ = true;
    return true;
}

// One list of names serves all program kinds. A uniform that a program lacks gets location -1,
// which glUniform calls ignore, so many draw calls can set values without testing the location.
void GlRenderer::LoadProgram(gl::ProgramKind kind) {
    Program& p = programs_[static_cast<int>(kind)];
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.viewProj = loc("uViewProj");
    p.mainTexST = loc("uMainTexST");
    p.color = loc("uColor");
    p.mainTex = loc("uMainTex");
    p.cube = loc("uCube");
    p.hasCube = loc("uHasCube");
    p.specColor = loc("uSpecColor");
    p.shininess = loc("uShininess");
    p.reflectivity = loc("uReflectivity");
    p.rim = loc("uRim");
    p.wrap = loc("uWrap");
    p.subsurface = loc("uSubsurface");
    p.opacity = loc("uOpacity");
    p.cameraPos = loc("uCameraPos");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.skyColor = loc("uSkyColor");
    p.groundColor = loc("uGroundColor");
    p.bumpMap = loc("uBumpMap");
    p.hasBump = loc("uHasBump");
    p.bumpScale = loc("uBumpScale");
    p.glow = loc("uGlow");
    p.tintedEdge = loc("uTintedEdge");
    p.screenSize = loc("uScreenSize");
    p.coverage = loc("uCoverage");
    p.top = loc("uTop");
    p.bottom = loc("uBottom");
    glUseProgram(p.id);
    // Texture units are fixed here once, as sampler values are kept in the program: 0 for the main
    // texture, 1 for the environment, 2 for the relief. DrawMesh has to bind to the same units.
    // The program must be in use while they are set.
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (p.cube >= 0) glUniform1i(p.cube, 1);
    if (p.bumpMap >= 0) glUniform1i(p.bumpMap, 2);
    glUseProgram(0);
}

// =============================================================================================
// GPU copies
// =============================================================================================

GlRenderer::GpuMesh& GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // Copies are found by the mesh's address, and a first lookup creates an empty entry with vao
    // 0. The address alone proves nothing once a mesh is gone, which is why the owner is compared
    // as well.
    GpuMesh& gpu = meshes_[mesh.get()];
    if (gpu.vao != 0 && gpu.owner.lock() != mesh) {
        // Another mesh now lives at the address of a released one: start over.
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        gpu = {};
    }
    if (gpu.vao == 0) {
        gpu.owner = mesh;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Stamped on every use, even when nothing is uploaded, or ReleaseUnused would drop a copy that
    // is still being drawn.
    gpu.lastUsedFrame = frame_;
    if (gpu.version != mesh->version()) UploadMesh(gpu, *mesh);
    return gpu;
}

void GlRenderer::UploadMesh(GpuMesh& gpu, const Mesh& mesh) {
    // One buffer, one block per attribute: positions | normals | tangents | uv. Deforming meshes
    // rewrite the blocks in place; only a new vertex count reallocates.
    const int n = mesh.vertexCount();
    // An optional attribute counts as present only with exactly one entry per vertex. An array of
    // any other length is left out and the constant value below takes its place.
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasTangents = mesh.tangents.size() == mesh.vertices.size();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    const auto count = static_cast<size_t>(n);
    const size_t posBytes = count * sizeof(Vector3), nrmBytes = count * sizeof(Vector3);
    const size_t tanBytes = count * sizeof(Vector4), uvBytes = count * sizeof(Vector2);
    // Room is kept for all four blocks even if some are absent, so the offsets depend on the
    // vertex count alone. With tightly packed floats, 100 vertices put normals at byte 1200,
    // tangents at 2400 and uv at 4000, 4800 bytes in all.
    const size_t nrmAt = posBytes, tanAt = nrmAt + nrmBytes, uvAt = tanAt + tanBytes;
    const bool layoutChanged =
        n != gpu.vertexCount || hasNormals != gpu.hasNormals || hasTangents != gpu.hasTangents || hasUv != gpu.hasUv;

    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    if (layoutChanged) {
        // Only reserves storage, and whatever the buffer held is lost. That is why a changed
        // layout also forces the uv block and the indices to be sent again below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvAt + uvBytes), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        // The enabled flag belongs to the vertex array, but the constant value belongs to the
        // context and is shared by all vertex arrays. This works because each location gets the
        // same fallback for every mesh.
        auto attribute = [](GLuint location, bool present, GLint size, size_t offset, const float* fallback) {
            if (present) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offset));
            } else {
                glDisableVertexAttribArray(location);
                glVertexAttrib4fv(location, fallback);
            }
        };
        const float up[4] = {0, 1, 0, 0}, tangent[4] = {1, 0, 0, 1}, zero[4] = {0, 0, 0, 0};
        attribute(1, hasNormals, 3, nrmAt, up);
        attribute(2, hasTangents, 4, tanAt, tangent);
        attribute(3, hasUv, 2, uvAt, zero);
        gpu.vertexCount = n;
        gpu.hasNormals = hasNormals;
        gpu.hasTangents = hasTangents;
        gpu.hasUv = hasUv;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(posBytes), mesh.vertices.data());
    if (hasNormals)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(nrmAt), static_cast<GLsizeiptr>(nrmBytes),
                        mesh.normals.data());
    if (hasTangents)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(tanAt), static_cast<GLsizeiptr>(tanBytes),
                        mesh.tangents.data());
    // Texture coordinates and triangles change only with the mesh's topology version (SetUVs,
    // SetTriangles, MarkChanged): a deforming mesh rewrites its positions, normals and tangents
    // every frame and leaves these where they are.
    const bool topologyChanged = layoutChanged || gpu.topologyVersion != mesh.topologyVersion();
    if (hasUv && topologyChanged) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uvAt), static_cast<GLsizeiptr>(uvBytes), mesh.uv.data());
        ++uvUploads_;
    }

    const int indices = static_cast<int>(mesh.triangles.size());
    if (indices != gpu.indexCount || topologyChanged) {
        // Bound while the mesh's vertex array is bound, so the vertex array remembers it and
        // DrawMesh need not bind the indices itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                     mesh.triangles.data(), GL_STATIC_DRAW);
        gpu.indexCount = indices;
    }
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.version = mesh.version();
    gpu.topologyVersion = mesh.topologyVersion();
    ++meshUploads_;
}

// Applies to the texture bound to `target` on the active unit. Without mips the minifying filter
// must be a plain one, since a mipmap filter would make the texture incomplete. Bilinear takes the
// nearest mip level and trilinear blends two. Magnifying never uses mips.
void GlRenderer::SetSampling(GLenum target, const Texture& texture, bool mips) {
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (texture.filterMode) {
        case FilterMode::Point:
            minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear: minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear: minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (maxAnisotropy_ > 1.0f && mips && texture.filterMode != FilterMode::Point)
        glTexParameterf(target, kTextureMaxAnisotropy, maxAnisotropy_);
}

void GlRenderer::UploadTexture2D(GpuTexture& gpu, const Texture2D& texture) {
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows run from the bottom in both the texture and GL, so they go up as they are.
    const GLint internal = texture.linear ? GL_RGBA8 : GL_SRGB8_ALPHA8;
    const bool mips = texture.mipChain();
    auto upload = [&](const void* rgba) {
        const auto* bytes = static_cast<const std::uint8_t*>(rgba);
        if (mips)
            gl::UploadMipmapped(internal, GL_RGBA, bytes, texture.width(), texture.height(), 4, !texture.linear);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, internal, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bytes);
    };
    // Byte pixels win when there are any, and the float image is read only when they are empty.
    if (!texture.pixels32().empty()) {
        upload(texture.pixels32().data());
    } else {
        // Float images are rare (effects); filterable float formats are optional in GLES 3.
        std::vector<Color32> bytes(texture.pixelsFloat().size());
        // Values outside 0..1 are cut off, the rest are rounded: 0.5 gives 127.5 and is stored as
        // 128.
        auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (size_t i = 0; i < bytes.size(); ++i) {
            const Color c = texture.pixelsFloat()[i];
            bytes[i] = {b(c.r), b(c.g), b(c.b), b(c.a)};
        }
        upload(bytes.data());
    }
    SetSampling(GL_TEXTURE_2D, texture, mips);
    gpu.version = texture.version();
    ++textureUploads_;
}

void GlRenderer::UploadCubemap(GpuTexture& gpu, const Cubemap& cubemap) {
    // Drawn as a latitude-longitude 2-D texture (see environment_map.h): 4 x 2 faces' worth of
    // texels keeps the detail of the faces around the horizon.
    const int width = std::max(4, cubemap.size() * 4), height = std::max(2, cubemap.size() * 2);
    // Four side faces span the full turn, so faces of 256 texels give a 1024 x 512 picture. The
    // lower limits keep it at 4 x 2 or more.
    std::vector<Color32> pixels;
    CubemapToLatLong(cubemap, width, height, pixels);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    gl::UploadMipmapped(GL_SRGB8_ALPHA8, GL_RGBA, reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height,
                        4, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);  // azimuth wraps around
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = cubemap.version();
    ++textureUploads_;
}

// Returns the fallback for a null or empty texture, otherwise the id of an up-to-date copy. An
// upload binds the texture on whichever unit is active, so callers select their unit first and
// then bind the returned id, which also settles the binding when no upload took place.
GLuint GlRenderer::TextureFor(const std::shared_ptr<Texture>& texture, GLuint fallback) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return fallback;
    GpuTexture& gpu = textures_[texture.get()];
    // As in MeshFor, a new texture may live at the address of a released one, and the old copy
    // must not be shown for it.
    if (gpu.id != 0 && gpu.owner.lock() != texture) {
        glDeleteTextures(1, &gpu.id);
        gpu = {};
    }
    if (gpu.id == 0) {
        gpu.owner = texture;
        glGenTextures(1, &gpu.id);
    }
    gpu.lastUsedFrame = frame_;
    if (gpu.version != texture->version()) {
        if (const auto* t2 = dynamic_cast<const Texture2D*>(texture.get()))
            UploadTexture2D(gpu, *t2);
        else if (const auto* cube = dynamic_cast<const Cubemap*>(texture.get()))
            UploadCubemap(gpu, *cube);
    }
    return gpu.id;
}

// Drops copies whose owner is gone and those not used for a while. A living mesh or texture loses
// nothing by it, since MeshFor and TextureFor make a new copy on the next use. Items seen only
// through a reused layer are not drawn, so their copies age and go too, while the layer keeps
// their picture.
void GlRenderer::ReleaseUnused() {
    if (layerFbo_ != 0 && frame_ - layerUsedFrame_ > kReleaseEveryFrames) ReleaseLayer();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastUsedFrame > kReleaseEveryFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastUsedFrame > kReleaseEveryFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// =============================================================================================
// Drawing
// =============================================================================================

void GlRenderer::RenderFrame(Engine& engine, RenderHost& host) {
    // The list is built at the host's pixel size, which Draw then reads back from the list for the
    // viewport and the layer.
    list_.Build(engine, host.width(), host.height(), font_.get());
    Draw(list_, host.drawFramebuffer());
}

void GlRenderer::Draw(const DrawList& list, GLuint framebuffer) {
    if (!ready_) return;
    // Advanced before anything is drawn, so every copy used in this frame carries its number.
    ++frame_;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, list.width(), list.height());
    // glClear obeys the scissor box and the colour and depth masks, so they are reset first, or
    // parts of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // All passes share this one buffer, so it is filled once before any of them, and DrawQuads
    // picks its range by first vertex.
    if (!list.quadVertices().empty() && Stream(quadVbo_, list.quadVertices(), quadCapacity_, quadHeld_))
        ++vertexStreams_;
    bool drawn = false;
    if (stillLayerOn_ && !layerBroken_ && !gl::Measure().noCache) {
        const gl::StillLayer::Plan& plan = stillLayer_.Decide(list);
        if (plan.items > 0) drawn = DrawWithLayer(list, plan, framebuffer);
    }
    // Also reached when DrawWithLayer gives up, so a frame whose layer fails is still drawn in
    // full.
    if (!drawn) {
        layerKey_ = 0;  // a layer kept across a frame without it could hold assets that are gone
        for (const CameraPass& pass : list.passes()) DrawPass(list, pass);
    }
    // Comes after all passes because the interface ignores depth and is covered by whatever is
    // drawn later.
    DrawInterface(list);

    glBindVertexArray(0);
    glUseProgram(0);
    // Runs after drawing, so nothing this frame still needs can be deleted.
    if (frame_ % kReleaseEveryFrames == 0) ReleaseUnused();
    gl::CheckErrors("frame");
}

// Makes sure a layer exists that matches the frame's size, sample count and formats, and returns
// false when the frame has to be drawn without one. A multisampled GLES target is refused for this
// call only, while unsuitable formats or a failed framebuffer set layerBroken_, which keeps Draw
// from trying again. `framebuffer` is bound again on return.
bool GlRenderer::LayerTargetFor(const DrawList& list, GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // GLES and WebGL cannot copy into a multisampled framebuffer.
    if (api_ == gl::Api::GLES30 && samples > 0) return false;
    if (layerFbo_ != 0 && layerWidth_ == list.width() && layerHeight_ == list.height() && layerSamples_ == samples)
        return true;
    // This also clears the layer's key, so a newly made layer is drawn before it is first copied.
    ReleaseLayer();
    // A multisampled copy needs identical formats: the layer takes those of the framebuffer.
    const bool window = framebuffer == 0;
    auto size = [&](GLenum attachment, GLenum what) {
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &bits);
        return bits;
    };
    constexpr GLenum kBackLeft = 0x0402;  // GL_BACK_LEFT: desktop GL's name, not in the GLES headers
    // The default framebuffer names its attachments differently from an offscreen one, and its
    // colour buffer differs again between GLES and desktop GL.
    const GLenum colorAt = window ? (api_ == gl::Api::GLES30 ? GL_BACK : kBackLeft) : GL_COLOR_ATTACHMENT0;
    const GLenum depthAt = window ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    const GLenum stencilAt = window ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    const GLint red = size(colorAt, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
    const GLint alpha = size(colorAt, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    const GLint depth = size(depthAt, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil = size(stencilAt, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    // The result is not used. A size that could not be read stays 0, and the tests below decide
    // what that means.
    gl::CheckErrors("still layer formats");
    GLenum colorFormat = 0, depthFormat = 0;
    // Only exact matches are taken: 8-bit colour with 8 or 0 bits of alpha, and depth of 24/8,
    // 24/0 or 16/0 with stencil. Anything else leaves a format at 0 and the layer is refused.
    if (red == 8) colorFormat = alpha == 8 ? GL_RGBA8 : alpha == 0 ? GL_RGB8 : 0;
    if (depth == 24) depthFormat = stencil == 8 ? GL_DEPTH24_STENCIL8 : stencil == 0 ? GL_DEPTH_COMPONENT24 : 0;
    if (depth == 16 && stencil == 0) depthFormat = GL_DEPTH_COMPONENT16;
    if (colorFormat == 0 || depthFormat == 0) {
        Log::Info("renderer: no still layer for a framebuffer of " + std::to_string(red) + "/" + std::to_string(alpha) +
                  " colour, " + std::to_string(depth) + "/" + std::to_string(stencil) + " depth bits");
        layerBroken_ = true;
        return false;
    }
    glGenRenderbuffers(1, &layerColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, layerColor_);
    // A sample count of 0 gives ordinary single-sample storage, so one call covers both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, list.width(), list.height());
    glGenRenderbuffers(1, &layerDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, layerDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, list.width(), list.height());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &layerFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, layerColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, layerDepth_);
    // Asked while the layer is still bound, because the check looks at the bound framebuffer.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!complete || !gl::CheckErrors("still layer framebuffer")) {
        Log::Info("renderer: the still layer's framebuffer cannot be made; frames are drawn whole");
        ReleaseLayer();
        layerBroken_ = true;
        return false;
    }
    layerWidth_ = list.width();
    layerHeight_ = list.height();
    layerSamples_ = samples;
    return true;
}

// May be called when no layer exists. Key 0 marks a layer without a picture, so a plan must not
// use 0 as its key.
void GlRenderer::ReleaseLayer() {
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
    const GLuint buffers[] = {layerColor_, layerDepth_};
    glDeleteRenderbuffers(2, buffers);
    layerFbo_ = layerColor_ = layerDepth_ = 0;
    layerWidth_ = layerHeight_ = layerSamples_ = 0;
    layerKey_ = 0;
}

// Passes before plan.wholePasses lie entirely in the layer, the pass at that index is split, and
// later ones are drawn on top. With three passes and wholePasses = 1, a new layer gets pass 0
// whole and the still part of pass 1. After the copy come the rest of pass 1 and all of pass 2. An
// unchanged key skips the first half.
bool GlRenderer::DrawWithLayer(const DrawList& list, const gl::StillLayer::Plan& plan, GLuint framebuffer) {
    if (!LayerTargetFor(list, framebuffer)) return false;
    const auto& passes = list.passes();
    const size_t whole = static_cast<size_t>(plan.wholePasses);
    layerUsedFrame_ = frame_;
    if (layerKey_ != plan.key) {
        // The viewport set by Draw still fits, as the layer has the same size as the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (size_t p = 0; p < passes.size() && p <= whole; ++p)
            DrawPass(list, passes[p], p < whole ? Part::All : Part::Layer, &plan);
        layerKey_ = plan.key;
        ++layerDraws_;
    } else {
        ++layerReuses_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layerFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDepthMask(GL_TRUE);
    // Depth is copied along with colour so that the remaining items are hidden correctly by those
    // in the layer. The two rectangles are equal because a multisampled copy cannot scale, and
    // depth allows only GL_NEAREST.
    glBlitFramebuffer(0, 0, list.width(), list.height(), 0, 0, list.width(), list.height(),
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!gl::CheckErrors("still layer copy")) {
        // A window's own framebuffer may have another depth format: draw whole from now on.
        Log::Info("renderer: the still layer cannot be copied into this framebuffer; frames are drawn whole");
        ReleaseLayer();
        layerBroken_ = true;
        // Wipes whatever the failed copy left, since Draw now paints all passes into this
        // framebuffer.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    for (size_t p = whole; p < passes.size(); ++p)
        DrawPass(list, passes[p], p == whole ? Part::Rest : Part::All, &plan);
    return true;
}

// Part::All draws every item, Part::Layer those the plan marks as still, and Part::Rest the
// others. The depth mask must be on at entry for the clears to reach the depth buffer.
void GlRenderer::DrawPass(const DrawList& list, const CameraPass& pass, Part part, const gl::StillLayer::Plan* plan) {
    const gl::StillLayer::Plan* layer = part == Part::All ? nullptr : plan;
    // The rest of a split pass must not clear anything: its background and the depth of its still
    // items have just been copied in.
    switch (part == Part::Rest ? CameraClearFlags::Nothing : pass.clearFlags) {
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            const Program& p = programs_[static_cast<int>(gl::ProgramKind::Background)];
            glUseProgram(p.id);
            const Color c = pass.background;
            // A soft studio backdrop from the camera's colour: lighter above, deeper below.
            glUniform3f(p.top, c.r + (1.0f - c.r) * 0.35f, c.g + (1.0f - c.g) * 0.35f, c.b + (1.0f - c.b) * 0.35f);
            // A channel of 0.4 becomes 0.4 + 0.6 * 0.35 = 0.61 at the top and 0.32 at the bottom.
            glUniform3f(p.bottom, c.r * 0.8f, c.g * 0.8f, c.b * 0.8f);
            // With the depth test off GL writes no depth either, so the backdrop leaves the
            // cleared depth as it is and cannot hide anything.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        }
        case CameraClearFlags::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one later in the list shows.
    glDepthFunc(GL_LEQUAL);
    for (int k = 0; k < pass.itemCount; ++k) {
        const size_t at = static_cast<size_t>(pass.firstItem + k);
        // The marks are indexed by position in the whole list, not within the pass. The layer part
        // skips unmarked items and the rest part skips marked ones, so each item is drawn in
        // exactly one of the two.
        if (layer && (layer->inLayer[at] != 0) != (part == Part::Layer)) continue;
        const DrawItem& item = list.items()[at];
        if (item.transparent()) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent items are tested against depth but do not write it, so one cannot block
            // another drawn after it.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (item.kind == DrawItem::Kind::Mesh) {
            if (!gl::Measure().noMesh) DrawMesh(list, pass, list.meshDraws()[static_cast<size_t>(item.index)]);
        } else if (!gl::Measure().noQuads) {
            DrawQuads(list, pass, list.quadBatches()[static_cast<size_t>(item.index)]);
        }
    }
    // The last item may have switched depth writes off, and the next pass could not clear its
    // depth buffer.
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMesh(const DrawList& list, const CameraPass& pass, const MeshDraw& draw) {
    const Material& mat = *draw.material;
    const bool unlit = UsesUnlit(mat) || gl::Measure().noLit;
    const Program& p = programs_[static_cast<int>(unlit ? gl::ProgramKind::Unlit : gl::ProgramKind::Lit)];
    GpuMesh& gpu = MeshFor(draw.mesh);
    // Checked after MeshFor, because the index count is known only once the mesh has been
    // uploaded.
    if (gpu.indexCount == 0) return;

    glUseProgram(p.id);
    SetMatrix4(p.model, draw.model);
    SetMatrix4(p.viewProj, pass.viewProjection);
    if (p.normalMatrix >= 0) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, draw.normalMatrix);
    glUniform4f(p.mainTexST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                mat.mainTextureOffset.y);
    // The lit program takes the colour in linear light (one conversion here, not one per pixel).
    if (unlit)
        SetColor(p.color, mat.color);
    else if (p.color >= 0)
        glUniform4f(p.color, std::pow(std::max(mat.color.r, 0.0f), 2.2f), std::pow(std::max(mat.color.g, 0.0f), 2.2f),
                    std::pow(std::max(mat.color.b, 0.0f), 2.2f), mat.color.a);
    if (p.opacity >= 0) glUniform1f(p.opacity, mat.transparent() ? 0.0f : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(mat.mainTexture, whiteTexture_));

    if (!unlit) {
        const std::shared_ptr<Texture> cube = mat.GetTexture("_Cube");
        const bool hasCube = cube && dynamic_cast<const Cubemap*>(cube.get());
        glActiveTexture(GL_TEXTURE1);
        // The target is GL_TEXTURE_2D even for a cubemap, because UploadCubemap stores it as a
        // latitude-longitude picture. A texture of another type under "_Cube" counts as none.
        glBindTexture(GL_TEXTURE_2D, hasCube ? TextureFor(cube, blackEnvironment_) : blackEnvironment_);
        glActiveTexture(GL_TEXTURE0);
        glUniform1f(p.hasCube, hasCube ? 1.0f : 0.0f);
        // Relief: the material's own "_BumpMap", else the one that belongs to its main texture.
        std::shared_ptr<Texture> bump = mat.GetTexture("_BumpMap");
        if (!bump && mat.mainTexture) bump = mat.mainTexture->normalMap;
        const bool hasBump = bump && dynamic_cast<const Texture2D*>(bump.get());
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, hasBump ? TextureFor(bump, flatNormal_) : flatNormal_);
        glActiveTexture(GL_TEXTURE0);
        glUniform1f(p.hasBump, hasBump ? 1.0f : 0.0f);
        glUniform1f(p.bumpScale, FloatOr(mat, "_BumpScale", 1.0f));
        glUniform1f(p.glow, FloatOr(mat, "_Glow", 0.0f));
        glUniform1f(p.tintedEdge, FloatOr(mat, "_TintedEdge", 0.0f));
        const Color highlight =
            mat.HasProperty("_SpecColor") ? mat.GetColor("_SpecColor") : Color{0.9f, 0.9f, 0.9f, 1.0f};
        glUniform3f(p.specColor, ToLinear(highlight.r), ToLinear(highlight.g), ToLinear(highlight.b));
        // Kept at 1 or more, whatever the material says.
        glUniform1f(p.shininess, std::max(1.0f, FloatOr(mat, "_Shininess", kDefaultShininess)));
        glUniform1f(p.reflectivity, FloatOr(mat, "_Reflectivity", kDefaultReflectivity));
        glUniform1f(p.rim, FloatOr(mat, "_Rim", kDefaultRim));
        glUniform1f(p.wrap, FloatOr(mat, "_Wrap", kDefaultWrap));
        glUniform1f(p.subsurface, FloatOr(mat, "_Subsurface", kDefaultSubsurface));
        glUniform3f(p.cameraPos, pass.position.x, pass.position.y, pass.position.z);
        const LightSetup& lights = list.lights();
        float dirs[LightSetup::kMaxLights * 3], colors[LightSetup::kMaxLights * 3];
        // All slots are sent every time. Those past lights.count get colour 0 and so add no light,
        // whatever direction they hold.
        for (int i = 0; i < LightSetup::kMaxLights; ++i) {
            const bool on = i < lights.count;
            dirs[i * 3 + 0] = lights.towardsLight[i].x;
            dirs[i * 3 + 1] = lights.towardsLight[i].y;
            dirs[i * 3 + 2] = lights.towardsLight[i].z;
            // The colour is authored in sRGB; intensity scales linear light.
            const Color c = lights.color[i];
            const float k = on ? lights.intensity[i] : 0.0f;
            // Intensity is applied after the conversion and its clamp, so the result may exceed 1:
            // a channel of 0.5 at intensity 2 gives about 0.435, and a channel of 1 gives 2.
            colors[i * 3 + 0] = ToLinear(c.r) * k;
            colors[i * 3 + 1] = ToLinear(c.g) * k;
            colors[i * 3 + 2] = ToLinear(c.b) * k;
        }
        glUniform3fv(p.lightDir, LightSetup::kMaxLights, dirs);
        glUniform3fv(p.lightColor, LightSetup::kMaxLights, colors);
        glUniform3f(p.skyColor, kSky[0], kSky[1], kSky[2]);
        glUniform3f(p.groundColor, kGround[0], kGround[1], kGround[2]);
    }

    // Set for every mesh, because quads, the backdrop and the interface switch culling off.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are clockwise seen from the front (platform/mesh.h); a mirroring scale flips that.
    glFrontFace(draw.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Relies on Draw having streamed the vertices and on DrawPass having set blending and depth. A
// batch without a material is tinted white, and one without a texture shows the soft dot.
void GlRenderer::DrawQuads(const DrawList&, const CameraPass& pass, const QuadBatch& batch) {
    if (batch.vertexCount == 0) return;
    const Program& p = programs_[static_cast<int>(gl::ProgramKind::Quad)];
    glUseProgram(p.id);
    SetMatrix4(p.viewProj, pass.viewProjection);
    SetColor(p.color, batch.material ? batch.material->color : Color::White());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture, dotTexture_));
    // Quads have no back side here: they show whichever way they face.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
}

}  // namespace squish
namespace squish {

// Batches are painted in list order with no depth test, so a later one covers an earlier one. With
// no batches the buffer and GL state are left alone.
void GlRenderer::DrawInterface(const DrawList& list) {
    if (list.uiBatches().empty()) return;
    if (Stream(uiVbo_, list.uiVertices(), uiCapacity_, uiHeld_)) ++vertexStreams_;
    const Program& p = programs_[static_cast<int>(gl::ProgramKind::Ui)];
    glUseProgram(p.id);
    glUniform2f(p.screenSize, static_cast<float>(list.width()), static_cast<float>(list.height()));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    for (const UiBatch& batch : list.uiBatches()) {
        if (batch.vertexCount == 0) continue;
        // Without a font texture a text batch takes the ordinary path, with its own texture or
        // plain white.
        const bool text = batch.text && fontTexture_ != 0;
        glUniform1f(p.coverage, text ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, text ? fontTexture_ : TextureFor(batch.texture, whiteTexture_));
        glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
    }
    // Depth writes are switched back on because depth clears obey this mask.
    glDepthMask(GL_TRUE);
}

}  // namespace squish
