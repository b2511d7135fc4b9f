// snes_dsp3.cpp - the DSP-3: a step machine behind a data and a status port.
// Each complete transfer (a byte in 8-bit mode, a word in 16-bit mode) runs
// the current step once; the step sets DR and SR for the next transfer and
// chooses the step after it. Commands: hex-map coordinates on a wrapping
// grid, a bit-plane converter, a range search with weight propagation over
// the map cells, the data ROM dump and a bit-stream decompressor.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp3.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>

// Runs the chip as a state machine. The port functions gather bytes into DR, and each complete
// transfer calls the function held in step, which reads or fills DR, sets SR and usually names its
// successor. dispatch is the idle state: it turns a command byte into a first step, and end_now or
// end_step leads back to it. A read triggers a step just as a write does, so a step that leaves a
// result in DR leaves later work to the next one. dsp3_reset has to run before the first port
// access, because step starts out null.
dsp3_regs dsp3_state;
uint16_t  dsp3_data_rom[1024];

namespace {

dsp3_regs &s = dsp3_state;

typedef void (*step_func)();
step_func step;

// the map search's phase: its cell and final steps
step_func phase_cell, phase_final;

// One flag per message, so that each is logged once until dsp3_reset clears them.
bool cell_warned, table_warned;

void dispatch();

/* ----- shared pieces ----- */

void end_now()
{
	// 0x84 is ready plus 8-bit mode, so the next byte written reaches dispatch at once. The 0x80
	// left in DR is no command number, so a data read in this state runs dispatch without effect.
	s.DR = 0x0080;
	s.SR = 0x0084;
	step = dispatch;
}

// Installed as the next step when a result waits in DR: the read that fetches the result runs it,
// so the mode changes only afterwards.
void end_step() { end_now(); }

uint16_t cell_number(uint16_t x, uint16_t y)
{
	// Row by row numbering in 15 bits, with bit 14 copied to bit 15. On a map 32 wide, x 5 and y 2
	// give 69; a sum of 0x4000 becomes 0xc000, which cell_in_tables rejects.
	uint16_t v = uint16_t(x + y * s.WinLo) & 0x7fff;
	if (v & 0x4000)
		v |= 0x8000;
	return v;
}

// The three map tables hold 8,192 cells; larger maps give cell numbers
// outside them, and such cells are skipped.
bool cell_in_tables(uint16_t cell)
{
	if (cell < 8192)
		return true;
	if (!cell_warned)
	{
		cell_warned = true;
		logerror("DSP-3: cell %04x of a %ux%u map is outside the map tables, skipped\n", cell, unsigned(s.WinLo),
		         unsigned(s.WinHi));
	}
	return false;
}

int16_t wrap_once(int16_t v, uint16_t size)
{
	// Corrects by one map size at most. With size 32, -1 becomes 31 and 32 becomes 0, but 70
	// becomes 38 and stays outside.
	if (v < 0)
		return int16_t(v + size);
	if (v >= int32_t(size))
		return int16_t(v - size);
	return v;
}

void hex_step(int d, int16_t &x, int16_t &y)
{
	// The ROM holds a y and an x offset for each direction. An odd x offset taken from an odd
	// column adds one more to y. Both sums are cut to 16 bits and read as signed, so an offset of
	// 0xffff from column 0 gives -1, which wraps to the last column.
	const uint16_t dy = dsp3_data_rom[(0x3b2 + 2 * d) & 0x3ff];
	const uint16_t dx = dsp3_data_rom[(0x3b3 + 2 * d) & 0x3ff];
	const uint16_t ny = uint16_t((y & 0xff) + ((x & 1) ? (dx & 1) : 0) + dy);
	const uint16_t nx = uint16_t((x & 0xff) + dx);
	x = wrap_once(int16_t(nx), s.WinLo);
	y = wrap_once(int16_t(ny), s.WinHi);
}

void from_origin(int steps, int d)
{
	s.op1e_x = int16_t(s.op3e_x);
	s.op1e_y = int16_t(s.op3e_y);
	for (int i = 0; i < steps; i++)
		hex_step(d, s.op1e_x, s.op1e_y);
}

/* ----- 0x02 coordinate ----- */

void coordinate()
{
	// Index counts a cycle of seven transfers: 2 may end the command with 0xffff, 3 and 4 take X
	// and Y, and the reads that follow fetch 1, X and Y. Step 6 restarts the count, so pairs can
	// follow one another without a new command.
	const uint16_t at = s.Index++;
	switch (at)
	{
		case 2:
			if (s.DR == 0xffff)
				end_now();
			break;
		case 3: s.X = s.DR; break;
		case 4: s.Y = s.DR; s.DR = 1; break;
		case 5: s.DR = s.X; break;
		case 6: s.DR = s.Y; s.Index = 0; break;
		default: break;
	}
}

/* ----- 0x03 cell number, 0x06 map size, 0x07 neighbour ----- */

void cell_of_dr()
{
	s.DR = cell_number(s.DR & 0xff, s.DR >> 8);
	step = end_step;
}

void map_size()
{
	s.WinLo = s.DR & 0xff;
	s.WinHi = s.DR >> 8;
	end_now();
}

void neighbour_cell()
{
	s.DR = cell_number(s.AddLo, s.AddHi);
	step = end_step;
}

void neighbour_position()
{
	// Here dx and dy hold the position just written, while AddLo and AddHi still hold the
	// direction's offsets. AddHi has to be computed first, since it tests the x offset that the
	// next line overwrites.
	const uint16_t dx = s.DR & 0xff, dy = s.DR >> 8;
	s.AddHi = uint16_t(s.AddHi + dy + ((dx & 1) ? (s.AddLo & 1) : 0));
	s.AddLo = uint16_t(s.AddLo + dx);
	s.AddLo = uint16_t(wrap_once(int16_t(s.AddLo), s.WinLo));
	s.AddHi = uint16_t(wrap_once(int16_t(s.AddHi), s.WinHi));
	// The wrapped position is read first; that read runs neighbour_cell, which supplies the cell
	// number as a second word.
	s.DR = uint16_t(s.AddLo | s.AddHi << 8 | s.AddHi >> 8);
	step = neighbour_cell;
}

void neighbour_direction()
{
	const unsigned k = (2u * s.DR + 0x3b2) & 0x3ff;
	s.AddHi = dsp3_data_rom[k];
	s.AddLo = dsp3_data_rom[(k + 1) & 0x3ff];
	// The direction came as a single byte, because dispatch leaves 8-bit mode on for this command.
	// The position that follows is a word.
	s.SR = 0x0080;
	step = neighbour_position;
}

/* ----- 0x0C, 0x0F, 0x10, 0x1C ----- */

void zero_result()
{
	s.DR = 0;
	step = end_step;
}

void wait_for_ffff()
{
	if (s.DR == 0xffff)
		end_now();
}

void zero_4() { s.DR = 0; step = end_step; }
void zero_3() { s.DR = 0; step = zero_4; }
void idle_2() { step = zero_3; }
// Three transfers are taken without looking at them, then two zero words are offered, and the read
// of the second ends the command.
void idle_1() { step = idle_2; }

/* ----- 0x18 bit-plane converter ----- */

void convert()
{
	// Four words fill Bitmap, low byte first, and four words of Bitplane go out. BMIndex staying
	// at 8 marks the output half.
	if (s.BMIndex < 8)
	{
		s.Bitmap[s.BMIndex & 7] = uint8_t(s.DR);
		s.Bitmap[(s.BMIndex + 1) & 7] = uint8_t(s.DR >> 8);
		s.BMIndex += 2;
		if (s.BMIndex < 8)
			return;
		// Transposes the 8 x 8 bits: plane k collects bit k of each byte, with byte 0 in the top
		// bit. Bytes 01 00 00 00 00 00 00 00 give plane 0 the value 0x80.
		for (int k = 0; k < 8; k++)
		{
			uint8_t plane = 0;
			for (int j = 0; j < 8; j++)
				plane = uint8_t(plane << 1 | ((s.Bitmap[j] >> k) & 1));
			s.Bitplane[k] = plane;
		}
		// Counted down before the test at the end of the tile, so a count of 0 wraps and stands
		// for 65,536 tiles.
		s.Count--;
		s.DR = uint16_t(s.Bitplane[0] | s.Bitplane[1] << 8);
		s.BPIndex = 2;
	}
	else if (s.BPIndex < 8)
	{
		s.DR = uint16_t(s.Bitplane[s.BPIndex & 7] | s.Bitplane[(s.BPIndex + 1) & 7] << 8);
		s.BPIndex += 2;
	}
	else
	{
		s.BMIndex = 0;
		if (s.Count == 0)
			end_now();
	}
}

void convert_count()
{
	s.Count = s.DR;
	s.BMIndex = 0;
	step = convert;
}

/* ----- 0x1F data ROM dump ----- */

void dump_next()
{
	s.DR = dsp3_data_rom[s.MemoryIndex & 0x3ff];
	s.MemoryIndex++;
	// DR already holds word 1,023 here, so the command ends only with the transfer that reads it.
	if (s.MemoryIndex >= 1024)
		step = end_step;
}

void dump_first()
{
	s.DR = dsp3_data_rom[0];
	s.MemoryIndex = 1;
	step = dump_next;
}

/* ----- 0x3E set origin ----- */

void set_origin()
{
	s.op3e_x = s.DR & 0xff;
	s.op3e_y = s.DR >> 8;
	s.DR = cell_number(s.op3e_x, s.op3e_y);
	if (cell_in_tables(s.DR))
	{
		// Weight 0 makes the origin the source from which propagate spreads; cost 0xff keeps
		// propagate from giving it another weight.
		s.op1e_terrain[s.DR] = 0;
		s.op1e_cost[s.DR] = 0xff;
		s.op1e_weight[s.DR] = 0;
	}
	// A new origin forgets the radii already covered, so both phases can start again at radius 1.
	s.op1e_max_search_radius = 0;
	s.op1e_max_path_radius = 0;
	step = end_step;
}

/* ----- 0x1E map search ----- */

void walk_on()
{
	hex_step(s.op1e_turn + 2, s.op1e_x, s.op1e_y);
	s.op1e_lcv_steps--;
}

void advance()
{
	// Cells are visited one sixth of the map at a time, radius by radius within it. Radii 1 to 2
	// give three cells a sixth, 18 in all.
	if (s.op1e_lcv_steps == 0)
	{
		s.op1e_lcv_radius++;
		s.op1e_lcv_steps = s.op1e_lcv_radius;
		from_origin(s.op1e_lcv_radius, s.op1e_turn);
	}
	if (s.op1e_lcv_radius > s.op1e_max_radius)
	{
		s.op1e_lcv_turns--;
		s.op1e_turn++;
		s.op1e_lcv_radius = s.op1e_lcv_steps = s.op1e_min_radius;
		from_origin(s.op1e_min_radius, s.op1e_turn);
	}
	s.SR = 0x0080;
	if (s.op1e_lcv_turns != 0)
	{
		s.op1e_cell = int16_t(cell_number(s.op1e_x & 0xff, s.op1e_y & 0xff));
		s.DR = uint16_t(s.op1e_cell);
		step = phase_cell;
	}
	else
	{
		// 0xffff in place of a cell number tells the CPU that the phase is over; reading it runs
		// the phase's final step.
		s.DR = 0xffff;
		step = phase_final;
	}
}

void phase_setup(int16_t &covered)
{
	// The word holds the smallest radius in its low byte and the largest in its high byte. Radii
	// covered by an earlier search are left out: with 3 covered, 0x0502 starts at 4 instead of 2,
	// ends at 5 and leaves covered at 5.
	s.op1e_min_radius = int16_t(s.DR & 0xff);
	s.op1e_max_radius = int16_t(s.DR >> 8);
	if (s.op1e_min_radius == 0)
		s.op1e_min_radius = 1;
	if (s.op1e_min_radius <= covered)
		s.op1e_min_radius = int16_t(covered + 1);
	if (s.op1e_max_radius > covered)
		covered = s.op1e_max_radius;
	s.op1e_lcv_radius = s.op1e_lcv_steps = s.op1e_min_radius;
	s.op1e_lcv_turns = 6;
	s.op1e_turn = 0;
	from_origin(s.op1e_min_radius, 0);
	advance();
}

// phase A: the CPU reads a cell number, then writes its terrain and cost
void describe_cost()
{
	const uint16_t cell = uint16_t(s.op1e_cell);
	if (cell_in_tables(cell))
	{
		s.op1e_cost[cell] = s.DR & 0xff;
		// Cells next to the origin get their weight at once, unless terrain bit 0 is set. Others
		// start at 0xff, which propagate takes as not reached.
		s.op1e_weight[cell] = (s.op1e_lcv_radius == 1 && !(s.op1e_terrain[cell] & 1)) ? s.op1e_cost[cell] : 0xff;
	}
	walk_on();
	s.SR = 0x0080;
	advance();
}

void describe_terrain()
{
	const uint16_t cell = uint16_t(s.op1e_cell);
	if (cell_in_tables(cell))
		s.op1e_terrain[cell] = s.DR & 0xff;
	step = describe_cost;
}

void describe_cell()
{
	// The cell number went out as a word; terrain and cost come in as single bytes, until
	// describe_cost returns to word mode.
	s.SR = 0x0084;
	step = describe_terrain;
}

// phase C: the chip reports the weight of each cell as one byte
void report_cell()
{
	const uint16_t cell = uint16_t(s.op1e_cell);
	s.DR = cell_in_tables(cell) ? s.op1e_weight[cell] : 0xff;
	walk_on();
	s.SR = 0x0084;
	step = advance;
}

void report_setup()
{
	phase_cell = report_cell;
	phase_final = end_step;
	phase_setup(s.op1e_max_path_radius);
}

// phase B: weights spread outward ring by ring from the origin
void propagate()
{
	static const uint16_t EVEN[7] = { 0, 0xff, 0, 1, 1, 1, 0 };
	static const uint16_t ODD[7] = { 0, 0xff, 0xff, 0, 1, 0, 0xff };
	static const uint16_t DX[7] = { 0, 0, 1, 1, 0, 0xff, 0xff };

	s.op1e_lcv_radius = 1;
	s.op1e_x = int16_t(s.op3e_x);
	s.op1e_y = int16_t(s.op3e_y);
	s.op1e_search = 0;
	if (s.op1e_max_radius > 1)
	{
		int d = 5;
		uint16_t last_cell = uint16_t(s.op1e_cell), last_formed = s.DR;
		// Each pass walks six sides of r steps, direction 5 first and counting down, with 6 after
		// 1. A largest radius of 3 gives passes 1 and 2; with 1 there is nothing to spread, as
		// describe_cost has set those weights.
		for (int r = 1; r < s.op1e_max_radius; r++)
		{
			s.op1e_y--;
			d = 5;
			for (int side = 0; side < 6; side++)
			{
				for (int i = 0; i < r; i++)
				{
					const bool odd = s.op1e_x & 1;
					const uint16_t y = uint16_t((s.op1e_y & 0xff) + (odd ? (DX[d] & 1) : 0) + (odd ? ODD[d] : EVEN[d]));
					const uint16_t x = uint16_t((s.op1e_x & 0xff) + DX[d]);
					// The position is stored before the tests, so the walk goes on from a cell
					// that is skipped.
					s.op1e_x = int16_t(x);
					s.op1e_y = int16_t(y);
					if (s.op1e_x < 0 || s.op1e_y < 0 || x >= s.WinLo || y >= s.WinHi)
						continue;
					const uint16_t c = cell_number(x & 0xff, y & 0xff);
					last_formed = c;
					if (!cell_in_tables(c))
						continue;
					last_cell = c;
					// Such cells keep the weight they have.
					if (s.op1e_cost[c] >= 0x80 || s.op1e_terrain[c] >= 0x40)
						continue;
					const uint16_t X = x & 0xff, Y = y & 0xff, o = x & 1;
					const uint16_t probes[6][2] = { { uint16_t(X + 0xff), uint16_t(Y + 0x100 * o) },
						                            { uint16_t(X + 0xff), uint16_t(Y + 1) },
						                            { X, uint16_t(Y + 1) },
						                            { uint16_t(X + 1), uint16_t(Y + 1) },
						                            { uint16_t(X + 1), uint16_t(Y + 0x100 * o) },
						                            { X, uint16_t(Y + 0xff) } };
					uint16_t lowest = 0xff;
					for (const auto &p : probes)
					{
						if (p[1] >= s.WinHi || p[0] >= s.WinLo)
							continue;
						const uint16_t pc = cell_number(p[0] & 0xff, p[1] & 0xff);
						last_formed = pc;
						if (!cell_in_tables(pc))
							continue;
						uint16_t offer;
						// A neighbour with terrain of 0x80 or more makes an offer only if its
						// weight is 0.
						if (s.op1e_terrain[pc] < 0x80)
							offer = s.op1e_weight[pc];
						else if (s.op1e_weight[pc] == 0)
							offer = 0;
						else
							continue;
						lowest = std::min(lowest, offer);
					}
					// Offers of 5 and 9 with a cost of 3 give weight 8. Without an offer below
					// 0xff the old weight stays.
					if (lowest != 0xff)
						s.op1e_weight[c] = uint16_t(lowest + s.op1e_cost[c]);
				}
				if (--d == 0)
					d = 6;
			}
			s.op1e_lcv_radius = int16_t(r + 1);
		}
		s.op1e_lcv_turns = 0;
		s.op1e_lcv_steps = 0;
		s.op1e_turn = int16_t(d);
		s.op1e_cell = int16_t(last_cell);
		s.DR = last_formed;
	}
	step = report_setup;
}

void describe_setup()
{
	phase_cell = describe_cell;
	phase_final = propagate;
	phase_setup(s.op1e_max_search_radius);
}

/* ----- 0x38 decompressor ----- */

void groups();
void data();
void run_groups();
void run_data();

// Builds an n-bit field in ReqBits from the unread bits, most significant
// first; false (and SR waiting for a data word) when they run out first.
bool get_bits(unsigned n)
{
	// BitsLeft other than 0 means a field was cut short by the end of a word. The repeated call
	// then ignores n and continues: a 9-bit field with 4 bits at hand takes those, and 5 from the
	// next word. Callers therefore have to reach the same call again when rerun.
	if (s.BitsLeft == 0)
	{
		s.BitsLeft = uint16_t(n);
		s.ReqBits = 0;
	}
	while (s.BitsLeft != 0)
	{
		if (s.BitCount == 0)
		{
			s.SR = 0x00c0;
			return false;
		}
		s.ReqBits = uint16_t(s.ReqBits << 1 | s.ReqData >> 15);
		s.ReqData = uint16_t(s.ReqData << 1);
		s.BitCount--;
		s.BitsLeft--;
	}
	return true;
}

// On entry to a stage: a written data word refills the bits; with no bits
// left after a result was read, the chip asks for data.
bool stage_entry()
{
	// Bit 6 is set only when the bits have run out, so replacing ReqData loses nothing.
	if (s.SR & 0x40)
	{
		s.ReqData = s.DR;
		s.BitCount = 16;
		return true;
	}
	if (s.BitCount == 0)
	{
		s.SR = 0x00c0;
		return false;
	}
	return true;
}

void end_decode(const char *what)
{
	if (!table_warned)
	{
		table_warned = true;
		logerror("DSP-3: decompression ended, %s\n", what);
	}
	end_now();
}

void result(uint16_t value)
{
	s.DR = value;
	s.SR = 0x0080;
	// The last result still has to be read, so the end waits for that transfer.
	if (s.Outwords == 0)
		step = end_step;
}

void run_symbols()
{
	while (s.Index < s.Codewords)
	{
		// 0xffff means that no command is pending; a rerun after a refill skips the two bits
		// already read. Commands give a 9-bit symbol, or add 1, 2 to 3, or 4 to 19 to the last
		// one: symbol 0x20 with command 2 and bit 1 gives 0x23.
		if (s.BitCommand == 0xffff)
		{
			if (!get_bits(2))
				return;
			s.BitCommand = s.ReqBits;
		}
		switch (s.BitCommand)
		{
			case 0:
				if (!get_bits(9))
					return;
				s.Symbol = s.ReqBits;
				break;
			case 1:
				s.Symbol++;
				break;
			case 2:
				if (!get_bits(1))
					return;
				s.Symbol = uint16_t(s.Symbol + s.ReqBits + 2);
				break;
			default:
				if (!get_bits(4))
					return;
				s.Symbol = uint16_t(s.Symbol + s.ReqBits + 4);
				break;
		}
		s.Codes[s.Index & 0x1ff] = s.Symbol;
		s.Index++;
		s.BitCommand = 0xffff;
	}
	// Index and Symbol are used again by run_groups, as group number and running table offset, and
	// have to start at 0.
	s.Codewords = s.Index = s.Symbol = s.BaseCodes = 0;
	step = groups;
	run_groups();
}

void run_groups()
{
	if (s.BaseCodes == 0)
	{
		if (!get_bits(1))
			return;
		s.BaseLength = s.ReqBits ? 3 : 2;
		s.BaseCodes = s.ReqBits ? 8 : 4;
	}
	while (s.Index < s.BaseCodes)
	{
		if (!get_bits(3))
			return;
		// the 3-bit field (a loaded field built on may hold more)
		const unsigned length = (s.ReqBits & 7) + 1;
		// Each group covers 2 to the power of its length entries, from 2 to 256. Lengths 2 and 3
		// make group 0 cover entries 0 to 3 and group 1 entries 4 to 11.
		s.CodeLengths[s.Index & 7] = uint8_t(length);
		s.CodeOffsets[s.Index & 7] = s.Symbol;
		s.Symbol = uint16_t(s.Symbol + (1u << length));
		s.Index++;
	}
	s.BaseCodes = 0;
	s.BaseCode = 0xffff;
	s.LZCode = 0;
	step = data;
	run_data();
}

void run_data()
{
	if (s.LZCode == 0)
	{
		if (s.BaseCode == 0xffff)
		{
			if (!get_bits(s.BaseLength))
				return;
			s.BaseCode = s.ReqBits;
		}
		if (!get_bits(s.CodeLengths[s.BaseCode & 7]))
			return;
		// With group 1 starting at entry 4, the bits 101 select entry 9.
		const unsigned entry = unsigned(s.CodeOffsets[s.BaseCode & 7]) + s.ReqBits;
		if (entry >= 512)
			return end_decode("a code past the 512-entry symbol table");
		s.Symbol = s.Codes[entry];
		s.BaseCode = 0xffff;
		if (s.Symbol < 0x100)
			s.Outwords--;
		else
		{
			// Symbols from 0x100 up yield two words: this one, 0x8002 for symbol 0x100, and then
			// an 8 or 12-bit field. Outwords falls only with the second, so a pair counts once and
			// is not split by the end.
			s.Symbol = uint16_t(s.Symbol + 0x7f02);
			s.LZCode = 1;
		}
		return result(s.Symbol);
	}
	if (s.LZCode == 1)
	{
		if (!get_bits(1))
			return;
		s.LZLength = s.ReqBits ? 12 : 8;
		// State 2 records that the length bit has been read, so a rerun goes straight to the
		// field.
		s.LZCode = 2;
	}
	if (!get_bits(s.LZLength))
		return;
	s.LZCode = 0;
	s.Outwords--;
	result(s.ReqBits);
}

void symbols()
{
	if (stage_entry())
		run_symbols();
}

void groups()
{
	if (stage_entry())
		run_groups();
}

void data()
{
	if (stage_entry())
		run_data();
}

void decompress_outwords()
{
	s.Outwords = s.DR;
	if (s.Codewords == 0 || s.Codewords > 512)
		return end_decode("a symbol table of 0 or more than 512 entries");
	s.BitCount = s.BitsLeft = s.Symbol = s.Index = 0;
	s.BitCommand = 0xffff;
	s.SR = 0x00c0;
	step = symbols;
}

void decompress_codewords()
{
	s.Codewords = s.DR;
	step = decompress_outwords;
}

/* ----- the dispatcher ----- */

void dispatch()
{
	step_func first = nullptr;
	switch (s.DR)
	{
		case 0x02: first = coordinate; break;
		case 0x03: first = cell_of_dr; break;
		case 0x06: first = map_size; break;
		case 0x07: first = neighbour_direction; break;
		case 0x0c: case 0x0f: first = zero_result; break;
		case 0x10: first = wait_for_ffff; break;
		case 0x18: first = convert_count; break;
		case 0x1c: first = idle_1; break;
		case 0x1e: first = describe_setup; break;
		case 0x1f: first = dump_first; break;
		case 0x38: first = decompress_codewords; break;
		case 0x3e: first = set_origin; break;
		default: return;
	}
	step = first;
	// Command 0x07 stays in 8-bit mode for its direction byte; the others continue with words.
	if (s.DR != 0x07)
	{
		s.SR = 0x0080;
		s.Index = 0;
	}
}

} // anonymous namespace

