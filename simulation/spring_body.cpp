/*
 * Supplies a spring body's starting data: the mesh to deform, then the columns filled from its
 * vertices.
 */
#include "simulation/spring_body.h"

#include <string>

namespace squish::spring_body {

std::shared_ptr<Mesh> TakeMesh(MeshFilter* filter, const GameObject& object, std::string_view bodyType) {
    std::shared_ptr<Mesh> mesh = filter ? filter->mesh() : nullptr;
    if (!mesh)
        Log::Error(std::string(bodyType) + " on \"" + object.name +
                   "\": no mesh to deform (add a MeshFilter with a mesh); it stays still");
    return mesh;
}

// Positions start equal to the rest shape and velocities at zero, so the body begins undeformed
// and still.
void CaptureRestShape(const Mesh& mesh, Vector3Columns& rest, Vector3Columns& position, Vector3Columns& velocity) {
    rest.Assign(mesh.vertices);
    position.Assign(mesh.vertices);
    velocity.AssignZero(mesh.vertices.size());
}

}  // namespace squish::spring_body
