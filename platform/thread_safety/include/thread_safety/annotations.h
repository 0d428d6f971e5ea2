// Lock annotations that clang's -Wthread-safety checks at compile time: which
// mutex guards which data, which function needs a lock held and which must be
// called without it. Under any other compiler they expand to nothing (GCC
// would warn about attributes it does not know).
//
// This header holds only the macros, so that code with locks of its own (a
// pthread mutex wrapped as a capability, for instance) can use them without
// Mutex. It is plain preprocessor text and may be included from C as well.
//
//   CAPABILITY(name)       on a lock type: it is a capability ("mutex")
//   SCOPED_CAPABILITY      on a guard type that locks in its constructor and
//                          unlocks in its destructor
//   GUARDED_BY(mu)         on data: read and written only with mu held
//   PT_GUARDED_BY(mu)      on a pointer: what it points to is guarded by mu
//   REQUIRES(mu)           on a function: callers hold mu
//   EXCLUDES(mu)           on a function: callers do not hold mu (it locks
//                          mu itself, or calls out to code that may)
//   ACQUIRE(mu) / RELEASE(mu)    on a function that locks or unlocks mu
//   TRY_ACQUIRE(ok, mu)    on a function that locks mu when it returns ok
//   ASSERT_CAPABILITY(mu)  on a function that checks that mu is held
//   RETURN_CAPABILITY(mu)  on a function that returns a reference to mu
//   NO_THREAD_SAFETY_ANALYSIS    on a function the analysis cannot follow;
//                          say why beside it
#pragma once

#if defined(__clang__)
#define THREAD_ANNOTATION_ATTRIBUTE_(x) __attribute__((x))
#else
#define THREAD_ANNOTATION_ATTRIBUTE_(x)
#endif

#define CAPABILITY(name) THREAD_ANNOTATION_ATTRIBUTE_(capability(name))
#define SCOPED_CAPABILITY THREAD_ANNOTATION_ATTRIBUTE_(scoped_lockable)
#define GUARDED_BY(x) THREAD_ANNOTATION_ATTRIBUTE_(guarded_by(x))
#define PT_GUARDED_BY(x) THREAD_ANNOTATION_ATTRIBUTE_(pt_guarded_by(x))
#define REQUIRES(...) THREAD_ANNOTATION_ATTRIBUTE_(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) THREAD_ANNOTATION_ATTRIBUTE_(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) THREAD_ANNOTATION_ATTRIBUTE_(acquire_capability(__VA_ARGS__))
#define RELEASE(...) THREAD_ANNOTATION_ATTRIBUTE_(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) THREAD_ANNOTATION_ATTRIBUTE_(try_acquire_capability(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) THREAD_ANNOTATION_ATTRIBUTE_(assert_capability(x))
#define RETURN_CAPABILITY(x) THREAD_ANNOTATION_ATTRIBUTE_(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS THREAD_ANNOTATION_ATTRIBUTE_(no_thread_safety_analysis)
