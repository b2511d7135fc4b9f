// umlbench.cpp - UML kernels on a back end against the same kernels in C++,
// each figure the median of seven alternating rounds.
// Usage: umlbench [-backend portable|native]
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "membench.h"
#include "testcpu.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

TEST_CPU_SYSTEM(umlbench, "umlbench", testcpu_get_info, 1000000, nullptr)

constexpr uint32_t IM = DRCUML_PTYPE_IMMEDIATE, IR = DRCUML_PTYPE_INT_REGISTER, FR = DRCUML_PTYPE_FLOAT_REGISTER,
                   ME = DRCUML_PTYPE_MEMORY;
constexpr uint64_t R(int n) { return DRCUML_REG_I0 + n; }
constexpr uint64_t F(int n) { return DRCUML_REG_F0 + n; }
uint64_t P(const void *p) { return uint64_t(uintptr_t(p)); }

alignas(8) uint8_t data4k[4096];
alignas(8) uint32_t crctable[256];
alignas(8) double va[1024], vb[1024];
alignas(8) uint32_t src64k[16384], dst64k[16384];

// Keeps the C++ loops from being vectorised or folded.
template <typename T> T opaque(T v)
{
	asm volatile("" : "+r"(v));
	return v;
}

} // namespace

int main(int argc, char **argv)
{
	// The back end is forced, whatever the options ask for.
	const drcbe_interface *backend = &drcbe_portable_be_interface;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-backend") == 0 && i + 1 < argc)
		{
			const char *name = argv[++i];
			if (std::strcmp(name, "portable") == 0)
				backend = &drcbe_portable_be_interface;
			else if (std::strcmp(name, "native") == 0)
				backend = &drcbe_x64_be_interface;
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
	drc_cache *cache = drc_cache_alloc(8 << 20);
	drcuml_force_backend(backend);
	drcuml_state *drcuml = drcuml_alloc(machine.device("maincpu"), cache, 0, 1, 32, 0);
	drcuml_force_backend(nullptr);
	if (drcuml == nullptr)
	{
		std::fprintf(stderr, "umlbench: no back end\n");
		return 1;
	}
	drcuml_machine_state *ms = drcbe_portable_machine_state(drcuml);
	ms->fmod = DRCUML_FMOD_ROUND;   // the zero state truncates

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

	struct kernel
	{
		const char *name;
		std::function<void(drcuml_block *)> uml;
		std::function<uint64_t()> cpp;
		std::function<uint64_t()> result;
		int reps;
	};
	auto loop_end = [](drcuml_block *b, int counter, uint64_t limit) {
		drcuml_block_append_3(b, DRCUML_OP_ADD, 4, 0, IR, R(counter), IR, R(counter), IM, 1);
		drcuml_block_append_2(b, DRCUML_OP_CMP, 4, 0, IR, R(counter), IM, limit);
		drcuml_block_append_1(b, DRCUML_OP_JMP, 4, DRCUML_COND_NE, IM, 1);
		drcuml_block_append_1(b, DRCUML_OP_EXIT, 4, 0, IM, 0);
	};
	const kernel kernels[] = {
		{ "crc32 4KB",
		  [&](drcuml_block *b) {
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
			  for (int i = 0; i < 16384; i = opaque(i + 1))
				  dst64k[i] = src64k[i];
			  return uint64_t(dst64k[16383]);
		  },
		  [&] { return uint64_t(dst64k[16383]); }, 50 },
	};

	std::printf("umlbench: back end %s\n", backend == &drcbe_portable_be_interface ? "portable" : "native");
	int status = 0;
	for (const kernel &k : kernels)
	{
		drcuml_reset(drcuml);
		drcuml_codehandle *entry = drcuml_handle_alloc(drcuml, k.name);
		drcuml_block *block = drcuml_block_begin(drcuml, 64);
		drcuml_block_append_1(block, DRCUML_OP_HANDLE, 4, 0, ME, P(entry));
		k.uml(block);
		drcuml_block_end(block);

		// Medians of alternating rounds, so that both see the same load.
		uint64_t expect = 0;
		uint32_t sink = 0;
		const std::vector<double> t = membench::median_times(
		    { [&] {
			     for (int r = 0; r < k.reps; r++)
				     expect = k.cpp();
			     return uint32_t(expect);
		     },
		      [&] {
			      for (int r = 0; r < k.reps; r++)
				      drcuml_execute(drcuml, entry);
			      return uint32_t(k.result());
		      } },
		    sink);
		const double tc = t[0], tu = t[1];
		std::memset(dst64k, 0, sizeof(dst64k));
		drcuml_execute(drcuml, entry);
		const bool same = k.result() == expect;
		if (!same)
			status = 1;
		std::printf("%-20s C++ %9.3f us  UML %9.3f us  ratio %6.2fx%s\n", k.name, tc * 1e6 / k.reps, tu * 1e6 / k.reps,
		            tu / tc, same ? "" : "  RESULT DIFFERS");
	}
	drcuml_free(drcuml);
	drc_cache_release(cache);
	return status;
}
