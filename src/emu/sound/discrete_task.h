// discrete_task.h - the discrete device's tasks: runs of nodes stepped on
// the work queue's threads. A task reads the outputs of lower-group tasks
// through buffers of one update period that the producer fills sample by
// sample, so a consumer can run as soon as its producers are ahead of it.
#pragma once

#include "emu/sound/discrete.h"

#include "osd/osdcore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct osd_work_queue;

constexpr int DISCRETE_MAX_TASK_OUTPUTS = 8; // buffered outputs of one task
constexpr int DISCRETE_TASK_SLICE = 240;     // samples one turn of a task steps at most

// One input of a task that reads a lower-group task's buffer.
struct discrete_source_node
{
	discrete_task *task;   // the producer
	const double *ptr;     // read position in the producer's buffer
	int32_t output_node;   // which of the producer's buffers
	double buffer;         // the value for this sample; the consumer's input reads it
};

// Fields that other threads poll sit on cache lines of their own: the
// owner id that idle items test, the write positions consumers read.
struct discrete_task
{
	alignas(64) std::atomic<int32_t> threadid{-1}; // -1 = free; else the owner
	alignas(64) std::atomic<double *> ptr[DISCRETE_MAX_TASK_OUTPUTS] = {}; // write positions, published per sample
	alignas(64) int32_t samples = 0;               // still to compute in this update
	int32_t task_group = 0;
	int32_t numbuffered = 0;
	std::vector<node_description *> list;  // its stepping nodes in list order, bounds included
	std::vector<node_description *> steps; // one sample: list less the bounds that have nothing to do
	std::vector<discrete_source_node> source_list;
	const double *source[DISCRETE_MAX_TASK_OUTPUTS] = {};      // the buffered output values
	double *node_buf[DISCRETE_MAX_TASK_OUTPUTS] = {};
	node_description *nodes[DISCRETE_MAX_TASK_OUTPUTS] = {};
	std::unique_ptr<double[]> storage[DISCRETE_MAX_TASK_OUTPUTS];
};

struct discrete_scheduler
{
	std::vector<std::unique_ptr<discrete_task>> tasks; // every task made, listed or not
	std::vector<discrete_task *> task_list;           // in the order of their DSO_TASK_END
	osd_work_queue *queue = nullptr;
	int32_t buffer_samples = 0;                       // (rate + 50) / 50: the longest run of one update pass
	osd_ticks_t timeout = 0;                          // how long an update waits for its workers
	std::atomic<int32_t> tasks_left{0};
	bool timeout_logged = false;
	uint64_t total_samples = 0, total_stream_updates = 0;
};

// Process-wide; profiling is on while it is not 0.
extern int discrete_profiling;

// The device's scheduler (kept by discrete.cpp).
discrete_scheduler &discrete_sched(discrete_info *info);

// Module routines of the task bounds.
void dso_task_start(node_description *node);
void dso_task_start_step(node_description *node);
void dso_task_end_step(node_description *node);

// At start, before the start routines: buffer size and wait time-out.
void discrete_sched_init(discrete_scheduler &s, int32_t sample_rate);
// After the start routines: each task's per-sample step list, the queue.
void discrete_sched_ready(discrete_scheduler &s);
// Steps every task through samples samples (in passes no longer than the
// buffers), on the queue's threads and the calling one.
void discrete_sched_run(discrete_scheduler &s, int samples);
// Frees the queue; the tasks stay until the network goes.
void discrete_sched_stop(discrete_scheduler &s);
// The profiling report on standard output.
void discrete_profile_report(const discrete_scheduler &s, const std::vector<node_description *> &nodes);
