// winwork.cpp - work queues, recursive locks and atomic helpers.
//
// A queue keeps its pending items in a singly linked list guarded by the
// queue lock, which is held only to link or unlink items; callbacks run
// outside it. Finished items go to a free list (a compare-and-exchange
// stack) and are reused by later queueing, so a queue in steady use
// allocates nothing. Workers sleep on their own auto-reset wake event;
// queueing wakes only as many idle workers as items were added.
#include "osd/osdsync.h"

#include "osd/host/hostsync.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int MAX_THREADS = 16;

// Waits that are meant to end only when the item has finished.
constexpr osd_ticks_t WAIT_FOREVER = ~osd_ticks_t(0);

}

struct work_thread_info
{
	osd_work_queue *    queue = nullptr;
	host_thread *       handle = nullptr;
	host_event *        wakeevent = nullptr;
	std::atomic<int32_t> active { 0 };     // 1 while the worker is running items
};

struct osd_work_item
{
	std::atomic<osd_work_item *> next { nullptr };
	osd_work_queue *    queue = nullptr;
	osd_work_callback   callback = nullptr;
	void *              param = nullptr;
	void *              result = nullptr;
	std::atomic<host_event *> event { nullptr };   // created by the first waiter, kept for reuse
	uint32_t            flags = 0;
	std::atomic<int32_t> done { 0 };
};

struct osd_work_queue
{
	host_lock           lock;               // guards list and tailptr
	std::atomic<osd_work_item *> list { nullptr };
	std::atomic<osd_work_item *> *tailptr = nullptr;   // link field of the last item
	std::atomic<osd_work_item *> free { nullptr };
	std::atomic<int32_t> items { 0 };       // queued or running
	std::atomic<int32_t> livethreads { 0 };
	std::atomic<int32_t> waiting { 0 };     // someone waits for the whole queue
	std::atomic<bool>   exiting { false };
	int                 threads = 0;
	uint32_t            flags = 0;
	work_thread_info *  thread = nullptr;   // threads + 1 records; the last one for a helping waiter
	host_event *        doneevent = nullptr;
};

struct osd_lock
{
	host_lock lock;
};

