/*
 * Flattens the scene into plain arrays: camera passes, sorted draw items, and the mesh draws and
 * quad vertices those items point to. Build refills them on each call: it gathers the objects,
 * orders the cameras, picks the lights, and has BuildPass append and sort one slice of items per
 * camera. Items name their draws by index, so sorting leaves the draws in place. Materials are
 * held as raw pointers, so a built list must not be used after they are gone.
 */
#include "frontend/gl/draw_list.h"

#include <algorithm>
#include <cmath>

namespace squish {

namespace {

// Clamping first makes out-of-range colours saturate: 1.7 gives 255, while 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Inverse transpose of the upper 3x3 of `m` (column-major out): the cofactor matrix over the
// determinant. A singular matrix gives the bare cofactors (normals are renormalised anyway).
void NormalMatrix(const Matrix4x4& m, float out[9], bool& mirrored) {
    const float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    const float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    const float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
    const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
    // Expands along the first row, reusing its cofactors. A negative determinant means the
    // transform mirrors, as a scale of (-1, 1, 1) does, and so reverses the triangles' winding.
    const float det = a * c00 + b * c01 + c * c02;
    mirrored = det < 0.0f;
    // A scale of (2, 1, 1) has diagonal cofactors 1, 2, 2 and determinant 2, giving 0.5, 1, 1:
    // normals shrink along the stretched axis, which keeps them perpendicular to the surface.
    const float s = std::fabs(det) > 1e-12f ? 1.0f / det : 1.0f;
    // out[col * 3 + row] = C(row, col) / det
    out[0] = c00 * s;
    out[1] = c10 * s;
    out[2] = c20 * s;
    out[3] = c01 * s;
    out[4] = c11 * s;
    out[5] = c21 * s;
    out[6] = c02 * s;
    out[7] = c12 * s;
    out[8] = c22 * s;
}

float ViewDepth(const CameraPass& pass, Vector3 world) {
    // Eye space looks down -z: the distance in front of the camera is -z.
    return -pass.view.MultiplyPoint3x4(world).z;
}

// Masking with 31 keeps the shift count in range; layer 33 is tested as layer 1.
bool InMask(const GameObject& object, int mask) { return ((1 << (object.layer & 31)) & mask) != 0; }

void PushQuad(std::vector<QuadVertex>& out, const Vector3 corner[4], float u0, float v0, float u1, float v1,
              const std::uint8_t rgba[4]) {
    // Corners: lower left, lower right, upper right, upper left.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    // Two triangles sharing the diagonal 0-2, both clockwise when the corners are seen as laid out
    // above.
    const int order[6] = {0, 3, 2, 0, 2, 1};
    for (int k : order) {
        QuadVertex q;
        q.x = corner[k].x;
        q.y = corner[k].y;
        q.z = corner[k].z;
        q.u = us[k];
        q.v = vs[k];
        q.r = rgba[0];
        q.g = rgba[1];
        q.b = rgba[2];
        q.a = rgba[3];
        out.push_back(q);
    }
}

}  // namespace

void DrawList::Build(Engine& engine, int width, int height, const FontAtlas* font) {
    width_ = width;
    height_ = height;
    passes_.clear();
    items_.clear();
    meshDraws_.clear();
    quadBatches_.clear();
    quadVertices_.clear();
    uiBatches_.clear();
    uiVertices_.clear();

    engine.FindObjectsOfType(cameras_);
    engine.FindObjectsOfType(meshRenderers_);
    engine.FindObjectsOfType(spriteRenderers_);
    engine.FindObjectsOfType(particleSystems_);
    // Only cameras are filtered here. Renderers are checked in BuildPass, since the culling mask
    // differs from camera to camera.
    std::erase_if(cameras_, [](Camera* c) { return !c->isActiveAndEnabled(); });
    // By depth, creation order among equals (an insertion sort: stable without a scratch buffer).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    CollectLights(engine);
    for (Camera* camera : cameras_) BuildPass(*camera);
    BuildInterface(engine, font);
}

void DrawList::CollectLights(Engine& engine) {
    lights_ = {};
    // The two strongest directional lights; the scene's other lights are not drawn.
    engine.FindObjectsOfType(sceneLights_);
    for (Light* light : sceneLights_) {
        if (!light->isActiveAndEnabled() || light->type != LightType::Directional) continue;
        auto strength = [&](int i) { return lights_.intensity[i] * lights_.color[i].Grayscale(); };
        const float mine = light->intensity * light->color.Grayscale();
        int slot = lights_.count;
        if (slot == LightSetup::kMaxLights) {
            // With both slots full, a light must beat the weaker one. Holding strengths 0.5 and
            // 0.8, a light of 0.6 replaces the 0.5, while another 0.5 is passed over, so a tie
            // keeps the light found earlier.
            slot = strength(0) <= strength(1) ? 0 : 1;
            if (strength(slot) >= mine) continue;
        } else {
            ++lights_.count;
        }
        lights_.towardsLight[slot] = (-light->transform().forward()).Normalized();
        lights_.color[slot] = light->color;
        lights_.intensity[slot] = light->intensity;
    }
}

void DrawList::BuildPass(Camera& camera) {
    CameraPass pass;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    // Points are column vectors, so the matrix on the right, the view, applies first.
    pass.viewProjection = pass.projection * pass.view;
    pass.position = camera.transform().position();
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    // The cameras share items_; a pass covers itemCount entries from here.
    pass.firstItem = static_cast<int>(items_.size());

    // Each object uses up 16 numbers whether or not this camera draws it, so hiding one does not
    // renumber the others. The third mesh renderer has 32 to 47, one for each material slot.
    std::uint32_t sequence = 0;
    for (MeshRenderer* r : meshRenderers_) {
        if (r->isActiveAndEnabled() && InMask(r->gameObject(), camera.cullingMask)) AddMeshRenderer(*r, pass, sequence);
        sequence += 16;
    }
    for (SpriteRenderer* r : spriteRenderers_) {
        if (r->isActiveAndEnabled() && InMask(r->gameObject(), camera.cullingMask)) AddSprite(*r, pass, sequence);
        sequence += 16;
    }
    for (ParticleSystem* p : particleSystems_) {
        if (p->isActiveAndEnabled() && InMask(p->gameObject(), camera.cullingMask)) AddParticles(*p, pass, sequence);
        sequence += 16;
    }

    // Taken only after the Add calls, because their push_backs may move the storage and invalidate
    // an earlier iterator.
    auto begin = items_.begin() + pass.firstItem;
    // The sequence settles ties: std::sort is not stable, and items of equal depth could otherwise
    // change places between frames. sortingOrder counts only among transparent items; opaque ones
    // go by depth alone within a queue.
    std::sort(begin, items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent()) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;  // back to front
        } else if (a.depth != b.depth) {
            return a.depth < b.depth;  // front to back: less overdraw
        }
        return a.sequence < b.sequence;
    });
    pass.itemCount = static_cast<int>(items_.size()) - pass.firstItem;
    passes_.push_back(pass);
}

