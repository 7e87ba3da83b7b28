/*
 * Steps the engine at a fixed time step through the frame driver, then writes a plain-text
 * snapshot of the end state: the scene, the time played and each object with its place, mesh and
 * component count.
 */
#include <iomanip>
#include <ostream>

#include "app/app.h"
#include "platform/render.h"

namespace squish {

void RunHeadlessDemo(Engine& engine, FrameDriver& driver, int frames, std::ostream& out) {
    out << "squish (headless demo, built without a front end)\n";
    out << "scene " << engine.activeScene().name << " (build index " << engine.activeScene().buildIndex << ")\n";
    constexpr float kFrameTime = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i)
        if (!driver.RunFrame(kFrameTime)) break;  // a replay that ran out
    // The count comes from the engine, not from `frames`, because a quit request or an ended
    // replay can stop the loop early.
    out << "ran " << engine.time.frameCount << " frames, " << std::fixed << std::setprecision(2) << engine.time.time
        << " s of game time; now in scene " << engine.activeScene().name << "\n";
    for (GameObject* object : engine.Objects()) {
        const Vector3 p = object->transform().position();
        // `std::fixed` is still set on `out` from the line above the loop, so 1.5 prints as 1.50.
        out << "  " << object->name << (object->activeInHierarchy() ? "" : " (inactive)") << " at ("
            << std::setprecision(2) << p.x << ", " << p.y << ", " << p.z << ")";
        if (const auto* filter = object->GetComponent<MeshFilter>(); filter && filter->sharedMesh)
            out << ", mesh " << filter->sharedMesh->name << " with " << filter->sharedMesh->vertexCount()
                << " vertices";
        const size_t n = object->components().size();
        out << ", " << n << (n == 1 ? " component\n" : " components\n");
    }
}

}  // namespace squish
