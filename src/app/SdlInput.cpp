/*
 * Translates SDL events into calls on the engine and the frame loop. Handle sorts each event by
 * type: left-button, motion and wheel events go through Pointer to the shared pointer state, text
 * and keys go straight to the engine's input, and window events go to Window. Focus and Pause
 * remember the last state sent, so overlapping window events reach the loop only as changes.
 */
#include "app/SdlInput.h"

#include "platform/engine/EngineCore.h"

namespace vk::app {

std::optional<engine::Key> KeyFromSdl(SDL_Keycode code) {
  using engine::Key;
  // Letters and digits map by offset, so Key must keep A to Z and Alpha0 to Alpha9 contiguous and
  // in order: SDLK_c is SDLK_a + 2 and gives Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Alpha0) + (code - SDLK_0));
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F1:
      return Key::F1;
    case SDLK_SLASH:
    case SDLK_QUESTION:
      return Key::Slash;
    default:
      return std::nullopt;
  }
}

void SdlInput::Handle(const SDL_Event& event, FrameLoop& loop, int windowWidth, int windowHeight) {
  switch (event.type) {
    case SDL_QUIT:
      loop.GetEngine().RequestQuit();
      return;
    case SDL_WINDOWEVENT:
      Window(event.window, loop);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      Pointer(
          loop,
          {event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
           float(event.button.x), float(event.button.y)},
          windowWidth, windowHeight);
      return;
    case SDL_MOUSEMOTION:
      Pointer(loop, {PointerEvent::Kind::Move, float(event.motion.x), float(event.motion.y)},
              windowWidth, windowHeight);
      return;
    case SDL_MOUSEWHEEL: {
      // The whole-notch count stands in when the precise value is zero.
      float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : float(event.wheel.y);
      // SDL reports a flipped wheel with opposite signs; negating gives both modes one direction.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      Pointer(loop, {PointerEvent::Kind::Wheel, 0, 0, notches}, windowWidth, windowHeight);
      return;
    }
    case SDL_TEXTINPUT:
      loop.GetEngine().input.AddText(event.text.text);
      return;
    case SDL_KEYDOWN:
      // Ctrl+V becomes text and returns before SetKey, so this press is not recorded as a V key
      // press.
      if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) != 0) {
        if (char* pasted = SDL_GetClipboardText()) {
          loop.GetEngine().input.AddText(pasted);
          // SDL allocates the clipboard text, and the caller must free it with SDL_free.
          SDL_free(pasted);
        }
        return;
      }
      [[fallthrough]];
    case SDL_KEYUP:
      if (const auto key = KeyFromSdl(event.key.keysym.sym))
        loop.GetEngine().input.SetKey(*key, event.type == SDL_KEYDOWN);
      return;
    default:
      return;
  }
}

void SdlInput::Pointer(FrameLoop& loop, const PointerEvent& event, int windowWidth,
                       int windowHeight) {
  pointer_.Apply(loop.GetEngine(), event, windowWidth, windowHeight);
}

void SdlInput::Window(const SDL_WindowEvent& event, FrameLoop& loop) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      loop.GetEngine().RequestQuit();
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Focus(loop, false);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Focus(loop, true);
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Pause goes out before the focus loss; a later FOCUS_LOST then finds focused_ already false
      // and sends nothing.
      minimised_ = true;
      Pause(loop, true);
      Focus(loop, false);
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Focus is not given back here; that waits for FOCUS_GAINED. Maximising a window that was
      // never minimised sends nothing, since paused_ is already false.
      minimised_ = false;
      Pause(loop, false);
      return;
    default:
      return;
  }
}

void SdlInput::Focus(FrameLoop& loop, bool hasFocus) {
  if (focused_ == hasFocus) return;
  focused_ = hasFocus;
  loop.SendFocus(hasFocus);
}

void SdlInput::Pause(FrameLoop& loop, bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  loop.SendPause(paused);
}

}  // namespace vk::app
