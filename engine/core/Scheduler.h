#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace bl {

class Behaviour;

struct RoutineEntry {
  enum class State { Running, WaitGame, WaitReal, WaitFrame, WaitEndOfFrame, WaitPhysics,
                     WaitChild, Done };
  uint64_t id = 0;
  Routine::Handle handle;
  Behaviour* owner = nullptr;  // null for engine-owned routines
  ObjectId ownerId;
  State state = State::Running;
  double until = 0;          // game or real time to reach
  uint64_t sinceFrame = 0;   // frame on which the wait began
  uint64_t seq = 0;          // order in which waits began
  uint64_t parent = 0;       // routine waiting on this one
  int running = 0;           // > 0 while on the call stack
  bool cancelled = false;
};

// Runs routines and scheduled calls. Owned by the engine; one per engine.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  RoutineHandle Start(Routine routine, Behaviour* owner);
  void Stop(RoutineHandle h);
  // Deactivation and destruction: the owner's routines and scheduled calls.
  void StopAll(const Behaviour* owner);
  // StopAllRoutines: the owner's routines only.
  void StopRoutines(const Behaviour* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t RoutineCount() const { return entries_.size(); }

  // Scheduled calls of a behaviour's public operation by name.
  void Invoke(Behaviour* owner, const std::string& op, double delay, double rate);
  void CancelInvoke(const Behaviour* owner, const std::string* op);
  bool IsInvoking(const Behaviour* owner, const std::string& op) const;

  // Frame-loop steps.
  void SetClock(uint64_t frame, double gameTime, double realTime);
  void RunTimed();  // routines and scheduled calls whose wait has ended
  void RunEndOfFrame();
  void RunPhysicsStep();
  // Ends every routine and scheduled call (engine shutdown).
  void Clear();

  // Used by the awaiters.
  void BeginWait(RoutineEntry* e, RoutineEntry::State s, double seconds);
  bool StartChild(Routine::Handle child, RoutineEntry* parent);

 private:
  struct InvokeEntry {
    Behaviour* owner;
    ObjectId ownerId;
    std::string op;
    double until;
    double rate;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
  };

  RoutineEntry* Create(Routine::Handle h, Behaviour* owner);
  void Resume(RoutineEntry* e);
  void Finish(RoutineEntry* e);
  void Destroy(RoutineEntry* e);
  bool OwnerAlive(const RoutineEntry* e) const;

  std::unordered_map<uint64_t, std::unique_ptr<RoutineEntry>> entries_;
  std::vector<uint64_t> waiting_;  // ids in the order their waits began
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  uint64_t frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
};

}  // namespace bl
