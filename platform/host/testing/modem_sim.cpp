// The simulated modem. Script files, one instruction per line ('#' starts a
// comment line):
//
//   channel <device path>        adds a channel; the rules below are its own
//   any                          the rules below apply to every channel
//   echo on|off                  echo each command before its answer
//   default OK|ERROR|none        answer to commands without a rule
//   reply <command> | <line> | ... | OK|ERROR|none
//   delay <ms> <command> | <line> | ... | OK|ERROR|none
//
// A command ending in '*' matches every command with that prefix. Several
// replies to one command are given in order; the last one repeats.
#include "platform/host/testing/modem_sim.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/host/clock.h"
#include "platform/host/devpath.h"
#include "platform/host/testing/fake_clock.h"

namespace hosttest {

ModemReply modem_ok(std::vector<std::string> lines) {
  ModemReply r;
  r.lines = std::move(lines);
  return r;
}

// An empty final leaves out the closing OK or ERROR, so the answer stops after the given lines.
ModemReply modem_silent(std::vector<std::string> lines) {
  ModemReply r;
  r.lines = std::move(lines);
  r.final = "";
  return r;
}

ModemReply modem_error(std::vector<std::string> lines) {
  ModemReply r;
  r.lines = std::move(lines);
  r.final = "ERROR";
  return r;
}

// One simulated port: a pseudo-terminal whose slave the program opens through a symbolic link, and
// a thread that reads the master. The fields after the thread are shared with the program's calls
// and are touched under the simulator's mutex_. A closed channel stays in channels_, so its
// commands can still be listed and pointers to it stay valid.
struct ModemSimulator::Channel {
  std::string path;  // device path
  std::string link;  // host path of the link to the slave
  int master = -1;
  int slave = -1;  // kept open so that the program may close and reopen
  // Device number of the slave. A descriptor of the program is matched to its channel by this,
  // whatever path it was opened by.
  dev_t rdev = 0;
  int wake[2] = {-1, -1};
  std::thread thread;
  std::string partial;
  std::vector<std::string> commands;
  // These four counters only grow. consumed >= written means that what the program sent has been
  // answered; sent > received means that it still has text to read. "AT\r" adds 3 to written, and
  // its answer "OK\r\n" adds 4 to sent.
  uint64_t written = 0;   // bytes the program wrote to the channel
  uint64_t consumed = 0;  // bytes this simulator has read and answered
  uint64_t sent = 0;      // bytes this simulator wrote to the program
  uint64_t received = 0;  // bytes the program has read of them
  std::vector<Pending> pending;
  bool closed = false;
};

// The kernel table holds plain functions, which find their simulator here. They do not test for
// null, so this must be set for as long as they are in the table.
static std::atomic<ModemSimulator*> g_sim{nullptr};

static ssize_t table_read(int fd, void* buf, size_t count) {
  return g_sim.load()->do_read(fd, buf, count);
}
static ssize_t table_write(int fd, const void* buf, size_t count) {
  return g_sim.load()->do_write(fd, buf, count);
}
static int table_poll(struct pollfd* fds, nfds_t nfds, int timeout) {
  return g_sim.load()->do_poll(fds, nfds, timeout);
}

// Writes all of text to a non-blocking descriptor; gives up on a reader that
// takes nothing for a second. Returns the bytes written.
static size_t write_all(int fd, const std::string& text) {
  size_t done = 0;
  // Not reset by progress: the eleventh 100 ms poll without room ends the call, after about 1.1 s
  // of waiting in total.
  int stalls = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += (size_t)n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return done;
    struct pollfd p = {fd, POLLOUT, 0};
    if (poll(&p, 1, 100) == 0 && ++stalls > 10) return done;
  }
  return done;
}

static std::string reply_text(const ModemReply& r) {
  std::string text;
  for (const std::string& line : r.lines) text += line + "\r\n";
  if (!r.final.empty()) text += r.final + "\r\n";
  return text;
}

// Copies the current table and replaces only read, write and poll, so the other calls go where
// they went before. g_sim is set before the table is installed because the replacements use it at
// once. Until set_default is called, a command without a rule gets ERROR.
ModemSimulator::ModemSimulator(FakeClock* clock) : clock_(clock) {
  default_reply_.final = "ERROR";
  previous_ops_ = kernel_ops();
  ops_ = *previous_ops_;
  ops_.read = table_read;
  ops_.write = table_write;
  ops_.poll = table_poll;
  g_sim.store(this);
  kernel_set_ops(&ops_);
}

