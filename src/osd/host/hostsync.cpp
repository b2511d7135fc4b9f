// hostsync.cpp - threads, events and the processor count on the C++
// standard library.
#include "osd/host/hostsync.h"

#include <chrono>
#include <condition_variable>
#include <new>
#include <exception>
#include <thread>

// Wraps standard library threads and condition variables in opaque records. An event is a flag
// guarded by its mutex: setting it wakes waiters, and a successful wait on an auto-reset event
// clears the flag again. Threads are created running and must be joined, which also frees their
// record.
struct host_event
{
	std::mutex              mutex;
	std::condition_variable cond;
	bool                    manual;
	bool                    signalled;
};

struct host_thread
{
	std::thread thread;
};

namespace {

// Longer waits are taken as waits without limit; the clock cannot add them.
constexpr uint64_t MAX_TIMED_WAIT_MS = uint64_t(1) << 40;

}

host_event *host_event_create(bool manual_reset, bool signalled)
{
	host_event *event = new (std::nothrow) host_event;
	if (event == nullptr)
		return nullptr;
	event->manual = manual_reset;
	event->signalled = signalled;
	return event;
}

void host_event_destroy(host_event *event)
{
	delete event;
}

void host_event_set(host_event *event)
{
	{
		std::lock_guard<std::mutex> guard(event->mutex);
		event->signalled = true;
	}
	// The manual mode is fixed at creation, so it can be read without the mutex.
	if (event->manual)
		event->cond.notify_all();
	else
		event->cond.notify_one();
}

void host_event_reset(host_event *event)
{
	std::lock_guard<std::mutex> guard(event->mutex);
	event->signalled = false;
}

bool (*host_event_wait_hook)(host_event *, uint64_t);

bool host_event_wait(host_event *event, uint64_t timeout_ms)
{
	if (host_event_wait_hook != nullptr)
		return host_event_wait_hook(event, timeout_ms);
	std::unique_lock<std::mutex> guard(event->mutex);
	// Checked before sleeping and after each wakeup, which covers an event set earlier as well as
	// spurious wakeups.
	auto is_set = [event] { return event->signalled; };
	if (timeout_ms >= MAX_TIMED_WAIT_MS)
		event->cond.wait(guard, is_set);
	else if (!event->cond.wait_for(guard, std::chrono::milliseconds(timeout_ms), is_set))
		return false;
	// Cleared while the mutex is still held, so one set releases one waiter only.
	if (!event->manual)
		event->signalled = false;
	return true;
}

host_thread *host_thread_create(host_thread_proc proc, void *param)
{
	host_thread *thread = new (std::nothrow) host_thread;
	if (thread == nullptr)
		return nullptr;
	try
	{
		thread->thread = std::thread(proc, param);
	}
	catch (const std::exception &)
	{
		// std::thread throws when the system refuses a thread; callers get null instead.
		delete thread;
		return nullptr;
	}
	return thread;
}

void host_thread_join(host_thread *thread)
{
	if (thread->thread.joinable())
		thread->thread.join();
	delete thread;
}

int host_processor_count()
{
	unsigned count = std::thread::hardware_concurrency();
	// The standard allows 0 for an unknown count.
	return (count == 0) ? 1 : int(count);
}
