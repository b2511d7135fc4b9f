// drctest.h - fixtures of the recompiler framework tests: a machine with one
// CPU device, a code cache, and a back end that records what it is given.
#pragma once

#include "emu/cpu/drcbex64.h"
#include "nativeskip.h"
#include "outside_tool.h"

#include "emu/cpu/drccache.h"
#include "emu/cpu/drcuml.h"
#include "testmachine.h"

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

// The seven back-end slots, keeping every block handed to generate.
struct recording_backend
{
	std::vector<std::vector<drcuml_instruction>> blocks;
	int  allocs = 0, frees = 0, resets = 0;
	bool fail_alloc = false;
	// Run inside generate, after the block is recorded.
	std::function<void(drcuml_block *)> on_generate;

	static const drcbe_interface interface;
	// The back end of a state made with it.
	static recording_backend *of(void *bestate) { return static_cast<recording_backend *>(bestate); }
	// Set before drcuml_alloc_backend; alloc answers this object.
	static recording_backend *next;
};

// A started machine with a CPU device "maincpu" whose translate routine,
// page shift and logical address width the tests set.
struct drc_machine
{
	drc_machine();
	~drc_machine();
	running_device *cpu() const;
	std::unique_ptr<test_machine> machine;
};

// Answers of the CPU device of drc_machine.
struct drc_cpu_answers
{
	int page_shift = 12;
	int logaddr_width = 32;
	int (*translate)(running_device *, int, int, uint32_t *) = nullptr;
};
extern drc_cpu_answers drc_cpu;

// A cache of the given size that releases itself.
struct scoped_cache
{
	explicit scoped_cache(size_t bytes = 1 << 20) : cache(drc_cache_alloc(bytes)) {}
	~scoped_cache() { drc_cache_release(cache); }
	drc_cache *operator->() const { return cache; }
	operator drc_cache *() const { return cache; }
	drc_cache *cache;
};

// Every later drcuml_alloc on the given back end while it lives.
struct forced_backend
{
	explicit forced_backend(const drcbe_interface *backend) { drcuml_force_backend(backend); }
	~forced_backend() { drcuml_force_backend(nullptr); }
	forced_backend(const forced_backend &) = delete;
	forced_backend &operator=(const forced_backend &) = delete;
};

// A back end the tests of generated code run on.
struct drcuml_machine_state;
struct drc_test_backend
{
	const char *           name;
	const drcbe_interface *backend;
	// The registers, exp, fmod and flags of a state on this back end.
	drcuml_machine_state *(*machine_state)(drcuml_state *drcuml);
};
// Every back end of this host, the portable one first.
extern const std::vector<drc_test_backend> drc_test_backends;
inline void PrintTo(const drc_test_backend &b, std::ostream *out) { *out << b.name; }

#include <gtest/gtest.h>

// A UML state on the recording back end, in a cache of the given size.
class drcuml_fixture : public ::testing::Test
{
protected:
	explicit drcuml_fixture(size_t cachebytes = 4 << 20) : cache(cachebytes) {}
	void SetUp() override
	{
		recording_backend::next = &backend;
		drcuml = drcuml_alloc_backend(&recording_backend::interface, machine.cpu(), cache, 0, 8, 32, 2);
		ASSERT_NE(drcuml, nullptr);
	}
	void TearDown() override
	{
		if (drcuml != nullptr)
			drcuml_free(drcuml);
		recording_backend::next = nullptr;
	}

	drc_machine machine;
	scoped_cache cache;
	recording_backend backend;
	drcuml_state *drcuml = nullptr;
};

