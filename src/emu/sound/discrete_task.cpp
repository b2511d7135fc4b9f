// discrete_task.cpp - the discrete device's tasks on the work queue.
//
// One work item per task and update pass. An item walks the task list
// round and round, takes a free task by compare-and-exchange of its
// threadid, steps it for as many samples as its producers have ready (at
// most one slice) and gives it back, until it has finished one task or
// none is left. A producer's DSO_TASK_END stores each buffered value before
// it publishes the advanced write position (release), and a consumer reads
// only below the position it loaded (acquire), so buffered values cross
// threads without locks. An update longer than the buffers runs in passes
// of at most the buffer length; each pass rewinds every buffer.
#include "emu/sound/discrete_task.h"
#include "emu/sound/discrete_node.h"

#include "emu/emucore.h"
#include "emu/machine.h"

#include "osd/osdsync.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>

int discrete_profiling = 0;

namespace {

// The id the updating thread takes when it runs tasks itself after a
// time-out; the queue's ids are its thread indices.
constexpr int32_t CALLER_THREAD_ID = INT32_MAX;

inline uint64_t profile_ticks()
{
#if defined(__x86_64__) || defined(__i386__)
	return __builtin_ia32_rdtsc() & ~(uint64_t(1) << 63);
#else
	return osd_ticks_now() & ~(uint64_t(1) << 63);
#endif
}

// Busy waiting: let a sibling hardware thread run.
inline void cpu_pause()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

inline discrete_task *task_of(node_description *node) { return static_cast<discrete_task *>(node->context); }

// n samples of the task: its step list per sample, timed per node when profiling.
void task_step(discrete_task *task, int n)
{
	node_description *const *first = task->steps.data();
	node_description *const *last = first + task->steps.size();
	if (discrete_profiling == 0)
	{
		for (int i = 0; i < n; i++)
			for (node_description *const *p = first; p != last; p++)
				(*p)->step(*p);
		return;
	}
	for (int i = 0; i < n; i++)
		for (node_description *const *p = first; p != last; p++)
		{
			const uint64_t start = profile_ticks();
			(*p)->step(*p);
			(*p)->run_time += profile_ticks() - start;
		}
}

void *task_callback(void *param, int threadid)
{
	discrete_scheduler &s = *static_cast<discrete_scheduler *>(param);
	const size_t count = s.task_list.size();
	for (size_t i = 0;; i = i + 1 == count ? 0 : i + 1)
	{
		if (s.tasks_left.load(std::memory_order_acquire) == 0)
			return nullptr;
		discrete_task *task = s.task_list[i];
		int32_t expected = -1;
		// a plain load first: an exchange on a taken task would pull its line away from the owner
		if (task->threadid.load(std::memory_order_relaxed) != -1 ||
		    !task->threadid.compare_exchange_strong(expected, threadid, std::memory_order_acq_rel))
		{
			cpu_pause();
			continue;
		}

		int n = std::min(task->samples, DISCRETE_TASK_SLICE);
		for (const discrete_source_node &src : task->source_list)
		{
			const double *ready = src.task->ptr[src.output_node].load(std::memory_order_acquire);
			const ptrdiff_t available = ready - src.ptr;
			fatal_check(available >= 0, "task_callback: available samples are negative");
			n = int(std::min<ptrdiff_t>(n, available));
		}
		task->samples -= n;
		fatal_check(task->samples >= 0, "task_callback: task_samples got negative");
		task_step(task, n);

		if (task->samples == 0)
		{
			// finished: the task stays owned until the next pass
			s.tasks_left.fetch_sub(1, std::memory_order_acq_rel);
			return nullptr;
		}
		task->threadid.store(-1, std::memory_order_release);
		if (n == 0)
			cpu_pause(); // its producers are behind
	}
}

// One pass of at most buffer_samples samples.
void run_pass(discrete_scheduler &s, int samples)
{
	for (discrete_task *task : s.task_list)
	{
		task->samples = samples;
		task->threadid.store(-1, std::memory_order_relaxed);
		for (int i = 0; i < task->numbuffered; i++)
			task->ptr[i].store(task->node_buf[i], std::memory_order_relaxed);
		for (discrete_source_node &src : task->source_list)
			src.ptr = src.task->node_buf[src.output_node];
	}
	s.tasks_left.store(int32_t(s.task_list.size()), std::memory_order_release);
	bool drained = true;
	if (s.queue)
	{
		osd_workqueue_add_items(s.queue, task_callback, int32_t(s.task_list.size()), &s, 0, WORK_ITEM_FLAG_AUTO_RELEASE);
		drained = osd_workqueue_wait(s.queue, s.timeout) != 0;
	}
	if (drained && s.tasks_left.load(std::memory_order_acquire) == 0)
		return;

	// No queue, nothing could be queued, or the wait ran out: finish the
	// tasks here; after a time-out let every item return too, so that no
	// worker runs on into the next pass or writes once the update is over.
	if (!drained && !s.timeout_logged)
	{
		logerror("discrete: tasks still running after the update's wait; finishing them on the updating thread\n");
		s.timeout_logged = true;
	}
	while (s.tasks_left.load(std::memory_order_acquire) != 0)
		task_callback(&s, CALLER_THREAD_ID);
	if (!drained)
		while (!osd_workqueue_wait(s.queue, ~osd_ticks_t(0)))
			;
}

// Reports are divided by counts that are 0 before the first update.
inline double ratio(double a, double b) { return b != 0 ? a / b : 0; }

} // anonymous namespace

