// Opcode fetches through the direct region of an 8-bit space against the
// same walk over a plain array, in one run: fetches inside the range, the
// refresh when the walk alternates between two areas, and bank switches
// between fetches (of a bank the code does not run from, and of the bank it
// runs from).
//
// Map: RAM 0000-3FFF and 8000-BFFF, a bank of 16 pages at 4000-4FFF.
#include "membench.h"

#include "emu/memdirect.h"
#include "emu/memory.h"

#include <cstdio>
#include <vector>

namespace {

const uint32_t FETCHES = 1u << 22;

// Walks a pseudo program: each fetched byte picks the next address. Kept
// out of line so that each loop has the registers to itself.
template<class F>
__attribute__((noinline)) uint32_t walk(F fetch)
{
	uint32_t pc = 0, sum = 0;
	for (uint32_t i = 0; i < FETCHES; i++)
	{
		const uint8_t op = fetch(pc);
		sum += op;
		pc = (pc + 1 + (op & 3)) & 0x3fff;
	}
	return sum;
}

} // namespace

int main()
{
	using membench::median_times;
	using membench::report;

	running_machine *machine = membench::start_machine();
	address_space *space = device_get_space(machine->devicelist.head, 0);

	std::vector<uint8_t> program(0x10000), pages(16 * 0x1000);
	for (size_t i = 0; i < program.size(); i++)
		program[i] = uint8_t(i * 13 + (i >> 8));
	for (size_t i = 0; i < pages.size(); i++)
		pages[i] = uint8_t(i * 13 + (i >> 8));
	memory_install_ram(space, 0x0000, 0x3fff, 0, 0, 1, 1, program.data());
	memory_install_ram(space, 0x8000, 0xbfff, 0, 0, 1, 1, program.data() + 0x8000);
	memory_install_bank(space, 0x4000, 0x4fff, 0, 0, "bank", nullptr);
	memory_configure_bank(machine, "bank", 0, 16, pages.data(), 0x1000);
	memory_set_bank(machine, "bank", 0);

	uint32_t sink = 0;
	const uint8_t *plain = program.data();
	const std::vector<double> t = median_times(
		{ [&] { return walk([plain](uint32_t pc) { return plain[pc]; }); },
		  [&] { return walk([space](uint32_t pc) { return direct_read_decrypted_byte(space, pc); }); },
		  [&] { return walk([space](uint32_t pc) { return space->accessors.read_byte(space, pc); }); },
		  // every 256th fetch jumps to the other area and back
		  [&] {
			  return walk([space](uint32_t pc) {
				  return direct_read_decrypted_byte(space, (pc & 0xff) == 0 ? pc | 0x8000 : pc);
			  });
		  },
		  // a bank switch before every fetch; the code runs from RAM, not from the bank
		  [&] {
			  return walk([machine, space](uint32_t pc) {
				  memory_set_bank(machine, "bank", int(pc & 15));
				  return direct_read_decrypted_byte(space, pc);
			  });
		  },
		  // ... and the code runs from the bank it switches
		  [&] {
			  return walk([machine, space](uint32_t pc) {
				  memory_set_bank(machine, "bank", int(pc & 15));
				  return direct_read_decrypted_byte(space, 0x4000 | (pc & 0xfff));
			  });
		  } },
		sink);

	std::printf("%-44s %10s  %6s\n", "opcode fetches, against a plain array:", "rate", "time");
	report("  plain array", FETCHES, t[0], t[0]);
	report("  direct region", FETCHES, t[1], t[0]);
	report("  accessor read_byte", FETCHES, t[2], t[0]);
	report("  direct, jumping areas", FETCHES, t[3], t[0]);
	report("  bank switch + fetch from elsewhere", FETCHES, t[4], t[0]);
	report("  bank switch + fetch from the bank", FETCHES, t[5], t[0]);
	std::printf("(checksum %08x)\n", sink);

	membench::stop_machine(machine);
	return 0;
}
