/*
 * Tests the wrappers around GL objects and the CPU-side data that feeds them: pictures, pit meshes
 * and the shadow map's light matrix. Tests on the GLTest fixture need a real context and are
 * skipped when no window can be opened. Refusal tests share one pattern: set up something valid,
 * make a bad call, then check that the earlier state survived and that the log names the problem.
 * Where a GL test calls GLContext::checkErrors, it also empties the error queue, so an error left
 * by one step is not blamed on a later one.
 */
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PngFile.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLDynamicBuffer.h"
#include "engine/render/GLShader.h"
#include "engine/render/GLTexture.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/MeshData.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureLibrary.h"
#include "tests/render/GLTestUtil.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;

namespace {

// This pair is also the sound half of the broken shader cases, so a failure there comes from the
// other stage alone.
constexpr const char* kVertex =
    "#version 330 core\nlayout(location = 0) in vec3 p;\nuniform vec2 uOffset;\n"
    "void main() { gl_Position = vec4(p.xy + uOffset, p.z, 1.0); }\n";
constexpr const char* kFragment =
    "#version 330 core\nout vec4 c;\nuniform vec4 uColor;\nvoid main() { c = uColor; }\n";

class GLResourceTest : public gltest::GLTest {};

TEST_F(GLResourceTest, ShaderReportsEachBrokenStageByNameAndKeepsRunning) {
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* message;
  };
  // Each case breaks one step of the build: an undeclared name, a syntax error, then a link
  // without a main. The expected message shows that building stopped at that step.
  const Case cases[] = {
      {"#version 330 core\nvoid main() { gl_Position = nope; }\n", kFragment,
       "vertex shader did not compile"},
      {kVertex, "#version 330 core\nout vec4 c;\nvoid main() { c = 1.0 +; }\n",
       "fragment shader did not compile"},
      // Both stages compile, but the fragment stage has no main.
      {kVertex, "#version 330 core\nout vec4 c;\nvoid paint() { c = vec4(1); }\n", "program did not link"},
  };
  for (const Case& c : cases) {
    // The cases share the name 'broken', so without clearing, an entry from an earlier case would
    // satisfy the log check of the next.
    Log::clear();
    GLShader s;
    EXPECT_FALSE(s.build("broken", c.vertex, c.fragment));
    EXPECT_FALSE(s.valid());
    EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
    EXPECT_TRUE(Log::contains(LogLevel::Error, "GLShader 'broken'")) << c.message;
    s.use();  // an invalid shader is inert
    s.set("uColor", Vec4(1.0f));
  }
  // Covers all three cases at once: neither the failed builds nor use() and set() on an invalid
  // shader may leave a GL error behind.
  EXPECT_TRUE(GLContext::checkErrors("shader test"));

  GLShader good;
  ASSERT_TRUE(good.build("flat", kVertex, kFragment));
  good.use();
  // A location exists only for a uniform the linked program really uses; uColor qualifies because
  // the fragment stage outputs it.
  EXPECT_GE(good.uniform("uColor"), 0);
  // GL ignores writes to location -1, which is why setting the unknown name below must raise no
  // error.
  EXPECT_EQ(good.uniform("uNotThere"), -1);
  good.set("uNotThere", 1.0f);
  good.set("uColor", Color{1, 0, 0, 1});
  EXPECT_TRUE(GLContext::checkErrors("shader test"));
  // A failed rebuild keeps the working program.
  unsigned id = good.id();
  EXPECT_FALSE(good.build("flat", "garbage", kFragment));
  EXPECT_EQ(good.id(), id);
}

// One source serves both forms: every program builds as desktop GLSL and, where the driver also takes
// GLSL ES 3.00, in the embedded form the web build uses.
TEST_F(GLResourceTest, EveryProgramBuildsInBothDialects) {
  const bool embedded = epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
  // Running up to Count means a program added to the enum before it is tested without touching
  // this loop.
  for (int i = 0; i < static_cast<int>(ShaderProgram::Count); ++i) {
    auto program = static_cast<ShaderProgram>(i);
    std::string name(shaderProgramName(program));
    for (ShaderDialect d : {ShaderDialect::Desktop, ShaderDialect::Embedded}) {
      if (d == ShaderDialect::Embedded && !embedded) continue;
      std::string vs = vertexShaderSource(program, d), fs = fragmentShaderSource(program, d);
      for (const std::string* src : {&vs, &fs}) {
        // A search backwards from position 0 can only match at the very start, which is where GLSL
        // wants the version line. The next search starts at position 1, so it skips that match and
        // finds only a second one.
        EXPECT_EQ(src->rfind("#version", 0), 0u) << name;
        EXPECT_EQ(src->find("#version", 1), std::string::npos) << name << ": one version line only";
      }
      GLShader s;
      EXPECT_TRUE(s.build(name, vs, fs))
          << name << (d == ShaderDialect::Embedded ? " (ES)" : "") << ": " << s.error();
    }
  }
  EXPECT_TRUE(GLContext::checkErrors("dialect test"));
  // Comes last so that the desktop results still count: a failure recorded above outweighs the
  // skip.
  if (!embedded) GTEST_SKIP() << "this driver takes no GLSL ES; only the desktop form was built";
}

