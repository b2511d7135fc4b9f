// Work queues, locks and atomic helpers.
#include "osd/osdsync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Multiplying before dividing keeps the fraction: at 1500 ticks a second, 10 ms is 15000 / 1000 =
// 15 ticks, while dividing first would give 10.
osd_ticks_t ms_ticks(osd_ticks_t ms)
{
	osd_ticks_now();
	return osd_ticks_rate() * ms / 1000;
}

// Bounds the waits that are expected to succeed, so a stuck queue fails a check after ten seconds
// instead of hanging the run. The gate uses it as milliseconds; the queue calls need it passed
// through ms_ticks.
const osd_ticks_t LONG_WAIT_MS = 10000;

// Queues that have worker threads when the processor count is 4.
const uint32_t THREADED_FLAGS[] = { WORK_QUEUE_FLAG_IO, WORK_QUEUE_FLAG_MULTI, WORK_QUEUE_FLAG_MULTI | WORK_QUEUE_FLAG_HIGH_FREQ };

// Callbacks block on a gate until the test opens it.
struct gate
{
	// Guards the fields below. The tests read the two sets without it, but only after every
	// callback that could still add to them has signed in.
	std::mutex mutex;
	std::condition_variable cond;
	bool open = false;
	// Counts entries and is never lowered, so it tells how many callbacks have started, not how
	// many are inside now.
	int running = 0;
	std::set<int> threadids;
	std::set<std::thread::id> threads;

	// Signs the caller in, wakes wait_running and then blocks. Waiting gives up the mutex, so
	// several callbacks can be held here at once.
	void enter(int threadid)
	{
		std::unique_lock<std::mutex> guard(mutex);
		running++;
		threadids.insert(threadid);
		threads.insert(std::this_thread::get_id());
		// One condition serves both sides: the test waits on it for arrivals, the callbacks for
		// the opening. Waking a single thread could pick one whose condition is still false, so
		// all are woken.
		cond.notify_all();
		// An open gate stays open, and later callers pass straight through. The time limit lets a
		// worker go even when a test ends before it calls release.
		cond.wait_for(guard, std::chrono::milliseconds(LONG_WAIT_MS), [this] { return open; });
	}
	void release()
	{
		std::lock_guard<std::mutex> guard(mutex);
		open = true;
		cond.notify_all();
	}
	bool wait_running(int count)
	{
		std::unique_lock<std::mutex> guard(mutex);
		return cond.wait_for(guard, std::chrono::milliseconds(LONG_WAIT_MS), [&] { return running >= count; });
	}
};

void *gate_cb(void *param, int threadid)
{
	static_cast<gate *>(param)->enter(threadid);
	return reinterpret_cast<void *>(uintptr_t(0x1234));
}

// Records where it ran and what it was given.
struct recorder
{
	std::mutex mutex;
	std::vector<uintptr_t> params;
	std::vector<int> threadids;
	std::vector<std::thread::id> threads;
};

// A callback receives only its parameter and thread number, so it finds the recorder here. The
// pointer is valid from SetUp to TearDown, and a queue must have finished its items before then.
recorder *g_recorder;

// One lock around all three additions keeps the vectors in step, so that index i describes the
// same call in each. Returning the parameter plus one lets a test tell from the result which item
// it holds.
void *record_cb(void *param, int threadid)
{
	std::lock_guard<std::mutex> guard(g_recorder->mutex);
	g_recorder->params.push_back(reinterpret_cast<uintptr_t>(param));
	g_recorder->threadids.push_back(threadid);
	g_recorder->threads.push_back(std::this_thread::get_id());
	return reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(param) + 1);
}

void *count_cb(void *param, int)
{
	osd_sync_add(static_cast<int32_t *>(param), 1);
	return nullptr;
}

// Saves and restores the processor-count settings around each test.
class WorkQueueTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_override = osd_num_processors;
		// The text is copied because the pointer from getenv may not survive unsetenv. The
		// separate flag keeps a variable that was unset apart from one that was empty.
		const char *env = std::getenv("OSDPROCESSORS");
		had_env = (env != nullptr);
		if (had_env)
			saved_env = env;
		// Zero means no override. With the variable removed too, settings from outside cannot
		// change the number of workers a test sees.
		osd_num_processors = 0;
		unsetenv("OSDPROCESSORS");
		g_recorder = &rec;
	}
	void TearDown() override
	{
		osd_num_processors = saved_override;
		if (had_env)
			setenv("OSDPROCESSORS", saved_env.c_str(), 1);
		else
			unsetenv("OSDPROCESSORS");
		g_recorder = nullptr;
	}

	recorder rec;