// The paths are copied first because close_channel takes mutex_ itself. The old table comes back
// before g_sim is cleared, so the installed table does not hold functions that have no simulator.
ModemSimulator::~ModemSimulator() {
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& ch : channels_) paths.push_back(ch->path);
  }
  for (const std::string& p : paths) close_channel(p);
  kernel_set_ops(previous_ops_);
  g_sim.store(nullptr);
}

int ModemSimulator::add_channel(const std::string& device_path) {
  auto ch = std::make_unique<Channel>();
  ch->path = device_path;
  char link[PATH_MAX];
  if (dev_path(link, sizeof(link), device_path.c_str()) < 0) return -1;
  ch->link = link;
  std::string dir = ch->link.substr(0, ch->link.rfind('/'));
  for (size_t i = 1; i <= dir.size(); i++) {
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
  }
  ch->master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[64];
  if (ch->master < 0 || grantpt(ch->master) < 0 || unlockpt(ch->master) < 0 ||
      ptsname_r(ch->master, name, sizeof(name)) != 0) {
    if (ch->master >= 0) close(ch->master);
    return -1;
  }
  // Non-blocking, because answers are written with mutex_ held: a program that does not read must
  // not block the simulator for good.
  fcntl(ch->master, F_SETFL, fcntl(ch->master, F_GETFL) | O_NONBLOCK);
  ch->slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct termios t;
  struct stat st;
  if (ch->slave < 0 || tcgetattr(ch->slave, &t) < 0 || fstat(ch->slave, &st) < 0) {
    close(ch->master);
    if (ch->slave >= 0) close(ch->slave);
    return -1;
  }
  // Without raw mode the terminal would echo the simulator's answers back to the master as if the
  // program had sent them, and would translate \r and \n on the way.
  cfmakeraw(&t);
  tcsetattr(ch->slave, TCSANOW, &t);
  ch->rdev = st.st_rdev;
  unlink(ch->link.c_str());
  if (symlink(name, ch->link.c_str()) < 0 || pipe2(ch->wake, O_CLOEXEC) < 0) {
    close(ch->master);
    close(ch->slave);
    return -1;
  }
  // Moving the unique_ptr leaves the channel itself in place, so raw stays valid while the vector
  // grows.
  Channel* raw = ch.get();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    channels_.push_back(std::move(ch));
  }
  raw->thread = std::thread([this, raw] { run(raw); });
  return 0;
}

void ModemSimulator::close_channel(const std::string& device_path) {
  Channel* ch = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : channels_) {
      if (c->path == device_path && !c->closed) ch = c.get();
    }
    if (ch == nullptr) return;
    // Set under the lock, so that run and the program's waits see it when they wake. The join
    // below is done without the lock, because run has to take it to read this flag, and the
    // descriptors are closed only after the thread has ended.
    ch->closed = true;
  }
  changed_.notify_all();
  ssize_t woken = write(ch->wake[1], "x", 1);
  (void)woken;
  if (ch->thread.joinable()) ch->thread.join();
  std::lock_guard<std::mutex> lock(mutex_);
  unlink(ch->link.c_str());
  close(ch->master);
  close(ch->slave);
  close(ch->wake[0]);
  close(ch->wake[1]);
  ch->master = ch->slave = -1;
  ch->rdev = 0;
}

void ModemSimulator::on(const std::string& command, ModemReply reply, const std::string& channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The same command on the same channel queues a further reply on its rule. Commands are compared
  // here as plain text, so "AT*" and "AT" are separate rules.
  for (Rule& r : rules_) {
    if (r.command == command && r.channel == channel) {
      r.replies.push_back(std::move(reply));
      return;
    }
  }
  rules_.push_back({channel, command, {std::move(reply)}, 0});
}

void ModemSimulator::set_default(ModemReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  default_reply_ = std::move(reply);
}

void ModemSimulator::set_echo(bool echo) {
  std::lock_guard<std::mutex> lock(mutex_);
  echo_ = echo;
}

void ModemSimulator::send(const std::string& device_path, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& ch : channels_) {
    if (ch->path == device_path && !ch->closed) ch->sent += write_all(ch->master, text);
  }
}

