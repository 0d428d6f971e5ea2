// DeploymentVariables reads and sets the deployment flag: whether the
// production servers are used (true until changed) or the integration ones.
//
// The flag is process-wide and may be read and set from any thread; a change
// takes effect from the next address built. The two operations are defined
// with the flag in the platform information component.
#pragma once

namespace engine_foundation_gen {

class DeploymentVariables {
 public:
  virtual ~DeploymentVariables() {}

  static bool get_is_production();

  static void set_is_production(bool is_production);
};

}  // namespace engine_foundation_gen
