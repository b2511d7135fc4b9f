// v9938.cpp - the Yamaha V9938/V9958 video display processors.
//
// Every entry point selects its chip into `vdp` first; the register file,
// the line renderers, the sprite engine and the command engine below all
// work on that record.
//
// Rendering is line by line from the per-scanline step. Each mode has a
// visible-line and a border-line routine per output resolution (544 or 272
// pixels a line), templated on the resolution so that the inner loops are a
// fetch, a lookup and a store. GRAPHIC 6 and 7 keep VRAM interleaved: even
// linear addresses in the first 64 KB, odd ones in the second.
//
// The command engine spends a budget that the scanline step refills; a
// self-running command loops until the budget is spent and keeps its
// running values in the record, so that the next call (or a state load,
// which restores the step by number) resumes it.
#include "emu/video/v9938.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int VRAM_BYTES = 0x20000, EXP_BYTES = 0x10000;
constexpr int HIGH_W = 544, LOW_W = 272;
constexpr int BUDGET = 13662;

typedef void (*step_func)();

struct mmc_state
{
	int32_t SX, SY, DX, DY, TX, TY, NX, NY, MX, ASX, ADX, ANX;
	uint8_t CL, LO, CM, MXS, MXD;
};

struct V9938
{
	int32_t model;
	int32_t offset_x, offset_y, visible_y;
	int32_t mode;
	int32_t pal_write_first, cmd_write_first;
	uint8_t pal_write, cmd_write;
	uint8_t palReg[32];
	uint8_t statReg[10];
	uint8_t contReg[48];
	uint8_t read_ahead;
	uint16_t address_latch;
	uint8_t *vram;
	uint8_t *vram_exp;
	int32_t vram_size;
	uint8_t INT;
	v9938_interrupt_func interrupt_callback;
	int32_t scanline;
	int32_t blink, blink_count;
	int32_t sprite_limit;
	int32_t size, size_old, size_auto, size_now;
	uint8_t mx_delta, my_delta, button_state;
	uint16_t pal_ind16[16];
	uint16_t pal_ind256[256];
	running_device *screen;
	bitmap_t *bitmap;
	mmc_state MMC;
	int32_t VdpOpsCnt;
	step_func VdpStep;
	int32_t step_number;          // VdpStep as a number, for save states
	running_machine *machine;
};

V9938 vdps[2];
V9938 *vdp = &vdps[0];
uint16_t *yjk_table;

inline V9938 *select(int which)
{
	vdp = &vdps[which & 1];
	return vdp;
}

// clang-format off
const uint8_t reg_mask[28] = {
	0x7e, 0x7b, 0x7f, 0xff, 0x3f, 0xff, 0x3f, 0xff, 0xfb, 0xbf, 0x07, 0x03, 0xff, 0xff,
	0x07, 0x0f, 0x0f, 0xbf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x7f, 0x3f, 0x07,
};

// Colour registers after reset: first byte, second byte.
const uint8_t default_palette[16][2] = {
	{ 0x00, 0 }, { 0x00, 0 }, { 0x11, 6 }, { 0x33, 7 }, { 0x17, 1 }, { 0x27, 3 }, { 0x51, 1 }, { 0x27, 6 },
	{ 0x71, 1 }, { 0x73, 3 }, { 0x61, 6 }, { 0x64, 6 }, { 0x11, 4 }, { 0x65, 2 }, { 0x55, 5 }, { 0x77, 7 },
};

// Machine-palette indices of the sprite colours in GRAPHIC 7.
const uint16_t g7_sprite_colours[16] = {
	0, 2, 192, 194, 48, 50, 240, 242, 482, 7, 448, 455, 56, 63, 504, 511,
};
// clang-format on

inline uint16_t palette_index(uint8_t first, uint8_t second)
{
	return uint16_t(((first << 2) & 0x1c0) | (first & 7) | ((second & 7) << 3));
}

inline bool mouse_mode()
{
	return (vdp->contReg[8] & 0xc0) == 0x80;
}

void check_int()
{
	const uint8_t *r = vdp->contReg, *s = vdp->statReg;
	const int n = (((r[1] & 0x20) && (s[0] & 0x80)) || ((s[1] & 1) && (r[0] & 0x10))) ? 1 : 0;
	vdp->INT = uint8_t(n);
	if (vdp->interrupt_callback != nullptr)
		vdp->interrupt_callback(vdp->machine, n);
}

/* ----- the mode table ----- */

typedef void (*line_func)(const uint32_t *pens, uint16_t *out, int line);
typedef void (*border_func)(const uint32_t *pens, uint16_t *out);
typedef void (*sprite_func)(int line, uint8_t *buffer);
typedef void (*sprite_draw_func)(const uint32_t *pens, uint16_t *out, const uint8_t *buffer);

struct mode_row
{
	uint8_t bits;
	line_func visible_high, visible_low;
	border_func border_high, border_low;
	sprite_func sprites;
	sprite_draw_func draw_high, draw_low;
};

extern const mode_row modes[11];

void set_mode()
{
	const int bits = ((vdp->contReg[0] & 0x0e) << 1) | ((vdp->contReg[1] & 0x18) >> 3);
	int i = 0;
	while (modes[i].bits != 0xff && modes[i].bits != bits)
		i++;
	vdp->mode = i;
}

/* ----- VRAM through the ports ----- */

// The byte the CPU address reaches: VRAM, the expansion RAM, or none.
uint8_t *cpu_address(bool write)
{
	uint32_t address = vdp->address_latch | (uint32_t(vdp->contReg[14]) << 14);
	const bool interleaved = vdp->mode == V9938_MODE_GRAPHIC6 || vdp->mode == V9938_MODE_GRAPHIC7;
	if (vdp->contReg[45] & 0x40)
	{
		if (interleaved)
			address >>= 1;
		if (address > 0xffff || vdp->vram_exp == nullptr)
			return nullptr;
		return vdp->vram_exp + address;
	}
	if (interleaved)
		address = ((address & 1) << 16) | (address >> 1);
	if (write && int(address) >= vdp->vram_size)
		return nullptr;
	return vdp->vram + address;
}

void advance_address()
{
	vdp->address_latch = uint16_t((vdp->address_latch + 1) & 0x3fff);
	if (vdp->address_latch == 0 && (vdp->contReg[0] & 0x0c))
		vdp->contReg[14] = uint8_t((vdp->contReg[14] + 1) & 7);
}

void read_ahead()
{
	const uint8_t *p = cpu_address(false);
	vdp->read_ahead = p != nullptr ? *p : 0xff;
	advance_address();
}

uint8_t vram_r()
{
	vdp->cmd_write_first = 0;
	const uint8_t data = vdp->read_ahead;
	read_ahead();
	return data;
}

void vram_w(uint8_t data)
{
	vdp->cmd_write_first = 0;
	if (uint8_t *p = cpu_address(true))
		*p = data;
	advance_address();
}

/* ----- command engine ----- */

enum { T_HMMV, T_YMMM, T_HMMM, T_LMMV, T_LMMM, T_LINE, T_SRCH };

// Budget units a step costs, by index 4 x 50 Hz + 2 x sprites off + display on.
// clang-format off
const int16_t step_costs[7][8] = {
	{  439,  549,  439,  531,  366,  439,  366,  427 },   // HMMV, HMMC
	{  586,  952,  586,  610,  488,  720,  488,  500 },   // YMMM
	{  818, 1111,  818,  854,  684,  879,  684,  708 },   // HMMM
	{  873, 1135,  873, 1056,  732,  909,  732,  854 },   // LMMV, LMMC, LMCM
	{ 1160, 1599, 1160, 1172,  964, 1257,  964,  977 },   // LMMM
	{ 1063, 1259, 1063, 1161,  904, 1026,  904,  953 },   // LINE
	{  818, 1025,  818,  830,  696,  854,  696,  684 },   // SRCH
};
// clang-format on

// By screen mode GRAPHIC 4 to GRAPHIC 7.
const uint8_t colour_masks[4] = { 0x0f, 0x03, 0x0f, 0xff };
const int dots_per_line[4] = { 256, 512, 512, 256 };
const int dots_per_byte[4] = { 2, 4, 2, 1 };

inline int cost(int table)
{
	const uint8_t *r = vdp->contReg;
	return step_costs[table][((r[9] & 2) << 1) | (r[8] & 2) | ((r[1] >> 6) & 1)];
}