std::vector<std::string> ModemSimulator::commands(const std::string& device_path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> all;
  for (auto& ch : channels_) {
    if (ch->path == device_path) all.insert(all.end(), ch->commands.begin(), ch->commands.end());
  }
  return all;
}

std::vector<std::string> ModemSimulator::log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

bool ModemSimulator::wait_commands(const std::string& device_path, size_t n, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
    size_t have = 0;
    for (auto& ch : channels_) {
      if (ch->path == device_path) have += ch->commands.size();
    }
    return have >= n;
  });
}

bool ModemSimulator::wait_read(const std::string& device_path, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
    // received grows in do_read, so bytes the program has not picked up from the terminal count as
    // unread. A closed or unknown channel holds nothing up.
    for (auto& ch : channels_) {
      if (ch->path == device_path && !ch->closed && ch->received < ch->sent) return false;
    }
    return true;
  });
}

void ModemSimulator::set_log_file(const std::string& host_path) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_file_ = host_path;
}

int64_t ModemSimulator::clock_ms() const {
  struct timespec now;
  if (clock_ != nullptr) {
    now = clock_->now();
  } else {
    clock_gettime(CLOCK_MONOTONIC, &now);
  }
  return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Takes mutex_ itself, so it must be called without the lock. Descriptors that are not character
// devices are turned away before the search.
ModemSimulator::Channel* ModemSimulator::channel_of_fd(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) < 0 || !S_ISCHR(st.st_mode)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& ch : channels_) {
    if (!ch->closed && ch->rdev == st.st_rdev) return ch.get();
  }
  return nullptr;
}

// Called with the lock held. The channel's own rules come before those for every channel, and
// within each group the first one added wins: "AT+C*" added before "AT+CSQ" takes that command
// too.
ModemReply ModemSimulator::reply_for(const std::string& channel, const std::string& command) {
  auto matches = [&](const Rule& r) {
    if (!r.command.empty() && r.command.back() == '*') {
      // For "AT+C*" the first four characters are compared, so the shorter "AT" does not match; a
      // lone "*" matches any command.
      return command.compare(0, r.command.size() - 1, r.command, 0, r.command.size() - 1) == 0;
    }
    return r.command == command;
  };
  for (const std::string& want : {channel, std::string()}) {
    for (Rule& r : rules_) {
      if (r.channel != want || !matches(r)) continue;
      // used counts on past the end: with two replies, successive calls take index 0, 1, 1.
      size_t i = r.used < r.replies.size() ? r.used : r.replies.size() - 1;
      r.used++;
      return r.replies[i];
    }
  }
  return default_reply_;
}

// Called with the lock held.
void ModemSimulator::answer(Channel* ch, const std::string& command) {
  ch->commands.push_back(command);
  log_.push_back(ch->path + " " + command);
  if (!log_file_.empty()) {
    std::ofstream out(log_file_, std::ios::app);
    out << ch->path << " " << command << "\n";
  }
  ModemReply r = reply_for(ch->path, command);
  std::string final_line;
  // The closing line is split off to arrive later by itself: at clock 1000, with delay_ms 200 and
  // final_delay_ms 300, the lines are due at 1200 and the OK at 1500. An echo goes with the first
  // part and is delayed with it.
  if (r.final_delay_ms > 0 && !r.final.empty()) {
    final_line = r.final + "\r\n";
    r.final.clear();
  }
  std::string text = reply_text(r);
  if (echo_) text = command + "\r\n" + text;
  if (r.delay_ms <= 0) {
    ch->sent += write_all(ch->master, text);
  } else {
    // Due on the fake clock (released by a wait) or in real time (by run).
    ch->pending.push_back({clock_ms() + r.delay_ms, text});
  }
  if (!final_line.empty()) {
    ch->pending.push_back({clock_ms() + r.delay_ms + r.final_delay_ms, final_line});
  }
}

// Called with the lock held: writes the delayed answers due by now_ms.
void ModemSimulator::release_due(Channel* ch, int64_t now_ms) {
  // Answers due together go out in the order they were queued. After an erase i stays, because the
  // next entry has moved into its place.
  for (size_t i = 0; i < ch->pending.size();) {
    if (ch->pending[i].due_ms <= now_ms) {
      ch->sent += write_all(ch->master, ch->pending[i].text);
      ch->pending.erase(ch->pending.begin() + (long)i);
    } else {
      i++;
    }
  }
}

