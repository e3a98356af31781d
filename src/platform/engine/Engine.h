#pragma once

// The whole engine at once. Code that needs only part of it includes that part's header instead,
// so that a change to one part rebuilds only the code that uses it:
//   Forward.h      the engine's classes named, for pointers and references
//   GameObject.h   objects, components, transforms, the math types, routines; Destroy
//   Scene.h        a scene and its roots
//   Template.h     templates and what a pooled instance is put back to
//   Time.h         the current engine's clock as game code reads it
//   Input.h, Random.h, Clock.h   the engine-wide services' types
//   EngineCore.h   the engine itself: frames, lookup, templates, systems, the services
#include "platform/engine/EngineCore.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