// The screen mode of the command rules: modes outside GRAPHIC 5-7 take GRAPHIC 4's.
inline int command_sm()
{
	return (vdp->mode >= V9938_MODE_GRAPHIC5 && vdp->mode <= V9938_MODE_GRAPHIC7) ? vdp->mode - V9938_MODE_GRAPHIC4 : 0;
}

uint8_t dummy_byte;

// The byte holding dot (x, y); writes to a missing expansion RAM go to a
// scratch byte and reads of it give 0xff.
inline uint8_t *dot_byte(int sm, int x, int y, bool exp)
{
	if (exp)
	{
		if (vdp->vram_exp == nullptr)
		{
			dummy_byte = 0xff;
			return &dummy_byte;
		}
		const int shift = (sm == 1 || sm == 2) ? 2 : 1;
		return vdp->vram_exp + (y & 511) * 128 + ((x >> shift) & 127);
	}
	switch (sm)
	{
		case 0: return vdp->vram + (y & 1023) * 128 + ((x & 255) >> 1);
		case 1: return vdp->vram + (y & 1023) * 128 + ((x & 511) >> 2);
		case 2: return vdp->vram + ((x & 2) << 15) + (y & 511) * 128 + ((x & 511) >> 2);
		default: return vdp->vram + ((x & 1) << 16) + (y & 511) * 128 + ((x >> 1) & 127);
	}
}

// The byte a command writes for dot (x, y): beyond the VRAM present it is
// the scratch byte, so the write is dropped as the CPU port drops it.
inline uint8_t *dot_dest(int sm, int x, int y, bool exp)
{
	uint8_t *b = dot_byte(sm, x, y, exp);
	if (!exp && b - vdp->vram >= vdp->vram_size)
	{
		dummy_byte = 0xff;
		return &dummy_byte;
	}
	return b;
}

// Shift of dot x within its byte.
inline int dot_shift(int sm, int x)
{
	switch (sm)
	{
		case 1: return ((~x) & 3) << 1;
		case 3: return 0;
		default: return ((~x) & 1) << 2;
	}
}

inline uint8_t point(int sm, int x, int y, bool exp)
{
	return uint8_t((*dot_byte(sm, x, y, exp) >> dot_shift(sm, x)) & colour_masks[sm]);
}

void pset(int sm, int x, int y, bool exp, uint8_t colour, int lo)
{
	const uint8_t cm = colour_masks[sm];
	const uint8_t src = colour & cm;
	if (lo & 8)
	{
		if (src == 0)
			return;
		lo &= 7;
	}
	uint8_t *b = dot_dest(sm, x, y, exp);
	const int sh = dot_shift(sm, x);
	const uint8_t dst = uint8_t((*b >> sh) & cm);
	uint8_t r;
	switch (lo)
	{
		case 0: r = src; break;
		case 1: r = dst & src; break;
		case 2: r = dst | src; break;
		case 3: r = dst ^ src; break;
		case 4: r = uint8_t(~src & cm); break;
		default: return;
	}
	*b = uint8_t((*b & ~(cm << sh)) | (r << sh));
}

inline bool leaves(int x)
{
	return (x & vdp->MMC.MX) != 0;
}

void end_command()
{
	vdp->statReg[2] &= 0xfe;
	vdp->VdpStep = nullptr;
}

inline void store_pair(int reg, int value)
{
	vdp->contReg[reg] = uint8_t(value & 0xff);
	vdp->contReg[reg + 1] = uint8_t((value >> 8) & 3);
}

// End of HMMV, LMMV, LMMC, HMMC.
void end_fill(int DY, int NY)
{
	mmc_state &m = vdp->MMC;
	if (NY == 0)
		DY += m.TY;
	store_pair(38, DY);
	store_pair(42, NY);
	end_command();
}

// End of HMMM, LMMM, YMMM.
void end_copy(int SY, int DY, int NY)
{
	mmc_state &m = vdp->MMC;
	if (NY == 0)
	{
		SY += m.TY;
		DY += m.TY;
	}
	else if (SY == -1)
		DY += m.TY;
	store_pair(34, SY);
	store_pair(38, DY);
	store_pair(42, NY);
	end_command();
}

// The row logic of the fills: true when the command has ended.
inline bool fill_advance(int &ADX, int &ANX, int &DY, int &NY)
{
	mmc_state &m = vdp->MMC;
	if (--ANX == 0 || leaves(ADX + m.TX))
	{
		NY--;
		if ((NY & 0x3ff) == 0)
			return true;
		DY += m.TY;
		if (DY == -1)
			return true;
		ADX = m.DX;
		ANX = m.NX;
	}
	else
		ADX += m.TX;
	return false;
}

// The row logic of the copies: true when the command has ended.
inline bool copy_advance(int &ASX, int &ADX, int &ANX, int &SY, int &DY, int &NY, bool counted)
{
	mmc_state &m = vdp->MMC;
	const bool row_end = counted ? (--ANX == 0 || leaves(ASX + m.TX) || leaves(ADX + m.TX)) : leaves(ADX + m.TX);
	if (!row_end)
	{
		ASX += m.TX;
		ADX += m.TX;
		return false;
	}
	NY--;
	if ((NY & 0x3ff) == 0)
		return true;
	SY += m.TY;
	if (SY == -1)
		return true;
	DY += m.TY;
	if (DY == -1)
		return true;
	ASX = m.SX;
	ADX = m.DX;
	ANX = m.NX;
	return false;
}

template<bool BYTES>
void fill_step()
{
	mmc_state &m = vdp->MMC;
	const int delta = cost(BYTES ? T_HMMV : T_LMMV);
	int cnt = vdp->VdpOpsCnt, ADX = m.ADX, ANX = m.ANX, DY = m.DY, NY = m.NY;
	const bool exp = m.MXD != 0;
	for (;;)
	{
		cnt -= delta;
		if (cnt <= 0)
			break;
		const int sm = command_sm();
		if (BYTES)
			*dot_dest(sm, ADX, DY, exp) = m.CL;
		else
			pset(sm, ADX, DY, exp, m.CL, m.LO);
		if (fill_advance(ADX, ANX, DY, NY))
		{
			vdp->VdpOpsCnt = cnt;
			end_fill(DY, NY);
			return;
		}
	}
	vdp->VdpOpsCnt = cnt;
	m.ADX = ADX;
	m.ANX = ANX;
	m.DY = DY;
	m.NY = NY;
}

template<int KIND>   // 0 LMMM, 1 HMMM, 2 YMMM
void copy_step()
{
	mmc_state &m = vdp->MMC;
	const int delta = cost(KIND == 0 ? T_LMMM : KIND == 1 ? T_HMMM : T_YMMM);
	int cnt = vdp->VdpOpsCnt, ASX = m.ASX, ADX = m.ADX, ANX = m.ANX, SY = m.SY, DY = m.DY, NY = m.NY;
	const bool sexp = KIND == 2 ? m.MXD != 0 : m.MXS != 0, dexp = m.MXD != 0;
	for (;;)
	{
		cnt -= delta;
		if (cnt <= 0)
			break;
		const int sm = command_sm();
		if (KIND == 0)
			pset(sm, ADX, DY, dexp, point(sm, ASX, SY, sexp), m.LO);
		else if (KIND == 1)
			*dot_dest(sm, ADX, DY, dexp) = *dot_byte(sm, ASX, SY, sexp);
		else
			*dot_dest(sm, ADX, DY, dexp) = *dot_byte(sm, ADX, SY, sexp);
		if (copy_advance(ASX, ADX, ANX, SY, DY, NY, KIND != 2))
		{
			vdp->VdpOpsCnt = cnt;
			end_copy(SY, DY, NY);
			return;
		}
	}
	vdp->VdpOpsCnt = cnt;
	m.ASX = ASX;
	m.ADX = ADX;
	m.ANX = ANX;
	m.SY = SY;
	m.DY = DY;
	m.NY = NY;
}

