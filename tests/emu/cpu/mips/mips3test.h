// mips3test.h - the MIPS III tests' machine: a CPU of the common code on
// 64 KB of RAM, with the model and byte order chosen before each boot.
#pragma once

#include "cputest.h"
#include "testmachine.h"

#include "emu/cpu/mips/mips3com.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <string>

// Gives tests a fixture that boots the machine with a chosen model and byte order, then reaches
// into the CPU's state. A test calls start first, since the other helpers need the CPU or the mips
// pointer it sets up. It may call start again to change the model.
extern uint32_t mips3test_flavor;
extern bool mips3test_bigendian;
void mips3test_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info);

constexpr uint32_t MIPS3TEST_CLOCK = 100000000;
extern const cpu_test_core mips3test_core;

class mips3_test : public cpu_test
{
protected:
	mips3_test() : cpu_test(mips3test_core) {}
	~mips3_test() override
	{
		// The globals outlive the fixture, so the defaults are put back for the next test.
		mips3test_flavor = MIPS3_TYPE_R4600;
		mips3test_bigendian = true;
	}

	void start(uint32_t f, bool be, const cpu_test_core &core = mips3test_core)
	{
		shutdown();
		mips3test_flavor = f;
		mips3test_bigendian = be;
		boot(core);
		// Each boot needs the pointer fetched anew, as the old machine was shut down above.
		mips = static_cast<mips3_state *>(cpu_get_context(cpu));
	}
	uint64_t total() { return cpu_cycles_total(cpu); }
	void run_to(uint64_t cycles)
	{
		// The argument is an absolute count, not below total(), because the subtraction is
		// unsigned. From 300, run_to(1000) waits 700 cycles.
		const attotime delay = cpu_cycles_to_attotime(cpu, cycles - total());
		timer_call_once(machine, delay, nullptr, 0, stop_callback, __FILE__, __LINE__, "stop_callback");
		harness().run_until(attotime_add(harness().now(), delay));
	}
	static void stop_callback(running_machine *, void *, int32_t) {}
	std::string text(int index)
	{
		char buffer[DEVICE_INFO_STRING_SIZE] = "";
		cpuinfo info;
		info.s = buffer;
		mips3com_get_info(mips, CPUINFO_STR_REGISTER + index, &info);
		return buffer;
	}
	// Returns a reference, so assigning to it changes the stored register without running any
	// common code.
	uint64_t &cop0(int reg) { return mips->cpr[0][reg]; }
	// Translated address, or ~0 when the access faults.
	uint32_t xlate(uint32_t address, int intention)
	{
		return mips3com_translate(mips, ADDRESS_SPACE_PROGRAM, intention, &address) ? address : ~0u;
	}
	// Entries are indexed by 4 KB page, so $00403ABC reads entry $403; bit 7 is masked out of the
	// result.
	vtlb_entry page(uint32_t address) { return vtlb_table(mips->vtlb)[address >> 12] & 0xffffff7f; }
	void write_indexed(uint32_t index, uint64_t mask, uint64_t hi, uint64_t lo0, uint64_t lo1)
	{
		cop0(COP0_Index) = index;
		cop0(COP0_PageMask) = mask;
		cop0(COP0_EntryHi) = hi;
		cop0(COP0_EntryLo0) = lo0;
		cop0(COP0_EntryLo1) = lo1;
		mips3com_tlb_write_indexed(mips);
	}

	mips3_state *mips = nullptr;
};

