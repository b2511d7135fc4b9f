// workcount.h - counts of the steps the file readers take (links followed,
// records walked), so that a test can check that a reader's work grows in
// step with its input and not with its square.
//
// The counters only ever grow; a test reads one before and after the work it
// measures. Each step is one relaxed atomic add, so readers on a work queue
// may count too.
#pragma once

#include <atomic>
#include <cstdint>

enum work_counter
{
	WORK_XML_LINKS,        // links followed to append a node or an attribute
	WORK_AVI_CHUNKS,       // chunk headers read and chunk records walked
	WORK_CHD_LINKS,        // metadata entries and hunk copy references followed
	WORK_COUNTERS
};

inline std::atomic<uint64_t> work_counts[WORK_COUNTERS];

inline void work_count(work_counter counter, uint64_t steps = 1)
{
	work_counts[counter].fetch_add(steps, std::memory_order_relaxed);
}

inline uint64_t work_count_read(work_counter counter)
{
	return work_counts[counter].load(std::memory_order_relaxed);
}
