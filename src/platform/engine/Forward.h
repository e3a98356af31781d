#pragma once

// For headers that only hold or pass engine objects by pointer or reference: naming them costs
// none of the engine's headers, so a change there does not rebuild the users of these names.
namespace vk::engine {

class Engine;
class Scene;
class GameObject;
class Component;
class Transform;
class RectTransform;
struct Template;

}  // namespace vk::engine