void DrawList::AddMeshRenderer(MeshRenderer& renderer, const CameraPass& pass, std::uint32_t sequence) {
    const MeshFilter* filter = renderer.gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0 ||
        filter->sharedMesh->triangles.empty())
        return;
    MeshDraw draw;
    draw.mesh = filter->sharedMesh;
    draw.model = renderer.transform().localToWorldMatrix();
    NormalMatrix(draw.model, draw.normalMatrix, draw.mirrored);
    // One depth, taken at the centre of the bounds, serves all material slots, so slots in the
    // same queue keep their slot order through the sequence.
    const float depth = ViewDepth(pass, draw.model.MultiplyPoint3x4(draw.mesh->bounds.center));
    const auto& slots = renderer.sharedMaterials;
    // The limit of 16 matches the sequence step in BuildPass; a seventeenth slot would take the
    // next object's first number.
    for (size_t slot = 0; slot < slots.size() && slot < 16; ++slot) {
        const Material* material = slots[slot].get();
        if (!material) continue;
        draw.material = material;
        DrawItem item;
        item.kind = DrawItem::Kind::Mesh;
        item.index = static_cast<int>(meshDraws_.size());
        item.queue = material->renderQueue;
        item.sortingOrder = renderer.sortingOrder;
        item.depth = depth;
        item.sequence = sequence + static_cast<std::uint32_t>(slot);
        meshDraws_.push_back(draw);
        items_.push_back(item);
    }
}

