#include <algorithm>
#include <cmath>

#include "platform/engine/Quality.h"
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
  std::vector<Triangle>& triangles = scratch3d_.triangles;
  std::vector<Vector3>& world = scratch3d_.world;
  std::vector<Vector3>& eye = scratch3d_.eye;
  std::vector<engine::Vector2>& screen = scratch3d_.screen;
  std::vector<view3d::MeshRenderer*>& meshes = scratch3d_.meshes;
  triangles.clear();

  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) {
      root->gameObject->GetComponentsInChildren(meshes);
      for (view3d::MeshRenderer* mr : meshes) {
        if (!mr->IsActiveAndEnabled() || !camera->DrawsLayer(mr->gameObject->layer)) continue;
        const view3d::Mesh* mesh = mr->GetMesh();
        if (!mesh || !mesh->IsValid()) continue;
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

        const view3d::Matrix4x4 model = mr->LocalToWorld();
        world.resize(mesh->vertices.size());
        eye.resize(mesh->vertices.size());
        screen.resize(mesh->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
          world[i] = model.MultiplyPoint3x4(mesh->vertices[i]);
          eye[i] = view.MultiplyPoint3x4(world[i]);
          const Vector3 ndc = projection.MultiplyPoint(eye[i]);
          screen[i] = {left + (ndc.x + 1) * 0.5f * width, top + (1 - ndc.y) * 0.5f * height};
        }
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
          const int idx[3] = {mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]};
          // Nothing is clipped against the near plane yet, so a triangle reaching behind it goes.
          if (eye[size_t(idx[0])].z < camera->nearClip ||
              eye[size_t(idx[1])].z < camera->nearClip || eye[size_t(idx[2])].z < camera->nearClip)
            continue;
          const auto& a = screen[size_t(idx[0])];
          const auto& b = screen[size_t(idx[1])];
          const auto& c = screen[size_t(idx[2])];
          // Front faces wind counter-clockwise on a y-up screen; these pixels are y-down.
          if (view3d::SignedArea({a.x, -a.y}, {b.x, -b.y}, {c.x, -c.y}) <= 0) continue;
          // Outside the view band the clip would drop it anyway, after a software GL had
          // transformed it (the other guns stand off to the side).
          if (std::max({a.x, b.x, c.x}) < left || std::min({a.x, b.x, c.x}) > left + width ||
              std::max({a.y, b.y, c.y}) < top || std::min({a.y, b.y, c.y}) > top + height)
            continue;
          const Vector3 wa = world[size_t(idx[0])], wb = world[size_t(idx[1])],
                        wc = world[size_t(idx[2])];
          const Vector3 normal = Vector3::Cross(wc - wa, wb - wa).Normalized();
          const float light =
              kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(normal, kToLight));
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
  std::vector<SDL_Vertex>& vertices = batch_.Vertices();
  vertices.clear();
  for (const auto& key : keys) {
    const Triangle& tri = triangles[key.second];
    vertices.insert(vertices.end(), tri.v, tri.v + 3);
  }
  Submit(batch_);
  list_.SetClip(std::nullopt);
}

}  // namespace vk::render
