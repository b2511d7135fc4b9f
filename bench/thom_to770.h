// thom_to770.h - the TO7/70 row of the Thomson benchmark, beside a bare 6809
// loop (m6809run) for the same emulated time.
//
// to770: a monitor stand-in of ours (thomto7rom.h) that takes the MC6846
// timer's interrupt every 2 ms (a CP2 buzzer toggle in the handler), and in
// its main loop redraws 16 lines of the video plane with a changing byte,
// switches the mode point and border and writes the game-port DAC; the
// game-port timer fires every 500 µs throughout. Goal: 80 times real time.
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thomto7rom.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace thom_to770 {

inline std::vector<uint8_t> to770_bench_rom()
{
	thom_to7_rom r;
	r.start_timer(1999, 0x40);         // 2000 cycles, interrupt on
	r.line("", "LDA  #$FF");
	r.line("", "STA  $E7C2");          // the port: all outputs
	r.line("", "CLR  $E7CF");          // game PIA: port B direction, all outputs
	r.line("", "LDA  #$FF");
	r.line("", "STA  $E7CD");
	r.line("", "LDA  #$04");
	r.line("", "STA  $E7CF");
	r.line("", "ANDCC #$EF");
	r.line("", "CLR  $7E00");
	r.line("loop", "LDX  #$4000");
	r.line("", "LDA  $7E00");
	r.line("fill", "STA  ,X+");
	r.line("", "CMPX #$4280");
	r.line("", "BNE  fill");
	r.line("", "INC  $7E00");
	r.line("", "LDA  $7E00");
	r.line("", "ANDA #$71");
	r.line("", "STA  $E7C3");          // mode point, border
	r.line("", "STA  $E7CD");          // the game DAC
	r.line("", "BRA  loop");
	r.timer_irq();
	r.line("", "LDA  $E7C1");
	r.line("", "EORA #$08");
	r.line("", "ORA  #$30");
	r.line("", "STA  $E7C1");          // CP2: the buzzer
	r.line("", "RTI");
	return r.image();
}

} // namespace thom_to770

// The row added to rows, its ROM set written under base.
inline void thom_to770_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/to770'").c_str());
	bench_fill_rom_set(base, "to770");
	bench_write_file(base + "/to770/to770.rom", thom_to770::to770_bench_rom());
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ "to770", base, "to770", "-rompath .", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 8000.0 });
}
