// osdsync.h - work queues, recursive locks and atomic helpers.
//
// A work queue owns a small pool of worker threads that run queued items
// (a callback and a parameter). The caller waits for single items or for
// the whole queue. Timeouts are in OS ticks (osd_ticks_rate per second).
#pragma once

#include "osd/osdcore.h"

#include <cstdint>

/* ----- work queues ----- */

// Queue flags, given at creation.
enum : uint32_t
{
	WORK_QUEUE_FLAG_IO        = 0x1,   // one worker even on one processor; raised priority
	WORK_QUEUE_FLAG_MULTI     = 0x2,   // one worker per processor minus one; waiters help
	WORK_QUEUE_FLAG_HIGH_FREQ = 0x4    // idle workers and waiters spin before sleeping
};

// Item flags, given when queueing.
enum : uint32_t
{
	WORK_ITEM_FLAG_AUTO_RELEASE = 0x1  // recycled as soon as it has run; no handle returned
};

struct osd_work_queue;
struct osd_work_item;

// Runs one item: its parameter and the index of the running thread (0 to
// thread count - 1 for workers, thread count for a helping waiter, 0 when a
// queue without threads runs the item on the queueing thread).
typedef void *(*osd_work_callback)(void *param, int threadid);

osd_work_queue *osd_workqueue_create(uint32_t flags);
void osd_workqueue_destroy(osd_work_queue *queue);
// Number of queued or running items.
int32_t osd_workqueue_items(osd_work_queue *queue);
// Non-zero when the queue became empty within the timeout.
int osd_workqueue_wait(osd_work_queue *queue, osd_ticks_t timeout);
// Queues numitems items; item i gets parameter + i * paramstep (bytes).
// Returns the last item, or null for auto-release items or out of memory
// (then nothing is queued).
osd_work_item *osd_workqueue_add_items(osd_work_queue *queue, osd_work_callback callback, int32_t numitems,
                                       void *parameter, int32_t paramstep, uint32_t flags);

// Non-zero when the item has finished within the timeout.
int osd_workitem_wait(osd_work_item *item, osd_ticks_t timeout);
// The callback's result; valid after a successful wait.
void *osd_workitem_result(osd_work_item *item);
// Waits for the item to finish, then returns it to its queue for reuse.
void osd_workitem_release(osd_work_item *item);

// Processor count from the system's count and an override (osd_num_processors
// first, then the "OSDPROCESSORS" value; each used only when positive).
int osd_workqueue_processor_count(int reported, int override_count, int environment_count);
// Worker threads for a queue with the given flags and processor count.
int osd_workqueue_thread_count(uint32_t flags, int processors);

/* ----- locks ----- */

// A recursive lock: the owning thread may enter again and leaves as often.
struct osd_lock;

osd_lock *osd_lock_create();
void osd_lock_enter(osd_lock *lock);
// Non-zero when the lock was taken without waiting.
int osd_lock_try_enter(osd_lock *lock);
void osd_lock_leave(osd_lock *lock);
void osd_lock_destroy(osd_lock *lock);

/* ----- atomic helpers (full barriers) ----- */

// Adds delta; returns the new value.
int32_t osd_sync_add(volatile int32_t *ptr, int32_t delta);
// Stores value; returns the old value.
int32_t osd_sync_exchange(volatile int32_t *ptr, int32_t value);
// Stores newval if *ptr is compare; returns the pointer found.
void *osd_sync_compare_exchange_ptr(void *volatile *ptr, void *compare, void *newval);