// Body of a channel's thread. In real time it also sends the delayed answers, so its poll ends
// when the earliest is due. With a fake clock it sleeps until input or the wake byte arrives, and
// do_poll and do_read release the delayed answers instead.
void ModemSimulator::run(Channel* ch) {
  char buf[512];
  for (;;) {
    int wait_ms = -1;
    if (clock_ == nullptr) {
      std::lock_guard<std::mutex> lock(mutex_);
      release_due(ch, clock_ms());
      for (const Pending& p : ch->pending) {
        int64_t left = p.due_ms - clock_ms();
        // An answer already due gives 0, as a negative timeout would make poll wait without limit.
        if (wait_ms < 0 || left < wait_ms) wait_ms = left < 0 ? 0 : (int)left;
      }
    }
    struct pollfd fds[2] = {{ch->master, POLLIN, 0}, {ch->wake[0], POLLIN, 0}};
    int n = poll(fds, 2, wait_ms);
    if (n < 0 && errno != EINTR) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (ch->closed) return;
    if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
    ssize_t got = read(ch->master, buf, sizeof(buf));
    if (got <= 0) continue;
    for (ssize_t i = 0; i < got; i++) {
      // A command ends at \r and \n is dropped, so "AT\r\n" is one command. An unfinished command
      // stays in partial until a later read completes it.
      if (buf[i] == '\r') {
        answer(ch, ch->partial);
        ch->partial.clear();
      } else if (buf[i] != '\n') {
        ch->partial += buf[i];
      }
    }
    // Raised after the answers, within the same hold of the lock, so a waiter that finds the
    // channel settled also finds their bytes counted in sent.
    ch->consumed += (uint64_t)got;
    changed_.notify_all();
  }
}

// consumed can briefly run ahead, since the thread may read the bytes before do_write has counted
// them; hence >= and not ==.
bool ModemSimulator::settled(Channel* ch) const { return ch->consumed >= ch->written; }

ssize_t ModemSimulator::do_write(int fd, const void* buf, size_t count) {
  ssize_t n = previous_ops_->write(fd, buf, count);
  if (n > 0) {
    Channel* ch = channel_of_fd(fd);
    if (ch != nullptr) {
      std::lock_guard<std::mutex> lock(mutex_);
      ch->written += (uint64_t)n;
    }
  }
  return n;
}

// With a fake clock, what the simulator has written counts as readable at
// once: the wait first lets the simulator answer everything the program sent,
// then returns as soon as that text is readable; with nothing to read, due
// delayed answers come out when the fake clock reaches them, and otherwise
// the clock jumps to the wait's deadline.
int ModemSimulator::do_poll(struct pollfd* fds, nfds_t nfds, int timeout) {
  // Only a wait on a single channel descriptor runs on the fake clock; anything else goes to the
  // underlying poll.
  Channel* ch = nfds == 1 && clock_ != nullptr ? channel_of_fd(fds[0].fd) : nullptr;
  if (ch == nullptr) return previous_ops_->poll(fds, nfds, timeout);
  const int64_t deadline = timeout < 0 ? -1 : clock_ms() + timeout;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Ten seconds of real time, so that a channel that does not settle cannot hang the wait; after
    // that the loop goes on with what there is.
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return ch->closed || settled(ch); });
    if (ch->closed) {
      lock.unlock();
      // closed is set before the master is closed, so the poll gets up to a second to see the
      // hangup.
      return previous_ops_->poll(fds, nfds, 1000);
    }
    release_due(ch, clock_ms());
    if (ch->sent > ch->received) {
      lock.unlock();
      // The text is already written, so this real wait only covers its way through the terminal.
      return previous_ops_->poll(fds, nfds, 10000);
    }
    if (timeout == 0) return 0;
    int64_t due = -1;
    for (const Pending& p : ch->pending) {
      if (due < 0 || p.due_ms < due) due = p.due_ms;
    }
    // At clock 1000 with a timeout of 500, an answer due at 1200 moves the clock by 200 and is
    // sent, and the next round finds it unread and polls. One due at 1700 is past the deadline, so
    // the clock goes to 1500 and the result is 0.
    if (due >= 0 && (deadline < 0 || due <= deadline)) {
      int64_t ahead = due - clock_ms();
      if (ahead > 0) clock_->advance_ms(ahead);
      release_due(ch, due);
      continue;
    }
    if (deadline < 0) {
      // Nothing will come until the test sends or closes.
      lock.unlock();
      return previous_ops_->poll(fds, nfds, -1);
    }
    int64_t ahead = deadline - clock_ms();
    if (ahead > 0) clock_->advance_ms(ahead);
    return 0;
  }
}

