// Accessor reads and writes against the same loops over a plain array, in
// one run: independent reads, a chain in which each address comes from the
// previous read, mixed reads and writes, byte reads of a 32-bit bus, a
// handler, unmapped and ROM writes, and bank switches (counting the heap
// allocations made while switching).
//
// Map of the 8-bit space: RAM 0000-7FFF (two whole level-1 slots), ROM
// 8000-8FFF, bank 9000-9FFF and a handler A000-BFFF (sharing one level-2
// subtable), unmapped C000-FFFF. The 32-bit space has RAM at 0000-7FFF.
#include "membench.h"

#include "emu/memory.h"

#include <atomic>
#include <cstdio>
#include <vector>

// Every malloc of the program is counted (glibc's allocator does the work).
extern "C" void *__libc_malloc(size_t size);
// Constant-initialised, so it is valid even for a malloc made before the constructors of other
// globals run; atomic because any thread may allocate.
static std::atomic<uint64_t> malloc_calls{ 0 };
// Takes the place of the library's malloc for the whole program, so it must not allocate itself.
// Calls to calloc and realloc are not counted here.
extern "C" void *malloc(size_t size)
{
	malloc_calls.fetch_add(1, std::memory_order_relaxed);
	return __libc_malloc(size);
}

namespace {

// Accesses in one run of a loop, 4,194,304, which is 128 passes over the 32 KB of RAM. The reports
// divide by it, so every loop has to make exactly this many turns.
const uint32_t COUNT = 1u << 22;

// The multiplier is odd, so any 32,768 consecutive values of i visit each address of 0000-7FFF
// exactly once, in scattered order: 1 gives 1E37, 2 gives 3C6E. Overflow of the product does no
// harm, as only the low 15 bits are kept.
inline offs_t scatter(uint32_t i) { return (i * 0x9e37u) & 0x7fff; }

// The loops are kept out of line, one instance per accessor, so that each
// has the registers to itself; the sum stays in a register.
template<class R>
__attribute__((noinline)) uint32_t independent_reads(R read)
{
	uint32_t sum = 0;
	for (uint32_t i = 0; i < COUNT; i++)
		sum += read(scatter(i));
	return sum;
}

// No read can start before the last one has delivered its value, so this shows the latency of an
// access, where independent_reads lets the processor overlap them.
template<class R>
__attribute__((noinline)) uint32_t chained_reads(R read)
{
	uint32_t sum = 0;
	offs_t address = 0;
	for (uint32_t i = 0; i < COUNT; i++)
	{
		const uint8_t value = read(address);
		sum += value;
		// The added 1 keeps the walk moving when the value read is 0. With main's RAM pattern it
		// goes 0, 1, 9, 73: the byte at 1 is 7, and 1 + 1 + 7 = 9.
		address = (address + 1 + value) & 0x7fff;
	}
	return sum;
}

template<class R, class W>
__attribute__((noinline)) uint32_t mixed_reads_writes(R read, W write)
{
	uint32_t sum = 0;
	for (uint32_t i = 0; i < COUNT; i++)
	{
		const offs_t address = scatter(i);
		const uint8_t value = read(address);
		// The XOR keeps the address within 15 bits but never equal to the one just read: 1E37 is
		// written at 1A16. The addresses depend on i alone, so the bytes left behind by one loop
		// do not change the path of the next.
		write(address ^ 0x0421, uint8_t(value + i));
		sum += value;
	}
	return sum;
}

template<class W>
__attribute__((noinline)) uint32_t writes(W write)
{
	for (uint32_t i = 0; i < COUNT; i++)
		write(scatter(i), uint8_t(i));
	// There is nothing to sum; the result only fits the loop type that median_times takes.
	return 0;
}

// As large as the handler's range A000-BFFF. handler_r indexes it without a check, so offsets have
// to count from the start of that range.
std::vector<uint8_t> handler_data_bytes(0x2000);
uint8_t handler_r(address_space *, offs_t offset) { return handler_data_bytes[offset]; }

// Does nothing, so the logged case adds no output cost of its own.
void discard_log(running_machine *, const char *) {}

// The least a routine-table read can cost: the same call, of a routine that
// only reads the plain array.
uint8_t *plain_bytes;
// Has the signature of the table's read_byte so that it can take its place; plain_bytes must be
// set before the first call.
uint8_t plain_read_byte(address_space *, offs_t address) { return plain_bytes[address]; }

} // namespace