template<bool BYTES>
void cpu_fill_step()
{
	mmc_state &m = vdp->MMC;
	if (vdp->statReg[2] & 0x80)
		return;
	const int sm = command_sm();
	if (BYTES)
		*dot_dest(sm, m.ADX, m.DY, m.MXD != 0) = vdp->contReg[44];
	else
	{
		vdp->contReg[44] &= colour_masks[sm];
		vdp->statReg[7] = vdp->contReg[44];
		pset(sm, m.ADX, m.DY, m.MXD != 0, vdp->contReg[44], m.LO);
	}
	vdp->VdpOpsCnt -= cost(BYTES ? T_HMMV : T_LMMV);
	vdp->statReg[2] |= 0x80;
	int ADX = m.ADX, ANX = m.ANX, DY = m.DY, NY = m.NY;
	const bool ended = fill_advance(ADX, ANX, DY, NY);
	m.ADX = ADX;
	m.ANX = ANX;
	m.DY = DY;
	m.NY = NY;
	if (ended)
		end_fill(DY, NY);
}

void lmcm_step()
{
	mmc_state &m = vdp->MMC;
	if (vdp->statReg[2] & 0x80)
		return;
	vdp->contReg[44] = vdp->statReg[7] = point(command_sm(), m.ASX, m.SY, m.MXS != 0);
	vdp->VdpOpsCnt -= cost(T_LMMV);
	vdp->statReg[2] |= 0x80;
	if (--m.ANX == 0 || leaves(m.ASX + m.TX))
	{
		m.NY--;
		bool ended = (m.NY & 0x3ff) == 0;
		if (!ended)
		{
			m.SY += m.TY;
			ended = m.SY == -1;
		}
		if (ended)
		{
			if (m.NY == 0)
				m.SY += m.TY;
			store_pair(34, m.SY);
			store_pair(42, m.NY);
			end_command();
			return;
		}
		m.ASX = m.SX;
		m.ANX = m.NX;
	}
	else
		m.ASX += m.TX;
}

void line_step()
{
	mmc_state &m = vdp->MMC;
	const int delta = cost(T_LINE);
	const bool major_y = vdp->contReg[45] & 1;
	int cnt = vdp->VdpOpsCnt;
	for (;;)
	{
		cnt -= delta;
		if (cnt <= 0)
			break;
		pset(command_sm(), m.DX, m.DY, m.MXD != 0, m.CL, m.LO);
		if (!major_y)
		{
			m.DX += m.TX;
			m.ASX -= m.NY;
			if (m.ASX < 0)
			{
				m.ASX += m.NX;
				m.DY += m.TY;
			}
		}
		else
		{
			m.DY += m.TY;
			m.ASX -= m.NY;
			if (m.ASX < 0)
			{
				m.ASX += m.NX;
				m.DX += m.TX;
			}
		}
		m.ASX &= 0x3ff;
		if (m.ADX++ == m.NX || leaves(m.DX))
		{
			vdp->VdpOpsCnt = cnt;
			store_pair(38, m.DY);
			end_command();
			return;
		}
	}
	vdp->VdpOpsCnt = cnt;
}

void srch_step()
{
	mmc_state &m = vdp->MMC;
	const int delta = cost(T_SRCH);
	int cnt = vdp->VdpOpsCnt;
	for (;;)
	{
		cnt -= delta;
		if (cnt <= 0)
			break;
		const uint8_t dot = point(command_sm(), m.ASX, m.SY, m.MXD != 0);
		bool done = false;
		if ((m.ANX == 0) == (dot == m.CL))
		{
			vdp->statReg[2] |= 0x10;
			done = true;
		}
		else
		{
			m.ASX += m.TX;
			if (leaves(m.ASX))
			{
				vdp->statReg[2] &= 0xef;
				done = true;
			}
		}
		if (done)
		{
			vdp->VdpOpsCnt = cnt;
			vdp->statReg[8] = uint8_t(m.ASX & 0xff);
			vdp->statReg[9] = uint8_t(((m.ASX >> 8) & 0xff) | 0xfe);
			end_command();
			return;
		}
	}
	vdp->VdpOpsCnt = cnt;
}

// Step routines by number (0 none), as a save state holds them.
const step_func step_table[] = {
	nullptr, srch_step, line_step, fill_step<false>, copy_step<0>, lmcm_step,
	cpu_fill_step<false>, fill_step<true>, copy_step<1>, copy_step<2>, cpu_fill_step<true>,
};
constexpr int STEP_COUNT = int(sizeof(step_table) / sizeof(step_table[0]));
// By command code 6-15.
const step_func command_steps[10] = {
	srch_step, line_step, fill_step<false>, copy_step<0>, lmcm_step,
	cpu_fill_step<false>, fill_step<true>, copy_step<1>, copy_step<2>, cpu_fill_step<true>,
};

inline void run_step()
{
	if (vdp->VdpStep != nullptr && vdp->VdpOpsCnt > 0)
		vdp->VdpStep();
}

inline int pair(int reg, int mask)
{
	return (vdp->contReg[reg] | (vdp->contReg[reg + 1] << 8)) & mask;
}

void command_start(uint8_t v)
{
	const int sm = vdp->mode - V9938_MODE_GRAPHIC4;
	uint8_t *r = vdp->contReg;
	mmc_state &m = vdp->MMC;
	const int cm = v >> 4;
	if (cm != 0 && cm < 12)
	{
		r[44] &= colour_masks[sm];
		vdp->statReg[7] = r[44];
	}
	switch (cm)
	{
		case 0:
			end_command();
			return;
		case 1:
		case 2:
		case 3:
			return;
		case 4:
			end_command();
			r[44] = vdp->statReg[7] = point(sm, pair(32, 0x1ff), pair(34, 0x3ff), (r[45] & 0x10) != 0);
			return;
		case 5:
			end_command();
			pset(sm, pair(36, 0x1ff), pair(38, 0x3ff), (r[45] & 0x20) != 0, r[44], v & 0x0f);
			return;
		default:
			break;
	}
	vdp->VdpStep = command_steps[cm - 6];
	m.CM = uint8_t(cm);
	m.SX = pair(32, 0x1ff);
	m.SY = pair(34, 0x3ff);
	m.DX = pair(36, 0x1ff);
	m.DY = pair(38, 0x3ff);
	m.NY = pair(42, 0x3ff);
	m.TY = (r[45] & 0x08) ? -1 : 1;
	m.MX = dots_per_line[sm];
	m.CL = r[44];
	m.LO = uint8_t(v & 0x0f);
	m.MXS = (r[45] >> 4) & 1;
	m.MXD = (r[45] >> 5) & 1;
	if (cm >= 12)
	{
		m.TX = (r[45] & 0x04) ? -dots_per_byte[sm] : dots_per_byte[sm];
		m.NX = pair(40, 0x3ff) / dots_per_byte[sm];
	}
	else
	{
		m.TX = (r[45] & 0x04) ? -1 : 1;
		m.NX = pair(40, 0x3ff);
	}
	if (cm == 7)
	{
		m.ASX = (m.NX - 1) >> 1;
		m.ADX = 0;
	}
	else
	{
		m.ASX = m.SX;
		m.ADX = m.DX;
	}
	m.ANX = (cm == 6) ? (r[45] >> 1) & 1 : m.NX;
	vdp->statReg[2] |= 0x01;
	run_step();
}

void presave_cb(running_machine *, void *param)
{
	V9938 *chip = static_cast<V9938 *>(param);
	chip->step_number = 0;
	for (int i = 1; i < STEP_COUNT; i++)
		if (step_table[i] == chip->VdpStep)
			chip->step_number = i;
}

// A command under way, as a start leaves it: a row of 256 or 512 dots that
// its step (a mode's dots per byte, either way) leaves, a line inside its
// count; else a row never ends and its positions count on past an int.
void check_cb(running_machine *machine, void *param)
{
	const V9938 *chip = static_cast<const V9938 *>(param);
	const mmc_state &m = chip->MMC;
	if (chip->step_number <= 0 || chip->step_number >= STEP_COUNT)
		return;
	if (m.MX != 256 && m.MX != 512)
		return state_refuse(machine, "the v9938's command width");
	const int tx = m.TX < 0 ? -m.TX : m.TX;
	if ((tx != 1 && tx != 2 && tx != 4) || (m.TY != 1 && m.TY != -1))
		return state_refuse(machine, "the v9938's command step");
	if (step_table[chip->step_number] == line_step && (m.ADX < 0 || m.ADX > m.NX))
		return state_refuse(machine, "the v9938's line position");
}