TEST_F(GLResourceTest, TextureUpdatesOnlyItsRectangleAndRefusesOneOutside) {
  GLTexture t;
  std::vector<std::uint8_t> zeros(4 * 3, 0);
  ASSERT_TRUE(t.create(4, 3, GLTextureFormat::R8, zeros.data()));
  const std::uint8_t patch[2] = {7, 9};
  // One byte per pixel and 4 per row, so x 1, y 2, width 2 covers bytes 2 * 4 + 1 = 9 and 10, the
  // two set in the expected picture below.
  EXPECT_TRUE(t.update(1, 2, 2, 1, patch));
  EXPECT_FALSE(t.update(3, 0, 2, 1, patch));  // one column past the edge
  EXPECT_FALSE(t.update(0, 0, 0, 1, patch));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "GLTexture: refused an update"));

  // Filled with 255, a value the texture never holds, so a read-back that writes nothing cannot
  // pass.
  std::vector<std::uint8_t> back(4 * 3, 255);
  t.bind(0);
  // Rows are packed without padding. At 4 bytes a row the default alignment of 4 would give the
  // same layout, but a width such as 5 would not.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, back.data());
  std::vector<std::uint8_t> want(4 * 3, 0);
  want[2 * 4 + 1] = 7;
  want[2 * 4 + 2] = 9;
  EXPECT_EQ(back, want);

  GLTexture rgba;
  const std::uint8_t px[4] = {1, 2, 3, 4};
  ASSERT_TRUE(rgba.create(1, 1, GLTextureFormat::RGBA8, px));
  // A width of 0 is refused before the old texture is given up.
  EXPECT_FALSE(rgba.create(0, 5, GLTextureFormat::RGBA8, nullptr));
  EXPECT_TRUE(rgba.valid()) << "a refused re-creation keeps the texture";
  EXPECT_TRUE(GLContext::checkErrors("texture test"));
}

TEST_F(GLResourceTest, DynamicBufferGrowsAndKeepsItsStorageForSmallerUploads) {
  GLDynamicBuffer buffer;
  std::vector<float> big(3000, 1.5f);
  // 3000 floats are 12000 bytes; the 12 bytes uploaded next must reuse that storage, changing
  // size() but not capacity().
  buffer.upload(big.data(), big.size() * sizeof(float));
  std::size_t capacity = buffer.capacity();
  EXPECT_GE(capacity, big.size() * sizeof(float));
  std::vector<float> small = {1, 2, 3};
  buffer.upload(small.data(), small.size() * sizeof(float));
  EXPECT_EQ(buffer.capacity(), capacity);
  EXPECT_EQ(buffer.size(), 3 * sizeof(float));
  std::vector<float> back(3, 0.0f);
  // Reads whichever buffer is bound to GL_ARRAY_BUFFER, so this relies on upload() leaving its own
  // buffer bound there.
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, 3 * sizeof(float), back.data());
  EXPECT_EQ(back, small);
}

TEST_F(GLResourceTest, ErrorsAreReportedOncePerKindAndPlace) {
  glBindTexture(GL_TEXTURE_2D, 987654);  // never generated: an invalid operation in a core context
  EXPECT_FALSE(GLContext::checkErrors("error test"));
  EXPECT_TRUE(GLContext::checkErrors("error test")) << "the error was drained";
  glBindTexture(GL_TEXTURE_2D, 987654);
  EXPECT_FALSE(GLContext::checkErrors("error test"));
  // Two failed checks, one log line: the repeat is kept out of the log, yet the return value still
  // reports it.
  std::size_t lines = 0;
  for (const LogEntry& e : Log::entries()) lines += e.text.find("in error test") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  glEnable(0x1234);  // another kind at the same place is news
  EXPECT_FALSE(GLContext::checkErrors("error test"));
  EXPECT_TRUE(Log::contains("GL_INVALID_ENUM in error test"));
}

// The rest needs no GL context.
class TextureLibraryTest : public rendertest::EngineTest {};

