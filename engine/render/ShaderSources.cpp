/*
 * Assembles the GLSL text of the engine's GPU programs from shared pieces, so that one set of
 * sources serves both desktop OpenGL and OpenGL ES 3 or WebGL 2. A ShaderProgram value picks a row
 * of kRecipes, which names a vertex text and up to three fragment parts. The two source functions
 * put the dialect's preamble first and append the row's texts. The stages meet by varying name and
 * type, so a changed output has to change in the fragment parts that read it too.
 */
#include "engine/render/ShaderSources.h"

#include <array>

namespace engine {
namespace {

// A mat4 attribute fills four locations, so iModel takes 3 to 6 and iColor starts at 7. For the
// normal, a scale of 2 along x gives s2.x = 4, and 2 / 4 leaves the inverse scale of one half;
// this holds for rotation and scale but not for shear. The 1e-12 floor avoids dividing by zero
// when an axis is scaled to 0.
constexpr std::string_view kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
layout(location = 9) in vec4 iSeeThrough;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
out float vSeeThrough;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  mat3 m = mat3(iModel);
  // The inverse transpose of rotation times scale is the matrix divided by the squared scale.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vSeeThrough = iSeeThrough.x;
  // Looking the shadow up a little off the surface keeps a surface from shadowing itself.
  vLight = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Shared by the lit fragment programs: the sun with a four-tap shadow lookup, and the darkening
// down a pit.
constexpr std::string_view kLighting = R"(
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uShadowTexel;
uniform float uGroundY;
uniform float uPitDepth;
float shadowAt(vec4 lp) {
  vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  // Outside the map nothing is in shadow (WebGL 2 has no border colour to say so).
  if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
  vec2 o = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
  return s * 0.25;
}
vec3 shade(vec3 albedo, vec3 n, vec4 lp) {
  float ndl = max(dot(n, -uLightDir), 0.0);
  float lit = (uShadows == 1 && ndl > 0.0) ? shadowAt(lp) : 1.0;
  // A little more ambient from the sky than from the sides keeps box faces apart in the shade.
  vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
  return albedo * (ambient + uLightColor * ndl * lit);
}
float pitShade(float y) {
  if (uPitDepth <= 0.0 || y >= uGroundY) return 1.0;
  return 1.0 - 0.85 * smoothstep(0.0, uPitDepth, uGroundY - y);
}
)";

// What the mesh vertex program hands every lit fragment program, and their one output.
constexpr std::string_view kSurfaceInputs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
out vec4 fragColor;
)";

constexpr std::string_view kMeshFragment = R"(
uniform sampler2D uTexture;
uniform int uLit;
in float vSeeThrough;
// An ordered 4 x 4 threshold: dropping the pixels under the see-through share spreads the holes evenly.
float screenDoor(vec2 p) {
  const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0,
                                13.0, 5.0);
  ivec2 i = ivec2(mod(p, 4.0));
  return (m[i.x + i.y * 4] + 0.5) / 16.0;
}
void main() {
#ifdef SCREEN_DOOR
  if (screenDoor(gl_FragCoord.xy) < vSeeThrough) discard;
#endif
  vec4 c = texture(uTexture, vUv) * vColor;
  vec3 rgb = uLit == 1 ? shade(c.rgb, normalize(vNormal), vLight) : c.rgb;
  fragColor = vec4(rgb * pitShade(vWorld.y), c.a);
}
)";

// Each texel of uOpenings is one opening, with its centre in world xz as xy and its radius as z,
// so uOpeningCount must not exceed the texture's width. With radius 5 the band is 0.8 wide:
// brightness is 0.6 at the rim, 0.8 at distance 0.4 and full from 0.8 on. Taking the minimum keeps
// overlapping bands from darkening twice. The texture is laid out by world position, so vUv is
// unused.
constexpr std::string_view kGroundFragment = R"(
uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
uniform sampler2D uOpenings;
uniform int uOpeningCount;
void main() {
  vec2 p = vWorld.xz;
  float rim = 1.0;
  for (int i = 0; i < uOpeningCount; ++i) {
    vec4 o = texelFetch(uOpenings, ivec2(i, 0), 0);
    float d = distance(p, o.xy) - o.z;
    if (d < 0.0) discard;
    // A soft dark band round the edge makes the cut read as a drop rather than a painted circle.
    float band = 0.12 * o.z + 0.2;
    rim = min(rim, mix(0.6, 1.0, smoothstep(0.0, band, d)));
  }
  vec4 c = texture(uTexture, p * uTextureScale + uTextureOffset) * vColor;
  fragColor = vec4(shade(c.rgb, normalize(vNormal), vLight) * rim, 1.0);
}
)";

