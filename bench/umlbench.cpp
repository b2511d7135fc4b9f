// umlbench.cpp - UML kernels on the portable and the native back end against
// the same kernels in C++, in one run, each figure the median of seven
// alternating rounds; prints native against C++ and the native speed-up
// over the portable back end.
// Usage: umlbench [-backend portable|native] (one back end only)
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "membench.h"
#include "testcpu.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Supplies the "maincpu" device that drcuml_alloc is given; the kernels themselves use only UML
// registers and the tables below.
TEST_CPU_SYSTEM(umlbench, "umlbench", testcpu_get_info, 1000000, nullptr)

constexpr uint32_t IM = DRCUML_PTYPE_IMMEDIATE, IR = DRCUML_PTYPE_INT_REGISTER, FR = DRCUML_PTYPE_FLOAT_REGISTER,
                   ME = DRCUML_PTYPE_MEMORY;
constexpr uint64_t R(int n) { return DRCUML_REG_I0 + n; }
constexpr uint64_t F(int n) { return DRCUML_REG_F0 + n; }
// Turns a host address into an operand that is fixed in the generated code, so whatever it points
// at must stay in place for as long as the block can run.
uint64_t P(const void *p) { return uint64_t(uintptr_t(p)); }

alignas(8) uint8_t data4k[4096];
alignas(8) uint32_t crctable[256];
alignas(8) double va[1024], vb[1024];
alignas(8) uint32_t src64k[16384], dst64k[16384];

// Keeps the C++ loops from being vectorised or folded.
template <typename T> T opaque(T v)
{
	// The empty asm emits no instruction but claims to read and rewrite v in a register, so the
	// compiler must produce the loop counter on every pass and can assume nothing about its next
	// value.
	asm volatile("" : "+r"(v));
	return v;
}

} // namespace