namespace {

/* ----- helpers ----- */

// Milliseconds in a tick count, without overflow.
uint64_t ticks_to_ms(osd_ticks_t ticks)
{
	osd_ticks_t rate = osd_ticks_rate();
	if (rate == 0)
		return 0;
	if (ticks == WAIT_FOREVER)
		return HOST_WAIT_INFINITE;
	return (ticks / rate) * 1000 + (ticks % rate) * 1000 / rate;
}

// The tick count timeout ticks from now, saturating.
osd_ticks_t deadline_after(osd_ticks_t now, osd_ticks_t timeout)
{
	return (timeout > WAIT_FOREVER - now) ? WAIT_FOREVER : now + timeout;
}

void free_list_push(osd_work_queue *queue, osd_work_item *item)
{
	osd_work_item *head = queue->free.load();
	do
		item->next.store(head, std::memory_order_relaxed);
	while (!queue->free.compare_exchange_weak(head, item));
}

// Called with the queue lock held, so only one thread pops at a time and a
// head cannot be taken and pushed back between reading it and the exchange.
osd_work_item *free_list_pop(osd_work_queue *queue)
{
	osd_work_item *head = queue->free.load();
	while (head != nullptr && !queue->free.compare_exchange_weak(head, head->next.load()))
		;
	return head;
}

void item_free(osd_work_item *item)
{
	host_event *event = item->event.load();
	if (event != nullptr)
		host_event_destroy(event);
	delete item;
}

int environment_processors()
{
	const char *value = std::getenv("OSDPROCESSORS");
	int count = 0;
	if (value == nullptr || std::sscanf(value, "%d", &count) != 1)
		return 0;
	return count;
}

/* ----- running items ----- */

// Runs queued items until the list is empty, as the thread of the given record.
void worker_thread_process(osd_work_queue *queue, work_thread_info *thread)
{
	int threadid = int(thread - queue->thread);

	while (queue->list.load() != nullptr)
	{
		host_lock_enter(&queue->lock);
		osd_work_item *item = queue->list.load();
		if (item != nullptr)
		{
			queue->list.store(item->next.load());
			if (queue->list.load() == nullptr)
				queue->tailptr = &queue->list;
		}
		host_lock_leave(&queue->lock);

		if (item == nullptr)
			continue;

		// once done is set the owner may recycle the item: touch only the event after it
		uint32_t flags = item->flags;
		item->result = item->callback(item->param, threadid);
		queue->items.fetch_sub(1);
		item->done.store(1);
		if (flags & WORK_ITEM_FLAG_AUTO_RELEASE)
			free_list_push(queue, item);
		else
		{
			host_event *event = item->event.load();
			if (event != nullptr)
				host_event_set(event);
		}
	}

	if (queue->waiting.load() != 0)
		host_event_set(queue->doneevent);
}

void worker_thread_entry(void *param)
{
	work_thread_info *thread = static_cast<work_thread_info *>(param);
	osd_work_queue *queue = thread->queue;

	for (;;)
	{
		if (!queue->exiting.load() && queue->list.load() == nullptr)
			host_event_wait(thread->wakeevent, HOST_WAIT_INFINITE);
		if (queue->exiting.load())
			break;

		thread->active.exchange(1);
		queue->livethreads.fetch_add(1);

		if (queue->flags & WORK_QUEUE_FLAG_HIGH_FREQ)
		{
			// spin a little for new items before going back to sleep
			for (;;)
			{
				worker_thread_process(queue, thread);
				osd_ticks_t stopspin = osd_ticks_now() + osd_ticks_rate() / 1000;
				while (queue->list.load() == nullptr && osd_ticks_now() < stopspin)
					host_cpu_pause();
				if (queue->list.load() == nullptr)
					break;
			}
		}
		else
		{
			do
				worker_thread_process(queue, thread);
			while (queue->list.load() != nullptr);
		}

		thread->active.exchange(0);
		queue->livethreads.fetch_sub(1);
	}
}

}

/* ----- processor and thread counts ----- */

int osd_workqueue_processor_count(int reported, int override_count, int environment_count)
{
	if (reported < 1)
		reported = 1;
	int maxcount = 4 * reported;
	if (override_count > 0)
		return (override_count < maxcount) ? override_count : maxcount;
	if (environment_count > 0)
		return (environment_count < maxcount) ? environment_count : maxcount;
	return (reported < 4) ? reported : 4;
}

int osd_workqueue_thread_count(uint32_t flags, int processors)
{
	if (processors <= 1)
		return (flags & WORK_QUEUE_FLAG_IO) ? 1 : 0;
	if (flags & WORK_QUEUE_FLAG_MULTI)
		return (processors - 1 < MAX_THREADS) ? processors - 1 : MAX_THREADS;
	return 1;
}

/* ----- queues ----- */

osd_work_queue *osd_workqueue_create(uint32_t flags)
{
	int processors = osd_workqueue_processor_count(host_processor_count(), osd_num_processors, environment_processors());

	osd_work_queue *queue = new (std::nothrow) osd_work_queue;
	if (queue == nullptr)
		return nullptr;
	queue->tailptr = &queue->list;
	queue->flags = flags;
	queue->doneevent = host_event_create(true, true);
	if (queue->doneevent == nullptr)
	{
		osd_workqueue_destroy(queue);
		return nullptr;
	}

	// tick rate for the waits and the spinning workers
	osd_ticks_now();

	int threads = osd_workqueue_thread_count(flags, processors);
	queue->thread = new (std::nothrow) work_thread_info[threads + 1];
	if (queue->thread == nullptr)
	{
		osd_workqueue_destroy(queue);
		return nullptr;
	}
	queue->threads = threads;

	// host threads inherit the creating thread's priority; raising it for
	// I/O queues is not done on this host
	for (int t = 0; t < threads; t++)
	{
		work_thread_info *thread = &queue->thread[t];
		thread->queue = queue;
		thread->wakeevent = host_event_create(false, false);
		if (thread->wakeevent == nullptr)
		{
			osd_workqueue_destroy(queue);
			return nullptr;
		}
		thread->handle = host_thread_create(worker_thread_entry, thread);
		if (thread->handle == nullptr)
		{
			osd_workqueue_destroy(queue);
			return nullptr;
		}
	}
	queue->thread[threads].queue = queue;
	return queue;
}

