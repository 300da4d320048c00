/*
 * Draws the 3D scene and then the overlay passes, once per onRender(). Renderers are gathered into
 * items_ and ground openings into a texture; each active camera then culls the items, may fill the
 * shadow map, clears its rectangle and draws grounds, pits, opaque batches and sorted transparent
 * entries. init() must have succeeded and its context must still be current, or nothing is drawn.
 * The passes share batches_, staging_ and instances_, so a pass has to finish its draws before the
 * next one refills them. With a reduced scene height the 3D passes go to an offscreen picture that
 * is stretched over the viewport before the overlays.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLContext.h"
#include "engine/render/Ground.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/GroundRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBlend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

// Texture units: one per sampler type, so no draw ever binds two types to one unit.
constexpr int kAlbedoUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kOpeningsUnit = 2;

static_assert(static_cast<int>(MeshKind::Custom) == 8, "builtin_ holds one mesh per built-in kind");

Vec4 toVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Perspective or orthographic projection of a camera for an aspect of its own pixel rectangle.
Mat4 projectionFor(const Camera& cam, float aspect) {
  // Follows the same formulas as Camera::projectionMatrix(), but with an aspect taken from the
  // rounded pixel rectangle of the picture being drawn. A change to one belongs in the other too,
  // or picking rays and drawn objects drift apart.
  if (cam.orthographic()) {
    float h = cam.orthographicSize(), w = h * aspect;
    return glm::orthoRH_NO(-w, w, -h, h, cam.nearClipPlane(), cam.farClipPlane());
  }
  return glm::perspectiveRH_NO(cam.fieldOfView() * MathUtil::deg2Rad, aspect, cam.nearClipPlane(),
                               cam.farClipPlane());
}

// The three blend setups of the frame.
void blendOff() {
  glDisable(GL_BLEND);
}
void blendAlpha() {
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up: 0.5 drawn over 0.5 gives 0.5
  // + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
void blendAdditive() {
  glEnable(GL_BLEND);
  // Adds the source colour, weighted by its alpha, and leaves the target's alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

}  // namespace

// What one camera's passes share, built on the stack in renderCamera(). When shadows is false,
// lightViewProj must not be relied on, and the batch keys built from this frame switch shadow
// receiving off.
struct GLRenderer::CameraFrame {
  Mat4 viewProj{1.0f};
  Frustum frustum;
  Vec3 position{0.0f}, right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
  float aspect = 1.0f;
  Mat4 lightViewProj{1.0f};
  bool shadows = false;
  Vec3 lightDir{0.0f, -1.0f, 0.0f};
  Vec3 lightColor{0.0f};
  Vec3 ambient{0.0f};
  std::vector<std::uint32_t> visible;  // indices into items_
};

// Mixes the mesh address with the texture id, then folds the four flags into separate low bits.
// Two keys that differ in their flags alone therefore get different hashes.
std::size_t GLRenderer::BatchKeyHash::operator()(const BatchKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.mesh);
  h ^= std::hash<unsigned>{}(k.texture) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= (k.lit ? 1u : 0u) | (k.receiveShadows ? 2u : 0u) | (k.mirrored ? 4u : 0u) | (k.seeThrough ? 8u : 0u);
  return h;
}

GLRenderer::GLRenderer()
    : engine_(&Engine::current()),
      scene_(&engine_->system<RenderScene>()),
      groundRegistry_(&engine_->system<GroundRegistry>()),
      library_(&engine_->system<TextureLibrary>()) {}

GLRenderer::~GLRenderer() {
  releaseGl();
}

void GLRenderer::releaseGl() {
  // Objects of a context that is gone went with it; deleting them in another would hit strangers.
  if (!ready_ || GLContext::handle() != context_) return;
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleQuad_) glDeleteBuffers(1, &particleQuad_);
  particleVao_ = particleQuad_ = 0;
  releaseScenePicture();
}

// Zeroing the names matters as much as deleting them: a non-zero sceneFbo_ is what tells
// onRender() to present the picture. Without a picture the call does nothing.
void GLRenderer::releaseScenePicture() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneFboW_ = sceneFboH_ = 0;
}

// Makes the offscreen target match the wanted scene size and tells whether the 3D passes should
// use it. A target of the right size is kept; at full size it is released, and drawing goes
// straight to the window.
bool GLRenderer::prepareScenePicture() {
  const int w = sceneWidth(), h = sceneHeight();
  if (w == width_ && h == height_) {
    releaseScenePicture();
    return false;
  }
  if (sceneFbo_ && sceneFboW_ == w && sceneFboH_ == h) return true;
  releaseScenePicture();
  // Renderbuffers are enough because the picture is blitted to the window and not sampled by a
  // shader.
  glGenFramebuffers(1, &sceneFbo_);
  glGenRenderbuffers(1, &sceneColor_);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Setting sceneLines_ to 0 returns the renderer to full size, so the same failure is not
  // repeated and logged each frame. It also makes gatherItems(), which runs later in this frame,
  // see the full height.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::warning("GLRenderer: the " + std::to_string(w) + " x " + std::to_string(h) +
                 " scene picture is not complete; drawing at the full size");
    releaseScenePicture();
    sceneLines_ = 0;
    return false;
  }
  sceneFboW_ = w;
  sceneFboH_ = h;
  return true;
}

void GLRenderer::presentScenePicture() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test also clips blits, so a rectangle left by a camera would cut the picture.
  glDisable(GL_SCISSOR_TEST);
  // Colour alone is copied; OpenGL allows linear filtering for colour but not for depth or
  // stencil.
  glBlitFramebuffer(0, 0, sceneFboW_, sceneFboH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++stats_.drawCalls;
  ++stats_.presentDrawCalls;
}

// Builds the shaders, shared meshes, small textures and the particle layout. A second call after
// success returns at once, while a failed attempt may be repeated: initFailed_ just chooses the
// message that onRender() logs. ready_ is set near the end, so the early failures leave the
// renderer off.
bool GLRenderer::init() {
  if (ready_) return true;
  if (!GLContext::current()) {
    Log::error("GLRenderer: no OpenGL context is current; open the window first");
    initFailed_ = true;
    return false;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // The shaders' dialect sets the floor: desktop GLSL 3.30 or GLSL ES 3.00.
  const bool embedded = kBuildShaderDialect == ShaderDialect::Embedded;
  // The version is packed as major * 10 + minor: desktop 3.2 becomes 32 and is refused, 3.3
  // becomes 33 and passes.
  if (major * 10 + minor < (embedded ? 30 : 33)) {
    Log::error("GLRenderer: OpenGL " + std::string(embedded ? "ES " : "") + std::to_string(major) + "." +
               std::to_string(minor) + " is too old; " + (embedded ? "ES 3.0" : "3.3") + " is needed");
    initFailed_ = true;
    return false;
  }
  bool ok = true;
  // build() stands to the left of && on purpose: the remaining shaders are still built after one
  // fails, so one start shows the errors of them all.
  for (auto [shader, program] : {std::pair{&meshShader_, ShaderProgram::Mesh},
                                 {&screenDoorShader_, ShaderProgram::ScreenDoor},
                                 {&groundShader_, ShaderProgram::Ground},
                                 {&pitShader_, ShaderProgram::Pit},
                                 {&shadowShader_, ShaderProgram::Shadow},
                                 {&particleShader_, ShaderProgram::Particle}})
    ok = shader->build(std::string(shaderProgramName(program)), vertexShaderSource(program),
                       fragmentShaderSource(program)) &&
         ok;
  if (!ok) {
    Log::error("GLRenderer: shaders did not build; nothing is drawn");
    initFailed_ = true;
    return false;
  }
  for (int k = 0; k < static_cast<int>(builtin_.size()); ++k) {
    MeshKind kind = static_cast<MeshKind>(k);
    if (kind == MeshKind::Custom) continue;
    builtin_[static_cast<std::size_t>(k)].upload(*MeshData::builtin(kind));
  }
  pitMesh_.upload(GroundOpening::pitMesh(64));

  // One white texel is what texture() hands out for an empty, unknown or unusable name, so draws
  // can bind a texture without a special case.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_.create(1, 1, GLTextureFormat::RGBA8, white, {false, true, false});
  TextureImage dot = TextureImage::softCircle(64);
  softCircle_.create(dot.width, dot.height, GLTextureFormat::RGBA8, dot.rgba.data(), {true, false, true});
  // One texel of four floats per opening. updateOpenings() widens the texture when there are more
  // than 64.
  std::vector<float> none(64 * 4, 0.0f);
  openingsTexture_.create(64, 1, GLTextureFormat::RGBA32F, none.data());
  if (!shadowMap_.create(shadowSize_)) Log::warning("GLRenderer: shadows are off");

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleQuad_);
  glBindVertexArray(particleVao_);
  // Corners of a square of side 1 around the origin, in the order a four-vertex triangle strip
  // needs. Attributes 1 and 2 advance once per particle; drawParticles() sets their pointers when
  // it has a filled buffer.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  // Remembered so that onRender() and releaseGl() can tell whether the objects made here belong to
  // the current context.
  context_ = GLContext::handle();
  ready_ = true;
  // The name has to end in "init": in Emscripten builds checkErrors() skips places whose name does
  // not.
  GLContext::checkErrors("GLRenderer::init");
  return true;
}

void GLRenderer::setViewport(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::warning("GLRenderer: viewport " + std::to_string(width) + " x " + std::to_string(height) +
                 " refused");
    return;
  }
  width_ = width;
  height_ = height;
}

// 0 lines means the full viewport height, and so does a value at or above it. The offscreen target
// itself is changed at the next onRender().
void GLRenderer::setSceneHeight(int lines) {
  if (lines < 0) {
    Log::warning("GLRenderer: a scene height of " + std::to_string(lines) + " lines refused");
    return;
  }
  sceneLines_ = lines;
}

int GLRenderer::sceneHeight() const {
  // With a viewport 1080 high, 540 lines give 540, 2000 give 1080 and 5 are raised to 16.
  return sceneLines_ > 0 && sceneLines_ < height_ ? std::max(sceneLines_, 16) : height_;
}

int GLRenderer::sceneWidth() const {
  const int h = sceneHeight();
  if (h == height_) return width_;
  // Keeps the viewport's proportions: 1920 x 1080 with 540 lines gives 1920 * 540 / 1080 = 960.
  // Very narrow viewports still get one pixel.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(width_) * h / height_)));
}

// Stores the divisor and uploads nothing yet. texture() compares it with the one each picture was
// made with and makes the picture again when next asked for it.
void GLRenderer::setTextureDivisor(int divisor) {
  if (divisor != 1 && divisor != 2 && divisor != 4) {
    Log::warning("GLRenderer: a texture divisor of " + std::to_string(divisor) + " refused (1, 2 or 4)");
    return;
  }
  textureDivisor_ = divisor;
}

// Returns the id that removeOverlayPass() takes, or 0 for a refused pass. Passes run in the order
// they were added, since new ones go to the end of the list.
int GLRenderer::addOverlayPass(OverlayPass pass) {
  if (!pass) {
    Log::warning("GLRenderer: refused an empty overlay pass");
    return 0;
  }
  overlays_.emplace_back(nextOverlayId_, std::move(pass));
  return nextOverlayId_++;
}

bool GLRenderer::removeOverlayPass(int id) {
  auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const auto& p) { return p.first == id; });
  if (it == overlays_.end()) return false;
  overlays_.erase(it);
  return true;
}

void GLRenderer::setShadowMapSize(int size) {
  if (size < 16 || size > 16384) {
    Log::warning("GLRenderer: shadow map size " + std::to_string(size) + " refused (16 to 16384)");
    return;
  }
  shadowSize_ = size;
  // Before init() the size is just stored and used there; afterwards the map is made again at
  // once.
  if (ready_ && !shadowMap_.create(size)) Log::warning("GLRenderer: shadows are off");
}

void GLRenderer::setShadowDistance(float distance) {
  // The negated comparison catches NaN as well as 0 and negative values; infinity needs its own
  // test, because the far corners of the shadow volume are computed from this distance.
  if (!(distance > 0.0f) || !std::isfinite(distance)) {
    Log::warning("GLRenderer: shadow distance " + std::to_string(distance) + " refused");
    return;
  }
  shadowDistance_ = distance;
}

// Looks a texture up by name and uploads it when first needed, falling back to the white texel. An
// uploaded picture is replaced when the library's version or the texture divisor has changed; an
// entry without a valid texture is tried again at the next request.
const GLTexture& GLRenderer::texture(const std::string& name) {
  if (name.empty() || !ready_) return white_;
  const TextureImage* img = library_->find(name);
  if (!img) {
    // insert() reports true just for a name not seen before, so a missing texture is logged once
    // and not per frame.
    if (missingTextures_.insert(name).second)
      Log::warning("GLRenderer: no texture named '" + name + "' in the library; drawing without it");
    return white_;
  }
  GpuTexture& gpu = textures_[name];
  if (gpu.version != img->version || gpu.divisor != textureDivisor_ || !gpu.texture.valid()) {
    // The reduced copy is held in its own variable because src refers to it until the upload below
    // is done.
    const TextureImage reduced = textureDivisor_ > 1 ? img->reduced(textureDivisor_) : TextureImage{};
    const TextureImage& src = textureDivisor_ > 1 ? reduced : *img;
    // Files list rows top first; OpenGL's v = 0 is the first row it is given, so flip to keep
    // uv (0, 0) at the picture's bottom left.
    std::vector<std::uint8_t> flipped(src.rgba.size());
    const std::size_t row = static_cast<std::size_t>(src.width) * 4;
    // Copies whole rows in reverse: in a picture 4 rows high, row 0 goes to row 3 and row 1 to row
    // 2.
    for (int y = 0; y < src.height; ++y)
      std::copy_n(
          src.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
          flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(src.height - 1 - y) * row));
    gpu.texture.create(src.width, src.height, GLTextureFormat::RGBA8, flipped.data(),
                       {img->smooth, img->repeat, img->smooth});
    gpu.version = img->version;
    gpu.divisor = textureDivisor_;
  }
  return gpu.texture.valid() ? gpu.texture : white_;
}

unsigned GLRenderer::textureId(const std::string& name) {
  return name.empty() ? white_.id() : texture(name).id();
}

// Finds the GPU mesh of a renderer: built-in kinds come from a fixed array, custom ones are
// uploaded on first use and cached by the address of their data. Null means there is nothing to
// draw, and the renderer is skipped.
const GLMesh* GLRenderer::meshFor(const MeshRenderer& r) {
  MeshKind kind = r.meshKind();
  if (kind != MeshKind::Custom) return &builtin_[static_cast<std::size_t>(kind)];
  const std::shared_ptr<const MeshData>& data = r.meshPtr();
  if (!data || data->indices.empty()) return nullptr;
  CustomMesh& entry = customMeshes_[data.get()];
  // A freed mesh's address can come back for a new one; the weak pointer tells them apart.
  if (!entry.mesh || entry.source.lock() != data) {
    entry.source = data;
    entry.mesh = std::make_unique<GLMesh>();
    // After a refused upload the entry stays with an invalid mesh, so the same data is not checked
    // and logged again each frame.
    if (!entry.mesh->upload(*data)) entry.mesh->destroy();
  }
  // The sweep in onRender() drops meshes by this stamp, so it is renewed on each request.
  entry.lastUsed = frame_;
  return entry.mesh->valid() ? entry.mesh.get() : nullptr;
}

// Takes a snapshot of the renderers for this frame, with the data the camera and shadow passes
// need. The items hold raw mesh pointers and texture ids, so they must be gathered anew each frame
// before a camera is drawn.
void GLRenderer::gatherItems() {
  items_.clear();
  const bool reduced = sceneHeight() < height_;
  Light* light = scene_->mainLight();
  const bool anyShadows = shadowsEnabled_ && light && light->shadows() && shadowMap_.valid();
  for (Renderer* base : scene_->renderers()) {
    if (!base->isActiveAndEnabled()) continue;
    const bool visible = base->isVisible();
    // A renderer out of view is still gathered when it casts shadows, because its shadow may fall
    // into view. renderCamera() leaves such items out of the visible list.
    if (!visible && !(anyShadows && base->castShadows())) continue;
    const auto* r = dynamic_cast<const MeshRenderer*>(base);
    if (!r) {
      if (!warnedRendererType_) {
        Log::warning(std::string("GLRenderer: renderers other than MeshRenderer are not drawn (met ") +
                     typeid(*base).name() + ")");
        warnedRendererType_ = true;
      }
      continue;
    }
    const GLMesh* mesh = meshFor(*r);
    if (!mesh) continue;
    const Material& m = r->drawMaterial();
    Item it;
    it.renderer = r;
    it.mesh = mesh;
    it.texture = textureId(m.texture);
    it.instance.model = r->transform()->localToWorldMatrix();
    it.instance.color = toVec4(m.color);
    it.instance.uvTransform = Vec4(m.textureScale, m.textureOffset);
    it.instance.seeThrough.x = r->seeThrough();
    it.seeThrough = r->seeThrough() > 0.0f;
    it.bounds = r->bounds();
    it.layer = r->gameObject()->layer();
    it.visible = visible;
    it.lit = m.lit;
    it.transparent = m.transparent;
    // Taken from the material before the see-through change below, so an object blended in a
    // reduced picture keeps the shadow it has at full size.
    it.castShadows = r->castShadows() && !m.transparent;
    it.receiveShadows = r->receiveShadows();
    // The screen door's 4 x 4 pattern, scaled up with a reduced picture, becomes a coarse grid of
    // dots; there the see-through share is blended instead, in the back-to-front pass.
    if (it.seeThrough && reduced) {
      // The share turns into missing opacity: a see-through share of 0.25 on an opaque colour
      // gives alpha 0.75. Clearing the flag sends the item to the ordinary shader.
      it.instance.color.a *= 1.0f - std::clamp(r->seeThrough(), 0.0f, 1.0f);
      it.instance.seeThrough.x = 0.0f;
      it.seeThrough = false;
      it.transparent = true;
    }
    // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives -1 and
    // turns the winding over, while (-1, -1, 1) gives 1 and does not.
    it.mirrored = glm::determinant(glm::mat3(it.instance.model)) < 0.0f;
    items_.push_back(it);
  }
}

// Writes the active openings into one row of the openings texture and finds the deepest pit.
// drawPits() numbers the same list with the same two tests, so a change to the filter here must be
// made there as well.
void GLRenderer::updateOpenings() {
  openings_.clear();
  Ground* ground = groundRegistry_->mainGround();
  groundActive_ = ground != nullptr;
  groundTop_ = ground ? ground->top() : 0.0f;
  pitDepth_ = 0.0f;
  for (GroundOpening* o : groundRegistry_->openings()) {
    if (!o->isActiveAndEnabled()) continue;
    float r = o->worldRadius();
    // The negated comparison also drops a radius that is NaN.
    if (!(r > 0.0f) || !std::isfinite(r)) continue;
    Vec2 c = o->center();
    // A texel holds world x, world z, radius and depth; the centre's y component is the world z.
    openings_.emplace_back(c.x, c.y, r, o->depth());
    pitDepth_ = std::max(pitDepth_, o->depth());
  }
  // When no opening supplied a depth, 6 is used, so the shadow pass still has a level below which
  // casters are dropped.
  if (groundActive_ && pitDepth_ == 0.0f) pitDepth_ = 6.0f;
  // The old texels may stay, because uOpeningCount is then 0.
  if (openings_.empty()) return;
  if (static_cast<int>(openings_.size()) > openingsTexture_.width()) {
    int capacity = openingsTexture_.width();
    while (capacity < static_cast<int>(openings_.size())) capacity *= 2;
    // The width doubles until the list fits: 100 openings take a 64 wide texture to 128. Its
    // former contents are not needed, as the update below writes the whole list.
    openingsTexture_.create(capacity, 1, GLTextureFormat::RGBA32F, nullptr);
  }
  openingsTexture_.update(0, 0, static_cast<int>(openings_.size()), 1, openings_.data());
}

void GLRenderer::onRender() {
  // Placed before the early returns, so the scene is prepared even in frames where nothing is
  // drawn.
  scene_->prepareFrame();
  if (!drawing_) {
    stats_ = {};
    return;
  }
  if (!ready_) {
    if (!warnedNotReady_) {
      Log::warning(initFailed_ ? "GLRenderer: drawing is off since init() failed"
                               : "GLRenderer: init() was not called; nothing is drawn");
      warnedNotReady_ = true;
    }
    return;
  }
  if (GLContext::handle() != context_) {
    if (!warnedContext_) {
      Log::error("GLRenderer: its OpenGL context is no longer current; nothing is drawn");
      warnedContext_ = true;
    }
    return;
  }
  ++frame_;
  // The counters restart here and the passes below add to them, so they describe one frame.
  stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // glClear obeys the scissor and the write masks, so state left by an overlay or other code has
  // to be reset before the clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // A reduced scene picture is scaled over the whole viewport, and the overlays use no depth, so
  // then only the picture needs clearing.
  if (prepareScenePicture()) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneFboW_, sceneFboH_);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Both steps come before the cameras, which read items_, openings_ and pitDepth_. They follow
  // prepareScenePicture(), since a failed target changes the scene height that gatherItems() looks
  // at.
  gatherItems();
  updateOpenings();
  std::vector<Camera*> cameras = scene_->activeCameras();
  cameraCount_ = cameras.size();
  for (Camera* cam : cameras) renderCamera(*cam);
  if (sceneFbo_) presentScenePicture();
  GLContext::checkErrors("the 3D passes");

  // Custom meshes nobody drew for a while are let go.
  if (frame_ % 600 == 0) {
    // Runs after the cameras have drawn, because items_ points into these meshes during the
    // passes. Frames are checked 600 apart, so an unused mesh can live for somewhat longer than
    // 600 frames.
    for (auto it = customMeshes_.begin(); it != customMeshes_.end();)
      it = (frame_ - it->second.lastUsed > 600 || it->second.source.expired()) ? customMeshes_.erase(it)
                                                                               : std::next(it);
  }
  // Passes empty their batches but keep the keys, so keys of old meshes and textures pile up. Both
  // containers are cleared together, as the index stores positions in the list.
  if (batchIndex_.size() > 4096) {
    batchIndex_.clear();
    batches_.clear();
  }
  runOverlays();
}

// Draws one camera into its rectangle of the scene picture or window. Shadows come first because
// they use another target and other state; the ground, opaque and transparent passes follow and
// share the depth buffer.
void GLRenderer::renderCamera(Camera& camera) {
  const ViewportRect& rect = camera.rect();
  const float sw = static_cast<float>(sceneWidth()), sh = static_cast<float>(sceneHeight());
  // Both edges are rounded and the size is their difference, so neighbouring cameras meet without
  // a gap. Two halves of a 101 pixel width become 0 to 51 and 51 to 101.
  int px = static_cast<int>(std::lround(rect.x * sw));
  int py = static_cast<int>(std::lround(rect.y * sh));
  int pw = static_cast<int>(std::lround((rect.x + rect.width) * sw)) - px;
  int ph = static_cast<int>(std::lround((rect.y + rect.height) * sh)) - py;
  if (pw <= 0 || ph <= 0) return;
  ++stats_.cameras;

  CameraFrame f;
  f.aspect = static_cast<float>(pw) / static_cast<float>(ph);
  f.viewProj = projectionFor(camera, f.aspect) * camera.viewMatrix();
  f.frustum = Frustum::fromMatrix(f.viewProj);
  const Transform* t = camera.transform();
  f.position = t->position();
  f.right = t->right();
  f.up = t->up();
  f.forward = t->forward();
  const Color& amb = scene_->ambientColor();
  f.ambient = Vec3(amb.r, amb.g, amb.b);
  if (Light* light = scene_->mainLight()) {
    f.lightDir = light->direction();
    const Color& lc = light->color();
    f.lightColor = Vec3(lc.r, lc.g, lc.b) * light->intensity();
  }
  // With one camera the scene's own culling already was this camera's.
  const bool single = cameraCount_ <= 1;
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    // Items gathered just for their shadow are not visible and stop here.
    if (!it.visible || !camera.drawsLayer(it.layer)) continue;
    if (!single && !f.frustum.intersects(it.bounds)) continue;
    f.visible.push_back(i);
  }

  if (Light* light = scene_->mainLight(); shadowsEnabled_ && light && light->shadows() && shadowMap_.valid())
    f.shadows = renderShadows(camera, f);

  // The target, viewport and state are set after renderShadows(), which works in its own map and
  // changes the depth function, culling and colour mask.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
  glViewport(px, py, pw, ph);
  glScissor(px, py, pw, ph);
  // The viewport alone does not limit glClear; without the scissor one camera's clear would wipe
  // the pictures of the others.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor: {
      const Color& bg = camera.backgroundColor();
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  blendOff();
  // These two units are bound once per camera. The draws that follow switch textures on the albedo
  // unit, so the bindings last for the whole camera.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glActiveTexture(GL_TEXTURE0 + kOpeningsUnit);
  glBindTexture(GL_TEXTURE_2D, openingsTexture_.id());

  if (groundActive_) {
    drawGrounds(camera, f);
    drawPits(camera, f);
  }
  drawOpaque(f);
  drawTransparent(camera, f);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
}

// Fills the shadow map for one camera and leaves the light's matrix in f. It returns false when no
// caster matters to this view or no fit is found, and the camera is then drawn without shadows.
// The map is shared by the cameras, so each one must draw its scene before the next refills it.
bool GLRenderer::renderShadows(const Camera& camera, CameraFrame& f) {
  // Casters: every opaque renderer this camera's layers include, in view or not.
  std::vector<std::uint32_t> casters;
  Bounds casterBox;
  bool any = false;
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!it.castShadows || !camera.drawsLayer(it.layer)) continue;
    // Below the pits' floor nothing can be seen, so nothing there needs a shadow.
    if (groundActive_ && it.bounds.max().y < groundTop_ - pitDepth_) continue;
    if (any) {
      casterBox.encapsulate(it.bounds);
    } else {
      casterBox = it.bounds;
      any = true;
    }
    casters.push_back(i);
  }
  if (!any) return false;

  // A caster matters only when its shadow can fall where this camera looks: its box swept along the
  // light down to the lowest receiver must meet the view. That drops most of what lies behind the
  // camera, and the map then covers only what is kept.
  const float floorY = groundActive_ ? groundTop_ - 0.5f : casterBox.min().y;
  // The lower limit keeps the sweep finite under a nearly level light. A box top 2 above the floor
  // is swept by 2 / 0.5 = 4 when the light's y is -0.5, and by 2 / 0.05 = 40 at most.
  const float down = std::max(-f.lightDir.y, 0.05f);
  {
    std::size_t kept = 0;
    any = false;
    for (std::uint32_t i : casters) {
      const Item& it = items_[i];
      Bounds swept = it.bounds;
      const float drop = std::max(it.bounds.max().y - floorY, 0.0f) / down;
      swept.encapsulate(Bounds{it.bounds.center + f.lightDir * drop, it.bounds.extents});
      if (!f.frustum.intersects(swept)) continue;
      // The list is compacted in place: kept does not pass the position being read, so no unread
      // entry is overwritten.
      casters[kept++] = i;
      if (any) {
        casterBox.encapsulate(it.bounds);
      } else {
        casterBox = it.bounds;
        any = true;
      }
    }
    casters.resize(kept);
  }
  if (!any) return false;

  float nearD = camera.nearClipPlane();
  // Shadows cover the view up to the shadow distance; spreading the map to a distant far plane
  // would leave few texels per unit.
  float farD = std::min(camera.farClipPlane(), shadowDistance_);
  std::array<Vec3, 8> corners;
  // Half the view height per unit of distance: at 60 degrees this is 0.577, so a slice at distance
  // 50 reaches 28.9 up and down.
  float tanHalf = std::tan(camera.fieldOfView() * MathUtil::deg2Rad * 0.5f);
  for (int s = 0; s < 2; ++s) {
    float d = s == 0 ? nearD : farD;
    float hh = camera.orthographic() ? camera.orthographicSize() : d * tanHalf;
    float hw = hh * f.aspect;
    Vec3 c = f.position + f.forward * d;
    // Corners 0 to 3 lie on the near slice and 4 to 7 on the far one, both going lower left, lower
    // right, upper right, upper left.
    corners[static_cast<std::size_t>(s * 4 + 0)] = c - f.right * hw - f.up * hh;
    corners[static_cast<std::size_t>(s * 4 + 1)] = c + f.right * hw - f.up * hh;
    corners[static_cast<std::size_t>(s * 4 + 2)] = c + f.right * hw + f.up * hh;
    corners[static_cast<std::size_t>(s * 4 + 3)] = c - f.right * hw + f.up * hh;
  }
  float yMin = floorY;
  // Casters inside a pit can lie wholly below the floor level, so the upper limit is kept from
  // falling under the lower one.
  float yMax = std::max(casterBox.max().y, yMin);
  auto fit = ShadowMap::fitLight(corners, yMin, yMax, f.lightDir, casterBox, shadowMap_.size());
  if (!fit) return false;
  f.lightViewProj = *fit;

  // Batch the casters by mesh alone: depth needs no material.
  Frustum lightFrustum = Frustum::fromMatrix(f.lightViewProj);
  // The batch table is shared with drawOpaque(). Emptying the lists keeps their memory and leaves
  // the positions in batchIndex_ correct.
  for (Batch& b : batches_) b.items.clear();
  std::vector<std::size_t> used;
  for (std::uint32_t i : casters) {
    const Item& it = items_[i];
    if (!lightFrustum.intersects(it.bounds)) continue;
    // Texture 0 and cleared flags make items of one mesh share a batch whatever their materials
    // are.
    BatchKey key{it.mesh, 0u, false, false, false, false};
    // The value offered is the position the new batch will take, so push_back has to follow right
    // after an insertion.
    auto [pos, inserted] = batchIndex_.try_emplace(key, batches_.size());
    if (inserted) batches_.push_back({key, {}});
    Batch& b = batches_[pos->second];
    if (b.items.empty()) used.push_back(pos->second);
    b.items.push_back(i);
  }
  staging_.clear();
  // Instances are laid out batch after batch in the order of used. The draw loop below walks the
  // same order and adds up the counts: batches of 3 and 2 start at 0 and 3.
  for (std::size_t bi : used)
    for (std::uint32_t i : batches_[bi].items) staging_.push_back(items_[i].instance);
  shadowMap_.begin();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both faces: thin and open meshes still cast, and the slope bias below keeps acne away.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  blendOff();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  if (!staging_.empty()) {
    instances_.upload(staging_.data(), staging_.size() * sizeof(GLInstance));
    shadowShader_.use();
    shadowShader_.set("uLightViewProj", f.lightViewProj);
    std::size_t first = 0;
    for (std::size_t bi : used) {
      const Batch& b = batches_[bi];
      int n = static_cast<int>(b.items.size());
      b.key.mesh->drawInstanced(instances_.id(), first, n);
      first += b.items.size();
      ++stats_.drawCalls;
      ++stats_.shadowDrawCalls;
      stats_.instances += n;
      stats_.triangles += static_cast<std::int64_t>(b.key.mesh->triangleCount()) * n;
    }
  }
  // glClear obeys the colour mask, so without this the camera's background would not be cleared
  // after the shadow pass.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  GLContext::checkErrors("the shadow pass");
  return true;
}

// Makes the shader current and sets what the scene shaders have in common. Callers add per-draw
// values such as uShadows afterwards, which needs the program to be in use already.
void GLRenderer::setSceneUniforms(const GLShader& s, const CameraFrame& f) const {
  s.use();
  s.set("uViewProj", f.viewProj);
  s.set("uLightViewProj", f.lightViewProj);
  float texelWorld = 0.0f;
  if (f.shadows)
    texelWorld =
        2.0f / std::max(std::abs(f.lightViewProj[0][0]), 1e-6f) / static_cast<float>(shadowMap_.size());
  // About one and a half texels of the shadow map, the smallest step that hides self-shadowing.
  s.set("uNormalOffset", texelWorld * 1.5f);
  s.set("uLightDir", f.lightDir);
  s.set("uLightColor", f.lightColor);
  s.set("uAmbient", f.ambient);
  float texel = shadowMap_.size() > 0 ? 1.0f / static_cast<float>(shadowMap_.size()) : 0.0f;
  s.set("uShadowTexel", Vec2(texel));
  s.set("uGroundY", groundTop_);
  // Without an active ground the pit depth is passed as 0, although the openings may still be
  // counted below.
  s.set("uPitDepth", groundActive_ ? pitDepth_ : 0.0f);
  s.set("uTexture", kAlbedoUnit);
  s.set("uShadowMap", kShadowUnit);
  s.set("uOpenings", kOpeningsUnit);
  // The texture can be wider than the list and hold texels from earlier frames, so the count marks
  // where valid rows end.
  s.set("uOpeningCount", static_cast<int>(openings_.size()));
}

// Draws the grounds one by one, since the texture, its scale and the shadow switch are set per
// ground. The instance buffer is refilled before each draw, which is why the first instance is 0.
void GLRenderer::drawGrounds(const Camera& camera, const CameraFrame& f) {
  setSceneUniforms(groundShader_, f);
  const GLMesh& box = builtin_[static_cast<std::size_t>(MeshKind::Box)];
  for (Ground* g : groundRegistry_->grounds()) {
    if (!g->isActiveAndEnabled() || !camera.drawsLayer(g->gameObject()->layer())) continue;
    Vec3 c = g->transform()->position();
    GLInstance inst;
    // The slab's centre lies half a thickness under its top: top 0 with thickness 2 puts it at y =
    // -1. The ground's size has two components, and its y becomes the depth along world z.
    inst.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(c.x, g->top() - g->thickness() * 0.5f, c.z)),
                            Vec3(g->size().x, g->thickness(), g->size().y));
    inst.color = toVec4(g->color());
    instances_.upload(&inst, sizeof inst);
    groundShader_.set("uShadows", f.shadows && g->receiveShadows() ? 1 : 0);
    groundShader_.set("uTextureScale", g->textureScale());
    groundShader_.set("uTextureOffset", Vec2(0.0f));
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
    glBindTexture(GL_TEXTURE_2D, textureId(g->texture()));
    box.drawInstanced(instances_.id(), 0, 1);
    ++stats_.drawCalls;
    ++stats_.groundDrawCalls;
    ++stats_.instances;
    stats_.triangles += box.triangleCount();
  }
}

// Draws the pit walls of the openings in a single instanced call. Radius and depth stretch a
// shared pit mesh placed at the level of the main ground.
void GLRenderer::drawPits(const Camera& camera, const CameraFrame& f) {
  staging_.clear();
  std::size_t index = 0;
  for (GroundOpening* o : groundRegistry_->openings()) {
    if (!o->isActiveAndEnabled()) continue;
    float r = o->worldRadius();
    if (!(r > 0.0f) || !std::isfinite(r)) continue;
    // The index must match the opening's row in the openings texture, built in the same order.
    std::size_t self = index++;
    // Tested after the index is taken: if the second of three openings is hidden from this camera,
    // the third must still get index 2.
    if (!camera.drawsLayer(o->gameObject()->layer())) continue;
    Vec2 c = o->center();
    GLInstance inst;
    inst.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(c.x, groundTop_, c.y)), Vec3(r, o->depth(), r));
    const Color& wc = o->wallColor();
    // The colour's alpha slot carries the opening's index as a float, so the wall colour's own
    // alpha is not passed on.
    inst.color = Vec4(wc.r, wc.g, wc.b, static_cast<float>(self));
    staging_.push_back(inst);
  }
  if (staging_.empty()) return;
  setSceneUniforms(pitShader_, f);
  instances_.upload(staging_.data(), staging_.size() * sizeof(GLInstance));
  int n = static_cast<int>(staging_.size());
  pitMesh_.drawInstanced(instances_.id(), 0, n);
  ++stats_.drawCalls;
  ++stats_.groundDrawCalls;
  stats_.instances += n;
  stats_.triangles += static_cast<std::int64_t>(pitMesh_.triangleCount()) * n;
}

// Draws one range of instances_ with one key. The caller must already have uploaded the instances,
// made the shader current and set the scene uniforms.
void GLRenderer::drawBatch(const GLShader& shader, const BatchKey& key, std::size_t first, int count) {
  shader.set("uLit", key.lit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
  glBindTexture(GL_TEXTURE_2D, key.texture);
  // A mirroring transform turns the winding over; the front face follows it.
  glFrontFace(key.mirrored ? GL_CW : GL_CCW);
  key.mesh->drawInstanced(instances_.id(), first, count);
  ++stats_.drawCalls;
  stats_.instances += count;
  stats_.triangles += static_cast<std::int64_t>(key.mesh->triangleCount()) * count;
}

// Groups the visible opaque items by mesh, texture and flags, uploads their instances in one go
// and issues one instanced call per group. Draw order within the pass follows the batches and not
// distance, which the depth test allows.
void GLRenderer::drawOpaque(const CameraFrame& f) {
  for (Batch& b : batches_) b.items.clear();
  std::vector<std::size_t> used;
  for (std::uint32_t i : f.visible) {
    const Item& it = items_[i];
    if (it.transparent) continue;
    // Shadow receiving is reduced to what takes effect, so unlit items, or a camera without
    // shadows, do not split a batch over a flag that changes nothing.
    BatchKey key{it.mesh,     it.texture,   it.lit, it.lit && it.receiveShadows && f.shadows,
                 it.mirrored, it.seeThrough};
    auto [pos, inserted] = batchIndex_.try_emplace(key, batches_.size());
    if (inserted) batches_.push_back({key, {}});
    Batch& b = batches_[pos->second];
    // An empty batch has not been met in this pass, so it enters used just once, with its first
    // item.
    if (b.items.empty()) used.push_back(pos->second);
    b.items.push_back(i);
  }
  if (used.empty()) return;
  // Solid batches first, so each shader is set up once.
  std::stable_partition(used.begin(), used.end(),
                        [&](std::size_t bi) { return !batches_[bi].key.seeThrough; });
  staging_.clear();
  for (std::size_t bi : used)
    for (std::uint32_t i : batches_[bi].items) staging_.push_back(items_[i].instance);
  instances_.upload(staging_.data(), staging_.size() * sizeof(GLInstance));
  const GLShader* current = nullptr;
  std::size_t first = 0;
  for (std::size_t bi : used) {
    const Batch& b = batches_[bi];
    const GLShader& shader = shaderFor(b.key);
    // setSceneUniforms() also switches the program, so it runs when the shader changes and is
    // skipped between batches that share one.
    if (current != &shader) {
      setSceneUniforms(shader, f);
      current = &shader;
    }
    shader.set("uShadows", b.key.receiveShadows ? 1 : 0);
    drawBatch(shader, b.key, first, static_cast<int>(b.items.size()));
    first += b.items.size();
    ++stats_.opaqueDrawCalls;
  }
  glFrontFace(GL_CCW);
}

// Sorts transparent meshes and whole particle systems into one list, farthest first, and draws it
// in that order. The distance is measured to the centre of each box, so objects that overlap are
// ordered as wholes and not per pixel.
void GLRenderer::drawTransparent(const Camera& camera, const CameraFrame& f) {
  struct Entry {
    float distance;
    std::uint32_t item;            // for meshes
    const ParticleSystem* system;  // for particle systems
  };
  std::vector<Entry> entries;
  for (std::uint32_t i : f.visible) {
    const Item& it = items_[i];
    if (!it.transparent) continue;
    Vec3 d = it.bounds.center - f.position;
    // The squared distance sorts the same way as the distance and saves a square root.
    entries.push_back({glm::dot(d, d), i, nullptr});
  }
  const bool single = cameraCount_ <= 1;
  for (const ParticleSystem* p : scene_->particleSystems()) {
    if (!p->isVisible() || p->particleCount() == 0 || !camera.drawsLayer(p->gameObject()->layer())) continue;
    Bounds b = p->bounds();
    if (!single && !f.frustum.intersects(b)) continue;
    Vec3 d = b.center - f.position;
    entries.push_back({glm::dot(d, d), 0, p});
  }
  if (entries.empty()) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.distance > b.distance; });

  // Depth writes are off so that a transparent surface does not hide one drawn later; the depth
  // test still hides both behind opaque objects.
  glDepthMask(GL_FALSE);
  std::size_t i = 0;
  while (i < entries.size()) {
    if (entries[i].system) {
      drawParticles(*entries[i].system, f);
      ++i;
      continue;
    }
    // A run of neighbours that draw alike becomes one instanced call, still in back-to-front order.
    const Item& head = items_[entries[i].item];
    BatchKey key{head.mesh,     head.texture,   head.lit, head.lit && head.receiveShadows && f.shadows,
                 head.mirrored, head.seeThrough};
    staging_.clear();
    std::size_t j = i;
    // Stops at a particle system or a different key, because order comes before batching: items A
    // A B A take three calls, not two.
    while (j < entries.size() && !entries[j].system) {
      const Item& it = items_[entries[j].item];
      BatchKey k{it.mesh,     it.texture,   it.lit, it.lit && it.receiveShadows && f.shadows,
                 it.mirrored, it.seeThrough};
      if (!(k == key)) break;
      staging_.push_back(it.instance);
      ++j;
    }
    instances_.upload(staging_.data(), staging_.size() * sizeof(GLInstance));
    const GLShader& shader = shaderFor(key);
    // Set for each run, as a particle system drawn in between may have switched the program.
    // Blending and culling are set again below for the same reason.
    setSceneUniforms(shader, f);
    shader.set("uShadows", key.receiveShadows ? 1 : 0);
    blendAlpha();
    glEnable(GL_CULL_FACE);
    drawBatch(shader, key, 0, static_cast<int>(staging_.size()));
    ++stats_.transparentDrawCalls;
    i = j;
  }
  glDepthMask(GL_TRUE);
  blendOff();
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Draws one particle system as a single instanced call, with one quad per particle built from the
// camera's right and up vectors. Additive systems are drawn in storage order, others are sorted by
// depth first.
void GLRenderer::drawParticles(const ParticleSystem& p, const CameraFrame& f) {
  const std::vector<Particle>& ps = p.particles();
  const Mat4 toWorld = p.simulationToWorld();
  const float scale = p.sizeScale();
  const ParticleBlend* blend = p.gameObject()->getComponent<ParticleBlend>();
  const bool additive = blend && blend->mode == ParticleBlendMode::Additive;

  // Alpha blending needs far particles first; additive light does not care about order.
  std::vector<std::pair<float, std::uint32_t>> order;
  order.reserve(ps.size());
  particleScratch_.clear();
  particleScratch_.reserve(ps.size() * 8);
  std::vector<Vec3> world(ps.size());
  for (std::uint32_t i = 0; i < ps.size(); ++i) {
    // Computed once per particle, then used both for the depth below and for the position sent to
    // the GPU.
    world[i] = Vec3(toWorld * Vec4(ps[i].position, 1.0f));
    // Depth is measured along the view direction, not as a straight distance from the camera.
    order.emplace_back(glm::dot(world[i] - f.position, f.forward), i);
  }
  if (!additive)
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, i] : order) {
    const Particle& q = ps[i];
    // Eight floats per particle: position and size go to attribute 1, colour to attribute 2. The
    // stride of 32 bytes and the colour offset of 16 below depend on this order.
    particleScratch_.insert(particleScratch_.end(), {world[i].x, world[i].y, world[i].z, q.size * scale,
                                                     q.color.r, q.color.g, q.color.b, q.color.a});
  }
  particleInstances_.upload(particleScratch_.data(), particleScratch_.size() * sizeof(float));
  glBindVertexArray(particleVao_);
  // A pointer captures the buffer bound at the moment of the call, so these lines must come after
  // upload(), which leaves the instance buffer bound.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  particleShader_.use();
  particleShader_.set("uViewProj", f.viewProj);
  particleShader_.set("uCameraRight", f.right);
  particleShader_.set("uCameraUp", f.up);
  const Material* m = p.material.get();
  particleShader_.set("uTint", m ? m->color : Color::white);
  particleShader_.set("uTexture", kAlbedoUnit);
  glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
  // A particle material without a texture gets the soft round dot made in init().
  glBindTexture(GL_TEXTURE_2D, m && !m->texture.empty() ? textureId(m->texture) : softCircle_.id());
  glDisable(GL_CULL_FACE);
  if (additive)
    blendAdditive();
  else
    blendAlpha();
  int n = static_cast<int>(ps.size());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  ++stats_.transparentDrawCalls;
  stats_.instances += n;
  stats_.triangles += 2 * static_cast<std::int64_t>(n);
  stats_.particles += n;
}

// Runs the overlay passes over the finished picture, in viewport pixels rather than scene pixels.
// The state is set anew before each pass, because the one before may have changed it.
void GLRenderer::runOverlays() {
  // The size is read again on each turn, so a pass appended by another one still runs in this
  // frame.
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    blendAlpha();
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // Copied, so a pass that adds or removes passes does not pull the list from under this loop.
    OverlayPass pass = overlays_[i].second;
    pass(width_, height_);
    GLContext::checkErrors("an overlay pass");
  }
  // Depth writes come back on, since with them off a later glClear would leave the depth buffer as
  // it was.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