void postload_cb(running_machine *, void *param)
{
	V9938 *chip = static_cast<V9938 *>(param);
	chip->VdpStep = (chip->step_number > 0 && chip->step_number < STEP_COUNT) ? step_table[chip->step_number] : nullptr;
}

/* ----- register file ----- */

void register_write(int reg, uint8_t value)
{
	uint8_t *r = vdp->contReg;
	if (reg >= 47)
		return;
	if (reg <= 27)
	{
		value &= reg_mask[reg];
		if (r[reg] == value)
			return;
	}
	switch (reg)
	{
		case 0:
		case 1:
			r[reg] = value;
			set_mode();
			check_int();
			return;
		case 9:
		case 18:
		{
			r[reg] = value;
			vdp->offset_x = ((~r[18] - 8) & 0x0f) + 1;
			const int h = (~(r[18] >> 4) - 8) & 0x0f;
			if (r[9] & 0x80)
			{
				vdp->visible_y = 212;
				vdp->offset_y = h + 7;
			}
			else
			{
				vdp->visible_y = 192;
				vdp->offset_y = h + 17;
			}
			return;
		}
		case 15:
			vdp->pal_write_first = 0;
			break;
		case 25:
		case 26:
		case 27:
			if (vdp->model != MODEL_V9958)
				value = 0;
			break;
		case 44:
			r[44] = value;
			vdp->statReg[2] &= 0x7f;
			vdp->statReg[7] = value;
			run_step();
			return;
		case 46:
			r[46] = value;
			if (vdp->mode >= V9938_MODE_GRAPHIC4 && vdp->mode <= V9938_MODE_GRAPHIC7)
				command_start(value);
			return;
		default:
			break;
	}
	r[reg] = value;
}

uint8_t status_read()
{
	vdp->cmd_write_first = 0;
	const int n = vdp->contReg[15] & 0x0f;
	if (n > 9)
		return 0xff;
	uint8_t *s = vdp->statReg;
	uint8_t data;
	switch (n)
	{
		case 0:
			data = s[0];
			s[0] &= 0x1f;
			break;
		case 1:
			data = s[1];
			if (mouse_mode())
				data |= vdp->button_state & 0xc0;
			s[1] &= 0xfe;
			break;
		case 2:
			if (random_next(vdp->machine) & 1)
				s[2] |= 0x20;
			else
				s[2] &= 0xdf;
			data = s[2];
			break;
		case 3:
		case 5:
			if (mouse_mode())
			{
				uint8_t &delta = n == 3 ? vdp->mx_delta : vdp->my_delta;
				data = delta;
				delta = 0;
			}
			else
				data = s[n];
			break;
		case 7:
			data = s[7];
			s[2] &= 0x7f;
			run_step();
			s[7] = vdp->contReg[44];
			break;
		default:
			data = s[n];
			break;
	}
	check_int();
	return data;
}

void command_w(uint8_t data)
{
	if (!vdp->cmd_write_first)
	{
		vdp->cmd_write = data;
		vdp->cmd_write_first = 1;
		return;
	}
	if (data & 0x80)
	{
		if (!(data & 0x40))
			register_write(data & 0x3f, vdp->cmd_write);
	}
	else
	{
		vdp->address_latch = uint16_t(((data << 8) | vdp->cmd_write) & 0x3fff);
		if (!(data & 0x40))
			read_ahead();
	}
	vdp->cmd_write_first = 0;
}

void palette_w(uint8_t data)
{
	if (!vdp->pal_write_first)
	{
		vdp->pal_write = data;
		vdp->pal_write_first = 1;
		return;
	}
	const int i = vdp->contReg[16] & 0x0f;
	vdp->palReg[2 * i] = vdp->pal_write & 0x77;
	vdp->palReg[2 * i + 1] = data & 0x07;
	vdp->pal_ind16[i] = palette_index(vdp->palReg[2 * i], vdp->palReg[2 * i + 1]);
	vdp->pal_write_first = 0;
	vdp->contReg[16] = uint8_t((vdp->contReg[16] + 1) & 0x0f);
}

void indirect_w(uint8_t data)
{
	const int reg = vdp->contReg[17] & 0x3f;
	if (reg != 17)
		register_write(reg, data);
	if (!(vdp->contReg[17] & 0x80))
		vdp->contReg[17] = uint8_t((vdp->contReg[17] + 1) & 0x3f);
}

/* ----- renderers ----- */

inline uint8_t V(uint32_t a)
{
	return vdp->vram[a & 0x1ffff];
}

// A byte at a linear GRAPHIC 6/7 address.
inline uint8_t VL(uint32_t a)
{
	return vdp->vram[((a & 1) << 16) | ((a >> 1) & 0xffff)];
}

inline uint16_t pen16(const uint32_t *pens, int colour)
{
	return uint16_t(pens[vdp->pal_ind16[colour & 15]]);
}

inline void request_low()
{
	if (vdp->size_now != 0)
		vdp->size_now = 1;
}

inline void request_high()
{
	vdp->size_now = 0;
}

// Left border width, active width and line width of the resolution.
template<bool HIGH, bool TEXT>
struct layout
{
	static int left() { return (HIGH ? 2 * vdp->offset_x : vdp->offset_x) + (TEXT ? (HIGH ? 16 : 8) : 0); }
	static constexpr int active = (TEXT ? 480 : 512) / (HIGH ? 1 : 2);
	static constexpr int width = HIGH ? HIGH_W : LOW_W;
};

// Fills the borders left and right of the active area; returns its start.
template<bool HIGH, bool TEXT>
inline uint16_t *borders(uint16_t *out, uint16_t pen)
{
	typedef layout<HIGH, TEXT> L;
	const int left = L::left();
	std::fill(out, out + left, pen);
	std::fill(out + left + L::active, out + L::width, pen);
	return out + left;
}

// One dot of a 256-dot mode (two pixels at high resolution).
template<bool HIGH>
inline uint16_t *put(uint16_t *out, uint16_t pen)
{
	out[0] = pen;
	if (HIGH)
	{
		out[1] = pen;
		return out + 2;
	}
	return out + 1;
}

template<bool HIGH>
void border_standard(const uint32_t *pens, uint16_t *out)
{
	std::fill(out, out + (HIGH ? HIGH_W : LOW_W), pen16(pens, vdp->contReg[7]));
	request_low();
}

template<bool HIGH>
void border_g5(const uint32_t *pens, uint16_t *out)
{
	const uint16_t even = pen16(pens, (vdp->contReg[7] >> 2) & 3), odd = pen16(pens, vdp->contReg[7] & 3);
	if (HIGH)
		for (int x = 0; x < HIGH_W; x += 2)
		{
			out[x] = even;
			out[x + 1] = odd;
		}
	else
		std::fill(out, out + LOW_W, even);
	request_high();
}

template<bool HIGH>
void border_g7(const uint32_t *pens, uint16_t *out)
{
	std::fill(out, out + (HIGH ? HIGH_W : LOW_W), uint16_t(pens[vdp->pal_ind256[vdp->contReg[7]]]));
	request_low();
}

template<bool HIGH>
void line_text1(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	const uint16_t fg = pen16(pens, r[7] >> 4), bg = pen16(pens, r[7]);
	out = borders<HIGH, true>(out, bg);
	const int yp = (line + r[23]) & 7;
	int n = (line / 8) * 40;
	for (int c = 0; c < 40; c++, n++)
	{
		const uint8_t name = V((uint32_t(r[2]) << 10) + (n & 1023));
		const uint8_t pattern = V((uint32_t(r[4]) << 11) + name * 8 + yp);
		for (int b = 0; b < 6; b++)
			out = put<HIGH>(out, (pattern & (0x80 >> b)) ? fg : bg);
	}
	request_low();
}