void osd_workqueue_destroy(osd_work_queue *queue)
{
	if (queue->thread != nullptr)
	{
		queue->exiting.store(true);
		for (int t = 0; t < queue->threads; t++)
			if (queue->thread[t].wakeevent != nullptr)
				host_event_set(queue->thread[t].wakeevent);
		for (int t = 0; t < queue->threads; t++)
		{
			work_thread_info *thread = &queue->thread[t];
			if (thread->handle != nullptr)
				host_thread_join(thread->handle);
			if (thread->wakeevent != nullptr)
				host_event_destroy(thread->wakeevent);
		}
		delete[] queue->thread;
	}

	if (queue->doneevent != nullptr)
		host_event_destroy(queue->doneevent);

	for (osd_work_item *item = queue->free.load(); item != nullptr; )
	{
		osd_work_item *next = item->next.load();
		item_free(item);
		item = next;
	}
	for (osd_work_item *item = queue->list.load(); item != nullptr; )
	{
		osd_work_item *next = item->next.load();
		item_free(item);
		item = next;
	}
	delete queue;
}

int32_t osd_workqueue_items(osd_work_queue *queue)
{
	return queue->items.load();
}

int osd_workqueue_wait(osd_work_queue *queue, osd_ticks_t timeout)
{
	if (queue->threads == 0 || queue->items.load() == 0)
		return 1;

	osd_ticks_t deadline = deadline_after(osd_ticks_now(), timeout);

	if (queue->flags & WORK_QUEUE_FLAG_MULTI)
	{
		worker_thread_process(queue, &queue->thread[queue->threads]);
		if (queue->flags & WORK_QUEUE_FLAG_HIGH_FREQ)
		{
			while (queue->items.load() != 0 && osd_ticks_now() < deadline)
				host_cpu_pause();
			return queue->items.load() == 0;
		}
	}

	// A worker sets the done event whenever it finds the list empty, which
	// can be while other items still run; keep waiting until none is left.
	queue->waiting.store(1);
	for (;;)
	{
		host_event_reset(queue->doneevent);
		if (queue->items.load() == 0)
			break;
		osd_ticks_t now = osd_ticks_now();
		if (now >= deadline)
			break;
		host_event_wait(queue->doneevent, ticks_to_ms(deadline == WAIT_FOREVER ? WAIT_FOREVER : deadline - now));
	}
	queue->waiting.store(0);
	return queue->items.load() == 0;
}