TEST_F(TextureLibraryTest, RefusesBadPicturesAndKeepsWhatItHad) {
  auto& lib = e.system<TextureLibrary>();
  ASSERT_TRUE(lib.add("a", 1, 1, {1, 2, 3, 4}));
  // Copied as a number before the refused calls, so it can be compared with the entry's version
  // after them and after the replacement.
  std::uint64_t v = lib.find("a")->version;
  EXPECT_FALSE(lib.add("a", 2, 2, {1, 2, 3, 4}));  // 2 x 2 needs 16 bytes
  EXPECT_FALSE(lib.add("", 1, 1, {1, 2, 3, 4}));
  // A 0 x 1 picture needs 0 bytes, so the empty data has the right length and it is the zero width
  // that is refused.
  EXPECT_FALSE(lib.add("b", 0, 1, {}));
  EXPECT_EQ(lib.find("a")->version, v);
  EXPECT_EQ(lib.find("a")->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(lib.size(), 1u);
  EXPECT_GE(Log::count(LogLevel::Error), 3u);
  ASSERT_TRUE(lib.add("a", 1, 1, {5, 6, 7, 8}));
  EXPECT_GT(lib.find("a")->version, v) << "a replacement is news for the GPU copy";
  EXPECT_TRUE(lib.remove("a"));
  EXPECT_EQ(lib.find("a"), nullptr);
}

TEST_F(TextureLibraryTest, LoadsImageFilesAndReportsUnreadableOnes) {
  // The process id keeps test runs that overlap from sharing a directory.
  auto dir = std::filesystem::temp_directory_path() / ("gl-texture-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "two.png").string();
  // The second pixel is half transparent, so the comparison below also proves that alpha survives
  // the file and that colour is not multiplied by it.
  ASSERT_TRUE(writePng(path, 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
  auto& lib = e.system<TextureLibrary>();
  ASSERT_TRUE(lib.load("two", path, false, false));
  const TextureImage* img = lib.find("two");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(img->height, 1);
  EXPECT_EQ(img->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  EXPECT_FALSE(img->repeat);
  EXPECT_FALSE(lib.load("gone", (dir / "missing.png").string()));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "could not read texture 'gone'"));
  // A failed load must leave no entry under the name.
  EXPECT_FALSE(lib.contains("gone"));
  std::filesystem::remove_all(dir);
}

TEST_F(TextureLibraryTest, PaintsAPictureOnceOnItsFirstLookUpAndDropsOneOfTheWrongSize) {
  auto& lib = e.system<TextureLibrary>();
  // Shared by the first two painters, so one number shows both that painting waits and that it is
  // not repeated.
  int paints = 0;
  ASSERT_TRUE(lib.addPainted(
      "late", 1, 2,
      [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
      },
      false, true));
  EXPECT_TRUE(lib.contains("late"));
  // contains() and painted() only ask about the entry; the painter must not run until find() needs
  // the pixels.
  EXPECT_FALSE(lib.painted("late"));
  EXPECT_EQ(paints, 0) << "registering paints nothing";
  const TextureImage* img = lib.find("late");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->height, 2);
  EXPECT_FALSE(img->repeat);
  EXPECT_EQ(img->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  const std::uint64_t v = img->version;
  EXPECT_EQ(lib.find("late")->version, v) << "painting is no replacement";
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(lib.painted("late"));

  // A plain picture of the same name replaces one not yet painted, and its painter never runs.
  ASSERT_TRUE(lib.addPainted("swap", 1, 1, [&paints] {
    ++paints;
    return std::vector<std::uint8_t>(4, 0);
  }));
  ASSERT_TRUE(lib.add("swap", 1, 1, {9, 9, 9, 9}));
  EXPECT_EQ(lib.find("swap")->rgba, (std::vector<std::uint8_t>{9, 9, 9, 9}));
  EXPECT_EQ(paints, 1);

  // The size is given at registration, so a zero width is refused at once, without running the
  // painter.
  EXPECT_FALSE(lib.addPainted("flat", 0, 4, [] { return std::vector<std::uint8_t>{}; }));
  // The byte count is known only after painting: 2 x 2 needs 16 bytes and the painter returns 4.
  // Registration therefore succeeds, and the first find() returns null and drops the entry.
  ASSERT_TRUE(lib.addPainted("short", 2, 2, [] { return std::vector<std::uint8_t>(4, 0); }));
  EXPECT_EQ(lib.find("short"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "refused texture 'short'"));
  EXPECT_FALSE(lib.contains("short"));
}
TEST(TextureImageTest, SoftCircleIsOpaqueInTheMiddleAndClearAtTheRim) {
  TextureImage dot = TextureImage::softCircle(32);
  ASSERT_EQ(dot.rgba.size(), 32u * 32u * 4u);
  // Alpha is the fourth byte of each pixel: (16, 16) is at (16 * 32 + 16) * 4 + 3 = 2115.
  auto alpha = [&](int x, int y) { return dot.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
  EXPECT_GT(alpha(16, 16), 240);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 16), 0);
  EXPECT_GT(alpha(8, 16), alpha(4, 16)) << "it fades outward";
  // With 32 columns the centre lies between columns 15 and 16, so the mirror of column 8 is 31 - 8
  // = 23.
  EXPECT_EQ(alpha(8, 16), alpha(23, 16)) << "and is symmetric";
}

TEST(TextureImageTest, DiscIsFilledOrARingWithASoftRimAndIsRegisteredOnce) {
  const TextureImage disc = TextureImage::disc(64);
  // The second argument is the ring's thickness; with 6, column 4 is opaque while column 10 is
  // already in the open middle.
  const TextureImage ring = TextureImage::disc(64, 6.0f);
  ASSERT_EQ(disc.rgba.size(), 64u * 64u * 4u);
  ASSERT_EQ(ring.rgba.size(), disc.rgba.size());
  EXPECT_FALSE(disc.repeat);
  auto alpha = [](const TextureImage& img, int x, int y) {
    return img.rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4 + 3];
  };
  // 85% of 255 is 216.75, so 216 means the fraction is dropped, not rounded.
  EXPECT_EQ(alpha(disc, 32, 32), 216) << "a filled disc is 85% opaque";
  EXPECT_EQ(alpha(disc, 0, 0), 0);
  EXPECT_EQ(alpha(disc, 0, 32), 0) << "the outermost pixel is the soft edge's outside";
  EXPECT_EQ(alpha(ring, 32, 32), 0) << "a ring is open in the middle";
  EXPECT_EQ(alpha(ring, 4, 32), 255) << "and opaque across its thickness";
  EXPECT_EQ(alpha(ring, 10, 32), 0);
  EXPECT_EQ(alpha(ring, 4, 32), alpha(ring, 59, 32)) << "symmetric";

  Engine engine;
  auto& lib = engine.system<TextureLibrary>();
  lib.addDisc("knob", 16);
  ASSERT_NE(lib.find("knob"), nullptr);
  const std::uint64_t version = lib.find("knob")->version;
  // Unlike add(), which replaces an entry, addDisc() leaves an existing name alone, even for
  // another size or shape.
  lib.addDisc("knob", 32, 2.0f);
  EXPECT_EQ(lib.find("knob")->width, 16) << "a name already there is kept";
  EXPECT_EQ(lib.find("knob")->version, version);
}

class GroundOpeningTest : public rendertest::EngineTest {};

TEST_F(GroundOpeningTest, CircleFollowsPositionAndXScaleAndRefusesBadValues) {
  GameObject* g = GameObject::create("hole");
  auto* o = g->addComponent<GroundOpening>();
  g->transform()->setPosition({3, 0.2f, -4});
  g->transform()->setLocalScale({-4, 1, 9});  // mirrored in x: the size still counts
  // Ground coordinates are (x, z); the height of 0.2 is left out.
  EXPECT_EQ(o->center(), Vec2(3, -4));
  // The default radius 0.5 times the x scale's magnitude 4 gives 2; the z scale of 9 plays no
  // part. The points tested below lie 1.9 and 2.1 from the centre.
  EXPECT_FLOAT_EQ(o->worldRadius(), 2.0f);
  EXPECT_TRUE(o->contains({4.9f, -4}));
  EXPECT_FALSE(o->contains({3, -6.1f}));
  // Both values are refused, so the defaults 0.5 and 6 remain. Zero counts as bad for the depth,
  // not just negative numbers.
  o->setRadius(-1.0f);
  o->setDepth(0.0f);
  EXPECT_FLOAT_EQ(o->radius(), 0.5f);
  EXPECT_FLOAT_EQ(o->depth(), 6.0f);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "GroundOpening: radius"));
}

