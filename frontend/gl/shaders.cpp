#include "frontend/gl/shaders.h"

#include <vector>

namespace squish::gl {

namespace {

// Shader text joined from pieces at compile time (a function shared by two stages).
template <size_t N>
struct Joined {
    char text[N]{};
    [[nodiscard]] constexpr std::string_view view() const { return {text, N - 1}; }
};

template <size_t... Sizes>
consteval auto Join(const char (&... pieces)[Sizes]) {
    Joined<(Sizes + ...) - sizeof...(Sizes) + 1> out;
    size_t at = 0;
    auto append = [&](const char* piece, size_t size) {
        for (size_t i = 0; i + 1 < size; ++i) out.text[at++] = piece[i];
    };
    (append(pieces, Sizes), ...);
    return out;
}

// Latitude-longitude coordinates of unit direction `d` (environment_map.h's layout), by
// polynomials: atan to about 2e-4 rad, asin to about 7e-5 rad (hundredths of a texel of the
// largest environment), for a fraction of the built-in functions' cost on a software rasteriser.
constexpr char kLatLong[] = R"(
vec2 LatLong(vec3 d) {
    float ax = abs(d.x), az = abs(d.z);
    float t = min(ax, az) / max(max(ax, az), 1e-20);
    float t2 = t * t;
    float angle = ((-0.0464964749 * t2 + 0.15931422) * t2 - 0.327622764) * t2 * t + t;
    if (ax > az) angle = 1.57079633 - angle;
    if (d.z < 0.0) angle = 3.14159265 - angle;
    if (d.x < 0.0) angle = -angle;
    float y = clamp(abs(d.y), 0.0, 1.0);
    float elevation = 1.57079633 - sqrt(1.0 - y) * (1.5707288 + y * (-0.2121144 + y * (0.074261 - 0.0187293 * y)));
    if (d.y < 0.0) elevation = -elevation;
    return vec2(angle * 0.15915494 + 0.5, elevation * 0.31830989 + 0.5);
}
)";

// ---------------------------------------------------------------------------------------------
// Meshes. Attributes: 0 position, 1 normal, 2 tangent, 3 uv. Every vertex stage declares
// gl_Position invariant so layered materials drawn by different programs meet the same depth.
// ---------------------------------------------------------------------------------------------
constexpr std::string_view kMeshVertex = R"(
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;  // tiling (xy) and offset (zw)
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vTangent;  // world tangent (xyz) and handedness (w)
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// The lit meshes' vertex stage: the mesh stage plus the environment's diffuse light, looked up
// per vertex in the blurriest useful level (it changes too slowly across a surface to need a
// lookup per pixel).
constexpr auto kLitVertex = Join(R"(
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;  // tiling (xy) and offset (zw)
uniform sampler2D uCube;
uniform float uHasCube;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vTangent;  // world tangent (xyz) and handedness (w)
out vec2 vUv;
out vec3 vAmbientEnv;  // the environment's light from around the normal, linear
)",
                                 kLatLong, R"(
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vAmbientEnv = vec3(0.0);
    if (uHasCube > 0.5) {
        vec3 n = vNormal;
        float len2 = dot(n, n);
        if (len2 > 1e-20) vAmbientEnv = textureLod(uCube, LatLong(n * inversesqrt(len2)), 6.0).rgb * 0.8;
    }
    gl_Position = uViewProj * world;
}
)");

