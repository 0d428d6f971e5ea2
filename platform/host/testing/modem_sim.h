// A simulated modem for tests and the host runner: every AT channel is a
// pseudo-terminal from /dev/ptmx whose slave (raw mode) is linked from the
// channel's device path under the device root ("/dev/stty_lte1"), so the
// program opens it as it would open the modem's character device.
//
// One thread per channel reads commands up to "\r" and answers them from a
// script: answer lines, then "OK", "ERROR" or nothing, optionally after a
// delay, with the command echoed when asked. Answers for one command are used
// in order and the last one repeats. Every command is recorded per channel;
// nothing ever reaches a real modem, and "ATD..." is answered like any other.
//
// With a FakeClock, delays are on that clock and a wait for a channel's
// answer (kdev_poll with a time-out) ends as soon as the simulator has
// answered everything it was sent: when nothing is due, the fake clock jumps
// to the wait's deadline, so a silent modem costs no real time. Without a
// clock, delays are real.
//
// Thread rules: configure (add_channel, on, set_*) before the code under
// test runs; the inspection calls may be used from any thread.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/kernel.h"

namespace hosttest {

class FakeClock;

// One answer to one command.
struct ModemReply {
  std::vector<std::string> lines;  // sent first, each followed by "\r\n"
  std::string final = "OK";        // "OK", "ERROR", or "" for no final line
  int64_t delay_ms = 0;            // before anything is sent
  int64_t final_delay_ms = 0;      // between the lines and the final line
};

// A reply of lines and then "OK".
ModemReply modem_ok(std::vector<std::string> lines = {});
// A reply that sends `lines` and then nothing.
ModemReply modem_silent(std::vector<std::string> lines = {});
ModemReply modem_error(std::vector<std::string> lines = {});

class ModemSimulator {
 public:
  explicit ModemSimulator(FakeClock* clock = nullptr);
  ~ModemSimulator();  // closes every channel, removes the links
  ModemSimulator(const ModemSimulator&) = delete;
  ModemSimulator& operator=(const ModemSimulator&) = delete;

  // Creates the channel for a device path under the current device root and
  // starts its thread. Returns 0, or -1 when the pseudo-terminal or the link
  // cannot be made.
  int add_channel(const std::string& device_path);
  // Closes the channel: its reader sees the end of the stream.
  void close_channel(const std::string& device_path);

  // Answers to `command` on every channel (channel "") or on one channel
  // (that one's rules win). A command ending in '*' matches by prefix.
  // Each call adds the next answer of the sequence.
  void on(const std::string& command, ModemReply reply, const std::string& channel = "");
  // Answer to commands without a rule (default: "ERROR").
  void set_default(ModemReply reply);
  void set_echo(bool echo);
  // Writes text on a channel now, as the modem's own output.
  void send(const std::string& device_path, const std::string& text);

  // Commands received on a channel, in order, without the "\r".
  std::vector<std::string> commands(const std::string& device_path) const;
  // Every command as "<device path> <command>".
  std::vector<std::string> log() const;
  // Waits (real time, at most `ms`) until a channel has received n commands.
  bool wait_commands(const std::string& device_path, size_t n, int ms = 5000) const;
  // Waits (real time, at most `ms`) until the program has read everything
  // the simulator wrote on a channel.
  bool wait_read(const std::string& device_path, int ms = 5000) const;
  // Appends every command as a line to this file as well.
  void set_log_file(const std::string& host_path);

  // Reads a script file (see modem_sim.cpp). Returns 0, or -1 with a message.
  int load_script(const std::string& host_path, std::string* error);

  // Table entries.
  ssize_t do_read(int fd, void* buf, size_t count);
  ssize_t do_write(int fd, const void* buf, size_t count);
  int do_poll(struct pollfd* fds, nfds_t nfds, int timeout);

 private:
  struct Channel;
  struct Rule {
    std::string channel, command;
    std::vector<ModemReply> replies;
    size_t used = 0;
  };
  struct Pending {
    int64_t due_ms;
    std::string text;
  };

  Channel* channel_of_fd(int fd);
  void run(Channel* ch);
  void answer(Channel* ch, const std::string& command);
  ModemReply reply_for(const std::string& channel, const std::string& command);
  void release_due(Channel* ch, int64_t now_ms);
  bool settled(Channel* ch) const;
  int64_t clock_ms() const;

  FakeClock* clock_;
  struct kernel_ops ops_;
  const struct kernel_ops* previous_ops_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::unique_ptr<Channel>> channels_;
  std::vector<Rule> rules_;
  ModemReply default_reply_;
  bool echo_ = false;
  std::string log_file_;
  std::vector<std::string> log_;
};

}  // namespace hosttest
