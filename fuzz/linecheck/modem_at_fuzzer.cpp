// Plays a modem whose answer is arbitrary bytes. The first byte's low four
// bits give how many of the next bytes are read sizes (each read hands the
// line reader at most that many bytes, 0 meaning no limit, the sizes taken in
// turn), its high four bits the answer buffer (0: the cases' 1024 bytes, else
// that many times 8 bytes); the
// rest is what the modem sends after the command. The bytes go through a
// pipe to one exchange, then the line reader takes the lines that are left,
// and each answer goes through the tokenizer as the cases walk theirs.
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cases/modem.h"
#include "platform/host/kernel.h"

namespace {

struct Modem {
  int channel = -1;  // the pipe's read end: the AT channel under test
  int wire = -1;     // the pipe's write end: the modem
  std::string answer;
  std::vector<size_t> read_sizes;
  size_t next_size = 0;
};

Modem g_modem;

ssize_t fake_read(int fd, void* buf, size_t count) {
  if (fd == g_modem.channel && !g_modem.read_sizes.empty()) {
    const size_t limit = g_modem.read_sizes[g_modem.next_size++ % g_modem.read_sizes.size()];
    if (limit > 0) count = std::min(count, limit);
  }
  return kernel_libc_ops()->read(fd, buf, count);
}

// The channel takes the command; once its closing "\r" is written, the modem
// sends its whole answer and hangs up.
ssize_t fake_write(int fd, const void* buf, size_t count) {
  if (fd != g_modem.channel) return kernel_libc_ops()->write(fd, buf, count);
  if (count == 1 && *static_cast<const char*>(buf) == '\r' && g_modem.wire >= 0) {
    const char* p = g_modem.answer.data();
    size_t left = g_modem.answer.size();
    while (left > 0) {
      ssize_t w = write(g_modem.wire, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) abort();
      p += w;
      left -= (size_t)w;
    }
    close(g_modem.wire);
    g_modem.wire = -1;
  }
  return (ssize_t)count;
}

const struct kernel_ops* fuzz_ops() {
  static struct kernel_ops ops = [] {
    struct kernel_ops o = *kernel_libc_ops();
    o.read = fake_read;
    o.write = fake_write;
    return o;
  }();
  return &ops;
}

// The walks the cases make over an answer: past the colon, then numbers and
// tokens to the end.
void tokenize(const char* answer) {
  std::string copy(answer);
  std::vector<char> text(copy.begin(), copy.end());
  text.push_back('\0');
  char* cursor = text.data();
  at_skip_past_colon(&cursor);
  int value = 0;
  at_next_int(&cursor, &value);
  for (int i = 0; cursor != nullptr; i++) {
    if (i > (int)text.size() + 2) abort();  // every call moves the cursor on
    char* token = at_next_token(&cursor);
    if (token == nullptr) abort();
    if (token < text.data() || token >= text.data() + text.size()) abort();
    if (cursor != nullptr && (cursor < text.data() || cursor >= text.data() + text.size())) abort();
  }

  std::vector<char> again(copy.begin(), copy.end());
  again.push_back('\0');
  cursor = again.data();
  for (int i = 0; cursor != nullptr; i++) {
    if (i > (int)again.size() + 2) abort();
    if (i % 3 == 0) {
      at_skip_past_newline(&cursor);
    } else if (i % 3 == 1) {
      at_next_int_base(&cursor, &value, 16, 1);
    } else {
      at_skip_past_colon(&cursor);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A pipe holds 64 KiB; the answer must fit before anyone reads it.
  if (size > 60000) return 0;
  size_t pos = 0;
  const unsigned head = size > 0 ? data[pos++] : 0;
  size_t count = head % 16;
  const size_t answer_size = head / 16 == 0 ? MODEM_TEXT_BYTES : head / 16 * 8;
  g_modem.read_sizes.clear();
  g_modem.next_size = 0;
  while (count-- > 0 && pos < size) g_modem.read_sizes.push_back(data[pos++]);
  g_modem.answer.assign(reinterpret_cast<const char*>(data) + pos, size - pos);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) abort();
  g_modem.channel = fds[0];
  g_modem.wire = fds[1];
  kernel_set_ops(fuzz_ops());

  std::vector<char> answer(answer_size);
  const int got = modem_send_at(g_modem.channel, "AT+SPIMEI?", answer.data(), answer.size(), 1);
  if (got >= (int)answer.size()) abort();
  if (got >= 0) {
    if (strlen(answer.data()) != (size_t)got) abort();
    tokenize(answer.data());
  }
  // What is left after the exchange's end, line by line.
  int lines = 0;
  while (const char* line = at_read_line(g_modem.channel)) {
    if (strlen(line) >= AT_LINE_BUFFER) abort();
    tokenize(line);
    if (++lines > (int)size + 1) abort();
  }

  kernel_set_ops(nullptr);
  at_channel_forget(g_modem.channel);
  close(g_modem.channel);
  if (g_modem.wire >= 0) close(g_modem.wire);
  g_modem.channel = g_modem.wire = -1;
  return 0;
}
