#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/GLDynamicBuffer.h"
#include "engine/render/GLMesh.h"
#include "engine/render/GLShader.h"
#include "engine/render/GLTexture.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
class GroundRegistry;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderScene;
class TextureLibrary;
struct MeshData;

// The OpenGL 3.3 drawing of the 3D scene into the default framebuffer. An engine system
// (Engine::system<GLRenderer>()), created by the windowed app once its window (and GL context) is
// open; init() then builds the shaders and the built-in meshes. Without a successful init() the
// renderer draws nothing and says so once.
//
// Each frame (onRender, after the late updates), for every active camera in depth order, into the
// camera's rectangle of the setViewport() area:
//   clear as the camera asks -> the directional light's shadow map, fitted to this camera ->
//   grounds (cut by the openings) -> pits of the openings -> opaque mesh renderers, batched ->
//   transparent mesh renderers and particle systems, back to front, blended.
// With a reduced scene height (setSceneHeight) the cameras draw into a picture of that many lines,
// which is then scaled over the viewport. Then the overlay passes run in the order they were added
// (the UI draws there), always at the viewport's size. The GLSL sources are in ShaderSources.cpp.
//
// Batching: renderers that share mesh, texture, lit flag and shadow reception are drawn by one
// instanced call whatever their number; each instance carries its model matrix, its material colour
// and texture scale/offset. The shadow pass batches by mesh alone and draws only the casters whose
// box, swept along the light down to the ground, meets the camera's view. Transparent renderers keep their
// back-to-front order, so consecutive similar ones share a call. Each particle system is one instanced call
// of camera-facing quads.
//
// Lighting: lit materials get ambient (RenderScene::ambientColor) plus Lambert from the first
// active light, shadowed by its shadow map when the light casts shadows and the renderer receives
// them. Unlit materials show their colour times their texture. Things below the ground darken with
// depth, so what falls into a pit sinks into the dark.
//
// GL errors never stop a frame: each kind is logged once (GLContext::checkErrors).
class GLRenderer : public EngineSystem {
 public:
  using OverlayPass = std::function<void(int width, int height)>;

  GLRenderer();
  ~GLRenderer() override;

  // Needs a current OpenGL 3.3 core context; false (and a log line) when one is missing or a shader
  // does not build. Calling it again after a success does nothing.
  bool init();
  bool ready() const { return ready_; }