int main()
{
	using membench::median_times;
	using membench::report;

	running_machine *machine = membench::start_machine();
	address_space *space = device_get_space(machine->devicelist.head, 0);
	// The 32-bit device is the second one because bench_config adds it after the 8-bit one.
	address_space *space32 = device_get_space(machine->devicelist.head->next, 0);

	// These buffers back the installed ranges and so have to outlive the machine; stop_machine
	// runs before they go out of scope.
	std::vector<uint8_t> ram(0x8000), ram32(0x8000), rom(0x1000), pages(16 * 0x1000);
	// Both RAMs get the same bytes, so the 8-bit and 32-bit loops do the same work.
	for (size_t i = 0; i < ram.size(); i++)
		ram[i] = ram32[i] = uint8_t(i * 7 + (i >> 9));
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 13);
	for (size_t i = 0; i < handler_data_bytes.size(); i++)
		handler_data_bytes[i] = uint8_t(i * 5);
	// Page n is filled with the value n, so a read through the bank yields the number of the
	// selected entry and a wrong switch would alter the checksum.
	for (size_t i = 0; i < pages.size(); i++)
		pages[i] = uint8_t(i >> 12);
	memory_install_ram(space, 0x0000, 0x7fff, 0, 0, 1, 1, ram.data());
	memory_install_ram(space, 0x8000, 0x8fff, 0, 0, 1, 0, rom.data());
	memory_install_bank(space, 0x9000, 0x9fff, 0, 0, "bank", nullptr);
	memory_configure_bank(machine, "bank", 0, 16, pages.data(), 0x1000);
	memory_install_handler8(space, 0xa000, 0xbfff, 0, 0, handler_r, "handler_r", nullptr, nullptr, 0);
	memory_install_ram(space32, 0x0000, 0x7fff, 0, 0, 1, 1, ram32.data());

	uint32_t sink = 0;
	uint8_t *plain = ram.data();
	const uint8_t *romdata = rom.data();
	const space_accessors *table = &space->accessors;
	plain_bytes = plain;
	// A copy, so that replacing read_byte leaves the space's own table, which the other loops use,
	// as it was.
	space_accessors plain_set = space->accessors;
	plain_set.read_byte = plain_read_byte;
	const space_accessors *plain_table = &plain_set;

	std::printf("%-44s %10s  %6s\n", "", "rate", "time");
	std::printf("independent reads, against a plain array:\n");
	// The reports pick results by position in this list, so a loop added or moved here means new
	// indices below. The fifth loop reads a 4 KB array because the ROM is that small and needs its
	// own baseline.
	std::vector<double> t = median_times(
		{ [&] { return independent_reads([plain](offs_t a) { return plain[a]; }); },
		  [&] { return independent_reads([space](offs_t a) { return memory_read_byte_8le(space, a); }); },
		  [&] { return independent_reads([space, table](offs_t a) { return table->read_byte(space, a); }); },
		  [&] { return independent_reads([space32](offs_t a) { return memory_read_byte_32le(space32, a); }); },
		  [&] { return independent_reads([romdata](offs_t a) { return romdata[a & 0xfff]; }); },
		  [&] { return independent_reads([space](offs_t a) { return memory_read_byte_8le(space, 0x8000 | (a & 0xfff)); }); },
		  [&] { return independent_reads([space, table](offs_t a) { return table->read_byte(space, 0xa000 | (a & 0x1fff)); }); },
		  [&] { return independent_reads([space, plain_table](offs_t a) { return plain_table->read_byte(space, a); }); } },
		sink);
	report("  plain array", COUNT, t[0], t[0]);
	report("  RAM, inline accessor", COUNT, t[1], t[0]);
	report("  RAM, routine table", COUNT, t[2], t[0]);
	// What the routine table line above costs beyond this one is the lookup itself, not the call.
	report("    (the call alone, to a plain array read)", COUNT, t[7], t[0]);
	report("  RAM, inline byte on a 32-bit bus", COUNT, t[3], t[0]);
	report("    (against the 8-bit bus)", COUNT, t[3], t[1]);
	report("  plain array (4 KB)", COUNT, t[4], t[4]);
	report("  ROM in a level-2 subtable, inline", COUNT, t[5], t[4]);
	report("  handler, routine table", COUNT, t[6], t[0]);
	// Kept because t is overwritten by the next measurement; the bank switches are compared with
	// it.
	const double plain_read = t[0];

	std::printf("each address from the previous read:\n");
	t = median_times({ [&] { return chained_reads([plain](offs_t a) { return plain[a]; }); },
	                 [&] { return chained_reads([space](offs_t a) { return memory_read_byte_8le(space, a); }); },
	                 [&] { return chained_reads([space, table](offs_t a) { return table->read_byte(space, a); }); } },
	               sink);
	report("  plain array", COUNT, t[0], t[0]);
	report("  RAM, inline accessor", COUNT, t[1], t[0]);
	report("  RAM, routine table", COUNT, t[2], t[0]);

	std::printf("a read and a write each:\n");
	t = median_times(
		{ [&] {
			 return mixed_reads_writes([plain](offs_t a) { return plain[a]; },
			                           [plain](offs_t a, uint8_t d) { plain[a] = d; });
		 },
		  [&] {
			  return mixed_reads_writes([space](offs_t a) { return memory_read_byte_8le(space, a); },
			                            [space](offs_t a, uint8_t d) { memory_write_byte_8le(space, a, d); });
		  },
		  [&] {
			  return mixed_reads_writes([space, table](offs_t a) { return table->read_byte(space, a); },
			                            [space, table](offs_t a, uint8_t d) { table->write_byte(space, a, d); });
		  } },
		sink);
	report("  plain array", COUNT, t[0], t[0]);
	report("  RAM, inline accessors", COUNT, t[1], t[0]);
	report("  RAM, routine table", COUNT, t[2], t[0]);

	std::printf("writes, against a RAM write through the routine table (no log listener):\n");
	// OR with C000 puts every scattered address in the unmapped C000-FFFF: 1E37 becomes DE37. The
	// ROM loop first cuts the address to 12 bits to stay in 8000-8FFF.
	t = median_times(
		{ [&] { return writes([space, table](offs_t a, uint8_t d) { table->write_byte(space, a, d); }); },
		  [&] { return writes([space, table](offs_t a, uint8_t d) { table->write_byte(space, 0xc000 | a, d); }); },
		  [&] { return writes([space, table](offs_t a, uint8_t d) { table->write_byte(space, 0x8000 | (a & 0xfff), d); }); } },
		sink);
	report("  RAM", COUNT, t[0], t[0]);
	report("  unmapped", COUNT, t[1], t[0]);
	report("  ROM", COUNT, t[2], t[0]);
	const double ram_write = t[0];

	std::printf("bank switches, against a plain array read:\n");
	memory_set_bank(machine, "bank", 0);   // warm-up
	// The low four bits of the address pick the entry: 1E37 selects 7 and reads 9E37. They change
	// with every step of scatter, so no switch selects the entry already in place.
	const auto switch_and_read = [&] {
		return independent_reads([machine, space, table](offs_t a) {
			memory_set_bank(machine, "bank", int(a & 15));
			return table->read_byte(space, 0x9000 | (a & 0xfff));
		});
	};
	// Counted around one direct run, since median_times allocates vectors of its own that would
	// spoil the figure.
	const uint64_t mallocs_before = malloc_calls.load();
	sink += switch_and_read();
	const uint64_t mallocs = malloc_calls.load() - mallocs_before;
	t = median_times({ switch_and_read }, sink);
	report("  switch + read", COUNT, t[0], plain_read);
	std::printf("  (%llu allocations while switching)\n", static_cast<unsigned long long>(mallocs));

	// last: a listener cannot be taken away again
	add_logerror_callback(machine, discard_log);
	// The same loop as the unmapped case above, now with the listener attached, set against the
	// RAM write time saved before it was added.
	t = median_times(
		{ [&] { return writes([space, table](offs_t a, uint8_t d) { table->write_byte(space, 0xc000 | a, d); }); } }, sink);
	std::printf("with a log listener, against the RAM write:\n");
	report("  unmapped write, logged", COUNT, t[0], ram_write);

	// Printing the sum makes every loop's result count. The patterns, rounds and loop order are
	// fixed, so the value should repeat from run to run, and a change points to an accessor
	// returning other bytes.
	std::printf("(checksum %08x)\n", sink);
	membench::stop_machine(machine);
	return 0;
}