void dso_task_start(node_description *node)
{
	discrete_task *task = task_of(node);
	discrete_scheduler &s = discrete_sched(node->info);
	const int32_t group = discrete_trunc(*node->input[0]);
	if (group < 0 || group > 9)
		throw emu_fatalerror("discrete_dso_task: illegal task_group %d", group);
	task->task_group = group;

	struct redirect
	{
		node_description *node;
		int input;
	};
	std::vector<redirect> redirects;
	std::vector<discrete_source_node> sources;
	for (discrete_task *src : s.task_list)
	{
		if (src->task_group >= task->task_group)
			continue;
		for (node_description *sn : src->list)
		{
			if (sn->block->node == NODE_SPECIAL)
				continue;
			for (node_description *d : task->list)
				for (int k = 0; k < d->active_inputs; k++)
				{
					if (!(d->input_is_node & (1u << k)) || ((d->block->input_node[k] - NODE_00) >> 3) != discrete_node_number(sn))
						continue;
					int buf = 0;
					while (buf < src->numbuffered && src->source[buf] != d->input[k])
						buf++;
					if (buf == src->numbuffered)
					{
						if (src->numbuffered == DISCRETE_MAX_TASK_OUTPUTS)
							throw emu_fatalerror("dso_task_start - Number of maximum buffered nodes exceeded");
						src->storage[buf].reset(new double[size_t(s.buffer_samples)]());
						src->node_buf[buf] = src->storage[buf].get();
						src->ptr[buf].store(src->node_buf[buf], std::memory_order_relaxed);
						src->source[buf] = d->input[k];
						src->nodes[buf] = sn;
						src->numbuffered++;
					}
					sources.push_back({src, src->node_buf[buf], buf, 0});
					redirects.push_back({d, k});
				}
		}
	}
	// point the inputs only once the list is complete, so the addresses hold
	task->source_list = std::move(sources);
	for (size_t i = 0; i < redirects.size(); i++)
		redirects[i].node->input[redirects[i].input] = &task->source_list[i].buffer;
}

void dso_task_start_step(node_description *node)
{
	for (discrete_source_node &src : task_of(node)->source_list)
		src.buffer = *src.ptr++;
}

void dso_task_end_step(node_description *node)
{
	discrete_task *task = task_of(node);
	for (int i = 0; i < task->numbuffered; i++)
	{
		double *p = task->ptr[i].load(std::memory_order_relaxed);
		*p = *task->source[i];
		task->ptr[i].store(p + 1, std::memory_order_release);
	}
}

void discrete_sched_init(discrete_scheduler &s, int32_t sample_rate)
{
	s.buffer_samples = (sample_rate + 50) / 50;
	s.timeout = osd_ticks_rate() * 10;
	if (s.timeout == 0)
	{
		osd_ticks_now();
		s.timeout = osd_ticks_rate() * 10;
	}
}

void discrete_sched_ready(discrete_scheduler &s)
{
	for (discrete_task *task : s.task_list)
	{
		task->steps.clear();
		for (node_description *node : task->list)
		{
			if (node->step == dso_task_start_step && task->source_list.empty())
				continue;
			if (node->step == dso_task_end_step && task->numbuffered == 0)
				continue;
			task->steps.push_back(node);
		}
	}
	// A lone task runs on the updating thread, which would run its one
	// item anyway; a woken worker would only race it for the item. Made
	// last, so that a start that fails leaves no threads behind.
	if (s.task_list.size() > 1)
		s.queue = osd_workqueue_create(WORK_QUEUE_FLAG_MULTI | WORK_QUEUE_FLAG_HIGH_FREQ);
}

void discrete_sched_run(discrete_scheduler &s, int samples)
{
	if (samples <= 0)
		return;
	if (!s.task_list.empty())
		for (int done = 0; done < samples;)
		{
			const int n = std::min(samples - done, s.buffer_samples);
			run_pass(s, n);
			done += n;
		}
	if (discrete_profiling != 0)
	{
		s.total_samples += uint64_t(samples);
		s.total_stream_updates++;
	}
}

void discrete_sched_stop(discrete_scheduler &s)
{
	if (s.queue)
		osd_workqueue_destroy(s.queue);
	s.queue = nullptr;
}

void discrete_profile_report(const discrete_scheduler &s, const std::vector<node_description *> &nodes)
{
	uint64_t total = 0;
	for (const node_description *node : nodes)
		total += node->run_time;
	const uint64_t threshold = nodes.empty() ? 0 : total / nodes.size();
	const float total_f = float(total), samples_f = float(s.total_samples);
	std::printf("Total Samples  : %16" PRId64 "\n", int64_t(s.total_samples));
	std::printf("Treshold (mean): %16" PRId64 "\n", int64_t(s.total_samples ? threshold / s.total_samples : 0));
	for (const node_description *node : nodes)
		if (node->run_time > threshold)
			std::printf("%3d: %20s %8.2f %10.2f\n", discrete_node_number(node), node->module->name,
			            ratio(double(node->run_time), total_f) * 100, ratio(double(node->run_time), samples_f));
	for (const discrete_task *task : s.task_list)
	{
		uint64_t tt = 0;
		for (const node_description *node : task->list)
			tt += node->run_time;
		std::printf("Task(%d): %8.2f %15.2f\n", task->task_group, ratio(double(tt), total_f) * 100, ratio(double(tt), samples_f));
	}
	std::printf("Average samples/stream_update: %8.2f\n", ratio(double(s.total_samples), double(s.total_stream_updates)));
}
