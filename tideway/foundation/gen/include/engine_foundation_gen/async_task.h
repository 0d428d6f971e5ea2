// AsyncTask is a unit of work that the app runs on a thread of its choice.
//
// Implemented natively; the app's ThreadLauncher and EventLoop receive it as
// an AsyncTask$CppProxy and call execute on their own thread.
#pragma once

namespace engine_foundation_gen {

class AsyncTask {
 public:
  virtual ~AsyncTask() {}

  // Runs the task once, on the calling thread.
  virtual void execute() = 0;
};

}  // namespace engine_foundation_gen