bool dsp3_in_command_mode()
{
	return step == dispatch && s.SR == 0x0084;
}

void dsp3_reset(running_machine *machine)
{
	s.DR = 0x0080;
	s.SR = 0x0084;
	step = dispatch;
	cell_warned = table_warned = false;
	// words of bytes 800-FFF of "addons", big-endian; what the region lacks reads 0
	const uint8_t *addons = memory_region_base(machine, "addons");
	const uint32_t size = addons != nullptr ? memory_region_size(machine, "addons") : 0;
	for (uint32_t i = 0; i < 1024; i++)
	{
		const uint32_t at = 0x800 + 2 * i;
		// A word that the region holds only in part reads 0 as well.
		dsp3_data_rom[i] = at + 1 < size ? uint16_t(addons[at] << 8 | addons[at + 1]) : 0;
	}
}

void dsp3_port_write(offs_t offset, uint8_t data)
{
	// The upper addresses are the status port, where writes have no effect.
	if (offset >= 0xc000)
		return;
	if (s.SR & 0x04)
	{
		s.DR = uint16_t((s.DR & 0xff00) | data);
		step();
		return;
	}
	// Bit 4 tells the halves of a word apart: the low byte sets it, the high byte clears it and
	// runs the step. Reads and writes share it.
	s.SR ^= 0x10;
	if (s.SR & 0x10)
		s.DR = uint16_t((s.DR & 0xff00) | data);
	else
	{
		s.DR = uint16_t((s.DR & 0x00ff) | data << 8);
		step();
	}
}

