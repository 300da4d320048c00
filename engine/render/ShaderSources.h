#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every GLSL program the renderers build. The sources are written once, in the common ground of
// desktop GLSL 3.30 and GLSL ES 3.00; only the first lines differ, and shaderPreamble() holds them.
// A build with GOBBLE_GLES defined compiles the embedded form, any other build the desktop form.
enum class ShaderDialect { Desktop, Embedded };

#ifdef GOBBLE_GLES
inline constexpr ShaderDialect kBuildShaderDialect = ShaderDialect::Embedded;
#else
inline constexpr ShaderDialect kBuildShaderDialect = ShaderDialect::Desktop;
#endif

enum class ShaderProgram { Mesh, ScreenDoor, Ground, Pit, Shadow, Particle, UI, Count };

// The version line and, for the embedded form, the default precisions (ES gives shadow samplers none).
std::string_view shaderPreamble(ShaderDialect dialect);

// A short name for log lines ("mesh", "screen door", ...).
std::string_view shaderProgramName(ShaderProgram program);
std::string vertexShaderSource(ShaderProgram program, ShaderDialect dialect = kBuildShaderDialect);
std::string fragmentShaderSource(ShaderProgram program, ShaderDialect dialect = kBuildShaderDialect);

}  // namespace engine
