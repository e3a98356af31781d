#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/view3d/Camera.h"
#include "platform/view3d/MeshRenderer.h"

namespace vk::render {

using engine::Color;
using engine::Vector3;

namespace {

// Towards the light: from above, a little left and in front of the usual camera.
const Vector3 kToLight = Vector3{-0.35f, 0.8f, -0.5f}.Normalized();
constexpr float kAmbient = 0.35f;
constexpr Color kBlueprint{0.36f, 0.62f, 1.0f, 1};
constexpr float kBlueprintAlpha = 0.16f;

Color Tinted(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// FNV-1a over the bytes of what a picture is made from.
struct Signature {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
};

}  // namespace

void Renderer::DrawBackdrop(const view3d::Camera& camera, float left, float top, float width,
                            float height) {
  SDL_Color topColour = ToSdlColor(camera.clearColor);
  SDL_Color bottomColour = ToSdlColor(camera.clearColorBottom.value_or(camera.clearColor));
  topColour.a = bottomColour.a = 255;
  const engine::Vector2 tl{left, top}, tr{left + width, top};
  const engine::Vector2 bl{left, top + height}, br{left + width, top + height};
  TriangleBatch& batch = batch_;
  batch.Vertices().clear();
  const auto vertex = [](engine::Vector2 p, SDL_Color c) {
    return SDL_Vertex{{p.x, p.y}, c, {0, 0}};
  };
  batch.Vertices().insert(
      batch.Vertices().end(),
      {vertex(tl, topColour), vertex(tr, topColour), vertex(br, bottomColour),
       vertex(tl, topColour), vertex(br, bottomColour), vertex(bl, bottomColour)});
  if (camera.glowColor.a > 0 && engine::QualitySettings::Current().stageGlow) {
    // A fan whose rim is transparent: the colours blend from the centre outwards.
    SDL_Color centre = ToSdlColor(camera.glowColor), rim = centre;
    rim.a = 0;
    constexpr int kSegments = 48;
    const engine::Vector2 c{left + width / 2, top + height * 0.55f};
    const float rx = width * 0.42f, ry = height * 0.5f;
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = 2 * float(M_PI) * float(i) / kSegments;
      const float a1 = 2 * float(M_PI) * float(i + 1) / kSegments;
      batch.Vertices().insert(
          batch.Vertices().end(),
          {vertex(c, centre), vertex({c.x + rx * std::cos(a0), c.y + ry * std::sin(a0)}, rim),
           vertex({c.x + rx * std::cos(a1), c.y + ry * std::sin(a1)}, rim)});
    }
  }
  if (!software_) {
    Submit(batch);
    return;
  }
  // On a soft canvas the backdrop is painted once into a picture of its own and copied from
  // then on: the gun turns in front of it every frame, and a gradient and a soft glow cost
  // their every pixel, a copy next to nothing.
  const SDL_Rect area{int(std::lround(left)), int(std::lround(top)), int(std::lround(width)),
                      int(std::lround(height))};
  const uint64_t hash = DrawList::Hash(batch.Vertices());
  if (!backdrop_.Surface() || hash != backdropHash_) {
    backdropHash_ = 0;
    if (!backdrop_.Resize(area.w, area.h)) {
      Submit(batch);
      return;
    }
    for (SDL_Vertex& v : batch.Vertices()) {
      v.position.x -= float(area.x);
      v.position.y -= float(area.y);
    }
    backdrop_.SetClip({0, 0, area.w, area.h});
    backdrop_.Clear({0, 0, area.w, area.h});
    backdrop_.Triangles(batch.Vertices().data(), int(batch.Vertices().size()));
    backdropHash_ = hash;
  }
  batch.Vertices().clear();
  const SDL_FRect dst{float(area.x), float(area.y), float(area.w), float(area.h)};
  list_.Copy(nullptr, backdrop_.Surface(), 255, dst, nullptr, hash);
}

void Renderer::Draw3D(engine::Engine& engine, int windowWidth, int windowHeight) {
  engine::Engine* previous = engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr;
  engine.MakeCurrent();
  view3d::Camera* camera = view3d::Camera::Main();
  if (previous && previous != &engine) previous->MakeCurrent();
  if (!camera) return;

  if (windowWidth <= 0 || windowHeight <= 0) return;
  // The camera's rect is a share of the canvas, which is letterboxed into the window; the rect
  // counts from the bottom, window pixels from the top.
  const engine::Rect canvas = ui::CanvasViewport(windowWidth, windowHeight);
  const engine::Rect inCanvas = camera->PixelRect({canvas.width, canvas.height});
  const SDL_Rect area{int(std::lround(canvas.x + inCanvas.x)),
                      int(std::lround(canvas.y + canvas.height - inCanvas.y - inCanvas.height)),
                      int(std::lround(inCanvas.width)), int(std::lround(inCanvas.height))};
  if (area.w <= 0 || area.h <= 0) return;
  const float left = float(area.x), top = float(area.y);
  const float width = float(area.w), height = float(area.h);
  list_.SetClip(area);
  DrawBackdrop(*camera, left, top, width, height);

  const float aspect = width / height;
  const view3d::Matrix4x4 view = camera->ViewMatrix();
  const view3d::Matrix4x4 projection = camera->ProjectionMatrix(aspect);
  // The view turns and moves, never scales or mirrors: a face's normal in the eye's space, lit
  // from the light turned the same way, is lit as it would be in the world.
  const Vector3 toLight = view.MultiplyVector(kToLight);
  std::vector<Triangle>& triangles = scratch3d_.triangles;
  std::vector<Vector3>& eye = scratch3d_.eye;
  std::vector<engine::Vector2>& screen = scratch3d_.screen;
  std::vector<view3d::MeshRenderer*>& meshes = scratch3d_.meshes;
  triangles.clear();
  const float nearClip = camera->nearClip;
  const float right = left + width, bottom = top + height;

  // What the picture is made of, and its signature: the camera, the area, and each mesh drawn
  // with its matrix, its data (a mesh is built once; one changed is a new one or new storage)
  // and its look.
  Signature signature;
  signature.Add(area);
  signature.Add(view);
  signature.Add(projection);
  auto& drawn = scratch3d_.drawn;
  drawn.clear();
  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) {
      root->gameObject->GetComponentsInChildren(meshes);
      for (view3d::MeshRenderer* mr : meshes) {
        if (!mr->IsActiveAndEnabled() || !camera->DrawsLayer(mr->gameObject->layer)) continue;
        const view3d::Mesh* mesh = mr->GetMesh();
        if (!mesh || !mesh->IsValid() || mesh->vertices.empty()) continue;
        drawn.emplace_back(mr, view * mr->LocalToWorld());
        signature.Add(drawn.back().second);
        signature.Add(mesh);
        signature.Add(mr->gameObject->id);
        signature.Add(mesh->vertices.data());
        signature.Add(mesh->vertices.size());
        signature.Add(mesh->triangles.data());
        signature.Add(mesh->triangles.size());
        signature.Add(mesh->colors.data());
        signature.Add(mesh->colors.size());
        const view3d::Material* material = mr->sharedMaterial.get();
        signature.Add(material);
        if (material) {
          signature.Add(material->color);
          signature.Add(material->GetFloat("_DissolveAmount", 1));
        }
      }
    }
  std::vector<SDL_Vertex>& vertices = batch_.Vertices();
  if (scratch3d_.pictureKept && signature.value == scratch3d_.signature) {
    vertices.assign(scratch3d_.picture.begin(), scratch3d_.picture.end());
    Submit(batch_);
    list_.SetClip(std::nullopt);
    return;
  }