constexpr std::string_view kPitFragment = R"(
uniform sampler2D uOpenings;
uniform int uOpeningCount;
void main() {
  float t = clamp(vUv.y, 0.0, 1.0);
  if (t < 0.999) {
    // Where another opening cuts the ground, this wall would stand in the middle of the merged pit.
    int self = int(vColor.a + 0.5);
    for (int i = 0; i < uOpeningCount; ++i) {
      if (i == self) continue;
      vec4 o = texelFetch(uOpenings, ivec2(i, 0), 0);
      if (distance(vWorld.xz, o.xy) < o.z - 0.01) discard;
    }
  }
  float facing = max(dot(normalize(vNormal), -uLightDir), 0.0);
  float fade = pow(1.0 - t, 1.3);
  fragColor = vec4(vColor.rgb * (0.6 + 0.4 * facing) * fade, 1.0);
}
)";

// Uses the same locations for position and model matrix as kMeshVertex. Both must place a vertex
// alike and get the same uLightViewProj, or shadows shift away from their casters.
constexpr std::string_view kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0);
}
)";

// Only depth is needed, so no colour is written; OpenGL ES still requires a fragment stage to link
// a program.
constexpr std::string_view kShadowFragment = R"(void main() {}
)";

// Corners are expected in -0.5 to 0.5, which makes vUv run from 0 to 1 and iCenterSize.w the full
// edge length: size 2 puts an edge 1 unit from the centre. That takes unit-length camera axes.
constexpr std::string_view kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 world = iCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCenterSize.w;
  vUv = aCorner + 0.5;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr std::string_view kParticleFragment = R"(uniform sampler2D uTexture;
uniform vec4 uTint;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor * uTint;
}
)";

// Positions arrive already in clip space. vMode is flat, taken from one vertex of the triangle, so
// all three should carry the same mode.
constexpr std::string_view kUIVertex = R"(layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
  gl_Position = aPosition;
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
}
)";

// Mode 0: the vertex colour; 1: times the sprite; 2: alpha times the glyph coverage. Interface
// textures have no mip levels, so an explicit level 0 reads what texture() would, and may sit in
// the branch: each pixel samples only the texture its mode needs (a software rasteriser pays for
// every sample).
constexpr std::string_view kUIFragment = R"(in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode > 1.5) c.a *= textureLod(uAtlas, vUv, 0.0).r;
  else if (vMode > 0.5) c *= textureLod(uSprite, vUv, 0.0);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";
// The parts of one program, joined after the preamble in this order.
struct Recipe {
  std::string_view name;
  // Goes into the fragment stage only, and must end in a newline so the next part starts on its
  // own line.
  std::string_view defines;
  std::string_view vertex;
  // Unused places stay empty and add nothing to the source.
  std::array<std::string_view, 3> fragment;
};

// Rows must follow the order of ShaderProgram, since the enum value is the index. A row too few
// still compiles and leaves an empty recipe at the end. kLighting stands before the program's own
// part because GLSL needs functions declared before they are called.
constexpr std::array<Recipe, static_cast<std::size_t>(ShaderProgram::Count)> kRecipes{{
    {"mesh", {}, kMeshVertex, {kLighting, kSurfaceInputs, kMeshFragment}},
    {"screen door", "#define SCREEN_DOOR 1\n", kMeshVertex, {kLighting, kSurfaceInputs, kMeshFragment}},
    {"ground", {}, kMeshVertex, {kLighting, kSurfaceInputs, kGroundFragment}},
    {"pit", {}, kMeshVertex, {kLighting, kSurfaceInputs, kPitFragment}},
    {"shadow", {}, kShadowVertex, {kShadowFragment, {}, {}}},
    {"particle", {}, kParticleVertex, {kParticleFragment, {}, {}}},
    {"ui", {}, kUIVertex, {kUIFragment, {}, {}}},
}};

const Recipe& recipe(ShaderProgram program) {
  return kRecipes[static_cast<std::size_t>(program)];
}

}  // namespace

// GLSL wants the version line first. ES fragment shaders have no default precision for float or
// sampler2DShadow, so the lighting code would not compile without these lines.
std::string_view shaderPreamble(ShaderDialect dialect) {
  if (dialect == ShaderDialect::Embedded)
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

// The view points into a string literal, so it stays valid for the whole run.
std::string_view shaderProgramName(ShaderProgram program) {
  return recipe(program).name;
}

std::string vertexShaderSource(ShaderProgram program, ShaderDialect dialect) {
  return std::string(shaderPreamble(dialect)) + std::string(recipe(program).vertex);
}

std::string fragmentShaderSource(ShaderProgram program, ShaderDialect dialect) {
  const Recipe& r = recipe(program);
  std::string s(shaderPreamble(dialect));
  // After the version line, but before the parts that test the defines with #ifdef.
  s += r.defines;
  for (std::string_view part : r.fragment) s += part;
  return s;
}

}  // namespace engine