template<bool HIGH>
void line_text2(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	const uint16_t fg = pen16(pens, r[7] >> 4), bg = pen16(pens, r[7]);
	const uint16_t bfg = pen16(pens, r[12] >> 4), bbg = pen16(pens, r[12]);
	out = borders<HIGH, true>(out, bg);
	const int yp = (line + r[23]) & 7;
	const uint32_t name_base = uint32_t(r[2] & 0xfc) << 10, name_mask = ((r[2] & 3) << 10) | 0x3ff;
	const uint32_t blink_base = (uint32_t(r[10]) << 14) + (uint32_t(r[3] & 0xf8) << 6);
	const uint32_t blink_mask = ((r[3] & 7) << 6) | 63;
	int i = (line / 8) * 80;
	for (int c = 0; c < 80; c++, i++)
	{
		const uint8_t name = V(name_base + (i & name_mask));
		const uint8_t pattern = V((uint32_t(r[4]) << 11) + name * 8 + yp);
		const bool blinking = vdp->blink && (V(blink_base + ((i >> 3) & blink_mask)) & (0x80 >> (i & 7)));
		const uint16_t f = blinking ? bfg : fg, g = blinking ? bbg : bg;
		if (HIGH)
			for (int b = 0; b < 6; b++)
				*out++ = (pattern & (0x80 >> b)) ? f : g;
		else
			for (int b = 0; b < 6; b += 2)
				*out++ = (pattern & (0x80 >> b)) ? f : g;
	}
	request_high();
}

template<bool HIGH>
void line_multi(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	const int y = (line - r[23]) & 0xff;
	for (int x = 0; x < 32; x++)
	{
		const uint8_t name = V((uint32_t(r[2]) << 10) + (y / 8) * 32 + x);
		const uint8_t colour = V((uint32_t(r[4]) << 11) + name * 8 + ((y >> 2) & 7));
		const uint16_t fg = pen16(pens, colour >> 4), bg = pen16(pens, colour);
		for (int d = 0; d < 4; d++)
			out = put<HIGH>(out, fg);
		for (int d = 0; d < 4; d++)
			out = put<HIGH>(out, bg);
	}
	request_low();
}

template<bool HIGH>
inline uint16_t *pattern_dots(uint16_t *out, const uint32_t *pens, uint8_t pattern, uint8_t colour)
{
	const uint16_t fg = pen16(pens, colour >> 4), bg = pen16(pens, colour);
	for (int b = 0; b < 8; b++)
		out = put<HIGH>(out, (pattern & (0x80 >> b)) ? fg : bg);
	return out;
}

template<bool HIGH>
void line_g1(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	const int y = (line - r[23]) & 0xff;
	for (int x = 0; x < 32; x++)
	{
		const uint8_t name = V((uint32_t(r[2]) << 10) + (y / 8) * 32 + x);
		const uint8_t colour = V((uint32_t(r[10]) << 14) + (uint32_t(r[3]) << 6) + name / 8);
		out = pattern_dots<HIGH>(out, pens, V((uint32_t(r[4]) << 11) + name * 8 + (y & 7)), colour);
	}
	request_low();
}

template<bool HIGH>
void line_g23(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	const int y = (line + r[23]) & 0xff;
	const int c = ((r[3] & 0x7f) << 3) | 7, p = ((r[4] & 3) << 8) | (c & 0xff);
	const uint32_t pattern_base = uint32_t(r[4] & 0x3c) << 11;
	const uint32_t colour_base = (uint32_t(r[10]) << 14) + (uint32_t(r[3] & 0x80) << 6);
	for (int x = 0; x < 32; x++)
	{
		const int h = V((uint32_t(r[2]) << 10) + (y / 8) * 32 + x) + (y / 64) * 256;
		const uint8_t pattern = V(pattern_base + ((h & p) << 3) + (y & 7));
		const uint8_t colour = V(colour_base + ((h & c) << 3) + (y & 7));
		out = pattern_dots<HIGH>(out, pens, pattern, colour);
	}
	request_low();
}

// The line index of the bitmap modes.
inline int bitmap_line(int line)
{
	const uint8_t *r = vdp->contReg;
	return ((line + r[23]) & 0xff) & (((r[2] << 3) & 0xff) | 7);
}

inline bool other_page()
{
	const uint8_t *r = vdp->contReg;
	return (r[2] & 0x20) && vdp->blink == 0 && (!(r[9] & 0x04) || (vdp->statReg[2] & 0x02));
}

template<bool HIGH>
void line_g4(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	const uint32_t start = (uint32_t(r[2] & 0x40) << 10) + uint32_t(bitmap_line(line)) * 128 + (other_page() ? 0x8000 : 0);
	for (int x = 0; x < 128; x++)
	{
		const uint8_t b = V(start + x);
		out = put<HIGH>(out, pen16(pens, b >> 4));
		out = put<HIGH>(out, pen16(pens, b));
	}
	request_low();
}

template<bool HIGH>
void line_g5(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	const bool tp = r[8] & 0x20;
	uint16_t colours[4];
	for (int c = 0; c < 4; c++)
		colours[c] = pen16(pens, c);
	const uint16_t even0 = tp ? colours[0] : pen16(pens, (r[7] >> 2) & 3), odd0 = tp ? colours[0] : pen16(pens, r[7] & 3);
	const uint16_t border_even = pen16(pens, (r[7] >> 2) & 3), border_odd = pen16(pens, r[7] & 3);
	typedef layout<HIGH, false> L;
	const int left = L::left();
	if (HIGH)
		for (int x = 0; x < L::width; x += 2)
		{
			out[x] = border_even;
			out[x + 1] = border_odd;
		}
	else
		std::fill(out, out + L::width, border_even);
	out += left;
	const uint32_t start = (uint32_t(r[2] & 0x40) << 10) + uint32_t(bitmap_line(line)) * 128 + (other_page() ? 0x8000 : 0);
	for (int x = 0; x < 128; x++)
	{
		const uint8_t b = V(start + x);
		const int d0 = b >> 6, d1 = (b >> 4) & 3, d2 = (b >> 2) & 3, d3 = b & 3;
		*out++ = d0 ? colours[d0] : even0;
		if (HIGH)
			*out++ = d1 ? colours[d1] : odd0;
		*out++ = d2 ? colours[d2] : even0;
		if (HIGH)
			*out++ = d3 ? colours[d3] : odd0;
	}
	request_high();
}

template<bool HIGH>
void line_g6(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	const uint32_t start = uint32_t(bitmap_line(line)) * 256 + (other_page() ? 0x10000 : 0);
	if (r[2] & 0x40)
		for (int k = 0; k < 32; k++)
		{
			const uint8_t b = VL(start + 1 + 8 * k);
			const uint16_t fg = pen16(pens, b >> 4), bg = pen16(pens, b);
			for (int d = 0; d < 8; d++)
			{
				*out++ = fg;
				if (HIGH)
					*out++ = bg;
			}
		}
	else
		for (int x = 0; x < 256; x++)
		{
			const uint8_t b = VL(start + x);
			*out++ = pen16(pens, b >> 4);
			if (HIGH)
				*out++ = pen16(pens, b);
		}
	request_high();
}

template<bool HIGH>
void line_g7(const uint32_t *pens, uint16_t *out, int line)
{
	const uint8_t *r = vdp->contReg;
	const uint16_t *ind = vdp->pal_ind256;
	out = borders<HIGH, false>(out, uint16_t(pens[ind[r[7]]]));
	const uint32_t start = uint32_t(bitmap_line(line)) * 256 + (other_page() ? 0x10000 : 0);
	if (r[2] & 0x40)
		for (int k = 0; k < 32; k++)
		{
			const uint16_t pen = uint16_t(pens[ind[VL(start + 1 + 2 * k)]]);
			for (int d = 0; d < 8; d++)
				out = put<HIGH>(out, pen);
		}
	else
	{
		// the two 128-byte halves of the line: even and odd linear addresses
		const uint8_t *even = vdp->vram + ((start >> 1) & 0xffff), *odd = vdp->vram + 0x10000 + ((start >> 1) & 0xffff);
		for (int x = 0; x < 128; x++)
		{
			out = put<HIGH>(out, uint16_t(pens[ind[even[x]]]));
			out = put<HIGH>(out, uint16_t(pens[ind[odd[x]]]));
		}
	}
	request_low();
}

template<bool HIGH>
void line_other(const uint32_t *pens, uint16_t *out, int)
{
	const uint8_t *r = vdp->contReg;
	out = borders<HIGH, false>(out, pen16(pens, r[7]));
	std::fill(out, out + layout<HIGH, false>::active, pen16(pens, r[7] >> 4));
	request_low();
}

/* ----- sprites ----- */