TEST(GroundOpeningMeshTest, PitFacesTheAxisAndEndsInAFloor) {
  MeshData m = GroundOpening::pitMesh(16);
  EXPECT_FLOAT_EQ(m.bounds.min().y, -1.0f);
  EXPECT_FLOAT_EQ(m.bounds.max().y, 0.0f);
  int wall = 0, floor = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // One corner's normal stands for the whole triangle, so wall and floor must not share vertices
    // at the pit's bottom edge.
    Vec3 n = m.normals[m.indices[t]];
    // Front faces wind so that cross(b - a, c - a) points away from the side they face.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    Vec3 mid = (a + b + c) / 3.0f;
    if (n.y > 0.5f) {
      ++floor;
      EXPECT_FLOAT_EQ(mid.y, -1.0f);
    } else {
      ++wall;
      // With y set to 0, the midpoint is the direction from the axis out to the wall, so a
      // negative dot product means the normal points inward.
      EXPECT_LT(glm::dot(n, Vec3(mid.x, 0, mid.z)), 0.0f) << "wall normals point at the axis";
    }
  }
  // 16 segments give two triangles each for the wall and one each for the floor.
  EXPECT_EQ(wall, 32);
  EXPECT_EQ(floor, 16);
}

TEST(ShadowFitTest, EverythingTheCameraSeesInTheBandLandsInTheMap) {
  // A camera 30 up looking 60 degrees down along +z; the band is the ground to 10 up.
  Vec3 pos(0, 30, -20), fwd = glm::normalize(Vec3(0, -std::sin(1.047f), std::cos(1.047f)));
  Vec3 right(1, 0, 0), up = glm::cross(fwd, right);
  std::array<Vec3, 8> c;
  for (int s = 0; s < 2; ++s) {
    // 0.577 is the tangent of 30 degrees: a 60 degree vertical view, 1.5 times as wide as high.
    // The corners are stored near plane first, each plane going round from bottom left.
    float d = s == 0 ? 0.3f : 120.0f, hh = d * 0.577f, hw = hh * 1.5f;
    Vec3 m = pos + fwd * d;
    c[s * 4 + 0] = m - right * hw - up * hh;
    c[s * 4 + 1] = m + right * hw - up * hh;
    c[s * 4 + 2] = m + right * hw + up * hh;
    c[s * 4 + 3] = m - right * hw + up * hh;
  }
  Bounds casters = Bounds::fromMinMax({-50, 0, -50}, {50, 10, 150});
  Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
  auto fit = ShadowMap::fitLight(c, 0.0f, 10.0f, light, casters, 2048);
  ASSERT_TRUE(fit.has_value());
  // Where the view's middle ray meets the ground, and a caster top between it and the light.
  float t = pos.y / -fwd.y;
  Vec3 hit = pos + fwd * t;
  // The light vector points the way light travels, so subtracting it moves towards the light. The
  // ray meets the ground near (0, 0, -2.7), and the third point is about 4.5 above it.
  for (Vec3 p : {hit, hit + Vec3(0, 10, 0), hit - light * 5.0f}) {
    Vec4 clip = *fit * Vec4(p, 1.0f);
    EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);
  }
  // Nearer the light means smaller depth, so the caster shadows the ground.
  EXPECT_LT((*fit * Vec4(hit - light * 5.0f, 1)).z, (*fit * Vec4(hit, 1)).z);

  // Casters in a small patch: the map shrinks to where their shadows can fall, far ground drops out.
  Bounds patch = Bounds::fromMinMax(hit - Vec3(3, 0, 3), hit + Vec3(3, 10, 3));
  auto tight = ShadowMap::fitLight(c, 0.0f, 10.0f, light, patch, 2048);
  ASSERT_TRUE(tight.has_value());
  // Read without dividing by w, which a parallel projection leaves at 1.
  Vec4 near = *tight * Vec4(hit, 1.0f), far = *tight * Vec4(hit + Vec3(0, 0, 60), 1.0f);
  EXPECT_LE(std::abs(near.x), 1.0f);
  EXPECT_LE(std::abs(near.y), 1.0f);
  EXPECT_GT(std::max(std::abs(far.x), std::abs(far.y)), 1.0f);
  // Both fits use the same light and map size, so a smaller reciprocal of the x scale means the
  // same 2048 texels cover less ground.
  EXPECT_LT(std::abs(1.0f / (*tight)[0][0]), std::abs(1.0f / (*fit)[0][0])) << "smaller texels";

  // Looking up at the sky from above the band sees no ground: no shadow pass.
  std::array<Vec3, 8> sky;
  // Even the lowest far corner, about 108 below the ground before the shift, ends near 390, well
  // above the band's top of 10.
  for (int i = 0; i < 8; ++i) sky[i] = c[i] + Vec3(0, 500, 0);
  EXPECT_FALSE(ShadowMap::fitLight(sky, 0.0f, 10.0f, light, casters, 2048).has_value());
}

}  // namespace
