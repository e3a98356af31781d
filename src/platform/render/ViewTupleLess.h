#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vk::render {

// Orders tuples whose strings may be owned or views, member by member, so a map keyed by
// owned strings is searched with views of them and the lookup copies nothing. std::less<> does
// the same under g++, but clang's view of the standard library's tuples will not compare a
// string with a view, and the fuzzing build is clang's.
struct ViewTupleLess {
  using is_transparent = void;

  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return View(a) < View(b);
  }

 private:
  template <typename T>
  static auto Member(const T& m) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return std::string_view(m);
    else
      return m;
  }
  template <typename Tuple>
  static auto View(const Tuple& t) {
    return std::apply([](const auto&... m) { return std::tuple(Member(m)...); }, t);
  }
};

}  // namespace vk::render