osd_work_item *osd_workqueue_add_items(osd_work_queue *queue, osd_work_callback callback, int32_t numitems,
                                       void *parameter, int32_t paramstep, uint32_t flags)
{
	if (numitems <= 0)
		return nullptr;

	// build the chain privately: recycled items first, then new ones
	osd_work_item *first = nullptr;
	osd_work_item *last = nullptr;
	for (int32_t i = 0; i < numitems; i++)
	{
		host_lock_enter(&queue->lock);
		osd_work_item *item = free_list_pop(queue);
		host_lock_leave(&queue->lock);

		if (item == nullptr)
		{
			item = new (std::nothrow) osd_work_item;
			if (item == nullptr)
			{
				// hand back what was taken, so nothing is lost
				while (first != nullptr)
				{
					osd_work_item *next = first->next.load();
					free_list_push(queue, first);
					first = next;
				}
				return nullptr;
			}
			item->queue = queue;
		}

		item->next.store(nullptr);
		item->callback = callback;
		item->result = nullptr;
		item->param = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(parameter) + uintptr_t(intptr_t(i) * paramstep));
		item->done.store(0);
		// the caller gets a handle only to the last item; the others recycle themselves
		item->flags = (i == numitems - 1) ? flags : (flags | WORK_ITEM_FLAG_AUTO_RELEASE);

		if (last == nullptr)
			first = item;
		else
			last->next.store(item);
		last = item;
	}

	host_lock_enter(&queue->lock);
	queue->tailptr->store(first);
	queue->tailptr = &last->next;
	host_lock_leave(&queue->lock);

	queue->items.fetch_add(numitems);

	if (queue->livethreads.load() < queue->threads)
	{
		int32_t wakeups = numitems;
		for (int t = 0; t < queue->threads && wakeups > 0; t++)
			if (queue->thread[t].active.load() == 0)
			{
				host_event_set(queue->thread[t].wakeevent);
				wakeups--;
			}
	}

	if (queue->threads == 0)
		worker_thread_process(queue, &queue->thread[0]);

	return (flags & WORK_ITEM_FLAG_AUTO_RELEASE) ? nullptr : last;
}

/* ----- items ----- */

int osd_workitem_wait(osd_work_item *item, osd_ticks_t timeout)
{
	if (item->done.load() != 0)
		return 1;

	osd_ticks_t deadline = deadline_after(osd_ticks_now(), timeout);

	host_event *event = item->event.load();
	if (event == nullptr)
	{
		host_event *created = host_event_create(true, false);
		if (created != nullptr)
		{
			if (item->event.compare_exchange_strong(event, created))
				event = created;
			else
				host_event_destroy(created);
		}
	}

	if (event == nullptr)
	{
		while (item->done.load() == 0 && osd_ticks_now() < deadline)
			host_cpu_pause();
		return item->done.load();
	}

	// the event may carry a late signal from the item's previous use
	for (;;)
	{
		host_event_reset(event);
		if (item->done.load() != 0)
			break;
		osd_ticks_t now = osd_ticks_now();
		if (now >= deadline)
			break;
		host_event_wait(event, ticks_to_ms(deadline == WAIT_FOREVER ? WAIT_FOREVER : deadline - now));
	}
	return item->done.load();
}

void *osd_workitem_result(osd_work_item *item)
{
	return item->result;
}

void osd_workitem_release(osd_work_item *item)
{
	// never recycle an item its worker is still running
	while (!osd_workitem_wait(item, WAIT_FOREVER))
		;
	free_list_push(item->queue, item);
}

/* ----- locks ----- */

osd_lock *osd_lock_create()
{
	return new (std::nothrow) osd_lock;
}

void osd_lock_enter(osd_lock *lock)
{
	host_lock_enter(&lock->lock);
}

int osd_lock_try_enter(osd_lock *lock)
{
	return host_lock_try_enter(&lock->lock) ? 1 : 0;
}

void osd_lock_leave(osd_lock *lock)
{
	host_lock_leave(&lock->lock);
}

void osd_lock_destroy(osd_lock *lock)
{
	delete lock;
}

/* ----- atomic helpers ----- */

int32_t osd_sync_add(volatile int32_t *ptr, int32_t delta)
{
	return __atomic_add_fetch(ptr, delta, __ATOMIC_SEQ_CST);
}

int32_t osd_sync_exchange(volatile int32_t *ptr, int32_t value)
{
	return __atomic_exchange_n(ptr, value, __ATOMIC_SEQ_CST);
}

void *osd_sync_compare_exchange_ptr(void *volatile *ptr, void *compare, void *newval)
{
	__atomic_compare_exchange_n(ptr, &compare, newval, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
	return compare;
}
