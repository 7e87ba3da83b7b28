// The renderer's shader programs, written once in GLSL ES 3.00; the #version line (and the
// precision lines, which desktop GL ignores) are put in front per target.
#pragma once

#include <string>
#include <string_view>

#include "frontend/gl/gl.h"

namespace squish::gl {

enum class ProgramKind {
    Lit,         // meshes: wet, soft slime lighting (the default for every material)
    Unlit,       // meshes: main texture x colour, no lighting (backdrops)
    Quad,        // sprites and particles: texture x colour x vertex colour, world space
    Ui,          // interface: screen space, texture (or coverage for text) x vertex colour
    Background,  // full-screen gradient for cameras that clear to a sky
};
inline constexpr int kProgramCount = 5;

struct ShaderSource {
    std::string_view vertex;
    std::string_view fragment;
};
[[nodiscard]] ShaderSource SourceOf(ProgramKind kind);

// "#version 330 core" or "#version 300 es" plus precision lines, then `body`.
[[nodiscard]] std::string WithVersion(Api api, std::string_view body);

// Compiles and links one program; 0 (and `error` has the info log) on failure. Attribute
// locations are fixed in the sources (layout qualifiers).
[[nodiscard]] GLuint BuildProgram(Api api, ProgramKind kind, std::string* error);

}  // namespace squish::gl