// A sprite-table byte; GRAPHIC 6 and 7 read it interleaved.
inline uint8_t sprite_byte(uint32_t a)
{
	if (vdp->mode == V9938_MODE_GRAPHIC6 || vdp->mode == V9938_MODE_GRAPHIC7)
		return VL(a);
	return V(a);
}

template<int MODE>
void sprite_eval(int line, uint8_t *buffer)
{
	std::memset(buffer, 0, 256);
	uint8_t *r = vdp->contReg, *s = vdp->statReg;
	if (r[8] & 0x02)
		return;
	const int terminator = MODE == 1 ? 208 : 216, limit = MODE == 1 ? 4 : 8;
	const uint32_t attr = (uint32_t(r[11]) << 15) + (uint32_t(MODE == 1 ? r[5] : (r[5] & 0xfc)) << 7);
	const uint32_t colour_table = (uint32_t(r[11]) << 15) + (uint32_t(r[5] & 0xf8) << 7);
	const uint32_t colour_mask = ((r[5] & 3) << 3) | 7;
	const uint32_t patterns = uint32_t(r[6]) << 11;
	const bool big = r[1] & 2, magnified = r[1] & 1, tp = r[8] & 0x20;
	const int height = (big ? 16 : 8) << (magnified ? 1 : 0);
	int k = 0, n = 0;
	bool cc_clear_found = false;
	for (; n < 32; n++)
	{
		const uint32_t a = attr + 4 * n;
		const int Y = sprite_byte(a);
		if (Y == terminator)
			break;
		int y = (Y - r[23]) & 0xff;
		y = (y <= terminator) ? y + 1 : y - 255;
		if (line < y || line >= y + height)
			continue;
		if (k == limit)
		{
			if (!(s[0] & 0x40))
				s[0] = uint8_t((s[0] & 0xa0) | 0x40 | n);
			if (vdp->sprite_limit)
				return;
		}
		int row = line - y;
		if (magnified)
			row >>= 1;
		const int pattern = big ? (sprite_byte(a + 2) & 0xfc) : sprite_byte(a + 2);
		const uint32_t pa = patterns + uint32_t(pattern) * 8 + uint32_t(row);
		unsigned bits = unsigned(sprite_byte(pa)) << 8;
		if (big)
			bits |= sprite_byte(pa + 16);
		const uint8_t colour = MODE == 1 ? sprite_byte(a + 3)
		                                 : sprite_byte(colour_table + ((uint32_t(n) & colour_mask) << 4) + uint32_t(row));
		const uint8_t c = colour & 15;
		int x = sprite_byte(a + 1);
		if (colour & 0x80)
			x -= 32;
		const int dots = (big ? 16 : 8) << (magnified ? 1 : 0);
		if (MODE == 1)
		{
			for (int d = 0; d < dots; d++, x++)
			{
				if (x < 0 || x > 255 || !(bits & (0x8000u >> (magnified ? d >> 1 : d))))
					continue;
				uint8_t &e = buffer[x];
				if ((e & 0x40) && k <= 3)
					s[0] |= 0x20;
				if (!(e & 0x80))
					e = (c != 0 || tp) ? uint8_t(e | 0xc0 | c) : uint8_t(e | 0x40);
			}
		}
		else
		{
			const bool cc = colour & 0x40, ic = colour & 0x20;
			if (cc && !cc_clear_found)
			{
				k++;
				continue;
			}
			if (!cc)
				cc_clear_found = true;
			for (int d = 0; d < dots; d++, x++)
			{
				if (x < 0 || x > 255)
					continue;
				uint8_t &e = buffer[x];
				const bool set = bits & (0x8000u >> (magnified ? d >> 1 : d));
				if (set && !(e & 0x10))
				{
					if (c != 0 || tp)
					{
						if (cc)
							e |= c;
						else if (e & 0x20)
							e |= 0x10;
						else
							e |= uint8_t(c | 0x20);
						e |= 0x80;
					}
				}
				else if (!cc && (e & 0x20))
					e |= 0x10;
				if (set && !cc && !ic)
				{
					if (!(e & 0x40))
						e |= 0x40;
					else if (k <= 7)
						s[0] |= 0x20;
				}
			}
		}
		k++;
	}
	if (!(s[0] & 0x40))
		s[0] = uint8_t((s[0] & 0xa0) | (n < 32 ? n : 31));
}

template<bool HIGH>
void draw_sprite(const uint32_t *pens, uint16_t *out, const uint8_t *buffer)
{
	out += HIGH ? 2 * vdp->offset_x : vdp->offset_x;
	for (int x = 0; x < 256; x++)
		if (buffer[x] & 0x80)
			put<HIGH>(out + (HIGH ? 2 * x : x), pen16(pens, buffer[x] & 15));
}

template<bool HIGH>
void draw_sprite_g5(const uint32_t *pens, uint16_t *out, const uint8_t *buffer)
{
	out += HIGH ? 2 * vdp->offset_x : vdp->offset_x;
	for (int x = 0; x < 256; x++)
		if (buffer[x] & 0x80)
		{
			const int c = buffer[x] & 15;
			if (HIGH)
			{
				out[2 * x] = pen16(pens, (c >> 2) & 3);
				out[2 * x + 1] = pen16(pens, c & 3);
			}
			else
				out[x] = pen16(pens, (c >> 2) & 3);
		}
}

template<bool HIGH>
void draw_sprite_g7(const uint32_t *pens, uint16_t *out, const uint8_t *buffer)
{
	out += HIGH ? 2 * vdp->offset_x : vdp->offset_x;
	for (int x = 0; x < 256; x++)
		if (buffer[x] & 0x80)
			put<HIGH>(out + (HIGH ? 2 * x : x), uint16_t(pens[g7_sprite_colours[buffer[x] & 15]]));
}

#define VISIBLE(f) f<true>, f<false>
#define BORDER(f) f<true>, f<false>
#define SPRITES(m, d) sprite_eval<m>, d<true>, d<false>
#define NO_SPRITES nullptr, nullptr, nullptr

// clang-format off
const mode_row modes[11] = {
	{ 0x02, VISIBLE(line_text1), BORDER(border_standard), NO_SPRITES },
	{ 0x01, VISIBLE(line_multi), BORDER(border_standard), SPRITES(1, draw_sprite) },
	{ 0x00, VISIBLE(line_g1),    BORDER(border_standard), SPRITES(1, draw_sprite) },
	{ 0x04, VISIBLE(line_g23),   BORDER(border_standard), SPRITES(1, draw_sprite) },
	{ 0x08, VISIBLE(line_g23),   BORDER(border_standard), SPRITES(2, draw_sprite) },
	{ 0x0c, VISIBLE(line_g4),    BORDER(border_standard), SPRITES(2, draw_sprite) },
	{ 0x10, VISIBLE(line_g5),    BORDER(border_g5),       SPRITES(2, draw_sprite_g5) },
	{ 0x14, VISIBLE(line_g6),    BORDER(border_standard), SPRITES(2, draw_sprite) },
	{ 0x1c, VISIBLE(line_g7),    BORDER(border_g7),       SPRITES(2, draw_sprite_g7) },
	{ 0x0a, VISIBLE(line_text2), BORDER(border_standard), NO_SPRITES },
	{ 0xff, VISIBLE(line_other), BORDER(border_standard), NO_SPRITES },
};
// clang-format on

#undef VISIBLE
#undef BORDER
#undef SPRITES
#undef NO_SPRITES