private:
	int saved_override = 0;
	bool had_env = false;
	std::string saved_env;
};

} // anonymous namespace

// The first positive value of override and environment wins, capped at four times the reported
// count; without one, the reported count is used, up to 4. So 8 reported with an override of 64
// gives 32, 1 with 9 gives 4, and 8 with -1 and an environment of 6 gives 6.
TEST(WorkQueueCounts, ProcessorCount)
{
	// clang-format off
	struct { int reported, override_count, env, expected; } cases[] = {
		{ 8, 0, 0, 4 },      // system count capped at 4
		{ 2, 0, 0, 2 },
		{ 1, 0, 0, 1 },
		{ 8, 0, 64, 32 },    // environment capped at 4x reported
		{ 8, 0, 1, 1 },
		{ 8, 64, 0, 32 },    // override capped the same way
		{ 8, 3, 64, 3 },     // override wins over the environment
		{ 8, 0, 0, 4 },
		{ 8, 0, -5, 4 },     // non-positive values are ignored
		{ 8, -1, 0, 4 },
		{ 8, -1, 6, 6 },
		{ 1, 9, 0, 4 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(c.expected, osd_workqueue_processor_count(c.reported, c.override_count, c.env))
			<< c.reported << " reported, override " << c.override_count << ", environment " << c.env;
}

// On one processor only the I/O flag brings a worker. On more, a queue without the multi flag has
// one, and a multi queue has one fewer than the processors, at most 16: 4 gives 3, 17 gives 16,
// and 32 gives 31, cut to 16.
TEST(WorkQueueCounts, ThreadCount)
{
	const uint32_t IO = WORK_QUEUE_FLAG_IO, MULTI = WORK_QUEUE_FLAG_MULTI, HF = WORK_QUEUE_FLAG_HIGH_FREQ;
	// clang-format off
	struct { uint32_t flags; int processors, expected; } cases[] = {
		{ IO, 1, 1 },
		{ 0, 1, 0 },
		{ MULTI | HF, 1, 0 },
		{ IO | MULTI, 1, 1 },
		{ 0, 4, 1 },
		{ IO, 4, 1 },
		{ MULTI, 2, 1 },
		{ MULTI, 4, 3 },
		{ MULTI | HF, 32, 16 },
		{ MULTI, 17, 16 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(c.expected, osd_workqueue_thread_count(c.flags, c.processors))
			<< "flags " << c.flags << ", " << c.processors << " processors";
}

TEST_F(WorkQueueTest, SingleProcessorQueuesRunInlineExceptIo)
{
	setenv("OSDPROCESSORS", "1", 1);

	// no threads: the items run inside add_items, in order, as thread 0
	osd_work_queue *queue = osd_workqueue_create(0);
	ASSERT_NE(nullptr, queue);
	osd_work_item *item = osd_workqueue_add_items(queue, record_cb, 3, reinterpret_cast<void *>(uintptr_t(100)), 8, 0);
	ASSERT_NE(nullptr, item);
	EXPECT_EQ((std::vector<uintptr_t>{ 100, 108, 116 }), rec.params);
	EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), rec.threadids);
	for (auto id : rec.threads)
		EXPECT_EQ(std::this_thread::get_id(), id);
	// A timeout of 0 only asks. The item must be finished when add_items returns, as there is no
	// worker to finish it later.
	EXPECT_EQ(1, osd_workitem_wait(item, 0));
	// The item handed back is the last of the batch: its parameter was 100 + 2 * 8 = 116, so its
	// result is 117.
	EXPECT_EQ(117u, reinterpret_cast<uintptr_t>(osd_workitem_result(item)));
	EXPECT_EQ(0, osd_workqueue_items(queue));
	EXPECT_EQ(1, osd_workqueue_wait(queue, 0));
	osd_workitem_release(item);
	osd_workqueue_destroy(queue);

	// an I/O queue still has exactly one worker
	queue = osd_workqueue_create(WORK_QUEUE_FLAG_IO);
	ASSERT_NE(nullptr, queue);
	gate g;
	osd_work_item *blocked = osd_workqueue_add_items(queue, gate_cb, 1, &g, 0, 0);
	osd_work_item *second = osd_workqueue_add_items(queue, gate_cb, 1, &g, 0, 0);
	// Makes sure the worker is held in the gate, so the 0 of the next check comes from a busy
	// worker and not from one slow to start.
	ASSERT_TRUE(g.wait_running(1));
	EXPECT_EQ(0, osd_workitem_wait(second, ms_ticks(20)));   // the only worker is busy
	g.release();
	EXPECT_EQ(1, osd_workitem_wait(blocked, ms_ticks(LONG_WAIT_MS)));
	EXPECT_EQ(1, osd_workitem_wait(second, ms_ticks(LONG_WAIT_MS)));
	EXPECT_EQ(std::set<int>{ 0 }, g.threadids);
	EXPECT_EQ(1u, g.threads.size());
	// Waiting for a single item did not run it on this thread, unlike the wait on a whole multi
	// queue tested further down.
	EXPECT_EQ(0u, g.threads.count(std::this_thread::get_id()));
	osd_workitem_release(blocked);
	osd_workitem_release(second);
	osd_workqueue_destroy(queue);
}

TEST_F(WorkQueueTest, OverrideWinsOverEnvironment)
{
	// The two settings disagree on purpose of the check: with 1 the multi queue has no workers and
	// the item runs here before add_items returns, while 8 would send it to another thread.
	osd_num_processors = 1;
	setenv("OSDPROCESSORS", "8", 1);
	osd_work_queue *queue = osd_workqueue_create(WORK_QUEUE_FLAG_MULTI);
	ASSERT_NE(nullptr, queue);
	osd_workqueue_add_items(queue, record_cb, 1, nullptr, 0, WORK_ITEM_FLAG_AUTO_RELEASE);
	ASSERT_EQ(1u, rec.threads.size());
	EXPECT_EQ(std::this_thread::get_id(), rec.threads[0]);
	osd_workqueue_destroy(queue);
}

// With 4 processors a multi queue has workers 0-2; a waiter helps as thread 3.
class MultiQueueTest : public WorkQueueTest, public ::testing::WithParamInterface<uint32_t> {};

// All three workers are held in the gate before a fourth item is added, and that item is what
// opens the gate. The queue can therefore only drain in good time if the waiting thread takes work
// itself.
TEST_P(MultiQueueTest, WorkersAndHelpingWaiter)
{
	osd_num_processors = 4;
	osd_work_queue *queue = osd_workqueue_create(GetParam());
	ASSERT_NE(nullptr, queue);

	gate g;
	// A step of 0 gives all three items the same gate. Auto-release items return null, since the
	// caller has nothing to hold or release.
	EXPECT_EQ(nullptr, osd_workqueue_add_items(queue, gate_cb, 3, &g, 0, WORK_ITEM_FLAG_AUTO_RELEASE));
	ASSERT_TRUE(g.wait_running(3));
	EXPECT_EQ((std::set<int>{ 0, 1, 2 }), g.threadids);
	EXPECT_EQ(3u, g.threads.size());
	// Items count until they finish: all three have started here, but none is done.
	EXPECT_EQ(3, osd_workqueue_items(queue));

	// every worker is busy, so only the waiter can run this one; it opens the gate
	struct opener { gate *g; int threadid = -1; std::thread::id thread; } op { &g };
	// The lambda captures nothing, so it converts to a plain callback pointer; all it needs comes
	// through the parameter.
	osd_work_item *item = osd_workqueue_add_items(queue, [](void *param, int threadid) -> void * {
		opener *o = static_cast<opener *>(param);
		o->threadid = threadid;
		o->thread = std::this_thread::get_id();
		o->g->release();
		return nullptr;
	}, 1, &op, 0, 0);
	ASSERT_NE(nullptr, item);

	EXPECT_EQ(1, osd_workqueue_wait(queue, ms_ticks(LONG_WAIT_MS)));
	EXPECT_EQ(0, osd_workqueue_items(queue));
	EXPECT_EQ(1, osd_workitem_wait(item, 0));
	// The helper's number follows the workers' 0 to 2, so it shares none with them.
	EXPECT_EQ(3, op.threadid);
	EXPECT_EQ(std::this_thread::get_id(), op.thread);
	osd_workitem_release(item);
	osd_workqueue_destroy(queue);
}

// Only multi queues fit this test, which counts on three workers and a waiter that helps.
INSTANTIATE_TEST_SUITE_P(Flags, MultiQueueTest,
	::testing::Values(WORK_QUEUE_FLAG_MULTI, WORK_QUEUE_FLAG_MULTI | WORK_QUEUE_FLAG_HIGH_FREQ));

TEST_F(WorkQueueTest, ParametersStepAcrossThreadedQueues)
{
	osd_num_processors = 4;
	for (uint32_t flags : THREADED_FLAGS)
	{
		rec.params.clear();
		osd_work_queue *queue = osd_workqueue_create(flags);
		ASSERT_NE(nullptr, queue);
		osd_work_item *last = osd_workqueue_add_items(queue, record_cb, 3, reinterpret_cast<void *>(uintptr_t(100)), 8, 0);
		ASSERT_NE(nullptr, last);
		// Waits for the whole queue, because with several workers the last item may finish before
		// the others, and rec.params is read below without its lock.
		EXPECT_EQ(1, osd_workqueue_wait(queue, ms_ticks(LONG_WAIT_MS))) << "flags " << flags;
		EXPECT_EQ(1, osd_workitem_wait(last, ms_ticks(LONG_WAIT_MS)));
		EXPECT_EQ(117u, reinterpret_cast<uintptr_t>(osd_workitem_result(last)));
		std::vector<uintptr_t> params = rec.params;
		// Several workers may record in any order, so only the set of parameters is compared; the
		// inline test above checks the order as well.
		std::sort(params.begin(), params.end());
		EXPECT_EQ((std::vector<uintptr_t>{ 100, 108, 116 }), params) << "flags " << flags;
		osd_workitem_release(last);
		osd_workqueue_destroy(queue);
	}
}

TEST_F(WorkQueueTest, AutoReleaseItemsAreReused)
{
	// Without workers each item runs and finishes inside add_items, which makes the reuse of items
	// predictable.
	setenv("OSDPROCESSORS", "1", 1);
	osd_work_queue *queue = osd_workqueue_create(0);
	ASSERT_NE(nullptr, queue);

	osd_work_item *first = osd_workqueue_add_items(queue, record_cb, 1, nullptr, 0, 0);
	ASSERT_NE(nullptr, first);
	osd_workitem_release(first);

	// the auto-release item takes the released one and gives it back when run
	EXPECT_EQ(nullptr, osd_workqueue_add_items(queue, record_cb, 1, nullptr, 0, WORK_ITEM_FLAG_AUTO_RELEASE));
	EXPECT_EQ(2u, rec.params.size());
	osd_work_item *again = osd_workqueue_add_items(queue, record_cb, 1, reinterpret_cast<void *>(uintptr_t(7)), 0, 0);
	// The same address shows that the auto-release item in between gave the record back. The
	// result 8 is 7 + 1 from the new run, not the 1 left by the first.
	EXPECT_EQ(first, again);
	EXPECT_EQ(8u, reinterpret_cast<uintptr_t>(osd_workitem_result(again)));
	osd_workitem_release(again);
	osd_workqueue_destroy(queue);
}

TEST_F(WorkQueueTest, ManyItemsAcrossRounds)
{
	osd_num_processors = 4;
	for (uint32_t flags : THREADED_FLAGS)
	{
		osd_work_queue *queue = osd_workqueue_create(flags);
		ASSERT_NE(nullptr, queue);
		int32_t counts[200] = {};
		const int rounds = 5;
		for (int round = 0; round < rounds; round++)
		{
			// The step is the size of one counter, so item i adds to counts[i]. After five rounds
			// each must be 5: a lost item would leave 4, one run twice 6.
			EXPECT_EQ(nullptr, osd_workqueue_add_items(queue, count_cb, 200, counts, sizeof(counts[0]), WORK_ITEM_FLAG_AUTO_RELEASE));
			ASSERT_EQ(1, osd_workqueue_wait(queue, ms_ticks(LONG_WAIT_MS))) << "flags " << flags;
			EXPECT_EQ(0, osd_workqueue_items(queue));
		}
		for (int32_t count : counts)
			ASSERT_EQ(rounds, count) << "flags " << flags;
		osd_workqueue_destroy(queue);
	}
}

TEST_F(WorkQueueTest, WaitOnFinishedItemReturnsAtOnce)
{
	osd_work_queue *queue = osd_workqueue_create(WORK_QUEUE_FLAG_IO);
	ASSERT_NE(nullptr, queue);
	osd_work_item *item = osd_workqueue_add_items(queue, record_cb, 1, reinterpret_cast<void *>(uintptr_t(41)), 0, 0);
	ASSERT_NE(nullptr, item);
	ASSERT_EQ(1, osd_workitem_wait(item, ms_ticks(LONG_WAIT_MS)));
	// The wait above must not use up the finished state: asking again, even with no time to wait,
	// still gives 1.
	EXPECT_EQ(1, osd_workitem_wait(item, 0));
	EXPECT_EQ(42u, reinterpret_cast<uintptr_t>(osd_workitem_result(item)));
	osd_workitem_release(item);
	osd_workqueue_destroy(queue);
}

TEST_F(WorkQueueTest, RunningItemIsWaitedForNotRecycled)
{
	osd_work_queue *queue = osd_workqueue_create(WORK_QUEUE_FLAG_IO);
	ASSERT_NE(nullptr, queue);
	gate g;
	osd_work_item *item = osd_workqueue_add_items(queue, gate_cb, 1, &g, 0, 0);
	ASSERT_NE(nullptr, item);
	ASSERT_TRUE(g.wait_running(1));

	// a timed-out wait reports 0 and leaves the item alone
	EXPECT_EQ(0, osd_workitem_wait(item, ms_ticks(10)));

	std::atomic<bool> released { false };
	// Releasing a running item blocks until its callback returns, so it needs its own thread; on
	// this one the gate could not be opened meanwhile.
	std::thread releaser([&] { osd_workitem_release(item); released = true; });
	// Gives a release that fails to wait the time to set the flag. On a slow machine the check
	// might miss that, but it cannot fail a queue that does wait.
	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	EXPECT_FALSE(released.load());
	g.release();
	releaser.join();
	EXPECT_TRUE(released.load());

	// recycled only now, and it runs its new callback normally
	osd_work_item *again = osd_workqueue_add_items(queue, record_cb, 1, reinterpret_cast<void *>(uintptr_t(9)), 0, 0);
	// The same record comes back once its release has returned, and the result 10 below is 9 + 1
	// from the new callback, not the value the gate callback returned.
	EXPECT_EQ(item, again);
	ASSERT_EQ(1, osd_workitem_wait(again, ms_ticks(LONG_WAIT_MS)));
	EXPECT_EQ(10u, reinterpret_cast<uintptr_t>(osd_workitem_result(again)));
	osd_workitem_release(again);
	osd_workqueue_destroy(queue);
}

TEST_F(WorkQueueTest, QueueWaitLastsUntilEveryItemFinished)
{
	// one worker finishing while another still runs must not end the wait
	osd_num_processors = 4;
	osd_work_queue *queue = osd_workqueue_create(WORK_QUEUE_FLAG_MULTI);
	ASSERT_NE(nullptr, queue);
	gate g;
	osd_workqueue_add_items(queue, gate_cb, 1, &g, 0, WORK_ITEM_FLAG_AUTO_RELEASE);
	ASSERT_TRUE(g.wait_running(1));

	// The wait returns 0 or 1, so -1 marks one that has not returned yet.
	std::atomic<int> result { -1 };
	std::thread waiter([&] { result = osd_workqueue_wait(queue, ms_ticks(LONG_WAIT_MS)); });
	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	osd_work_item *quick = osd_workqueue_add_items(queue, record_cb, 1, nullptr, 0, 0);
	// Either a worker or the helping waiter may run this item. In both cases the gated one is
	// still running afterwards, so the queue is not finished.
	ASSERT_EQ(1, osd_workitem_wait(quick, ms_ticks(LONG_WAIT_MS)));
	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	EXPECT_EQ(-1, result.load());
	g.release();
	waiter.join();
	EXPECT_EQ(1, result.load());
	osd_workitem_release(quick);
	osd_workqueue_destroy(queue);
}

TEST_F(WorkQueueTest, DestroyJoinsSleepingWorkers)
{
	osd_num_processors = 4;
	for (uint32_t flags : THREADED_FLAGS)
	{
		// never used
		osd_work_queue *queue = osd_workqueue_create(flags);
		ASSERT_NE(nullptr, queue);
		osd_workqueue_destroy(queue);

		// every worker has run and gone back to sleep
		queue = osd_workqueue_create(flags);
		ASSERT_NE(nullptr, queue);
		gate g;
		// One item for each worker: the gate holds every worker that arrives, so none can take two
		// and all of them must wake.
		int workers = (flags & WORK_QUEUE_FLAG_MULTI) ? 3 : 1;
		osd_workqueue_add_items(queue, gate_cb, workers, &g, 0, WORK_ITEM_FLAG_AUTO_RELEASE);
		ASSERT_TRUE(g.wait_running(workers));
		g.release();
		ASSERT_EQ(1, osd_workqueue_wait(queue, ms_ticks(LONG_WAIT_MS)));
		// The queue is finished before its workers are asleep again; the pause lets them get
		// there, so that destroy has to wake them.
		std::this_thread::sleep_for(std::chrono::milliseconds(3));
		osd_workqueue_destroy(queue);
	}
}

TEST(OsdLock, RecursiveAndExclusive)
{
	osd_lock *lock = osd_lock_create();
	ASSERT_NE(nullptr, lock);

	osd_lock_enter(lock);
	osd_lock_enter(lock);
	// The third entry by the same thread, so three leaves are needed before another thread can get
	// in.
	EXPECT_NE(0, osd_lock_try_enter(lock));
	int other = -1;
	// A second thread has to try, as the lock would let its owner in again. Joining at once makes
	// its answer readable on the next line.
	std::thread([&] { other = osd_lock_try_enter(lock); }).join();
	EXPECT_EQ(0, other);
	osd_lock_leave(lock);
	osd_lock_leave(lock);
	std::thread([&] { other = osd_lock_try_enter(lock); }).join();
	EXPECT_EQ(0, other);    // still held once
	osd_lock_leave(lock);
	// The thread that got the lock must also leave it; otherwise the counting threads below would
	// block on it.
	std::thread([&] { other = osd_lock_try_enter(lock); if (other) osd_lock_leave(lock); }).join();
	EXPECT_NE(0, other);

	// a plain counter stays exact under contention
	int counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++)
		threads.emplace_back([&] {
			for (int i = 0; i < 10000; i++)
			{
				osd_lock_enter(lock);
				counter++;
				osd_lock_leave(lock);
			}
		});
	for (auto &thread : threads)
		thread.join();
	EXPECT_EQ(40000, counter);
	osd_lock_destroy(lock);
}

TEST(OsdSync, AtomicHelpers)
{
	int32_t value = 5;
	// Add returns the new value, 5 + 3 = 8, while exchange returns the old one, -2 before 77 goes
	// in.
	EXPECT_EQ(8, osd_sync_add(&value, 3));
	EXPECT_EQ(-2, osd_sync_add(&value, -10));
	EXPECT_EQ(-2, osd_sync_exchange(&value, 77));
	EXPECT_EQ(77, value);

	int a, b;
	void *ptr = &a;
	// The expected value comes before the replacement. The old pointer is returned in both cases,
	// so a caller learns whether the swap happened by comparing the result with what it expected.
	EXPECT_EQ(&a, osd_sync_compare_exchange_ptr(&ptr, &b, nullptr));   // mismatch: unchanged
	EXPECT_EQ(&a, ptr);
	EXPECT_EQ(&a, osd_sync_compare_exchange_ptr(&ptr, &a, &b));
	EXPECT_EQ(&b, ptr);

	int32_t total = 0;
	std::vector<std::thread> threads;
	// Nothing but the atomic add protects the total; separate reads and writes could overlap and
	// lose counts.
	for (int t = 0; t < 4; t++)
		threads.emplace_back([&] { for (int i = 0; i < 10000; i++) osd_sync_add(&total, 1); });
	for (auto &thread : threads)
		thread.join();
	EXPECT_EQ(40000, total);
}
