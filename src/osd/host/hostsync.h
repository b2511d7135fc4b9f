// hostsync.h - threads, events, recursive locks and the processor count of
// the host, on the C++ standard library.
#pragma once

#include <cstdint>
#include <mutex>

/* ----- events ----- */

// A manual-reset event stays signalled until reset; an auto-reset event
// releases one waiter and clears itself.
struct host_event;

constexpr uint64_t HOST_WAIT_INFINITE = ~uint64_t(0);

// A new event, or null when out of memory.
host_event *host_event_create(bool manual_reset, bool signalled);
void host_event_destroy(host_event *event);
void host_event_set(host_event *event);
void host_event_reset(host_event *event);
// Waits up to timeout_ms milliseconds (HOST_WAIT_INFINITE: without limit);
// true when the event was signalled.
bool host_event_wait(host_event *event, uint64_t timeout_ms);
// Tests: while set, answers in place of host_event_wait.
extern bool (*host_event_wait_hook)(host_event *event, uint64_t timeout_ms);

/* ----- threads ----- */

struct host_thread;
typedef void (*host_thread_proc)(void *param);

// A running thread, or null when it could not be started.
host_thread *host_thread_create(host_thread_proc proc, void *param);
// Waits for the thread to end and frees its record.
void host_thread_join(host_thread *thread);

/* ----- locks ----- */

// Recursive: the owning thread may enter again and must leave as often.
struct host_lock
{
	std::recursive_mutex mutex;
};

inline void host_lock_enter(host_lock *lock) { lock->mutex.lock(); }
inline bool host_lock_try_enter(host_lock *lock) { return lock->mutex.try_lock(); }
inline void host_lock_leave(host_lock *lock) { lock->mutex.unlock(); }

/* ----- processor ----- */

// Number of processors the system reports (at least 1).
int host_processor_count();

// A hint to the processor inside a spin loop.
inline void host_cpu_pause()
{
#if defined(__i386__) || defined(__x86_64__)
	__builtin_ia32_pause();
#elif defined(__aarch64__)
	__asm__ __volatile__("yield");
#endif
}
