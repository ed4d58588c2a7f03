/*
 * Runs coroutines as tasks that a scheduler resumes once their wait is over. Start takes the frame
 * out of a Routine, runs it to its first wait and keeps it in tasks_; each wait records in the
 * task what it waits for and which frame to resume, and the resume passes test that record. Nested
 * routines share their caller's task, with resumePoint naming the innermost frame. Finished and
 * cancelled tasks lose their frame first and leave tasks_ later in Sweep, which Resume and the
 * stop methods hold back while resumingDepth_ is above zero.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// A routine awaited as a temporary lives inside its caller's frame, so destroying the outermost
// frame also destroys the nested ones through this destructor. After Release the handle is empty
// and nothing happens here.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::CoroutineHandle Routine::Release() {
  CoroutineHandle handle = handle_;
  handle_ = {};
  return handle;
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("A timed routine threw an exception; stopping the game");
  // Ending the program here means no exception leaves resume(), so Resume needs no guard to
  // restore running and resumingDepth_.
  std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoroutineHandle finished) noexcept {
  std::coroutine_handle<> continuation = finished.promise().continuation;
  if (continuation) {
    // The parent resumes in the same step; the task's innermost frame is the parent again.
    RoutineTask* task = finished.promise().task;
    if (task) task->resumePoint = continuation;
    return continuation;
  }
  // The outermost routine has no continuation: control returns to Resume, which finds top done and
  // destroys it.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(CoroutineHandle parent) noexcept {
  handle_.promise().task = parent.promise().task;
  handle_.promise().continuation = parent;
  if (RoutineTask* task = parent.promise().task) task->resumePoint = handle_;
  return handle_;
}

void WaitAwaiter::await_suspend(Routine::CoroutineHandle waiting) const noexcept {
  RoutineTask* task = waiting.promise().task;
  if (!task) return;
  const TimeState& time = Time::State();
  task->resumePoint = waiting;
  task->wait = kind;
  task->suspendedOnFrame = time.frameCount;
  // Wait(0.5f) at game time 10.0 gives a wakeAt of 10.5, compared later in ResumeFrameWaits.
  if (kind == WaitKind::Seconds) task->wakeAt = time.gameTime + seconds;
  if (kind == WaitKind::Realtime) task->wakeAt = time.realTime + seconds;
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

void RoutineScheduler::Start(Routine routine, Behaviour& owner, Name name) {
  if (!routine.IsValid()) return;
  auto task = std::make_unique<RoutineTask>();
  // Without Release, the parameter's destructor would destroy the frame when Start ends, while the
  // task still refers to it.
  task->top = routine.Release();
  task->top.promise().task = task.get();
  task->resumePoint = task->top;
  task->owner = owner.GetHandle();
  task->object = owner.Owner().GetHandle();
  task->name = name;
  // The task lives on the heap, so this reference stays good through the move and through later
  // growth of tasks_.
  RoutineTask& started = *task;
  tasks_.push_back(std::move(task));
  // Runs at once up to its first wait.
  Resume(started);
}

void RoutineScheduler::Resume(RoutineTask& task) {
  if (task.cancelled || task.IsFinished()) return;
  task.wait = WaitKind::None;
  task.running = true;
  ++resumingDepth_;
  task.resumePoint.resume();
  --resumingDepth_;
  task.running = false;
  if (task.IsFinished() || task.cancelled) {
    task.top.destroy();
    task.top = {};
  }
  if (resumingDepth_ == 0) Sweep();
}

void RoutineScheduler::ResumeWhere(bool (*due)(const RoutineTask&)) {
  // Routines started while we walk are not resumed in the same pass.
  size_t count = tasks_.size();
  // The raised depth stops the nested Resume calls from sweeping, which would shift the indices
  // and leave count too large.
  ++resumingDepth_;
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.top && !task.running && !task.cancelled && due(task)) Resume(task);
  }
  --resumingDepth_;
  Sweep();
}

void RoutineScheduler::ResumeFrameWaits() {
  ResumeWhere([](const RoutineTask& task) {
    const TimeState& time = Time::State();
    if (task.suspendedOnFrame >= time.frameCount) return false;  // at least one frame passes
    switch (task.wait) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::Seconds:
        return time.gameTime >= task.wakeAt;
      case WaitKind::Realtime:
        return time.realTime >= task.wakeAt;
      default:
        return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere([](const RoutineTask& task) { return task.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
  ResumeWhere([](const RoutineTask& task) { return task.wait == WaitKind::PhysicsStep; });
}

void RoutineScheduler::Cancel(RoutineTask& task) {
  if (!task.top) return;
  task.cancelled = true;
  // A routine that stops itself is torn down once it next suspends.
  if (!task.running) {
    task.top.destroy();
    task.top = {};
  }
}

void RoutineScheduler::StopNamed(const Behaviour& owner, Name name) {
  for (auto& task : tasks_)
    if (task->owner == owner.GetHandle() && task->name == name) Cancel(*task);
  // A routine can call this while ResumeWhere is walking tasks_; the entries then stay, without
  // frames, until that walk sweeps them.
  if (resumingDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
  for (auto& task : tasks_)
    if (task->owner == owner.GetHandle()) Cancel(*task);
  if (resumingDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAllOfObject(const SceneObject& object) {
  for (auto& task : tasks_)
    if (task->object == object.GetHandle()) Cancel(*task);
  if (resumingDepth_ == 0) Sweep();
}

void RoutineScheduler::StopEverything() {
  for (auto& task : tasks_) Cancel(*task);
  if (resumingDepth_ == 0) Sweep();
}

int RoutineScheduler::CountOf(const Behaviour& owner) const {
  int count = 0;
  for (const auto& task : tasks_)
    count += task->top && !task->cancelled && task->owner == owner.GetHandle();
  return count;
}

void RoutineScheduler::Sweep() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& task) { return !task->top && !task->running; }),
               tasks_.end());
}