// Output line r (0-239) of the frame.
void render_line(int r)
{
	bitmap_t *bitmap = vdp->bitmap;
	const uint32_t *pens = vdp->machine->pens;
	if (bitmap == nullptr || pens == nullptr || vdp->machine->config->total_colors < 512)
		return;
	const bool high = vdp->size == RESOLUTION_HIGH;
	int row = r;
	bool copy = false;
	if (high)
	{
		if (vdp->contReg[9] & 0x08)
		{
			row = 2 * r + ((vdp->statReg[2] >> 1) & 1);
			vdp->size_now = 0;
		}
		else
		{
			row = 2 * r;
			copy = true;
		}
	}
	if (bitmap->width < (high ? HIGH_W : LOW_W) || row + (copy ? 1 : 0) >= bitmap->height)
		return;
	uint16_t *out = bitmap_addr16(bitmap, row, 0);
	const uint8_t *reg = vdp->contReg;
	const bool swap0 = !(reg[8] & 0x20) && vdp->mode != V9938_MODE_GRAPHIC5;
	const uint16_t save16 = vdp->pal_ind16[0], save256 = vdp->pal_ind256[0];
	if (swap0)
	{
		vdp->pal_ind16[0] = vdp->pal_ind16[reg[7] & 0x0f];
		vdp->pal_ind256[0] = vdp->pal_ind256[reg[7]];
	}
	const mode_row &m = modes[vdp->mode];
	if ((reg[1] & 0x40) && !(vdp->statReg[2] & 0x40))
	{
		const int line = (r - vdp->offset_y) & 0xff;
		(high ? m.visible_high : m.visible_low)(pens, out, line);
		if (m.sprites != nullptr)
		{
			uint8_t buffer[256];
			m.sprites(line, buffer);
			(high ? m.draw_high : m.draw_low)(pens, out, buffer);
		}
	}
	else
		(high ? m.border_high : m.border_low)(pens, out);
	vdp->pal_ind16[0] = save16;
	vdp->pal_ind256[0] = save256;
	if (copy)
		std::memcpy(bitmap_addr16(bitmap, row + 1, 0), out, HIGH_W * sizeof(uint16_t));
}

/* ----- per-scanline step ----- */

void frame_end()
{
	vdp->statReg[2] ^= 0x02;
	const uint8_t r13 = vdp->contReg[13];
	if ((r13 & 0xf0) == 0)
		vdp->blink = 0;
	else if ((r13 & 0x0f) == 0)
		vdp->blink = 1;
	else
	{
		if (vdp->blink_count > 0)
			vdp->blink_count--;
		if (vdp->blink_count == 0)
		{
			vdp->blink = !vdp->blink;
			vdp->blink_count = vdp->blink ? (r13 >> 4) * 10 : (r13 & 0x0f) * 10;
		}
	}
	if (vdp->size_auto && vdp->size_now >= 0 && vdp->size_now != vdp->size)
		vdp->size = vdp->size_now;
	if (vdp->size != vdp->size_old)
	{
		if (vdp->screen != nullptr)
		{
			if (vdp->size == RESOLUTION_HIGH)
				video_screen_set_visarea(vdp->screen, 0, HIGH_W - 1, 0, 479);
			else
				video_screen_set_visarea(vdp->screen, 0, LOW_W - 1, 0, 239);
		}
		vdp->size_old = vdp->size;
	}
	vdp->size_now = -1;
}

void register_state(running_machine *machine, int which)
{
	V9938 *v = vdp;
	auto item = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, "v9938", nullptr, uint32_t(which), name, data, size, count, __FILE__, __LINE__);
	};
	item("vdp->offset_x", &v->offset_x, 4, 1);
	item("vdp->offset_y", &v->offset_y, 4, 1);
	item("vdp->visible_y", &v->visible_y, 4, 1);
	item("vdp->mode", &v->mode, 4, 1);
	item("vdp->pal_write_first", &v->pal_write_first, 4, 1);
	item("vdp->cmd_write_first", &v->cmd_write_first, 4, 1);
	item("vdp->pal_write", &v->pal_write, 1, 1);
	item("vdp->cmd_write", &v->cmd_write, 1, 1);
	item("vdp->palReg", v->palReg, 1, 32);
	item("vdp->statReg", v->statReg, 1, 10);
	item("vdp->contReg", v->contReg, 1, 48);
	item("vdp->read_ahead", &v->read_ahead, 1, 1);
	item("vdp->vram", v->vram, 1, VRAM_BYTES);
	if (v->vram_exp != nullptr)
		item("vdp->vram_exp", v->vram_exp, 1, EXP_BYTES);
	item("vdp->INT", &v->INT, 1, 1);
	item("vdp->scanline", &v->scanline, 4, 1);
	item("vdp->blink", &v->blink, 4, 1);
	item("vdp->blink_count", &v->blink_count, 4, 1);
	item("vdp->size", &v->size, 4, 1);
	item("vdp->size_old", &v->size_old, 4, 1);
	item("vdp->size_auto", &v->size_auto, 4, 1);
	item("vdp->size_now", &v->size_now, 4, 1);
	item("vdp->mx_delta", &v->mx_delta, 1, 1);
	item("vdp->my_delta", &v->my_delta, 1, 1);
	item("vdp->button_state", &v->button_state, 1, 1);
	item("vdp->pal_ind16", v->pal_ind16, 2, 16);
	item("vdp->pal_ind256", v->pal_ind256, 2, 256);
	item("vdp->MMC.SX", &v->MMC.SX, 4, 1);
	item("vdp->MMC.SY", &v->MMC.SY, 4, 1);
	item("vdp->MMC.DX", &v->MMC.DX, 4, 1);
	item("vdp->MMC.DY", &v->MMC.DY, 4, 1);
	item("vdp->MMC.TX", &v->MMC.TX, 4, 1);
	item("vdp->MMC.TY", &v->MMC.TY, 4, 1);
	item("vdp->MMC.NX", &v->MMC.NX, 4, 1);
	item("vdp->MMC.NY", &v->MMC.NY, 4, 1);
	item("vdp->MMC.MX", &v->MMC.MX, 4, 1);
	item("vdp->MMC.ASX", &v->MMC.ASX, 4, 1);
	item("vdp->MMC.ADX", &v->MMC.ADX, 4, 1);
	item("vdp->MMC.ANX", &v->MMC.ANX, 4, 1);
	item("vdp->MMC.CL", &v->MMC.CL, 1, 1);
	item("vdp->MMC.LO", &v->MMC.LO, 1, 1);
	item("vdp->MMC.CM", &v->MMC.CM, 1, 1);
	item("vdp->MMC.MXS", &v->MMC.MXS, 1, 1);
	item("vdp->MMC.MXD", &v->MMC.MXD, 1, 1);
	item("vdp->VdpOpsCnt", &v->VdpOpsCnt, 4, 1);
	item("vdp->VdpStep", &v->step_number, 4, 1);

	// What a loaded state may hold: the mode indexes its table, the pens
	// the palette, the offsets, sizes and counters what the registers give.
	const int64_t last_pen = std::max<int64_t>(0, int64_t(machine->config->total_colors) - 1);
	state_require_index(machine, v->mode, 11, "the v9938's mode");
	state_require_range(machine, v->offset_x, 0, 16, "the v9938's horizontal offset");
	state_require_range(machine, v->offset_y, 0, 0x200, "the v9938's vertical offset");
	state_require_range(machine, v->visible_y, 0, 212, "the v9938's visible lines");
	state_require_bool(machine, v->pal_write_first, "the v9938's palette write toggle");
	state_require_bool(machine, v->cmd_write_first, "the v9938's command write toggle");
	state_require_range(machine, v->scanline, 0, 313, "the v9938's scanline");
	state_require_range(machine, v->blink_count, 0, 150, "the v9938's blink count");
	state_require_range(machine, v->size, 0, 1, "the v9938's resolution");
	state_require_range(machine, v->size_old, -1, 1, "the v9938's resolution");
	state_require_bool(machine, v->size_auto, "the v9938's resolution");
	state_require_range(machine, v->size_now, -1, 1, "the v9938's resolution");
	state_require_range(machine, v->pal_ind16, 0, last_pen, "the v9938's pens");
	state_require_range(machine, v->pal_ind256, 0, last_pen, "the v9938's pens");
	for (int32_t *coordinate : { &v->MMC.SX, &v->MMC.SY, &v->MMC.DX, &v->MMC.DY, &v->MMC.TX, &v->MMC.TY, &v->MMC.NX,
	                             &v->MMC.NY, &v->MMC.MX, &v->MMC.ASX, &v->MMC.ADX, &v->MMC.ANX })
		state_require_range(machine, *coordinate, -(1 << 20), 1 << 20, "the v9938's command coordinates");
	state_require_range(machine, v->MMC.LO, 0, 15, "the v9938's logical operation");
	state_require_range(machine, v->MMC.CM, 0, 15, "the v9938's command");
	state_require_bool(machine, v->MMC.MXS, "the v9938's source memory");
	state_require_bool(machine, v->MMC.MXD, "the v9938's destination memory");
	state_require_range(machine, v->VdpOpsCnt, -(1 << 24), 1 << 24, "the v9938's command budget");
	state_require_range(machine, v->contReg[14], 0, 7, "the v9938's VRAM page");
	state_register_check_callback(machine, check_cb, v);
	state_register_presave_callback(machine, presave_cb, v);
	state_register_postload_callback(machine, postload_cb, v);
}

} // anonymous namespace