// Wet, soft slime. All lighting is in linear light; colours arrive in sRGB and textures are
// decoded by the sampler (sRGB formats). Terms:
//  - wrapped diffuse (light bleeds past the terminator, as in a translucent body), with the
//    unlit side turning a deeper, more saturated shade of the body (light that travelled through
//    it) instead of grey,
//  - a sharp Blinn-Phong glint plus a broad soft sheen, in the specular colour,
//  - Schlick fresnel: cubemap reflections and a rim light grow towards grazing angles; the
//    brightest parts of the 8-bit environment are expanded so soft boxes read as wet highlights,
//  - a filmic shoulder so highlights reach white without flattening the body, then sRGB out.
// Surface relief comes from a tangent-space normal map ("_BumpMap", or the one that belongs to
// the main texture) on the mesh's own tangents, which the soft bodies recompute as they move,
// so grooves and flakes stay on the skin while it dents. "_Glow" lets the body shine by itself
// (slimes under a dark light); "_TintedEdge" turns rim and reflections into the specular colour
// (a slime that glows at its edges).
constexpr auto kLitFragment = Join(R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec3 vAmbientEnv;
uniform vec4 uColor;          // main colour: rgb linear, alpha as authored
uniform sampler2D uMainTex;
uniform sampler2D uCube;      // "_Cube" as a latitude-longitude picture (environment_map.h)
uniform float uHasCube;       // 1 when "_Cube" is set
uniform vec3 uSpecColor;      // "_SpecColor", linear
uniform float uShininess;     // Blinn-Phong exponent ("_Shininess")
uniform float uReflectivity;  // strength of the environment ("_Reflectivity")
uniform float uRim;           // rim light strength ("_Rim")
uniform float uWrap;          // diffuse wrap 0..1 ("_Wrap")
uniform float uSubsurface;    // subsurface glow ("_Subsurface")
uniform float uOpacity;       // 1 opaque; decoration layers take alpha from colour x texture
uniform vec3 uCameraPos;
uniform vec3 uLightDir[2];    // towards each light, unit
uniform vec3 uLightColor[2];  // linear colour x intensity
uniform vec3 uSkyColor;       // ambient from above, linear
uniform vec3 uGroundColor;    // ambient from below, linear
uniform sampler2D uBumpMap;   // tangent-space normals, linear
uniform float uHasBump;       // 1 when there is a normal map
uniform float uBumpScale;     // relief strength ("_BumpScale", 1 = as drawn)
uniform float uGlow;          // self-lit share of the body colour ("_Glow")
uniform float uTintedEdge;    // 0..1: rim and reflections in the specular colour ("_TintedEdge")
layout(location = 0) out vec4 fragColor;

)",
                                   kLatLong, R"(

// Environment radiance: near-white texels stand for lamps far brighter than white.
vec3 Environment(vec3 dir) {
    vec3 env;
    if (uHasCube > 0.5) {
        // An explicit level: the azimuth seam would make implicit derivatives jump.
        env = textureLod(uCube, LatLong(dir), 0.0).rgb;
    } else {
        float up = dir.y * 0.5 + 0.5;
        env = mix(uGroundColor * 1.4, uSkyColor * 1.6, smoothstep(0.2, 0.8, up));
        vec3 key = normalize(vec3(-0.45, 0.62, -0.65));
        env = mix(env, vec3(1.0), smoothstep(0.93, 0.965, dot(dir, key)));
    }
    float peak = max(env.r, max(env.g, env.b));
    return env * (1.0 + 6.0 * smoothstep(0.86, 1.0, peak));
}

void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec3 albedo = uColor.rgb * tex.rgb;
    float alpha = uColor.a * tex.a;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasBump > 0.5) {
        vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
        if (dot(t, t) > 1e-10) {
            t = normalize(t);
            vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
            vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
            m.xy *= uBumpScale;
            n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
        }
    }
    vec3 v = normalize(uCameraPos - vWorldPos);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    // Powers of the grazing term by products: pow() is a log and an exp per pixel.
    float edge = 1.0 - ndv;
    float edge2 = edge * edge;
    float edge3 = edge2 * edge;
    float edge5 = edge3 * edge2;

    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    if (uHasCube > 0.5) ambient = mix(ambient, vAmbientEnv, 0.5);
    // Deep body colour: light that has crossed the jelly comes out saturated.
    vec3 deep = albedo * mix(vec3(1.0), albedo * 1.6, uSubsurface);
    vec3 body = deep * ambient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        vec3 l = uLightDir[i];
        float ndl = dot(n, l);
        float wrapped = clamp((ndl + uWrap) / (1.0 + uWrap), 0.0, 1.0);
        // Lit side in the body's own colour, the wrapped terminator in the deep colour.
        body += mix(deep, albedo, clamp(ndl * 1.5, 0.0, 1.0)) * uLightColor[i] * wrapped;
        // Back light shining through thin edges.
        float behind = clamp(dot(-v, l), 0.0, 1.0);
        behind *= behind;
        body += deep * uLightColor[i] * (behind * behind * edge2 * uSubsurface * 2.0);
        vec3 h = normalize(l + v);
        // The glint and the sheen share one logarithm.
        float logNdh = log2(max(dot(n, h), 1e-8));
        float glint = exp2(logNdh * uShininess) * (uShininess + 8.0) / 50.0;
        float sheen = exp2(logNdh * uShininess * 0.06) * 0.08;
        specular += uLightColor[i] * (glint + sheen) * smoothstep(-0.05, 0.15, ndl);
    }

    float fresnel = 0.04 + 0.96 * edge5;
    vec3 r = reflect(-v, n);
    vec3 reflection = Environment(r) * mix(0.07, 1.0, fresnel) * uReflectivity;
    vec3 rim = (uSkyColor * 1.5 + albedo) * edge3 * uRim;
    reflection = mix(reflection, reflection * uSpecColor * 0.5, uTintedEdge);
    rim = mix(rim, uSpecColor * (edge5 * 3.0 * uRim), uTintedEdge);

    vec3 color = body * (1.0 - fresnel * uReflectivity * 0.6) + specular * uSpecColor + reflection + rim;
    color += albedo * uGlow;
    // Filmic shoulder: linear below ~0.6, rolls off towards 1 for the brightest highlights.
    color = color / (1.0 + max(color - 0.6, 0.0) * 0.7);
    color = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
    float a = 1.0;
    if (uOpacity < 0.5) {
        // Highlights stay on clear parts of a decoration layer, as on wet glaze.
        float gloss = dot(specular * uSpecColor + reflection, vec3(0.33));
        a = clamp(alpha + gloss * alpha, 0.0, 1.0);
    }
    fragColor = vec4(color, a);
}
)");

