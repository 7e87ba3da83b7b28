#include <iomanip>
#include <ostream>

#include "app/app.h"
#include "platform/render.h"

namespace squish {

namespace {

// How far the mesh has moved from the rest shape a renderer would show (mean vertex offset).
float MeanOffset(const Mesh& now, const Mesh& rest) {
    if (now.vertices.size() != rest.vertices.size() || now.vertices.empty()) return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < now.vertices.size(); ++i) sum += (now.vertices[i] - rest.vertices[i]).Magnitude();
    return static_cast<float>(sum / static_cast<double>(now.vertices.size()));
}

}  // namespace

void RunHeadlessDemo(Engine& engine, int frames, std::ostream& out) {
    out << "squish (headless demo, built without a front end)\n";
    out << "scene " << engine.activeScene().name << " (build index " << engine.activeScene().buildIndex << ")\n";
    constexpr float kFrameTime = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.RunFrame(kFrameTime);
    out << "ran " << engine.time.frameCount << " frames, " << std::fixed << std::setprecision(2) << engine.time.time
        << " s of game time; now in scene " << engine.activeScene().name << "\n";
    for (GameObject* object : engine.Objects()) {
        const Vector3 p = object->transform().position();
        out << "  " << object->name << (object->activeInHierarchy() ? "" : " (inactive)") << " at (" << std::setprecision(2)
            << p.x << ", " << p.y << ", " << p.z << ")";
        if (const auto* filter = object->GetComponent<MeshFilter>(); filter && filter->sharedMesh)
            out << ", mesh " << filter->sharedMesh->name << " with " << filter->sharedMesh->vertexCount() << " vertices";
        out << ", " << object->components().size() << " components\n";
    }
    (void)MeanOffset;
}

}  // namespace squish
