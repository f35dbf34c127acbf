#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bl {

class Behaviour;
struct RoutineEntry;

// Identifies a running routine (for StopCoroutine). 0 means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A timed sequence written as a C++20 coroutine:
//
//   Routine Blink() {
//     co_await Wait(1.f);      // game time
//     co_await NextFrame();
//   }
//
// The body does not run until the routine is started (Behaviour::StartCoroutine); its
// first step then runs inside that call.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a routine starts it (first step inline) and resumes the awaiting routine
  // when it has run to its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Waits. Each resumes the routine in the routines step of the frame loop.
struct WaitAwaiter {
  enum class Kind { GameTime, RealTime, NextFrame, EndOfFrame, PhysicsStep };
  Kind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Game time: resumes on the first frame on which game time has reached now + seconds
// (a wait of 0 resumes next frame). Frozen while timeScale is 0.
inline WaitAwaiter Wait(double seconds) { return {WaitAwaiter::Kind::GameTime, seconds}; }
// Real time, unaffected by timeScale.
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitAwaiter::Kind::RealTime, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitAwaiter::Kind::NextFrame, 0}; }
// After rendering of the current frame.
inline WaitAwaiter EndOfFrame() { return {WaitAwaiter::Kind::EndOfFrame, 0}; }
// After the next physics step (with its contact callbacks).
inline WaitAwaiter NextPhysicsStep() { return {WaitAwaiter::Kind::PhysicsStep, 0}; }

}  // namespace bl