constexpr std::string_view kUnlitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uOpacity;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    // The sampler decodes sRGB; re-encode so the picture shows its authored colours.
    vec3 c = pow(tex.rgb, vec3(1.0 / 2.2)) * uColor.rgb;
    fragColor = vec4(c, uOpacity < 0.5 ? tex.a * uColor.a : 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// Quads in world space (sprites, particles): attributes 0 position, 3 uv, 4 colour.
// ---------------------------------------------------------------------------------------------
constexpr std::string_view kQuadVertex = R"(
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 c = vec4(pow(tex.rgb, vec3(1.0 / 2.2)), tex.a) * vColor * uColor;
    fragColor = c;
}
)";

// ---------------------------------------------------------------------------------------------
// Interface: positions in pixels (origin lower left), attributes 0 position (xy), 3 uv, 4 colour.
// ---------------------------------------------------------------------------------------------
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;  // px
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform float uCoverage;  // 1: the texture is a text coverage atlas (red channel = alpha)
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    if (uCoverage > 0.5) {
        fragColor = vec4(vColor.rgb, vColor.a * tex.r);
    } else {
        fragColor = vec4(pow(tex.rgb, vec3(1.0 / 2.2)), tex.a) * vColor;
    }
}
)";

// ---------------------------------------------------------------------------------------------
// Background: one full-screen triangle, no attributes.
// ---------------------------------------------------------------------------------------------
constexpr std::string_view kBackgroundVertex = R"(
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vScreen = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr std::string_view kBackgroundFragment = R"(
in vec2 vScreen;
uniform vec3 uTop;     // sRGB
uniform vec3 uBottom;  // sRGB
layout(location = 0) out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vScreen.y);
    vec2 c = vScreen - vec2(0.5, 0.55);
    float vignette = 1.0 - dot(c, c) * 0.35;
    fragColor = vec4(mix(uBottom, uTop, t) * vignette, 1.0);
}
)";

GLuint Compile(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderSource SourceOf(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::Lit: return {kLitVertex.view(), kLitFragment.view()};
        case ProgramKind::Unlit: return {kMeshVertex, kUnlitFragment};
        case ProgramKind::Quad: return {kQuadVertex, kQuadFragment};
        case ProgramKind::Ui: return {kUiVertex, kUiFragment};
        case ProgramKind::Background: return {kBackgroundVertex, kBackgroundFragment};
    }
    return {};
}

std::string WithVersion(Api api, std::string_view body) {
    std::string out = api == Api::GLES30 ? "#version 300 es\n" : "#version 330 core\n";
    out += "precision highp float;\nprecision highp int;\n";
    out += body;
    return out;
}

GLuint BuildProgram(Api api, ProgramKind kind, std::string* error) {
    const ShaderSource src = SourceOf(kind);
    GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(api, src.vertex), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, WithVersion(api, src.fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
#if !defined(__EMSCRIPTEN__)
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);  // for the program cache
#endif
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
}

}  // namespace squish::gl