  {
    for (const auto& item : drawn) {
      // Named, not a structured binding: the lambdas below capture them, which clang 14 refuses.
      view3d::MeshRenderer* mr = item.first;
      const view3d::Matrix4x4& modelView = item.second;
      const view3d::Mesh* mesh = mr->GetMesh();
      // One matrix from the mesh to the eye, and one more to the screen: rows x, y and w of
      // the second give the picture, row z of the first the depth.
      const view3d::Matrix4x4 toClip = projection * modelView;
      const auto project = [&](Vector3 p, float& depth) {
        const auto& m = toClip;
        const float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
        const float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
        const float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
        const auto& e = modelView;
        depth = e(2, 0) * p.x + e(2, 1) * p.y + e(2, 2) * p.z + e(2, 3);
        const float nx = w == 0 ? x : x / w, ny = w == 0 ? y : y / w;
        return engine::Vector2{left + (nx + 1) * 0.5f * width, top + (1 - ny) * 0.5f * height};
      };
      // A mesh wholly off the band (the guns not chosen stand off to the side) or behind the
      // eye is passed by its box, before any of its vertices is moved. The box is measured
      // here, not taken from the mesh, which code may have changed since it was last reckoned.
      Vector3 lo = mesh->vertices[0], hi = lo;
      for (const Vector3& v : mesh->vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      int behind = 0;
      float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
      for (int corner = 0; corner < 8; ++corner) {
        float depth = 0;
        const engine::Vector2 at = project(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}, depth);
        behind += depth < nearClip;
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
      }
      if (behind == 8) continue;  // every triangle would reach behind the near plane
      // In front of the eye the box's picture holds every vertex's; a pixel spare for rounding.
      if (behind == 0 && (maxX < left - 1 || minX > right + 1 || maxY < top - 1 ||
                          minY > bottom + 1 || !std::isfinite(minX + maxX + minY + maxY)))
        continue;

      const view3d::Material fallback;
      const view3d::Material& material = mr->sharedMaterial ? *mr->sharedMaterial : fallback;
      // "_DissolveAmount" is the share of the piece that has materialised; a mesh without it
      // is simply there. A piece not begun is a faint blueprint, so a new player sees what
      // there is to build; from its first step it shows in its colours as a ghost, so every
      // purchase is seen, and turns solid as it completes.
      const float built = std::clamp(material.GetFloat("_DissolveAmount", 1), 0.0f, 1.0f);
      const bool blueprint = built <= 0.001f;
      const float alpha = material.color.a * (blueprint         ? kBlueprintAlpha
                                              : built >= 0.999f ? 1
                                                                : 0.3f + 0.6f * built);

      eye.resize(mesh->vertices.size());
      screen.resize(mesh->vertices.size());
      for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        float depth = 0;
        screen[i] = project(mesh->vertices[i], depth);
        eye[i].z = depth;
      }
      const auto& a3 = modelView;
      const auto toEye = [&](Vector3 p) { return a3.MultiplyPoint3x4(p); };
      for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        const int idx[3] = {mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]};
        // Nothing is clipped against the near plane yet, so a triangle reaching behind it goes.
        if (eye[size_t(idx[0])].z < nearClip || eye[size_t(idx[1])].z < nearClip ||
            eye[size_t(idx[2])].z < nearClip)
          continue;
        const auto& a = screen[size_t(idx[0])];
        const auto& b = screen[size_t(idx[1])];
        const auto& c = screen[size_t(idx[2])];
        // Front faces wind counter-clockwise on a y-up screen; these pixels are y-down.
        if (view3d::SignedArea({a.x, -a.y}, {b.x, -b.y}, {c.x, -c.y}) <= 0) continue;
        // Outside the view band the clip would drop it anyway, after a software GL had
        // transformed it (the other guns stand off to the side).
        if (std::max({a.x, b.x, c.x}) < left || std::min({a.x, b.x, c.x}) > right ||
            std::max({a.y, b.y, c.y}) < top || std::min({a.y, b.y, c.y}) > bottom)
          continue;
        // Only the faces drawn need their corners in the eye's space, for the normal.
        const Vector3 wa = toEye(mesh->vertices[size_t(idx[0])]),
                      wb = toEye(mesh->vertices[size_t(idx[1])]),
                      wc = toEye(mesh->vertices[size_t(idx[2])]);
        const Vector3 normal = Vector3::Cross(wc - wa, wb - wa).Normalized();
        const float light =
            kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(normal, toLight));
        Triangle tri{};
        for (int k = 0; k < 3; ++k) {
          const size_t vi = size_t(idx[k]);
          const Color base = blueprint              ? kBlueprint
                             : mesh->colors.empty() ? material.color
                                                    : Tinted(mesh->colors[vi], material.color);
          const Color lit{base.r * light, base.g * light, base.b * light, base.a * alpha};
          tri.v[k] = {{screen[vi].x, screen[vi].y}, ToSdlColor(lit), {0, 0}};
        }
        tri.depth = (eye[size_t(idx[0])].z + eye[size_t(idx[1])].z + eye[size_t(idx[2])].z) / 3;
        tri.order = triangles.size();
        triangles.push_back(tri);
      }
    }
  }

  // Back to front; a plain sort with the making order as the tie-break keeps a stable sort's
  // result without its buffer.
  // Keys are sorted, not the triangles, which are several times their size.
  std::vector<std::pair<float, uint32_t>>& keys = scratch3d_.keys;
  keys.clear();
  for (const Triangle& tri : triangles) keys.emplace_back(tri.depth, uint32_t(tri.order));
  std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first > y.first : x.second < y.second;
  });
  vertices.clear();
  for (const auto& key : keys) {
    const Triangle& tri = triangles[key.second];
    vertices.insert(vertices.end(), tri.v, tri.v + 3);
  }
  scratch3d_.picture.assign(vertices.begin(), vertices.end());
  scratch3d_.signature = signature.value;
  scratch3d_.pictureKept = true;
  Submit(batch_);
  list_.SetClip(std::nullopt);
}

}  // namespace vk::render
