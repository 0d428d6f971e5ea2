// Operator waits: linecheck reports each time it is about to block until the
// operator acts (a key, a button, a touch), so that a host runner plays its
// next input when the program is ready for it instead of guessing from the
// time. Without a listener, as on the phone, a report does nothing.
//
// Thread rules: any thread may report. The listener runs on the reporting
// thread with the locks the report names held, so it must not call back into
// linecheck. operator_wait_set_listener() is for the host runner and tests.
#pragma once

enum operator_wait_kind {
  // A key wait found the key queue empty; reported under the queue's lock.
  OPERATOR_WAIT_KEY = 0,
  // The input thread handled every event it read and polls its devices.
  OPERATOR_WAIT_INPUT = 1,
};

typedef void (*operator_wait_listener)(enum operator_wait_kind kind);

void operator_wait(enum operator_wait_kind kind);

// Installs a listener; NULL removes it. It must outlive its use.
void operator_wait_set_listener(operator_wait_listener listener);