// Each kernel is generated once per back end, timed beside its C++ twin, then run once more
// untimed to check the result. The exit status is 1 for a bad option, a failed allocation or any
// differing result.
int main(int argc, char **argv)
{
	// The back ends, each forced whatever the options ask for.
	std::vector<const drcbe_interface *> backends = { &drcbe_portable_be_interface };
	// The portable back end has to stay first: the speed-up printed at the end divides the first
	// side's time by the second's.
	if (drcbe_x64_host_supported())
		backends.push_back(&drcbe_x64_be_interface);
	// Each -backend replaces the whole list, so the last one given wins. Asking for native on a
	// host that cannot run it ends in the same error as a misspelt name.
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-backend") == 0 && i + 1 < argc)
		{
			const char *name = argv[++i];
			if (std::strcmp(name, "portable") == 0)
				backends = { &drcbe_portable_be_interface };
			else if (std::strcmp(name, "native") == 0 && drcbe_x64_host_supported())
				backends = { &drcbe_x64_be_interface };
			else
			{
				std::fprintf(stderr, "umlbench: unknown back end \"%s\" (portable or native)\n", name);
				return 1;
			}
		}
		else
		{
			std::fprintf(stderr, "usage: umlbench [-backend portable|native]\n");
			return 1;
		}
	}

	test_machine machine(&umlbench_driver);
	machine.start_core();
	struct side
	{
		drc_cache *           cache;
		drcuml_state *        drcuml;
		drcuml_machine_state *ms;
	};
	std::vector<side> sides;
	for (const drcbe_interface *backend : backends)
	{
		side s;
		s.cache = drc_cache_alloc(8 << 20);
		// The choice is forced only around this one allocation and cleared straight after, before
		// the null check can leave main.
		drcuml_force_backend(backend);
		s.drcuml = drcuml_alloc(machine.device("maincpu"), s.cache, 0, 1, 32, 0);
		drcuml_force_backend(nullptr);
		if (s.drcuml == nullptr)
		{
			std::fprintf(stderr, "umlbench: no back end\n");
			return 1;
		}
		s.ms = backend == &drcbe_x64_be_interface ? drcbe_x64_machine_state(s.drcuml)
		                                          : drcbe_portable_machine_state(s.drcuml);
		// The dot product is compared bit for bit with a C++ sum, so both sides must round the
		// same way.
		s.ms->fmod = DRCUML_FMOD_ROUND;   // the zero state truncates
		sides.push_back(s);
	}
	// The result lambdas capture this pointer by reference, so it must be set to the side that
	// just ran before k.result() is called.
	drcuml_machine_state *ms = sides[0].ms;   // the results, read after each run from the side that ran

	// Reflected CRC-32 table, one bit per step. For n = 128, seven shifts bring c down to 1, and
	// the eighth gives 0xedb88320 ^ 0 = 0xedb88320.
	for (uint32_t n = 0; n < 256; n++)
	{
		uint32_t c = n;
		for (int k = 0; k < 8; k++)
			c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
		crctable[n] = c;
	}
	for (int i = 0; i < 4096; i++)
		data4k[i] = uint8_t(i * 7 + 3);
	for (int i = 0; i < 1024; i++)
	{
		va[i] = i * 0.5;
		vb[i] = 1.0 / (i + 1);
	}
	for (int i = 0; i < 16384; i++)
		src64k[i] = uint32_t(i * 2654435761u);

	// The uml member emits the loop, cpp does the same work and returns its answer as 64 raw bits,
	// and result fetches the UML answer in the same form. Kernels with a 32-bit answer mask the
	// register to its low half. reps is the number of runs in a timed round and also the divisor
	// for the printed time.
	struct kernel
	{
		const char *name;
		std::function<void(drcuml_block *)> uml;
		std::function<uint64_t()> cpp;
		std::function<uint64_t()> result;
		int reps;
	};
	// Closes a loop whose body has set the counter to 0 and placed label 1. The test comes after
	// the body and looks for equality, so the limit must be at least 1; with 4096 the body sees 0
	// to 4095. JMP uses the flags of the CMP just before it.
	auto loop_end = [](drcuml_block *b, int counter, uint64_t limit) {
		drcuml_block_append_3(b, DRCUML_OP_ADD, 4, 0, IR, R(counter), IR, R(counter), IM, 1);
		drcuml_block_append_2(b, DRCUML_OP_CMP, 4, 0, IR, R(counter), IM, limit);
		drcuml_block_append_1(b, DRCUML_OP_JMP, 4, DRCUML_COND_NE, IM, 1);
		drcuml_block_append_1(b, DRCUML_OP_EXIT, 4, 0, IM, 0);
	};
	const kernel kernels[] = {
		{ "crc32 4KB",
		  [&](drcuml_block *b) {
			  // I0 holds the running CRC, I1 the byte index and I2 scratch. Neither version
			  // inverts the final value, so the two agree with each other but not with a standard
			  // CRC-32.
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(0), IM, 0xffffffff);
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(1), IM, 0);
			  drcuml_block_append_1(b, DRCUML_OP_LABEL, 4, 0, IM, 1);
			  drcuml_block_append_4(b, DRCUML_OP_LOAD, 4, 0, IR, R(2), ME, P(data4k), IR, R(1), IM, DRCUML_SIZE_BYTE);
			  drcuml_block_append_3(b, DRCUML_OP_XOR, 4, 0, IR, R(2), IR, R(2), IR, R(0));
			  drcuml_block_append_3(b, DRCUML_OP_AND, 4, 0, IR, R(2), IR, R(2), IM, 0xff);
			  drcuml_block_append_4(b, DRCUML_OP_LOAD, 4, 0, IR, R(2), ME, P(crctable), IR, R(2),
			                        IM, DRCUML_SIZE_DWORD | 0x20);
			  drcuml_block_append_3(b, DRCUML_OP_SHR, 4, 0, IR, R(0), IR, R(0), IM, 8);
			  drcuml_block_append_3(b, DRCUML_OP_XOR, 4, 0, IR, R(0), IR, R(0), IR, R(2));
			  loop_end(b, 1, 4096);
		  },
		  [&] {
			  uint32_t crc = 0xffffffff;
			  for (int i = 0; i < 4096; i = opaque(i + 1))
				  crc = crctable[(crc ^ data4k[i]) & 0xff] ^ (crc >> 8);
			  return uint64_t(crc);
		  },
		  [&] { return ms->r[0] & 0xffffffff; }, 200 },
		{ "mac32 x4096",
		  [&](drcuml_block *b) {
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(0), IM, 0);
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(1), IM, 0);
			  drcuml_block_append_1(b, DRCUML_OP_LABEL, 4, 0, IM, 1);
			  // Both result operands name I2; the sum needs the low 32 bits of the product there,
			  // matching the wrapping C++ multiplication.
			  drcuml_block_append_4(b, DRCUML_OP_MULU, 4, 0, IR, R(2), IR, R(2), IR, R(1), IM, 0x9e3779b1);
			  drcuml_block_append_3(b, DRCUML_OP_ADD, 4, 0, IR, R(0), IR, R(0), IR, R(2));
			  loop_end(b, 1, 4096);
		  },
		  [&] {
			  uint32_t acc = 0;
			  for (uint32_t i = 0; i < 4096; i = opaque(i + 1))
				  acc += i * 0x9e3779b1u;
			  return uint64_t(acc);
		  },
		  [&] { return ms->r[0] & 0xffffffff; }, 200 },
		{ "shift-add64 x4096",
		  [&](drcuml_block *b) {
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 8, 0, IR, R(0), IM, 1);
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(1), IM, 0);
			  drcuml_block_append_1(b, DRCUML_OP_LABEL, 4, 0, IM, 1);
			  // The second shift must read the already updated I0. From 1, the first pass gives 1
			  // + 8192 = 8193, then 8193 + 64 = 8257. Every step depends on the one before, so
			  // passes cannot overlap.
			  drcuml_block_append_3(b, DRCUML_OP_SHL, 8, 0, IR, R(2), IR, R(0), IM, 13);
			  drcuml_block_append_3(b, DRCUML_OP_ADD, 8, 0, IR, R(0), IR, R(0), IR, R(2));
			  drcuml_block_append_3(b, DRCUML_OP_SHR, 8, 0, IR, R(2), IR, R(0), IM, 7);
			  drcuml_block_append_3(b, DRCUML_OP_ADD, 8, 0, IR, R(0), IR, R(0), IR, R(2));
			  loop_end(b, 1, 4096);
		  },
		  [&] {
			  uint64_t x = 1;
			  for (int i = 0; i < 4096; i = opaque(i + 1))
			  {
				  x += x << 13;
				  x += x >> 7;
			  }
			  return x;
		  },
		  [&] { return ms->r[0]; }, 200 },
		{ "dot product 1024",
		  [&](drcuml_block *b) {
			  // Clears the sum by converting integer 0 to a double.
			  drcuml_block_append_3(b, DRCUML_OP_FFRINT, 8, 0, FR, F(0), IM, 0, IM, DRCUML_SIZE_DWORD);
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(1), IM, 0);
			  drcuml_block_append_1(b, DRCUML_OP_LABEL, 4, 0, IM, 1);
			  drcuml_block_append_3(b, DRCUML_OP_FLOAD, 8, 0, FR, F(1), ME, P(va), IR, R(1));
			  drcuml_block_append_3(b, DRCUML_OP_FLOAD, 8, 0, FR, F(2), ME, P(vb), IR, R(1));
			  drcuml_block_append_3(b, DRCUML_OP_FMUL, 8, 0, FR, F(1), FR, F(1), FR, F(2));
			  drcuml_block_append_3(b, DRCUML_OP_FADD, 8, 0, FR, F(0), FR, F(0), FR, F(1));
			  loop_end(b, 1, 1024);
		  },
		  [&] {
			  double sum = 0;
			  for (int i = 0; i < 1024; i = opaque(i + 1))
				  sum += va[i] * vb[i];
			  uint64_t bits;
			  // Returns the bit pattern, not a converted number, so even a difference in the last
			  // bit is reported.
			  std::memcpy(&bits, &sum, 8);
			  return bits;
		  },
		  [&] { return ms->f[0]; }, 500 },
		{ "copy 64KB",
		  [&](drcuml_block *b) {
			  drcuml_block_append_2(b, DRCUML_OP_MOV, 4, 0, IR, R(1), IM, 0);
			  drcuml_block_append_1(b, DRCUML_OP_LABEL, 4, 0, IM, 1);
			  drcuml_block_append_4(b, DRCUML_OP_LOAD, 4, 0, IR, R(2), ME, P(src64k), IR, R(1), IM, DRCUML_SIZE_DWORD | 0x20);
			  drcuml_block_append_4(b, DRCUML_OP_STORE, 4, 0, ME, P(dst64k), IR, R(1), IR, R(2), IM, DRCUML_SIZE_DWORD | 0x20);
			  loop_end(b, 1, 16384);
		  },
		  [&] {
			  // Only the last word is compared. It is nonzero, being 16383 times an odd constant
			  // modulo 2^32, so a cleared destination cannot pass for a finished copy.
			  for (int i = 0; i < 16384; i = opaque(i + 1))
				  dst64k[i] = src64k[i];
			  return uint64_t(dst64k[16383]);
		  },
		  [&] { return uint64_t(dst64k[16383]); }, 50 },
	};

	int status = 0;
	for (const kernel &k : kernels)
	{
		std::vector<drcuml_codehandle *> entries;
		for (side &sd : sides)
		{
			// Drops the previous kernel's code, which is why the entries are collected afresh for
			// each kernel.
			drcuml_reset(sd.drcuml);
			// The handle must exist before the block is built, because its address is an operand
			// of the HANDLE instruction.
			drcuml_codehandle *entry = drcuml_handle_alloc(sd.drcuml, k.name);
			drcuml_block *block = drcuml_block_begin(sd.drcuml, 64);
			drcuml_block_append_1(block, DRCUML_OP_HANDLE, 4, 0, ME, P(entry));
			k.uml(block);
			drcuml_block_end(block);
			entries.push_back(entry);
		}

		// Medians of alternating rounds, so that all see the same load.
		uint64_t expect = 0;
		uint32_t sink = 0;
		// Round 0 is the C++ version and also sets expect, which the check after the timing relies
		// on.
		std::vector<std::function<uint32_t()>> rounds = { [&] {
			for (int r = 0; r < k.reps; r++)
				expect = k.cpp();
			return uint32_t(expect);
		} };
		for (size_t n = 0; n < sides.size(); n++)
			rounds.push_back([&, n] {
				// n is captured by value, since the loop variable has moved on by the time the
				// round is called.
				ms = sides[n].ms;
				for (int r = 0; r < k.reps; r++)
					drcuml_execute(sides[n].drcuml, entries[n]);
				return uint32_t(k.result());
			});
		const std::vector<double> t = membench::median_times(rounds, sink);
		// A round's seconds become microseconds per run: 0.002 s over 200 reps prints as 10 us.
		std::printf("%-20s C++ %9.3f us", k.name, t[0] * 1e6 / k.reps);
		for (size_t n = 0; n < sides.size(); n++)
		{
			// Clearing the destination keeps the copy kernel from passing on words left by the C++
			// loop or the other back end; the untimed run that follows must write them itself.
			std::memset(dst64k, 0, sizeof(dst64k));
			ms = sides[n].ms;
			drcuml_execute(sides[n].drcuml, entries[n]);
			const bool same = k.result() == expect;
			if (!same)
				status = 1;
			// backends and sides share their order, so n picks the matching name. The factor is
			// time over C++ time, so above 1 means slower than C++.
			std::printf("  %s %9.3f us (%6.2fx C++)%s", backends[n] == &drcbe_portable_be_interface ? "portable" : "native",
			            t[1 + n] * 1e6 / k.reps, t[1 + n] / t[0], same ? "" : " RESULT DIFFERS");
		}
		if (sides.size() == 2)
			std::printf("  native speed-up %6.2fx", t[1] / t[2]);
		std::printf("\n");
	}
	for (side &sd : sides)
	{
		// The UML state was allocated on this cache, so it goes first.
		drcuml_free(sd.drcuml);
		drc_cache_release(sd.cache);
	}
	return status;
}
