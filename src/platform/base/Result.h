#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// What a fallible call gives back: its value, or why there is none. The type is [[nodiscard]], so
// a caller that drops a failure does not compile (the build turns warnings into errors); one that
// truly has nothing to do with it says so with a (void) cast and a comment.
namespace vk {

// Why a call failed: one line for the log or the player's detail, and, where callers branch on
// the kind of failure, a code of the call's own enum (its first enumerator for callers that do
// not).
template <typename Code = int>
struct Error {
  std::string message;
  Code code{};
};

// An error to return from a function whose result is any Result<T, Code>: `return Fail("...")`.
struct Failure {
  std::string message;
};
template <typename Code>
struct CodedFailure {
  std::string message;
  Code code;
};

inline Failure Fail(std::string message) {
  return Failure{std::move(message)};
}
template <typename Code>
CodedFailure<Code> Fail(Code code, std::string message) {
  return CodedFailure<Code>{std::move(message), code};
}

namespace detail {
// Reading the value of a failed result (or the error of a good one) is a fault in the caller, not
// in the data: it stops the program here with what the result said, rather than handing back
// memory that holds no value.
[[noreturn]] inline void ResultMisuse(const char* what, const std::string& message) {
  std::fprintf(stderr, "fatal: %s (the error was: %s)\n", what, message.c_str());
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

template <typename T, typename Code = int>
class [[nodiscard]] Result {
  static_assert(!std::is_reference_v<T>, "a Result holds its value");

 public:
  using value_type = T;
  using code_type = Code;

  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  // Anything a T is made from implicitly (a unique_ptr<Derived>, a string literal).
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U&&, T> &&
                                                    !std::is_same_v<std::decay_t<U>, T> &&
                                                    !std::is_same_v<std::decay_t<U>, Failure> &&
                                                    !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& value) : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}
  Result(Failure failure)
      : state_(std::in_place_index<1>, Error<Code>{std::move(failure.message), Code{}}) {}
  Result(CodedFailure<Code> failure)
      : state_(std::in_place_index<1>, Error<Code>{std::move(failure.message), failure.code}) {}
  Result(Error<Code> error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    if (!ok()) detail::ResultMisuse("value() of a failed result", error());
    return std::get<0>(state_);
  }
  const T& value() const& {
    if (!ok()) detail::ResultMisuse("value() of a failed result", error());
    return std::get<0>(state_);
  }
  T&& value() && {
    if (!ok()) detail::ResultMisuse("value() of a failed result", error());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(state_) : T(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return ok() ? std::get<0>(std::move(state_)) : T(std::forward<U>(fallback));
  }

  const std::string& error() const {
    if (ok()) detail::ResultMisuse("error() of a good result", std::string());
    return std::get<1>(state_).message;
  }
  Code code() const {
    if (ok()) detail::ResultMisuse("code() of a good result", std::string());
    return std::get<1>(state_).code;
  }
  // The failure as it is, to hand on from a function whose result holds another type.
  Error<Code> TakeError() && {
    if (ok()) detail::ResultMisuse("TakeError() of a good result", std::string());
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, Error<Code>> state_;
};

template <typename Code>
class [[nodiscard]] Result<void, Code> {
 public:
  using value_type = void;
  using code_type = Code;

  Result() = default;
  Result(Failure failure) : error_(Error<Code>{std::move(failure.message), Code{}}) {}
  Result(CodedFailure<Code> failure)
      : error_(Error<Code>{std::move(failure.message), failure.code}) {}
  Result(Error<Code> error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Nothing to read; stops the program as value() of any failed result does.
  void value() const {
    if (!ok()) detail::ResultMisuse("value() of a failed result", error());
  }

  const std::string& error() const {
    if (ok()) detail::ResultMisuse("error() of a good result", std::string());
    return error_->message;
  }
  Code code() const {
    if (ok()) detail::ResultMisuse("code() of a good result", std::string());
    return error_->code;
  }
  Error<Code> TakeError() && {
    if (ok()) detail::ResultMisuse("TakeError() of a good result", std::string());
    return std::move(*error_);
  }

 private:
  std::optional<Error<Code>> error_;
};

// A good Result<void>: `return Ok();`.
inline Result<void> Ok() {
  return {};
}

}  // namespace vk