// A blocking read with nothing on its way waits on the fake clock for the
// next delayed answer.
ssize_t ModemSimulator::do_read(int fd, void* buf, size_t count) {
  Channel* ch = channel_of_fd(fd);
  if (ch != nullptr && clock_ != nullptr) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return ch->closed || settled(ch); });
    if (!ch->closed) {
      release_due(ch, clock_ms());
      // The clock moves only when nothing is left unread, and to the earliest due time, which has
      // to be searched for because pending is not sorted by time.
      if (ch->sent == ch->received && !ch->pending.empty()) {
        int64_t due = ch->pending.front().due_ms;
        for (const Pending& p : ch->pending) due = p.due_ms < due ? p.due_ms : due;
        int64_t ahead = due - clock_ms();
        if (ahead > 0) clock_->advance_ms(ahead);
        release_due(ch, due);
      }
    }
  }
  ssize_t n = previous_ops_->read(fd, buf, count);
  if (n > 0 && ch != nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted without a fake clock too, because wait_read depends on it and is woken by the
    // notify.
    ch->received += (uint64_t)n;
    changed_.notify_all();
  }
  return n;
}

static std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  // \r is stripped at the end so that scripts with CRLF line ends can be read.
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Instructions take effect as they are read, so a failure leaves the channels and rules of earlier
// lines in place. The result is then -1, with the reason in error unless that is null.
int ModemSimulator::load_script(const std::string& host_path, std::string* error) {
  std::ifstream in(host_path);
  if (!in) {
    if (error) *error = "cannot read " + host_path;
    return -1;
  }
  std::string line, channel;
  int number = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = host_path + ":" + std::to_string(number) + ": " + what;
    return -1;
  };
  auto final_of = [](const std::string& word, std::string* out) {
    if (word == "OK" || word == "ERROR") {
      *out = word;
    } else if (word == "none") {
      out->clear();
    } else {
      return false;
    }
    return true;
  };
  while (std::getline(in, line)) {
    number++;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::string verb = line.substr(0, line.find(' '));
    std::string rest = trim(line.size() > verb.size() ? line.substr(verb.size()) : "");
    if (verb == "channel") {
      if (rest.empty() || add_channel(rest) < 0) return fail("cannot make channel " + rest);
      channel = rest;
    } else if (verb == "any") {
      channel.clear();
    } else if (verb == "echo") {
      // Any word but "on" turns the echo off. Echo and the default answer belong to the whole
      // simulator, whatever channel line came before.
      set_echo(rest == "on");
    } else if (verb == "default") {
      ModemReply r;
      if (!final_of(rest, &r.final)) return fail("bad default answer");
      set_default(r);
    } else if (verb == "reply" || verb == "delay") {
      ModemReply r;
      if (verb == "delay") {
        char* end = nullptr;
        r.delay_ms = strtoll(rest.c_str(), &end, 10);
        if (end == rest.c_str() || r.delay_ms < 0) return fail("bad delay");
        // strtoll stops after the number: "200 AT | OK" leaves " AT | OK", which is then split
        // like a reply.
        rest = trim(end);
      }
      std::vector<std::string> fields;
      std::stringstream parts(rest);
      std::string field;
      while (std::getline(parts, field, '|')) fields.push_back(trim(field));
      // The first field is the command, the last the ending, and those between are the answer's
      // lines: "AT+CSQ | +CSQ: 20,99 | OK" has one line, "AT | OK" none.
      if (fields.size() < 2 || fields[0].empty()) return fail("expected <command> | ... | <end>");
      if (!final_of(fields.back(), &r.final)) return fail("answer must end in OK, ERROR or none");
      r.lines.assign(fields.begin() + 1, fields.end() - 1);
      on(fields[0], r, channel);
    } else {
      return fail("unknown instruction " + verb);
    }
  }
  return 0;
}

}  // namespace hosttest