void DrawList::AddSprite(SpriteRenderer& renderer, const CameraPass& pass, std::uint32_t sequence) {
    const Sprite* sprite = renderer.sprite.get();
    if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0.0f) return;
    const Texture2D& tex = *sprite->texture;
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const Vector2 size = sprite->worldSize();
    // The pivot is a fraction of the size and lands on the local origin: pivot (0.5, 0.5) with
    // size 2x1 spans (-1, -0.5) to (1, 0.5).
    const float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const Vector3 corner[4] = {model.MultiplyPoint3x4({x0, y0, 0}), model.MultiplyPoint3x4({x0 + size.x, y0, 0}),
                               model.MultiplyPoint3x4({x0 + size.x, y0 + size.y, 0}),
                               model.MultiplyPoint3x4({x0, y0 + size.y, 0})};
    // Turns the texel rectangle into texture coordinates: x from 64 to 128 in a texture 256 wide
    // gives u from 0.25 to 0.5. A zero dimension counts as 1 to avoid dividing by zero.
    const float tw = static_cast<float>(tex.width() > 0 ? tex.width() : 1);
    const float th = static_cast<float>(tex.height() > 0 ? tex.height() : 1);
    float u0 = sprite->rect.x / tw, u1 = sprite->rect.xMax() / tw;
    float v0 = sprite->rect.y / th, v1 = sprite->rect.yMax() / th;
    // Flipping swaps texture coordinates, not corners, so the pivot and the winding stay as they
    // were.
    if (renderer.flipX) std::swap(u0, u1);
    if (renderer.flipY) std::swap(v0, v1);
    const std::uint8_t rgba[4] = {Byte(renderer.color.r), Byte(renderer.color.g), Byte(renderer.color.b),
                                  Byte(renderer.color.a)};
    QuadBatch batch;
    batch.texture = sprite->texture;
    batch.material = renderer.sharedMaterials.empty() ? nullptr : renderer.sharedMaterials[0].get();
    batch.firstVertex = static_cast<int>(quadVertices_.size());
    PushQuad(quadVertices_, corner, u0, v0, u1, v1, rgba);
    batch.vertexCount = 6;
    DrawItem item;
    item.kind = DrawItem::Kind::Quads;
    item.index = static_cast<int>(quadBatches_.size());
    // A material can move a sprite to a later queue, but a queue below kRenderQueueTransparent is
    // raised to it, so sprites are not sorted in with earlier queues.
    item.queue =
        batch.material ? std::max(batch.material->renderQueue, kRenderQueueTransparent) : kRenderQueueTransparent;
    item.sortingOrder = renderer.sortingOrder;
    // Sorts by the pivot's depth, not that of the rectangle's centre.
    item.depth = ViewDepth(pass, model.MultiplyPoint3x4({0, 0, 0}));
    item.sequence = sequence;
    quadBatches_.push_back(batch);
    items_.push_back(item);
}

// Puts the whole system into one batch and one item. It therefore sorts against other items as a
// unit, while its particles stay in the order particles() gives them.
void DrawList::AddParticles(ParticleSystem& system, const CameraPass& pass, std::uint32_t sequence) {
    if (system.particleCount() == 0) return;
    const Matrix4x4 model = system.transform().localToWorldMatrix();
    const bool local = system.simulationSpace == ParticleSimulationSpace::Local;
    // Camera-facing: the view's right and up axes in world space (rows of the view matrix).
    const Vector3 right{pass.view.At(0, 0), pass.view.At(0, 1), pass.view.At(0, 2)};
    const Vector3 up{pass.view.At(1, 0), pass.view.At(1, 1), pass.view.At(1, 2)};
    QuadBatch batch;
    batch.material = system.material.get();
    if (batch.material) batch.texture = batch.material->mainTexture;
    batch.firstVertex = static_cast<int>(quadVertices_.size());
    for (const Particle& p : system.particles()) {
        const Vector3 c = local ? model.MultiplyPoint3x4(p.position) : p.position;
        // The size is the full edge length in world units. The system's scale moves local
        // particles apart but does not enlarge their quads.
        const float h = p.size * 0.5f;
        const Vector3 corner[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h,
                                   c - right * h + up * h};
        const std::uint8_t rgba[4] = {Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)};
        PushQuad(quadVertices_, corner, 0.0f, 0.0f, 1.0f, 1.0f, rgba);
    }
    batch.vertexCount = static_cast<int>(quadVertices_.size()) - batch.firstVertex;
    DrawItem item;
    item.kind = DrawItem::Kind::Quads;
    item.index = static_cast<int>(quadBatches_.size());
    item.queue =
        batch.material ? std::max(batch.material->renderQueue, kRenderQueueTransparent) : kRenderQueueTransparent;
    // The system's origin stands for all its particles, however far they have drifted. No
    // sortingOrder is set, so the item keeps its default.
    item.depth = ViewDepth(pass, model.MultiplyPoint3x4({0, 0, 0}));
    item.sequence = sequence;
    quadBatches_.push_back(batch);
    items_.push_back(item);
}

}  // namespace squish
