// The GL half of the renderer: draws a DrawList into a RenderHost's framebuffer with the
// programs of shaders.h. Written in the common subset of desktop GL 3.3 core and GLES 3.0 /
// WebGL2.
//
// GPU copies are made on first use and kept per mesh and texture: a mesh whose version changed
// has its positions, normals and tangents rewritten once per frame (glBufferSubData; its texture
// coordinates and index buffer only when its topology version changed), a texture whose version changed is
// uploaded again. Entries of meshes and textures that are gone are released every few seconds.
// Sprite, particle and interface vertices are streamed only when they differ from the last ones.
// Draws that come out as in the frame before are kept in the still layer (still_layer.h) and
// copied under the ones that change.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gl/draw_list.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/gl.h"
#include "frontend/gl/render_host.h"
#include "frontend/gl/shaders.h"
#include "frontend/gl/still_layer.h"

namespace squish {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and makes the built-in textures; needs the host's context current.
    // `font` may be none (texts are then not drawn). `programCache`: the folder of the linked
    // programs kept between runs (program_cache.h); empty: compiled every time. False with
    // `error` on failure.
    bool Init(gl::Api api, std::unique_ptr<FontAtlas> font, std::string* error, const std::string& programCache = {});

    // Builds the draw list for `engine` at the host's size and draws it into the host.
    void RenderFrame(Engine& engine, RenderHost& host);
    // Draws an already built list into `framebuffer` (the list's size is the viewport).
    void Draw(const DrawList& list, GLuint framebuffer);

    [[nodiscard]] DrawList& drawList() { return list_; }
    [[nodiscard]] const FontAtlas* font() const { return font_.get(); }
    // Uploads so far (for tests: a mesh is uploaded once per change, not once per draw).
    [[nodiscard]] int meshUploads() const { return meshUploads_; }
    [[nodiscard]] int textureUploads() const { return textureUploads_; }
    // Uploads of sprite, particle and interface vertices: once per change, not once per frame.
    [[nodiscard]] int vertexStreams() const { return vertexStreams_; }
    // Uploads of texture coordinates: once per change of a mesh's topology, not per deformation.
    [[nodiscard]] int uvUploads() const { return uvUploads_; }
    // Off: every frame is drawn whole (to compare pictures with and without the still layer).
    void SetStillLayer(bool on) { stillLayerOn_ = on; }
    // Frames that drew the still layer (still_layer.h) into its framebuffer / copied it as it was.
    [[nodiscard]] int layerDraws() const { return layerDraws_; }
    [[nodiscard]] int layerReuses() const { return layerReuses_; }
    // Programs Init took from the program cache / built from their sources.
    [[nodiscard]] int programsLoaded() const { return programsLoaded_; }
    [[nodiscard]] int programsBuilt() const { return programsBuilt_; }

private:
    struct Program {
        GLuint id = 0;
        GLint model = -1, normalMatrix = -1, viewProj = -1, mainTexST = -1;
        GLint color = -1, mainTex = -1, cube = -1, hasCube = -1, specColor = -1, shininess = -1;
        GLint reflectivity = -1, rim = -1, wrap = -1, subsurface = -1, opacity = -1, cameraPos = -1;
        GLint lightDir = -1, lightColor = -1, skyColor = -1, groundColor = -1;
        GLint bumpMap = -1, hasBump = -1, bumpScale = -1, glow = -1, tintedEdge = -1;
        GLint screenSize = -1, coverage = -1, top = -1, bottom = -1;
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        std::uint64_t topologyVersion = 0;  // of the uploaded uv and triangles
        int vertexCount = 0;
        int indexCount = 0;
        bool hasNormals = false, hasTangents = false, hasUv = false;
        int lastUsedFrame = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        std::uint64_t version = 0;
        int lastUsedFrame = 0;
    };

    void LoadProgram(gl::ProgramKind kind);
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    void UploadMesh(GpuMesh& gpu, const Mesh& mesh);
    GLuint TextureFor(const std::shared_ptr<Texture>& texture, GLuint fallback);
    void UploadTexture2D(GpuTexture& gpu, const Texture2D& texture);
    void UploadCubemap(GpuTexture& gpu, const Cubemap& cubemap);
    void SetSampling(GLenum target, const Texture& texture, bool mips);
    // Which draws of a pass DrawPass draws: all (after the pass's clear), those of the still
    // layer (after the clear) or the others (no clear: they go over the copied layer).
    enum class Part { All, Layer, Rest };
    void DrawPass(const DrawList& list, const CameraPass& pass, Part part = Part::All,
                  const gl::StillLayer::Plan* plan = nullptr);
    // Draws the still layer of `plan` into its own framebuffer when it is not there yet and
    // copies it into `framebuffer`. False (the frame is then drawn whole) where that cannot be done.
    bool DrawWithLayer(const DrawList& list, const gl::StillLayer::Plan& plan, GLuint framebuffer);
    bool LayerTargetFor(const DrawList& list, GLuint framebuffer);
    void ReleaseLayer();
    void DrawMesh(const DrawList& list, const CameraPass& pass, const MeshDraw& draw);
    void DrawQuads(const DrawList& list, const CameraPass& pass, const QuadBatch& batch);
    void DrawInterface(const DrawList& list);
    void ReleaseUnused();

    gl::Api api_ = gl::Api::DesktopGL33;
    bool ready_ = false;
    Program programs_[gl::kProgramCount];
    std::unique_ptr<FontAtlas> font_;
    GLuint fontTexture_ = 0;
    GLuint whiteTexture_ = 0, dotTexture_ = 0, blackEnvironment_ = 0, flatNormal_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, emptyVao_ = 0;
    size_t quadCapacity_ = 0, uiCapacity_ = 0;   // vertices the streaming buffers hold
    std::vector<QuadVertex> quadHeld_, uiHeld_;  // what they hold (uploaded again only when it differs)
    float maxAnisotropy_ = 1.0f;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    DrawList list_;
    // The still layer: a framebuffer like the one drawn into (size, multisampling), made when a
    // frame first has one, released when none was used for a while.
    gl::StillLayer stillLayer_;
    GLuint layerFbo_ = 0, layerColor_ = 0, layerDepth_ = 0;
    int layerWidth_ = 0, layerHeight_ = 0, layerSamples_ = 0;
    std::uint64_t layerKey_ = 0;  // of the picture in layerFbo_; 0: none
    bool stillLayerOn_ = true;
    bool layerBroken_ = false;  // copying raised a GL error here: frames are drawn whole
    int layerUsedFrame_ = 0;
    int layerDraws_ = 0;
    int layerReuses_ = 0;
    int frame_ = 0;
    int meshUploads_ = 0;
    int textureUploads_ = 0;
    int uvUploads_ = 0;
    int vertexStreams_ = 0;
    int programsLoaded_ = 0;
    int programsBuilt_ = 0;
};

}  // namespace squish
