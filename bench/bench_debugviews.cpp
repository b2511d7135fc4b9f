// bench_debugviews.cpp - full redraws of the debugger's disassembly and
// memory views, 100 columns by 50 rows each, on a Z80 machine with a program
// in RAM. A full redraw of the disassembly view regenerates all its lines
// (a change of the right-hand column forces it); one of the memory view
// reads and formats every visible chunk. The baseline, in the same run:
// filling the same 5,000 cells with memset. Prints redraws per second of
// each view, the fills per second, and the ratio.
#include "benchtime.h"
#include "emu/addrmap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/debug/dvdasm.h"
#include "emu/debug/dvmem.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const int COLS = 100, ROWS = 50;

ADDRESS_MAP_START(bench_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bench_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bench_map)
MCONFIG_END

const game_driver bench_driver = { "bench/debugviews", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

// ld hl,1234h ; ld a,(ix+5) ; push bc ; jp nz,8000h ; ex af,af' ; ...
const uint8_t program[] = { 0x21, 0x34, 0x12, 0xdd, 0x7e, 0x05, 0xc5, 0xc2, 0x00, 0x80, 0x08, 0xed, 0xb0, 0x3e, 0x41 };

} // namespace

int main()
{
	test_machine harness(&bench_driver);
	harness.start();
	running_machine *machine = harness;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	for (int address = 0; address < 0x10000; address++)
		memory_write_byte_8le(space, offs_t(address), program[address % sizeof(program)]);

	machine->debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
	debug_cpu_setup(machine);
	debug_console_init(machine);
	debug_view_init(machine);
	harness.reset();

	debug_view *dasm = debug_view_create(machine, DVT_DISASSEMBLY, nullptr, nullptr);
	debug_view *memory = debug_view_create(machine, DVT_MEMORY, nullptr, nullptr);
	debug_view_resize(dasm, COLS, ROWS);
	debug_view_resize(memory, COLS, ROWS);
	dasm_view_set_address_expr(dasm, "8000");
	mem_view_set_address_expr(memory, "8000");

	const double dasm_rate = per_second(400, [&](int i) {
		dasm_view_set_right_mode(dasm, (i & 1) ? DASM_RIGHTCOL_RAW : DASM_RIGHTCOL_ENCRYPTED);
	});
	const double dasm_scroll_rate = per_second(20000, [&](int i) { debug_view_scroll_to(dasm, 0, i & 255); });
	const double memory_rate = per_second(4000, [&](int i) { debug_view_scroll_to(memory, 0, 0x800 + (i & 255)); });

	std::vector<debug_view_char> cells(size_t(COLS) * ROWS);
	volatile uint8_t sink = 0;
	const double fill_rate = per_second(200000, [&](int i) {
		std::memset(cells.data(), i & 0x7f, cells.size() * sizeof(debug_view_char));
		sink = sink + cells[size_t(i) % cells.size()].byte;
	});

	std::printf("debugger views, %d x %d cells\n", COLS, ROWS);
	std::printf("  disassembly, all 1000 lines regenerated: %10.0f redraws/s  (memset %.0fx faster)\n", dasm_rate,
	            fill_rate / dasm_rate);
	std::printf("  disassembly, scrolled (lines kept):      %10.0f redraws/s  (memset %.0fx faster)\n",
	            dasm_scroll_rate, fill_rate / dasm_scroll_rate);
	std::printf("  memory, every chunk read and formatted:  %10.0f redraws/s  (memset %.0fx faster)\n", memory_rate,
	            fill_rate / memory_rate);
	std::printf("  memset of the same cells:                %10.0f fills/s\n", fill_rate);
	harness.exit();
	return 0;
}
