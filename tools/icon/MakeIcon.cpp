// Draws the game's desktop icon: a black hole with a red rim in a city square, a car and a tower
// tipping into it, under a blue sky. Run by the build: make_icon SIZE OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba rgb(int r, int g, int b, float a = 1.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Shapes are tested in a unit square (0..1, y down) at every sample; a sample takes the last shape
// that covers it, painted back to front.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), px_(static_cast<std::size_t>(size * size), Rgba{0, 0, 0, 0}) {}

  template <class Shade>
  void paint(Shade shade) {
    constexpr int kSub = 4;  // 16 samples a pixel smooth the edges
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        Rgba sum{0, 0, 0, 0};
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            float u =
                (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) / static_cast<float>(size_);
            float v =
                (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) / static_cast<float>(size_);
            Rgba c{0, 0, 0, 0};
            if (shade(u, v, c)) {
              sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
            }
          }
        const float n = kSub * kSub;
        Rgba& p = px_[static_cast<std::size_t>(y * size_ + x)];
        const float a = sum.a / n;
        if (a <= 0) continue;
        const Rgba src{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a};
        const float out = src.a + p.a * (1 - src.a);
        p.r = (src.r * src.a + p.r * p.a * (1 - src.a)) / out;
        p.g = (src.g * src.a + p.g * p.a * (1 - src.a)) / out;
        p.b = (src.b * src.a + p.b * p.a * (1 - src.a)) / out;
        p.a = out;
      }
  }

  bool write(const char* path) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(px_.size() * 4);
    for (const Rgba& p : px_)
      for (float c : {p.r, p.g, p.b, p.a})
        bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)));
    return stbi_write_png(path, size_, size_, 4, bytes.data(), size_ * 4) != 0;
  }

 private:
  int size_;
  std::vector<Rgba> px_;
};

bool inRoundedSquare(float u, float v, float margin, float radius) {
  const float lo = margin + radius, hi = 1.0f - margin - radius;
  const float dx = std::max({lo - u, 0.0f, u - hi}), dy = std::max({lo - v, 0.0f, v - hi});
  return u >= margin && u <= 1 - margin && v >= margin && v <= 1 - margin &&
         dx * dx + dy * dy <= radius * radius;
}

bool inEllipse(float u, float v, float cx, float cy, float rx, float ry) {
  const float dx = (u - cx) / rx, dy = (v - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

// A box seen from the front and a little above: a front face and a lighter top face, turned by `tilt`
// (radians) about its bottom centre.
bool inBox(float u, float v, float cx, float bottom, float w, float h, float tilt, Rgba face, Rgba& out) {
  const float s = std::sin(-tilt), c = std::cos(-tilt);
  const float x = (u - cx) * c - (v - bottom) * s, y = (u - cx) * s + (v - bottom) * c;
  const float top = w * 0.35f;
  if (x >= -w / 2 && x <= w / 2 && y <= 0 && y >= -h) {
    // Rows of windows on the front face.
    const float fx = (x + w / 2) / w * 3.0f, fy = -y / h * std::max(2.0f, std::round(h / w * 3.0f));
    const bool window = fx - std::floor(fx) > 0.25f && fx - std::floor(fx) < 0.75f &&
                        fy - std::floor(fy) > 0.3f && fy - std::floor(fy) < 0.7f;
    out = window ? Rgba{0.82f, 0.93f, 1.0f, 1.0f} : face;
    return true;
  }
  // The top face as a parallelogram leaning right.
  const float ty = -(y + h);
  if (ty >= 0 && ty <= top && x >= -w / 2 + ty * 0.6f && x <= w / 2 + ty * 0.6f) {
    out = {std::min(1.0f, face.r * 1.3f + 0.1f), std::min(1.0f, face.g * 1.3f + 0.1f),
           std::min(1.0f, face.b * 1.3f + 0.1f), 1.0f};
    return true;
  }
  return false;
}

void draw(Canvas& canvas) {
  const float margin = 0.04f, radius = 0.18f;
  canvas.paint([&](float u, float v, Rgba& c) {
    if (!inRoundedSquare(u, v, margin, radius)) return false;
    if (v < 0.5f) {
      const float t = v / 0.5f;  // sky: deeper blue at the top
      c = {(90 + 52 * t) / 255.0f, (170 + 34 * t) / 255.0f, (230 + 10 * t) / 255.0f, 1.0f};
    } else {
      c = rgb(118, 184, 96);  // grass
      const float road = std::fabs(v - 0.83f);
      if (road < 0.05f) c = rgb(86, 90, 100);
      if (road < 0.006f && std::fmod(u, 0.12f) < 0.07f) c = rgb(250, 236, 160);
    }
    return true;
  });
  // The skyline behind the square.
  const struct {
    float x, w, h;
    Rgba face;
  } skyline[] = {{0.16f, 0.14f, 0.30f, rgb(236, 178, 92)},
                 {0.34f, 0.12f, 0.40f, rgb(140, 156, 206)},
                 {0.66f, 0.13f, 0.34f, rgb(220, 112, 110)},
                 {0.84f, 0.14f, 0.24f, rgb(120, 196, 178)}};
  for (const auto& b : skyline)
    canvas.paint([&](float u, float v, Rgba& c) {
      return inRoundedSquare(u, v, margin, radius) && inBox(u, v, b.x, 0.55f, b.w, b.h, 0.0f, b.face, c);
    });
  // The hole: a red rim around a dark opening that shades to black at its centre.
  const float hx = 0.5f, hy = 0.66f, rx = 0.34f, ry = 0.15f;
  canvas.paint([&](float u, float v, Rgba& c) {
    if (!inEllipse(u, v, hx, hy, rx, ry)) return false;
    if (!inEllipse(u, v, hx, hy + 0.01f, rx - 0.03f, ry - 0.025f)) {
      c = v < hy ? rgb(255, 45, 45) : rgb(200, 24, 30);
      return true;
    }
    const float dx = (u - hx) / rx, dy = (v - hy) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    c = {0.12f * d, 0.10f * d, 0.14f * d, 1.0f};
    return true;
  });
  // A tower and a car tipping into the opening, cut off where the hole's far edge hides them.
  auto insideOpening = [&](float u, float v) {
    return v < hy + 0.02f || inEllipse(u, v, hx, hy + 0.01f, rx - 0.03f, ry - 0.025f);
  };
  canvas.paint([&](float u, float v, Rgba& c) {
    return insideOpening(u, v) && inBox(u, v, 0.44f, 0.72f, 0.13f, 0.30f, -0.38f, rgb(251, 200, 60), c);
  });
  canvas.paint([&](float u, float v, Rgba& c) {
    return insideOpening(u, v) && inBox(u, v, 0.64f, 0.70f, 0.12f, 0.06f, 0.55f, rgb(34, 145, 255), c);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: size must be 16..1024, not %s\n", argv[1]);
    return 2;
  }
  Canvas canvas(size);
  draw(canvas);
  if (!canvas.write(argv[2])) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