uint8_t dsp3_port_read(offs_t offset)
{
	if (offset >= 0xc000)
		return uint8_t(s.SR);
	if (s.SR & 0x04)
	{
		// The value is taken before the step runs, because the step may replace DR or change the
		// mode.
		const uint8_t value = uint8_t(s.DR);
		step();
		return value;
	}
	s.SR ^= 0x10;
	if (s.SR & 0x10)
		return uint8_t(s.DR);
	const uint8_t value = uint8_t(s.DR >> 8);
	step();
	return value;
}

void dsp3_register_state(running_machine *machine)
{
#define DSP3_ITEM(field) \
	state_register_entry(machine, "globals", nullptr, 0, "dsp3_state." #field, &s.field, sizeof(s.field), 1, __FILE__, \
	                     __LINE__)
#define DSP3_ARRAY(field) \
	state_register_entry(machine, "globals", nullptr, 0, "dsp3_state." #field, s.field, sizeof(s.field[0]), \
	                     sizeof(s.field) / sizeof(s.field[0]), __FILE__, __LINE__)
	DSP3_ITEM(DR);
	DSP3_ITEM(SR);
	DSP3_ITEM(MemoryIndex);
	DSP3_ITEM(AddLo);
	DSP3_ITEM(AddHi);
	DSP3_ITEM(WinLo);
	DSP3_ITEM(WinHi);
	DSP3_ITEM(Codewords);
	DSP3_ITEM(Outwords);
	DSP3_ITEM(Symbol);
	DSP3_ITEM(BitCount);
	DSP3_ITEM(Index);
	DSP3_ARRAY(Codes);
	DSP3_ITEM(BitsLeft);
	DSP3_ITEM(ReqBits);
	DSP3_ITEM(ReqData);
	DSP3_ITEM(BitCommand);
	DSP3_ITEM(BaseLength);
	DSP3_ITEM(BaseCodes);
	DSP3_ITEM(BaseCode);
	DSP3_ARRAY(CodeLengths);
	DSP3_ARRAY(CodeOffsets);
	DSP3_ITEM(LZCode);
	DSP3_ITEM(LZLength);
	DSP3_ITEM(X);
	DSP3_ITEM(Y);
	DSP3_ARRAY(Bitmap);
	DSP3_ARRAY(Bitplane);
	DSP3_ITEM(BMIndex);
	DSP3_ITEM(BPIndex);
	DSP3_ITEM(Count);
	DSP3_ITEM(op3e_x);
	DSP3_ITEM(op3e_y);
	DSP3_ARRAY(op1e_terrain);
	DSP3_ARRAY(op1e_cost);
	DSP3_ARRAY(op1e_weight);
	DSP3_ITEM(op1e_cell);
	DSP3_ITEM(op1e_turn);
	DSP3_ITEM(op1e_search);
	DSP3_ITEM(op1e_x);
	DSP3_ITEM(op1e_y);
	DSP3_ITEM(op1e_min_radius);
	DSP3_ITEM(op1e_max_radius);
	DSP3_ITEM(op1e_max_search_radius);
	DSP3_ITEM(op1e_max_path_radius);
	DSP3_ITEM(op1e_lcv_radius);
	DSP3_ITEM(op1e_lcv_steps);
	DSP3_ITEM(op1e_lcv_turns);
#undef DSP3_ITEM
#undef DSP3_ARRAY
	// the search's radius is a byte of the command: the weight spread walks
	// rings up to it, three times its square cells
	state_require_range(machine, s.op1e_max_radius, 0, 255, "the DSP-3's search radius");
}