  // Size of the default framebuffer in pixels; camera rectangles are fractions of it. The camera's
  // aspect comes from its rectangle here, so keep Screen at the same size (the app sets both).
  void setViewport(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Called after the 3D passes of each frame, in the order added, with the framebuffer size. Each
  // starts with: the full viewport, no scissor, no depth test or writes, no face culling, alpha
  // blending (src alpha, one minus src alpha), no program or vertex array bound. Returns an id for
  // removeOverlayPass.
  int addOverlayPass(OverlayPass pass);
  bool removeOverlayPass(int id);

  const RenderStats& stats() const { return stats_; }

  // With drawing off a frame only prepares the scene (particles and culling, as every frame) and
  // leaves the framebuffer and the overlay passes alone, so a caller that reads a few frames of a
  // long run draws only those. On by default.
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

  // Shadow-map resolution (square, default 2048) and how far from the camera shadows are drawn.
  void setShadowMapSize(int size);
  int shadowMapSize() const { return shadowSize_; }
  void setShadowDistance(float distance);
  float shadowDistance() const { return shadowDistance_; }
  // Off: no shadow pass, and lit surfaces take the light unshadowed.
  void setShadowsEnabled(bool on) { shadowsEnabled_ = on; }
  bool shadowsEnabled() const { return shadowsEnabled_; }

  // The 3D passes drawn at this many lines (the width follows the viewport's aspect) into a picture
  // of their own, then scaled to the viewport; the overlays still draw at the viewport's size, so
  // text stays sharp. 0, or at least the viewport's height, draws straight into the viewport.
  void setSceneHeight(int lines);
  int sceneHeight() const;
  int sceneWidth() const;

  // Textures are uploaded at 1 / divisor of their size each way (1, 2 or 4); a change uploads again.
  void setTextureDivisor(int divisor);
  int textureDivisor() const { return textureDivisor_; }

  // The GPU copy of a TextureLibrary texture, uploaded on first use and after a replacement; the
  // white texture when the library has no such name (logged once per name). For overlays too.
  const GLTexture& texture(const std::string& name);
  const GLTexture& whiteTexture() const { return white_; }

  void onRender() override;

 private:
  struct Item {
    const MeshRenderer* renderer = nullptr;
    const GLMesh* mesh = nullptr;
    unsigned texture = 0;
    GLInstance instance;
    Bounds bounds;
    int layer = 0;
    bool visible = false;
    bool lit = true;
    bool transparent = false;
    bool castShadows = false;
    bool receiveShadows = false;
    bool mirrored = false;
    bool seeThrough = false;
  };
  struct BatchKey {
    const GLMesh* mesh;
    unsigned texture;
    bool lit;
    bool receiveShadows;
    bool mirrored;
    // Drawn with the screen-door shader; solid batches keep the one without discard, and with it
    // the early depth test.
    bool seeThrough = false;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const;
  };
  struct Batch {
    BatchKey key;
    std::vector<std::uint32_t> items;
  };
  struct CustomMesh {
    std::weak_ptr<const MeshData> source;
    std::unique_ptr<GLMesh> mesh;
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLTexture texture;
    std::uint64_t version = 0;
    int divisor = 1;
  };
  struct CameraFrame;

  void gatherItems();
  void updateOpenings();
  const GLMesh* meshFor(const MeshRenderer& r);
  unsigned textureId(const std::string& name);
  void renderCamera(Camera& camera);
  bool renderShadows(const Camera& camera, CameraFrame& f);
  void setSceneUniforms(const GLShader& s, const CameraFrame& f) const;
  void drawGrounds(const Camera& camera, const CameraFrame& f);
  void drawPits(const Camera& camera, const CameraFrame& f);
  void drawOpaque(const CameraFrame& f);
  void drawTransparent(const Camera& camera, const CameraFrame& f);
  void drawParticles(const ParticleSystem& p, const CameraFrame& f);
  void drawBatch(const GLShader& shader, const BatchKey& key, std::size_t first, int count);
  const GLShader& shaderFor(const BatchKey& key) const {
    return key.seeThrough ? screenDoorShader_ : meshShader_;
  }
  void runOverlays();
  void releaseGl();
  // The framebuffer the 3D passes draw into: the scene picture when one is in use, else the default.
  unsigned sceneFramebuffer() const { return sceneFbo_; }
  bool prepareScenePicture();
  void releaseScenePicture();
  void presentScenePicture();

  Engine* engine_;
  RenderScene* scene_;
  GroundRegistry* groundRegistry_;
  TextureLibrary* library_;
  bool ready_ = false;
  bool drawing_ = true;
  bool initFailed_ = false;
  bool warnedNotReady_ = false;
  bool warnedContext_ = false;
  bool warnedRendererType_ = false;
  void* context_ = nullptr;
  int width_ = 1366;
  int height_ = 768;
  int shadowSize_ = 2048;
  bool shadowsEnabled_ = true;
  int sceneLines_ = 0;
  int textureDivisor_ = 1;
  // The scene picture: colour and depth of the reduced-size 3D passes.
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneFboW_ = 0, sceneFboH_ = 0;
  float shadowDistance_ = 300.0f;
  std::uint64_t frame_ = 0;
  std::size_t cameraCount_ = 0;
  RenderStats stats_;

  GLShader meshShader_, screenDoorShader_, groundShader_, pitShader_, shadowShader_, particleShader_;
  std::array<GLMesh, 8> builtin_;  // by MeshKind, Custom excluded
  GLMesh pitMesh_;
  std::unordered_map<const MeshData*, CustomMesh> customMeshes_;
  std::unordered_map<std::string, GpuTexture> textures_;
  std::unordered_set<std::string> missingTextures_;
  GLTexture white_, softCircle_, openingsTexture_;
  ShadowMap shadowMap_;
  GLDynamicBuffer instances_;
  GLDynamicBuffer particleInstances_;
  unsigned particleVao_ = 0, particleQuad_ = 0;

  // Per-frame scratch, kept to reuse its storage.
  std::vector<Item> items_;
  std::vector<GLInstance> staging_;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex_;
  std::vector<Batch> batches_;
  std::vector<Vec4> openings_;  // x, z, radius, unused
  std::vector<float> particleScratch_;
  bool groundActive_ = false;
  float groundTop_ = 0.0f;
  float pitDepth_ = 0.0f;

  std::vector<std::pair<int, OverlayPass>> overlays_;
  int nextOverlayId_ = 1;
};

}  // namespace engine