void v9938_init(running_machine *machine, int which, running_device *screen, bitmap_t *bitmap, int model,
                int vram_size, v9938_interrupt_func interrupt_callback)
{
	V9938 *v = select(which);
	*v = V9938{};
	v->VdpOpsCnt = 1;
	v->VdpStep = nullptr;
	v->screen = screen;
	v->bitmap = bitmap;
	v->model = model;
	v->vram_size = vram_size;
	v->size_old = -1;
	v->interrupt_callback = interrupt_callback;
	v->machine = machine;
	v->vram = resource_pool_alloc_array_clear<uint8_t>(machine, VRAM_BYTES, __FILE__, __LINE__);
	if (vram_size < VRAM_BYTES)
		std::memset(v->vram + std::max(vram_size, 0), 0xff, size_t(VRAM_BYTES - std::max(vram_size, 0)));
	if (vram_size > VRAM_BYTES)
		v->vram_exp = resource_pool_alloc_array_clear<uint8_t>(machine, EXP_BYTES, __FILE__, __LINE__);
	register_state(machine, which);
}

void v9938_reset(int which)
{
	V9938 *v = select(which);
	v->offset_x = 8;
	v->offset_y = 24;
	v->visible_y = 192;
	for (int i = 0; i < 16; i++)
	{
		v->palReg[2 * i] = default_palette[i][0];
		v->palReg[2 * i + 1] = default_palette[i][1];
		v->pal_ind16[i] = palette_index(default_palette[i][0], default_palette[i][1]);
	}
	static const uint16_t blue[4] = { 0, 2, 4, 7 };
	for (int b = 0; b < 256; b++)
		v->pal_ind256[b] = uint16_t((((b >> 2) & 7) << 6) | (((b >> 5) & 7) << 3) | blue[b & 3]);
	std::memset(v->statReg, 0, sizeof(v->statReg));
	v->statReg[2] = 0x0c;
	if (v->model == MODEL_V9958)
		v->statReg[1] = 0x04;
	std::memset(v->contReg, 0, sizeof(v->contReg));
	v->pal_write_first = v->cmd_write_first = 0;
	// the interrupt output goes low with the status: the CPU is told
	if (v->INT && v->interrupt_callback != nullptr && v->machine != nullptr)
		v->interrupt_callback(v->machine, 0);
	v->INT = 0;
	v->read_ahead = 0;
	v->address_latch = 0;
	v->scanline = 0;
}

void v9938_set_sprite_limit(int which, int limit)
{
	select(which)->sprite_limit = limit;
}

void v9938_set_resolution(int which, int value)
{
	V9938 *v = select(which);
	if (value == RESOLUTION_AUTO)
		v->size_auto = 1;
	else
	{
		v->size = value;
		v->size_auto = 0;
	}
}

void v9938_update_mouse_state(int which, int dx, int dy, int buttons)
{
	V9938 *v = select(which);
	v->button_state = uint8_t(unsigned(buttons) << 6);
	if (mouse_mode())
	{
		v->mx_delta = uint8_t(v->mx_delta + dx);
		v->my_delta = uint8_t(v->my_delta + dy);
	}
}

uint16_t v9938_get_transpen(int which)
{
	V9938 *v = select(which);
	return v->mode == V9938_MODE_GRAPHIC7 ? v->pal_ind256[0] : v->pal_ind16[0];
}

int v9938_scanline_interrupt(running_machine *machine, int which)
{
	V9938 *v = select(which);
	v->machine = machine;
	if (v->VdpOpsCnt > 0)
		v->VdpOpsCnt = BUDGET;
	else
		v->VdpOpsCnt += BUDGET;
	run_step();

	const bool pal = v->contReg[9] & 0x02;
	const int top = pal ? 53 : 22;
	if (v->scanline == top + v->offset_y)
		v->statReg[2] &= 0xbf;
	else if (v->scanline == top + v->offset_y + v->visible_y)
	{
		v->statReg[2] |= 0x40;
		v->statReg[0] |= 0x80;
	}
	const int l = v->scanline - top - v->offset_y;
	const int limit = pal ? 255 : (v->contReg[9] & 0x80) ? 234 : 244;
	if (l >= 0 && l <= limit && ((l + v->contReg[23]) & 0xff) == v->contReg[19])
		v->statReg[1] |= 0x01;
	else if (!(v->contReg[0] & 0x10))
		v->statReg[1] &= 0xfe;
	check_int();
	if (v->scanline == (pal ? 310 : 259))
		frame_end();
	if (v->scanline >= top && v->scanline <= top + 239)
		render_line(v->scanline - top);
	if (++v->scanline > (pal ? 312 : 261))
		v->scanline = 0;
	return v->INT;
}

void v9938_register_write(int reg, uint8_t value)
{
	register_write(reg, value);
}

#define V9938_HANDLERS(n) \
	uint8_t v9938_##n##_vram_r(address_space *, offs_t) { select(n); return vram_r(); } \
	void v9938_##n##_vram_w(address_space *, offs_t, uint8_t data) { select(n); vram_w(data); } \
	uint8_t v9938_##n##_status_r(address_space *, offs_t) { select(n); return status_read(); } \
	void v9938_##n##_command_w(address_space *, offs_t, uint8_t data) { select(n); command_w(data); } \
	void v9938_##n##_palette_w(address_space *, offs_t, uint8_t data) { select(n); palette_w(data); } \
	void v9938_##n##_register_w(address_space *, offs_t, uint8_t data) { select(n); indirect_w(data); }

V9938_HANDLERS(0)
V9938_HANDLERS(1)

#undef V9938_HANDLERS

void v9938_palette_init(running_machine *machine, const uint8_t *)
{
	auto widen = [](uint32_t v) { return (v << 5) | (v << 2) | (v >> 1); };
	for (uint32_t i = 0; i < 512; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000 | (widen((i >> 6) & 7) << 16) | (widen((i >> 3) & 7) << 8) | widen(i & 7));
}

void v9958_palette_init(running_machine *machine, const uint8_t *color_prom)
{
	v9938_palette_init(machine, color_prom);
	constexpr int MAX_COLOURS = 19268;
	yjk_table = resource_pool_alloc_array_clear<uint16_t>(machine, 131072, __FILE__, __LINE__);
	uint8_t *found = resource_pool_alloc_array<uint8_t>(machine, MAX_COLOURS * 3, __FILE__, __LINE__);
	// the position of each 15-bit colour in the list, +1 (0: not yet found)
	uint16_t *position = resource_pool_alloc_array_clear<uint16_t>(machine, 32768, __FILE__, __LINE__);
	int count = 0;
	auto clamp = [](int v) { return v < 0 ? 0 : v > 31 ? 31 : v; };
	for (int y = 0; y < 32; y++)
		for (int k = 0; k < 64; k++)
			for (int j = 0; j < 64; j++)
			{
				const int J = j >= 32 ? j - 64 : j, K = k >= 32 ? k - 64 : k;
				const int r = clamp(y + J), g = clamp(y + K), b = clamp((5 * y - 2 * J - K) / 4);
				const int key = (r << 10) | (g << 5) | b;
				if (position[key] == 0 && count < MAX_COLOURS)
				{
					found[3 * count] = uint8_t((r << 3) | (r >> 2));
					found[3 * count + 1] = uint8_t((g << 3) | (g >> 2));
					found[3 * count + 2] = uint8_t((b << 3) | (b >> 2));
					palette_set_entry_color(machine->palette, uint32_t(512 + count),
					                        0xff000000 | (uint32_t(found[3 * count]) << 16) |
					                            (uint32_t(found[3 * count + 1]) << 8) | found[3 * count + 2]);
					position[key] = uint16_t(++count);
				}
				yjk_table[(k << 11) | (j << 5) | y] = uint16_t(512 + (position[key] != 0 ? position[key] - 1 : 0));
			}
	resource_pool_remove(machine, position);
	resource_pool_remove(machine, found);
}

const uint16_t *v9958_yjk_table()
{
	return yjk_table;
}
