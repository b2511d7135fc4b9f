// The devices' loaded fields on their systems: a state of the system's own
// with one field set to a value the device cannot hold is refused with the
// line that names the device and the field, and the machine goes on as it
// was (the state it saves is the one before the load, and it runs on).
#include "i2cmaster.h"
#include "statefile.h"
#include "sweep.h"

#include "drux/machine/lsi53c810.h"
#include "drux/machine/ncr5380.h"
#include "drux/video/hd66421.h"
#include "drux/video/msm6255.h"
#include "emu/memory.h"
#include "emu/video/v9938.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

struct field_case
{
	const char *record;
	const char *field;   // the end of its key
	int64_t     value;
	int         element;   // -1: every element
	const char *line;
	uint32_t    width;     // of a value inside a byte blob; 0: the field's own
	std::vector<std::pair<const char *, int64_t>> with;   // fields set first, that the value's own checks follow
};

// The row's name in the listing.
void PrintTo(const field_case &row, std::ostream *out) { *out << row.record << " " << row.field << "=" << row.value; }

const field_case field_cases[] = {
	// a mono chip given the stereo flag wrote through its missing second output
	{ "bbcb", "chip->Stereo", 1, -1, "State not loaded: the sn76496's stereo flag does not match this machine" },
	{ "bbcb", "chip->LastRegister", 9, -1, "State not loaded: the sn76496's register latch is out of range" },
	{ "bbcb", "chip->ClockDivider", 0, -1, "State not loaded: the sn76496's clock divider does not match this machine" },
	// the converter's value and the HP48's byte in flight: what the machine can make
	{ "bbcb", "uPD7002->digitalvalue", 0x10000, -1, "State not loaded: the uPD7002's converted value is out of range" },
	{ "hp48gx", "hp48_rs232_byte_sent_cb/1/timer->param", 0x100, -1,
	  "State not loaded: the hp48's byte in the transmitter is out of range" },
	// the slot state indexes the envelope's sets, six on the stack
	{ "msx2", "sl->state", 200, -1, "State not loaded: the ym2413's slot state is out of range" },
	{ "msx2", "sl->eg_sh_ar", 63, -1, "State not loaded: the ym2413's envelope shift is out of range" },
	{ "msx2", "sl->wavetable", 0x7fffffff, -1, "State not loaded: the ym2413's wave table is out of range" },
	{ "msx2", "chip->lfo_am_cnt", -1, -1, "State not loaded: the ym2413's tremolo count is out of range" },
	{ "ql", "sp->slot_pos", 1000, -1, "State not loaded: the speaker's slot position is out of range" },
	{ "ql", "sp->slot_volume", 0x7ff8000000000000, 3, "State not loaded: the speaker's slot volume is out of range" },
	{ "ql", "sp->level", 7, -1, "State not loaded: the speaker's level is out of range" },
	// the envelope's step read its table at -1
	{ "intv", "psg->env_step", -1, -1, "State not loaded: the ay8910's envelope step is out of range" },
	{ "intv", "psg->register_latch", 16, -1, "State not loaded: the ay8910's register latch is out of range" },
	{ "intv", "psg->count", -5, 1, "State not loaded: the ay8910's tone count is out of range" },
	// the wave and the feedback: tables indexed far out, a shift of 63
	{ "ibm5150", "SLOT->wavetable", 0xffff, -1, "State not loaded: the opl's wave table is out of range" },
	{ "ibm5150", "SLOT->FB", 63, -1, "State not loaded: the opl's feedback shift is out of range" },
	{ "ibm5150", "SLOT->KSR", 40, -1, "State not loaded: the opl's key scale rate shift is out of range" },
	{ "ibm5150", "OPL->lfo_pm_depth_range", 0x40, -1, "State not loaded: the opl's vibrato depth is out of range" },
	// a line of -1 shifted left
	{ "ql", "zx8302->comdata", -1, -1, "State not loaded: the zx8302's COMDATA line is out of range" },
	{ "ql", "zx8302->mdv_offset", 0x7fffffff, 0, "State not loaded: the zx8302's track offset is out of range" },
	// a bool stored as 2
	{ "apple2e", "reset_asserted", 2, -1, "State not loaded: the ay3600's reset line is out of range" },
	{ "apple2e", "strobe", -1, -1, "State not loaded: the ay3600's strobe is out of range" },
	// the mode indexes the table of the modes' renderers
	{ "msx2", "vdp->mode", -1, -1, "State not loaded: the v9938's mode is out of range" },
	// the frame's lines divide the raster position; the drive line indexes the key lines
	{ "plus4", "ted7360->lines", 0, -1, "State not loaded: the ted7360's lines per frame does not match this machine" },
	{ "comx35n", "cdp1871->drive", 0x10000, -1, "State not loaded: the cdp1871's drive line is out of range" },
	// the ADPCM step indexes its difference table
	{ "pce", "voice->step", 0x10000, -1, "State not loaded: the msm5205's step is out of range" },
	// the palette's entries index the pens
	{ "sms", "smsvdp->current_palette", -1, -1, "State not loaded: the sms_vdp's palette is out of range" },
	// the border and the frame buffer index tables; the owner slot names a slot
	{ "spectrum", "border_color", 0x1000, -1, "State not loaded: the spectrum's border colour is out of range" },
	{ "a2600", "draw_buffer", 2, -1, "State not loaded: the tia's frame buffer is out of range" },
	{ "apple2c", "c800_owner_slot", 8, -1, "State not loaded: the apple2's C800 owner slot is out of range" },
	// a ROM bank past the ones configured stopped the machine in the load
	{ "to7", "to7_floppy_bank", 200, -1, "State not loaded: the thomson floppy ROM bank is out of range" },
	// a speed of 0 shifted the cycles by -1, and the run never ended
	{ "gameboy", "lr35902->speed", 0, -1, "State not loaded: the lr35902's speed is out of range" },
	// the cycles the timer still has to hear, less those it heard: a difference past 32 bits
	{ "supergb", "lr35902->timer_due", -1422316317, -1, "State not loaded: the lr35902's timer count is out of range" },
	{ "supergb", "lr35902->timer_told", 1919021599, -1, "State not loaded: the lr35902's told timer count is out of range" },
	// the address of the next VRAM access
	{ "ti99_4a", "tms.Addr", 0x7fffffff, -1, "State not loaded: the tms9928a's address is out of range" },
	// the line drawn into the picture's rows
	{ "nes", "ppu2c0x->scanline", -5, -1, "State not loaded: the ppu2c0x's scanline is out of range" },
	{ "nes", "ppu2c0x->x_fine", 0x10000, -1, "State not loaded: the ppu2c0x's fine scroll is out of range" },
	// a cycle state the loop has no step for spent no cycles: the run never ended
	{ "studio2", "cpustate->state", -1, -1, "State not loaded: the cdp1802's cycle state is out of range" },
	// the prefetched word is the next opcode, its handler looked up by it
	{ "ql", "m68k->pref_data", 0xffffffff, -1, "State not loaded: the 68000's prefetched word is out of range" },
	{ "apple1", "tmap->pen_data_offset", 0xffffffff, -1, "State not loaded: the tilemap's pen data offset is out of range" },
	// an offset inside the palette added to a tile's palette base: the
	// renderer read past the palette's end
	{ "aquarius", "tmap->palette_offset", 0x13f, -1, "State not loaded: the tilemap's palette offset is out of range" },
	// a global step later than the scheduler's time put the streams' buffers before their start
	{ "a7800", "strdata->last_update.seconds", 500000000, -1, "State not loaded: the sound streams' update time is out of range" },
	// the polynomial positions index the TIA sound's tables
	{ "a7800", "chip->P5", 255, 0, "State not loaded: the tia's 5-bit polynomial position is out of range" },
	{ "a7800", "chip->P9", 511, 1, "State not loaded: the tia's 9-bit polynomial position is out of range" },
	// the cell position addresses the picture and the collision buffer; the cycle picks the step
	{ "c64", "vic2->graphic_x", 0xffff, -1, "State not loaded: the vic2's graphics position is out of range" },
	{ "c64", "vic2->cycle", 200, -1, "State not loaded: the vic2's cycle is out of range" },
	// a page past the RAM drawn from; the border lines index the border colours
	{ "mo5", "thom_vmodepage", 0xffff, -1, "State not loaded: the thomson video page is out of range" },
	{ "mo6", "thom_bheight", 0xffff, -1, "State not loaded: the thomson border height is out of range" },
	{ "to8d", "thom_scanline_start/1/timer->param", 1000, -1, "State not loaded: the thomson scanline is out of range" },
	// lines of -1 shifted left into the bits read back
	{ "newbraim", "state->cop_access", -1, -1, "State not loaded: the newbrain's COP access line is out of range" },
	{ "vcs80", "state->keyclk", -1, -1, "State not loaded: the vcs80's key clock is out of range" },
	// operator outputs summed past 32 bits
	{ "pc8801fa", "CH->op1_out", 0x7fffffff, -1, "State not loaded: the opn's operator 1 output is out of range" },
	// the clip window indexes its four selections
	{ "snes", "snes_ppu.clip_to_black", 255, -1, "State not loaded: the snes ppu's clip to black is out of range" },
	// the cosines multiplied past 32 bits when the table is rebuilt
	{ "psu", "m_p_n_mdec_cos", 0x7fffffff, 5, "State not loaded: the mdec's cosine table is out of range" },
	// a frame bit shifted by a step past the frame's last
	{ "to8", "to8_kbd_step", 0x8000, -1, "State not loaded: the to8 keyboard's step is out of range" },
	// a program window pointed past the ROM
	{ "nes", "state->prg_offset", -1, 2, "State not loaded: the nes's program window is out of range" },
	// the first channel's count, bytes 32-35 of its record
	{ "lynx", "/0/channel", 0x7fffffff, 8, "State not loaded: the Mikey's channel count is out of range", 4 },
	// the beam's line is the CPU's cycles since the frame's start: a count
	// before it drew at a negative row
	{ "a2600", "frame_start_cycle", -1, -1, "State not loaded: the tia's frame start is out of range" },
	{ "a2600p", "classdata->totalcycles", 0, -1, "State not loaded: the tia's frame start is out of range" },
	{ "a2600", "tia_video/0/last", -3, 1, "State not loaded: the tia's last line drawn is out of range" },
	// a copy's pixel width (the third value of each) divides its position
	{ "a2600", "tia_video/0/copies", 0, 2, "State not loaded: the tia's player copies is out of range" },
	// a wrap clip counts down from 2 at each line, a missile delay is 0 or 4
	{ "a2600", "tia_video/0/clips", int64_t(0x80000000), 0, "State not loaded: the tia's wrap clips is out of range" },
	{ "a2600", "tia_video/0/clips", 5, 2, "State not loaded: the tia's missile delays is out of range" },
	// the frame's interrupts left count down at each partial-frame interrupt
	{ "a7800", "classdata->iloops", int64_t(0x80000000), -1, "State not loaded: the maincpu CPU's frame interrupts is out of range" },
	// the streams count from their last update's second: one after the
	// scheduler's put the positions before their buffers
	{ "a2600", "strdata->last_update.seconds", 1000, -1, "State not loaded: the sound streams' update time is out of range" },
	// the graphics position indexes the collision line and the bitmap's row
	{ "edu64", "vic2->graphic_x", 0xffff, -1, "State not loaded: the vic2's graphics position is out of range" },
	{ "edu64", "vic2->cycle", 0, -1, "State not loaded: the vic2's cycle is out of range" },
	{ "edu64", "vic2->colors", 16, 0, "State not loaded: the vic2's colours is out of range" },
	// a configured module's window ran past the address space: a fatal stop
	{ "hp48g", "5/hp48_modules[i].base", 0xfffff, -1, "State not loaded: the hp48's module base is out of range" },
	{ "hp48gx", "0/hp48_modules[i].mask", 0x100000, -1, "State not loaded: the hp48's module mask is out of range" },
	// the bank count of the cartridge divides the bank selected
	{ "to770a", "thom_cart_nb_banks", 5, -1, "State not loaded: the thomson cartridge's bank count is out of range" },
	{ "to770a", "thom_cart_bank", 4, -1, "State not loaded: the thomson cartridge bank is out of range" },
	// the line timer's parameter is the line it draws
	{ "to770a", "thom_scanline_start/1/timer->param", 5000, -1,
	  "State not loaded: the thomson scanline is out of range" },
	// a period of 2 attoseconds fired the timer some 10^16 times in the next frame
	{ "gamecom", "sound_update/1/timer->period.attoseconds", 2, -1,
	  "State not loaded: the sound_update timer's period is out of range" },
	{ "3do", "sound_update/1/timer->period.attoseconds", 2, -1,
	  "State not loaded: the sound_update timer's period is out of range" },
	{ "pc8801", "pc8801_timer_interrupt/1/timer->period.attoseconds", 2, -1,
	  "State not loaded: the pc8801_timer_interrupt timer's period is out of range" },
	// a line timer fired each microsecond redrew the line a million times a second
	{ "gamecom", "gamecom_scanline/1/timer->period.attoseconds", 1000000000000, -1,
	  "State not loaded: the gamecom_scanline timer's period is out of range" },
	// the line timer fired again on its own line before its call of a later position came due:
	// the timer pool ran out in the next frame
	{ "sms", "smsvdp_display_callback/1/timer->period.attoseconds", 0x10000000001, -1,
	  "State not loaded: the smsvdp_display_callback timer's period is out of range" },
	// each firing calls the COPS command 20 us later: a 4 ns period piled those calls up
	// until the timer pool ran out
	{ "lisa", "set_COPS_ready/1/timer->period.attoseconds", 0x100000000, -1,
	  "State not loaded: the set_COPS_ready timer's period is out of range" },
	// a timer no shorter period is set for: held to the machine's clocks
	{ "kim1", "kim1_update_leds/1/timer->period.attoseconds", 1000, -1,
	  "State not loaded: the kim1_update_leds timer's period is out of range" },
	// a periodic timer device restarts with its saved period
	{ "atom", "hz2400/0/state->period.attoseconds", 1, -1, "State not loaded: the hz2400 timer's period is out of range" },
	// the video timer's parameter is the beam's cell: line 300, x 8 and x 1008 drew past the bitmap
	{ "samcoupe", "sam_video_update_callback/1/timer->param", 300 << 10, -1,
	  "State not loaded: the samcoupe's beam position is out of range" },
	{ "samcoupe", "sam_video_update_callback/1/timer->param", 8, -1,
	  "State not loaded: the samcoupe's beam position is out of range" },
	{ "samcoupe", "sam_video_update_callback/1/timer->param", 0x3f0, -1,
	  "State not loaded: the samcoupe's beam position is out of range" },
	// a line, a position or an index in a timer's parameter: the Amiga's line
	// drawn into the bitmap, the Jaguar's line start, the ST's beam position, a
	// floppy drive, and a timer device's (the Saturn's beam timers)
	{ "a500n", "scanline_callback/1/timer->param", 400, -1, "State not loaded: the amiga scanline is out of range" },
	{ "jaguar", "cojag_scanline_update/1/timer->param", -1, -1,
	  "State not loaded: the jaguar's object position is out of range" },
	{ "atarist", "atarist_glue_tick/1/timer->param", -1, -1, "State not loaded: the atarist GLUE's position is out of range" },
	{ "atarist", "state->shifter_bitplane", -1, -1, "State not loaded: the atarist shifter's bitplane is out of range" },
	{ "atarist", "state->shifter_done", 0x7fffffff, -1, "State not loaded: the atarist GLUE's drawn position is out of range" },
	// a vertical blank begun after the scheduler's time put the beam before
	// the first line: the GLUE drew before the screen's bitmap
	{ "megast", "state->vblank_start_time.seconds", 100, -1, "State not loaded: the screen screen's vertical blank is out of range" },
	// a unit of 64 as did a blit of the whole address space at once, for minutes
	{ "megast", "atarist_blitter/0/unit", 0x40, -1, "State not loaded: the atarist_blitter job's unit is out of range" },
	// a program counter off a word held the recompiler on one fetch
	{ "n64", "mips->pc", -1, -1, "State not loaded: the mips3's program counter is out of range" },
	// a bank past the latch's three bits stopped the machine in the load
	{ "xor100", "state->bank", -1, -1, "State not loaded: the xor100's RAM bank is out of range" },
	// a flag saved as a byte that a load filled with another value
	{ "ti99_4p", "sg.sg_map_mode", 255, -1, "State not loaded: the ti99_4p's map mode is out of range" },
	{ "ti99_4p", "sg.sg_cart_bank", 0x7fffffff, -1, "State not loaded: the ti99_4p's cartridge bank is out of range" },
	// the keyboard scan's row picks one of ten ports, its column a bit
	{ "mm1m6", "state->drive", -1, -1, "State not loaded: the mm1 keyboard row is out of range" },
	{ "mm1m6", "state->sense", 8, -1, "State not loaded: the mm1 keyboard column is out of range" },
	// the LCD controllers' pages and column index their RAM
	{ "tandy102", "hd44102->page", 1620418605, -1, "State not loaded: the hd44102's display page is out of range" },
	{ "tandy102", "hd44102->y", 50, -1, "State not loaded: the hd44102's column is out of range" },
	{ "tandy102", "hd44102->x", -1, -1, "State not loaded: the hd44102's page is out of range" },
	{ "a500n", "fdc_dma_proc/2/timer->param", 2, -1, "State not loaded: the amiga floppy timer's drive is out of range" },
	{ "saturn", "t1_timer/0/state->param", 5000, -1, "State not loaded: the scu beam timer's position is out of range" },
	// the ROM banks index the ROM pointers
	{ "plus4", "state->lowrom", 4, -1, "State not loaded: the c16's low ROM bank is out of range" },
	{ "c16", "state->highrom", -1, -1, "State not loaded: the c16's high ROM bank is out of range" },
	// the next sample byte went past the six of a frame
	{ "c364", "t6721->sample_index", 6, -1, "State not loaded: the t6721's sample index is out of range" },
	// a bank past the ones configured stopped the machine in the load
	{ "to8", "thom_cart_bank", 4, -1, "State not loaded: the thomson cartridge bank is out of range" },
	{ "to9", "thom_cart_nb_banks", 5, -1, "State not loaded: the thomson cartridge's bank count is out of range" },
	{ "to8d", "to8_soft_bank", 4, -1, "State not loaded: the to8's software bank is out of range" },
	{ "to9p", "to8_bios_bank", 2, -1, "State not loaded: the to8's BIOS bank is out of range" },
	// found by the sweep's pairs: a bank of -1 stopped the machine in the load
	{ "bw14", "state->bank", -1, -1, "State not loaded: the bw12's bank is out of range" },
	{ "bw14", "state->key_shift", -1, -1, "State not loaded: the bw12's keyboard shift is out of range" },
	{ "comx35n", "state->bank", -1, -1, "State not loaded: the comx35's bank is out of range" },
	// found by the full sweep under the sanitizers: a line drawn past the
	// bitmap, a mode that drew a row past its buffer, a motion multiplied past 32 bits
	{ "megaduck", "gb_lcd.current_line", 1000, -1, "State not loaded: the gb lcd's line is out of range" },
	{ "astrocde", "video_mode", 2, -1, "State not loaded: the astrocade's video mode is out of range" },
	{ "a2600p", "tia_video/0/positions", 1434304740, 5, "State not loaded: the tia's object motions is out of range" },
	{ "apple1", "apple1/0/reset_held", 255, -1, "State not loaded: the apple1's reset key is out of range" },
	{ "apple1", "apple1/0/cursor", 5000, -1, "State not loaded: the apple1's cursor is out of range" },
	// no cursor: the next character was written before the first cell
	{ "apple1", "apple1/0/cursor", -1, -1, "State not loaded: the apple1's cursor is out of range" },
	// owed cycles below 0 ran a slice of billions of cycles
	{ "victor9k", "cpustate->extra_cycles", -0x50000000, -1, "State not loaded: the 8088's owed cycles (8l) is out of range" },
	{ "ibm5170", "cpustate->extra_cycles", -1, -1, "State not loaded: the 80286's owed cycles (maincpu) is out of range" },
	// a receive ring position past its 256 bytes read outside the ring
	{ "dm7000", "ppc->spu.rxin", 256, -1, "State not loaded: the PowerPC 403GA's serial receive position (maincpu) is out of range" },
	{ "dm7000", "ppc->spu.rxout", 0x754c3a97, -1, "State not loaded: the PowerPC 403GA's serial read position (maincpu) is out of range" },
	// a wait bit no interrupt clears held the CPU for ever
	// a vector screen's last visible line near INT_MIN: the line count to a
	// beam position overflowed
	{ "vectrex", "state->visarea.max_y", int64_t(0x80000001), -1, "State not loaded: the screen screen's visible area is out of range" },
	// an NMI's cycles carried into the next slice: INT_MIN overflowed the count
	{ "apple2gs", "cpustate->carried", int64_t(0x80000000), -1, "State not loaded: the G65C816's carried cycles (maincpu) is out of range" },
	// the 2 ms tick's count near INT_MIN: the next instruction's cycles overflowed it
	{ "pc1245", "cpustate->tick_cycles", int64_t(0x80000001), -1, "State not loaded: the SC61860's 2 ms tick's cycles (maincpu) is out of range" },
	{ "mc10", "cpustate->wai_state", 0x20, -1, "State not loaded: the M6803's wait state (maincpu) is out of range" },
	// the X a chain resumes with: 1 + an operand field
	{ "ti99_4a", "cpustate->x_pending", 65, -1, "State not loaded: the TMS9900's pending X (maincpu) is out of range" },
	// the mode shifted into the decoder ROM's address read past the ROM
	{ "pet2001", "c2040->mode", -1, -1, "State not loaded: the c2040's mode is out of range" },
	{ "pet2001", "c2040->mode", 2, -1, "State not loaded: the c2040's mode is out of range" },
	// a timer's time left past a second armed it with an attotime out of its range
	{ "cybikov1", "h8->itu_remaining", int64_t(2000000000000000000LL), 2, "State not loaded: the H8/3002's timer time left (maincpu) is out of range" },
	// the next packet word was stored past the 16-word packet
	{ "psu", "globals/0/m_n_gpu_buffer_offset", 16, -1, "State not loaded: the psx gpu's packet position is out of range" },
	// a frame of one attosecond a pixel, its line and pixel times following:
	// the vertical blanks and input polls held the machine for ever
	{ "pc", "state->frame_period", 912 * 262, -1, "State not loaded: the cga_screen screen's refresh is out of range", 0,
	  { { "state->scantime", 912 }, { "state->pixeltime", 1 } } },
	// the FM-7 has no initiator ROM for the switch to show
	{ "fm7", "state->init_rom_enabled", 1, -1, "State not loaded: the fm7's initiator ROM switch is out of range" },
	// a mode the CPU does not take ran as LOAD and left a state the next load refused
	{ "eti660", "state->cdp1802_mode", 4, -1, "State not loaded: the eti660's CPU mode is out of range" },
	{ "cosmicos", "state->cdp1802_mode", -1, -1, "State not loaded: the cosmicos's CPU mode is out of range" },
	{ "a800xl", "((UINT8 *) &antic.w)", 0xff, 4, "State not loaded: the antic's horizontal scroll is out of range" },
	{ "mc1000", "state->mc6845_bank", -1, -1, "State not loaded: the mc1000's 6845 bank is out of range" },
	{ "to9p", "to8_data_vpage", 255, -1, "State not loaded: the to8's data page is out of range" },
	{ "pro128", "to9_palette_idx", 255, -1, "State not loaded: the thomson palette index is out of range" },
	{ "abc80h", "state->key_strobe", -1, -1, "State not loaded: the abc80's key strobe is out of range" },
	{ "elf2", "a10/0/p->row", -1, -1, "State not loaded: the mm74c923's row is out of range" },
	{ "pce", "cpustate->clocks_per_cycle", 0, -1, "State not loaded: the h6280's clocks per cycle is out of range" },
	// a PET taken for a SuperPET halted a 6809 it does not have
	{ "pet40on", "state->superpet", 1, -1, "State not loaded: the pet's SuperPET flag does not match this machine" },
	// a line read into a status bit by a shift; a bank past the two
	{ "to8", "centronics->busy", -1, -1, "State not loaded: the centronics's busy line is out of range" },
	{ "aes", "state->main_cpu_vector_table_source", 255, -1, "State not loaded: the neogeo's vector table source is out of range" },
	// a program counter off a word crashed the recompiler
	{ "pippin", "ppc->pc", -1, -1, "State not loaded: the ppc's program counter is out of range" },
	// a virtual TLB slot is cleared through the table at its next load
	{ "pippin", "vtlb->live", 0x7fffffff, 3, "State not loaded: the vtlb's slot is out of range" },
	{ "ip204415", "vtlb->live", 0x100002, 0, "State not loaded: the vtlb's slot is out of range" },
	{ "ip204415", "vtlb->fixedpages", -1, 5, "State not loaded: the vtlb's slot is out of range" },
	// a page number off its page size mapped the pages past the virtual TLB
	{ "ip204415", "/4/mips->tlb[tlbindex].page_mask", -1, -1, "State not loaded: the mips3's TLB entry is out of range" },
	// the NES's pattern and name-table pages off their memory, the MMC5's RAM
	// page past the 64 KB, factors multiplied past 32 bits, a serial count of
	// -1 shifted by, a side count at its last, a line count taken as an int
	{ "nes", "state->map_save", 0x7fffffff, 1, "State not loaded: the nes's pattern window is out of range" },
	{ "nes", "state->map_save", -0x400, 1, "State not loaded: the nes's pattern window is out of range" },
	{ "nes", "state->map_save", 9, 0, "State not loaded: the nes's pattern window is out of range" },
	{ "nes", "state->map_save", 0x800, 17, "State not loaded: the nes's name table window is out of range" },
	{ "nes", "state->map_save", 9, 16, "State not loaded: the nes's name table window is out of range" },
	{ "nes", "state->map_save", 4, 19, "State not loaded: the nes's name table window is out of range" },
	{ "nes", "state->mmc5_prg_ram", 9, 2, "State not loaded: the nes's MMC5 RAM window is out of range" },
	{ "nes", "state->mult1", 0x1000000, -1, "State not loaded: the nes's multiplier is out of range" },
	{ "nes", "state->mult2", -1, -1, "State not loaded: the nes's multiplier is out of range" },
	{ "nes", "state->ctrl_port", -1, 0, "State not loaded: the nes's controller read count is out of range", 4 },
	{ "nes", "state->ctrl_port", 33, 4, "State not loaded: the nes's controller read count is out of range", 4 },
	{ "nes", "state->fds_count", 0x7fffffff, -1, "State not loaded: the nes's disk side count is out of range" },
	{ "nes", "state->scanlines_per_frame", 0x7ff8000000000000, -1,
	  "State not loaded: the nes's lines per frame does not match this machine" },
	// a transfer unit of 0 divided the bus's buffer; the bus's positions index
	// it, a selected ID without a target read a null record
	{ "nimbus", "scsi->transfer_unit", 0, -1, "State not loaded: the scsihd's transfer unit is out of range" },
	{ "nimbus", "scsibus->selected", 5, -1, "State not loaded: the scsibus's selected target is out of range" },
	{ "nimbus", "scsibus->selected", -2, -1, "State not loaded: the scsibus's selected target is out of range" },
	{ "nimbus", "scsibus->buffer_len", 8193, -1, "State not loaded: the scsibus's buffer length is out of range" },
	{ "nimbus", "scsibus->buffer_pos", 1, -1, "State not loaded: the scsibus's buffer position is out of range" },
	{ "nimbus", "scsibus->remaining", -1, -1, "State not loaded: the scsibus's transfer length is out of range" },
	{ "nimbus", "scsibus->command_length", 17, -1, "State not loaded: the scsibus's command length is out of range" },
	{ "nimbus", "scsibus->command_pos", 17, -1, "State not loaded: the scsibus's command position is out of range" },
	{ "nimbus", "scsibus->pending_req", 5, -1, "State not loaded: the scsibus's REQ line is out of range" },
	{ "nimbus", "scsibus->pending_ack", -2, -1, "State not loaded: the scsibus's ACK line is out of range" },
	// the AT's fixed disk picks one of two drives, the DMA page one of four
	// channels; a refresh count of INT_MIN decremented
	{ "ibm5170", "at.mfm_drive_selected", 2, -1, "State not loaded: the at's fixed disk drive is out of range" },
	{ "ibm5170", "at.active_dma_channel", 4, -1, "State not loaded: the at's DMA channel is out of range" },
	{ "ibm5170", "at.refresh_countdown", -2147483648LL, -1, "State not loaded: the at's refresh count is out of range" },
	// a select of -1 shifted left; a line state of 3 (a pulse) stopped the run
	{ "pc8201a", "state->iosel", -1, -1, "State not loaded: the pc8201's I/O select is out of range" },
	{ "tandy200", "state->tp", 3, -1, "State not loaded: the tandy200's timer pulse line is out of range" },
	// a third drive read a null drive, a bank past the eight configured stopped
	// the run, a line of -1 shifted left
	{ "bw2", "state->selected_drive", 2, -1, "State not loaded: the bw2's selected drive is out of range" },
	{ "bw2", "state->bank", 8, -1, "State not loaded: the bw2's bank is out of range" },
	{ "bw2", "state->mfdbk", -1, -1, "State not loaded: the bw2's motor feedback line is out of range" },
	// the floppy controller's position and count in its 16 KB buffer; a delay
	// added past 32 bits; a transfer that is none of the four
	{ "bw2", "wd17xx->data_offset", 0x4001, -1, "State not loaded: the wd17xx's data offset is out of range" },
	{ "bw2", "wd17xx->data_offset", -1, -1, "State not loaded: the wd17xx's data offset is out of range" },
	{ "bw2", "wd17xx->data_count", 0x4001, -1, "State not loaded: the wd17xx's data count is out of range" },
	{ "bw2", "wd17xx->data_count", -1, -1, "State not loaded: the wd17xx's data count is out of range" },
	{ "bw2", "wd17xx->complete_delay", 0x7fffffff, -1, "State not loaded: the wd17xx's command delay is out of range" },
	{ "bw2", "wd17xx->complete_delay", -1, -1, "State not loaded: the wd17xx's command delay is out of range" },
	{ "bw2", "wd17xx->transfer", 4, -1, "State not loaded: the wd17xx's transfer is out of range" },
	// the backup is the cartridge's: its size masks and clears the flash, and
	// is the length of the battery file written at exit
	{ "gba", "state->flash_size", 0x40000, -1, "State not loaded: the gba's flash size does not match this machine" },
	{ "gba", "state->nvsize", 0x10000, -1, "State not loaded: the gba's backup size does not match this machine" },
	{ "gba", "state->nvtype", 3, -1, "State not loaded: the gba's backup type does not match this machine" },
	// the LCD's drawing loops ran 2^31 turns a frame, a dot count past 8 shifted a byte by -1
	{ "px8", "sed1330->sl1", 0x7fffffff, -1, "State not loaded: the sed1330's screen lines is out of range" },
	{ "px8", "sed1330->cr", 0x7fffffff, -1, "State not loaded: the sed1330's characters per line is out of range" },
	{ "pc8500", "sed1330->fx", 9, -1, "State not loaded: the sed1330's character width is out of range" },
	{ "px8", "sed1330->fy", 17, -1, "State not loaded: the sed1330's character height is out of range" },
	{ "px8", "sed1330->crx", 0x7fffffff, -1, "State not loaded: the sed1330's cursor width is out of range" },
	{ "px8", "sed1330->pbc", -1, -1, "State not loaded: the sed1330's parameter count is out of range" },
	{ "px8", "sed1330->bf", -1, -1, "State not loaded: the sed1330's busy flag is out of range" },
	// a clock past 10^18 made a frame of no time: a fatal stop in the load
	{ "ibm5170", "crtc_ega->clock", 2000000000000000000, -1, "State not loaded: the crtc_ega's clock is out of range" },
	// a slow clock or a total past 10 bits multiplied the frame's period past 64 bits
	{ "ibm5170", "crtc_ega->clock", 2950, -1, "State not loaded: the crtc_ega's clock is out of range" },
	// a clock past the card's fastest made a frame of a few characters last
	// nanoseconds: a minute of host time for one of the machine's frames
	{ "ibm5170", "crtc_ega->clock", 0x1fffffff, -1, "State not loaded: the crtc_ega's clock is out of range" },
	{ "ibm5170", "crtc_ega->vert_total", 0xfffe, -1, "State not loaded: the crtc_ega's vertical total is out of range" },
	// a colour past the palette's read by the renderer
	{ "mo5", "/thom_pal", 4097, 3, "State not loaded: the thomson palette is out of range" },
	{ "mo5", "/thom_last_pal", 0xfffe, 0, "State not loaded: the thomson palette is out of range" },
	{ "mo5", "/thom_vbody", 5000, 100, "State not loaded: the thomson picture is out of range" },
	{ "mo5", "/thom_border_l", 4097, 2, "State not loaded: the thomson border line colour is out of range" },
	{ "to8", "/thom_border_r", 0x8000, 0, "State not loaded: the thomson border line colour is out of range" },
	// the DAC's colour component indexed past its table; a saved time subtracted past 64 bits
	{ "atvga", "dac_state", 3, -1, "State not loaded: the pc_vga's DAC state is out of range" },
	{ "atvga", "last_status_time.attoseconds", INT64_MIN, -1, "State not loaded: the pc_vga's status time is out of range" },
	// the sprite walk: pens past the map, a hang at 0 bits a pixel, counters past 32 bits
	{ "lynx", "lynx_sprites/0/bpp", 5, -1, "State not loaded: the lynx sprite's bits per pixel is out of range" },
	{ "lynx", "lynx_sprites/0/hsize", 0x7fffffff, -1, "State not loaded: the lynx sprite's width is out of range" },
	{ "lynx", "lynx_sprites/0/vsize", 0x7fffff01, -1, "State not loaded: the lynx sprite's height is out of range" },
	{ "lynx", "lynx_sprites/0/stretch", 0x7fffffff, -1, "State not loaded: the lynx sprite's stretch is out of range" },
	{ "lynx", "lynx_sprites/0/tilt", -0x7fffffff, -1, "State not loaded: the lynx sprite's tilt is out of range" },
	{ "lynx", "lynx_sprites/0/x", 0x7fffffff, -1, "State not loaded: the lynx sprite's position is out of range" },
	{ "lynx", "lynx_sprites/0/y", -0x7fffffff, -1, "State not loaded: the lynx sprite's position is out of range" },
	{ "lynx", "lynx_sprites/0/xdir", INT32_MIN, -1, "State not loaded: the lynx sprite's direction is out of range" },
	{ "lynx", "lynx_sprites/0/ydir", 0x40000000, -1, "State not loaded: the lynx sprite's direction is out of range" },
	{ "lynx", "lynx_sprites/0/collide", 2, -1, "State not loaded: the lynx sprite's collision flag is out of range" },
	{ "lynx", "lynx_sprites/0/drawn", 255, -1, "State not loaded: the lynx sprite's drawn flag is out of range" },
	{ "lynx", "lynx_sprites/0/coll_number", 16, -1, "State not loaded: the lynx sprite's collision number is out of range" },
	{ "lynx", "lynx_sprites/0/type", 8, -1, "State not loaded: the lynx sprite's type is out of range" },
	{ "lynx", "lynx_sprites/0/pen_map", 16, 7, "State not loaded: the lynx sprite's pen map is out of range" },
	{ "lynx", "lynx_sprites/0/blit_accesses", INT64_MAX, -1, "State not loaded: the lynx sprite engine's bus accesses is out of range" },
	{ "lynx", "lynx_sprites/0/sprites", -1, -1, "State not loaded: the lynx sprite walk's sprite count is out of range" },
	{ "lynx", "lynx_sprites/0/lines", INT32_MIN, -1, "State not loaded: the lynx sprite walk's line count is out of range" },
	{ "lynx", "lynx_sprites/0/row", 0x7fffffff, -1, "State not loaded: the lynx sprite walk's row is out of range" },
	{ "lynx", "lynx_sprites/0/v", 0x7fffff00, -1, "State not loaded: the lynx sprite walk's vertical step is out of range" },
	{ "lynx", "lynx_sprites/0/k", 0x7fffffff, -1, "State not loaded: the lynx sprite walk's quadrant count is out of range" },
	// the serial flash's page and position index the flash and its buffer
	{ "cybikov1", "at45dbxx->page", 2048, -1, "State not loaded: the at45db041's page is out of range" },
	{ "cybikov1", "at45dbxx->pos", 264, -1, "State not loaded: the at45db041's buffer position is out of range" },
	// the keyboard link's half-cells counted down past 32 bits; the latch is bit 0 of port C
	{ "ibmpcjr", "pcjr_keyb.signal_count", INT32_MIN, -1, "State not loaded: the pcjr keyboard's signal count is out of range" },
	{ "ibmpcjr", "pcjr_keyb.latch", 0x80, -1, "State not loaded: the pcjr keyboard's NMI latch is out of range" },
	// the timer's start subtracted past 64 bits; its mode read into bits 6-7; its 14-bit length
	{ "kc85", "i8155->period_start.attoseconds", INT64_MIN, -1, "State not loaded: the i8155's period start is out of range" },
	{ "kc85", "i8155->period_mode", 4, -1, "State not loaded: the i8155's timer mode is out of range" },
	{ "tandy200", "i8155->period_length", 0x4000, -1, "State not loaded: the i8155's period length is out of range" },
	// the keypad's scan position indexes its 16 keys; a count of 0 stopped the scan for 49 days
	{ "z80ne", "lx383_scan_counter", 16, -1, "State not loaded: the z80ne keypad's scan position is out of range" },
	{ "z80ne", "lx383_downsampler", 0, -1, "State not loaded: the z80ne keypad's scan count is out of range" },
	// saved times subtracted past 64 bits
	{ "c16c", "c1551->head_time.attoseconds", INT64_MIN, -1, "State not loaded: the c1551's head time is out of range" },
	{ "pet2001n", "c2040->head_time.attoseconds", INT64_MIN, -1, "State not loaded: the c2040's head time is out of range" },
	{ "gba", "state->timer_start.attoseconds", INT64_MIN, -1, "State not loaded: the gba's timer start is out of range" },
	{ "psu", "m_busy_until.attoseconds", INT64_MIN, -1, "State not loaded: the psx gpu's busy time is out of range" },
	// a span started before its row or ran past it
	{ "psu", "globals/0/m_n_drawarea_x1", -5, -1, "State not loaded: the psx gpu's drawing area left is out of range" },
	{ "psu", "globals/0/m_n_drawarea_x2", 5000, -1, "State not loaded: the psx gpu's drawing area right is out of range" },
	{ "psu", "globals/0/m_n_drawarea_y2", 1024, -1, "State not loaded: the psx gpu's drawing area bottom is out of range" },
	// the register writes went past the channel table, the wave window past the wave RAM
	{ "fmtowns", "chip->channel_select", 8, -1, "State not loaded: the rf5c68's channel select is out of range" },
	{ "fmtowns", "chip->window_bank", 16, -1, "State not loaded: the rf5c68's wave bank is out of range" },
	// the interpolation shifted by 32 and more, its product overflowed; a state with no mode
	{ "to7", "mea8000->framelog", 32, -1, "State not loaded: the mea8000's frame length shift is out of range" },
	{ "to7", "mea8000->framelength", 8192, -1, "State not loaded: the mea8000's frame length is out of range" },
	{ "to7", "mea8000->framepos", 40000, -1, "State not loaded: the mea8000's frame position is out of range" },
	{ "to7", "mea8000->state", 4, -1, "State not loaded: the mea8000's state is out of range" },
	// the MIDI FIFO read and written past its 16 bytes; the ADPCM decoder's products overflowed
	{ "dc", "chip->midi_read_pos", 16, -1, "State not loaded: the aica's MIDI read position is out of range" },
	{ "dc", "chip->midi_write_pos", 255, -1, "State not loaded: the aica's MIDI write position is out of range" },
	{ "dc", "chip->slot[i].adpcm", 0x7fffffff, 0, "State not loaded: the aica's ADPCM sample is out of range" },
	{ "dc", "chip->slot[i].adpcm", -40000, 1, "State not loaded: the aica's ADPCM sample is out of range" },
	{ "dc", "chip->slot[i].adpcm", 0x7fffffff, 2, "State not loaded: the aica's ADPCM step is out of range" },
	{ "dc", "chip->slot[i].adpcm", 40000, 5, "State not loaded: the aica's ADPCM sample is out of range" },
	{ "dc", "chip->slot[i].adpcm", -1, 6, "State not loaded: the aica's ADPCM step is out of range" },
	// the LFOs read rows past their tables; the envelope overflowed and shifted a negative level
	{ "dc", "chip->slot[i].plfo.wave", 4, -1, "State not loaded: the aica's LFO waveform is out of range" },
	{ "dc", "chip->slot[i].alfo.scale", 8, -1, "State not loaded: the aica's LFO depth is out of range" },
	{ "saturn", "chip->slot[i].alfo.wave", 255, -1, "State not loaded: the scsp's LFO waveform is out of range" },
	{ "saturn", "chip->slot[i].plfo.scale", 200, -1, "State not loaded: the scsp's LFO depth is out of range" },
	{ "dc", "chip->slot[i].env", -1, 0, "State not loaded: the aica's envelope level is out of range" },
	{ "saturn", "chip->slot[i].env", 0x7fffffff, 0, "State not loaded: the scsp's envelope level is out of range" },
	{ "dc", "chip->slot[i].env", 4, 1, "State not loaded: the aica's envelope state is out of range" },
	{ "dc", "chip->slot[i].env", 0x7fffffff, 2, "State not loaded: the aica's envelope rate is out of range" },
	{ "saturn", "chip->slot[i].env", -0x7fffffff, 5, "State not loaded: the scsp's envelope rate is out of range" },
	// the effect program ran past its 128 steps, 2^31 steps a sample
	{ "dc", "chip->DSP.step_count", 129, -1, "State not loaded: the aica's DSP step count is out of range" },
	{ "saturn", "chip->DSP.step_count", 0x7fffffff, -1, "State not loaded: the scsp's DSP step count is out of range" },
	// a slot wrote past the modulation ring, the MIDI FIFO was read and written past its
	// 32 bytes; a level past 7 raised an input line the sound CPU does not have
	{ "saturn", "chip->mod_ring_pos", 64, -1, "State not loaded: the scsp's modulation ring position is out of range" },
	{ "saturn", "chip->midi_write_pos", 32, -1, "State not loaded: the scsp's MIDI write position is out of range" },
	{ "saturn", "chip->midi_read_pos", 255, -1, "State not loaded: the scsp's MIDI read position is out of range" },
	{ "saturn", "chip->level_midi", -0x7fffffff - 1, -1, "State not loaded: the scsp's interrupt level is out of range" },
	{ "saturn", "chip->level_timer_a", 8, -1, "State not loaded: the scsp's interrupt level is out of range" },
	// a volume past the mixer's table; products that overflowed
	{ "msx2", "info->channel_list[i].volume", 16, -1, "State not loaded: the k051649's channel volume is out of range" },
	{ "msx2", "info->channel_list[i].frequency", 0x1000, -1, "State not loaded: the k051649's channel frequency is out of range" },
	{ "msx2", "info->f", 0x1000000, 3, "State not loaded: the k051649's frequency register is out of range" },
	// a channel past the six (and the table), a period past the step table, a noise product that overflowed
	{ "pce", "p->select", 8, -1, "State not loaded: the c6280's channel select is out of range" },
	{ "pce", "p->channel[i].frequency", 0x1000, -1, "State not loaded: the c6280's channel frequency is out of range" },
	{ "pce", "p->noise_data", 0x7fffffff, -1, "State not loaded: the c6280's noise value is out of range" },
	// the noise read past its sequence; phases that never wrapped back (-1e30), or were
	// taken to an int past its range (1e30, NaN); a start latency counted down for ever
	{ "nes", "info->APU.noi.cur_pos", 16384, -1, "State not loaded: the n2a03's noise position is out of range" },
	{ "nes", "info->APU.squ[i].phaseacc", 0x7149f2ca, -1, "State not loaded: the n2a03's square phase is out of range" },
	{ "nes", "info->APU.squ[i].env_phase", 0xf149f2ca, -1, "State not loaded: the n2a03's square envelope phase is out of range" },
	{ "nes", "info->APU.squ[i].sweep_phase", 0x7fc00000, -1, "State not loaded: the n2a03's square sweep phase is out of range" },
	{ "nes", "info->APU.tri.phaseacc", 0xf149f2ca, -1, "State not loaded: the n2a03's triangle phase is out of range" },
	{ "nes", "info->APU.tri.output_vol", 0x7149f2ca, -1, "State not loaded: the n2a03's triangle output is out of range" },
	{ "nes", "info->APU.tri.write_latency", -1, -1, "State not loaded: the n2a03's triangle start latency is out of range" },
	{ "nes", "info->APU.noi.phaseacc", 0x7149f2ca, -1, "State not loaded: the n2a03's noise phase is out of range" },
	{ "nes", "info->APU.noi.env_phase", 0xff800000, -1, "State not loaded: the n2a03's noise envelope phase is out of range" },
	{ "nes", "info->APU.dpcm.phaseacc", 0xf149f2ca, -1, "State not loaded: the n2a03's DMC phase is out of range" },
	// the timers' periods read past their tables; the envelope's rate tables indexed past
	// their rows, its counter shifted by 32 and more
	{ "x68000", "chip->timer_A_index", 1024, -1, "State not loaded: the ym2151's timer A period is out of range" },
	{ "x68000", "chip->timer_B_index", 256, -1, "State not loaded: the ym2151's timer B period is out of range" },
	{ "x68000", "op->eg_sel_ar", 145, -1, "State not loaded: the ym2151's envelope rate is out of range" },
	{ "x68000", "op->eg_sel_d1r", 255, -1, "State not loaded: the ym2151's envelope rate is out of range" },
	{ "x68000", "op->eg_sel_d2r", 200, -1, "State not loaded: the ym2151's envelope rate is out of range" },
	{ "x68000", "op->eg_sel_rr", 150, -1, "State not loaded: the ym2151's envelope rate is out of range" },
	{ "x68000", "op->eg_sh_ar", 32, -1, "State not loaded: the ym2151's envelope rate shift is out of range" },
	{ "x68000", "op->eg_sh_d1r", 12, -1, "State not loaded: the ym2151's envelope rate shift is out of range" },
	{ "x68000", "op->eg_sh_d2r", 255, -1, "State not loaded: the ym2151's envelope rate shift is out of range" },
	{ "x68000", "op->eg_sh_rr", 40, -1, "State not loaded: the ym2151's envelope rate shift is out of range" },
	{ "x68000", "op->ar", 95, -1, "State not loaded: the ym2151's attack rate is out of range" },
	{ "x68000", "op->d1r", 0x10000, -1, "State not loaded: the ym2151's decay rate is out of range" },
	{ "x68000", "op->d2r", 95, -1, "State not loaded: the ym2151's sustain rate is out of range" },
	{ "x68000", "op->rr", 200, -1, "State not loaded: the ym2151's release rate is out of range" },
	{ "x68000", "op->kc", 128, -1, "State not loaded: the ym2151's key code is out of range" },
	{ "x68000", "op->ks", 1, -1, "State not loaded: the ym2151's key scale is out of range" },
	// the frequency and detune tables read past their ends; shifts by 32 and more;
	// sums that overflowed; an envelope clock or noise that turned billions of times a sample
	{ "x68000", "op->kc_i", 0xffff, -1, "State not loaded: the ym2151's frequency index is out of range" },
	{ "x68000", "op->dt2", 0x7fffffff, -1, "State not loaded: the ym2151's detune 2 is out of range" },
	{ "x68000", "op->dt1_i", 256, -1, "State not loaded: the ym2151's detune 1 is out of range" },
	{ "x68000", "op->pms", 40, -1, "State not loaded: the ym2151's vibrato depth is out of range" },
	{ "x68000", "op->ams", 40, -1, "State not loaded: the ym2151's tremolo depth is out of range" },
	{ "x68000", "op->fb_shift", 32, -1, "State not loaded: the ym2151's feedback shift is out of range" },
	{ "x68000", "op->volume", -0x7fffffff - 1, -1, "State not loaded: the ym2151's envelope volume is out of range" },
	{ "x68000", "op->mem_value", 0x7fffffff, -1, "State not loaded: the ym2151's operator output is out of range" },
	{ "x68000", "op->fb_out_curr", 0x7fffffff, -1, "State not loaded: the ym2151's operator output is out of range" },
	{ "x68000", "op->fb_out_prev", -0x7fffffff, -1, "State not loaded: the ym2151's operator output is out of range" },
	{ "x68000", "chip->lfp", 0x7fffffff, -1, "State not loaded: the ym2151's vibrato value is out of range" },
	{ "x68000", "chip->eg_timer_overflow", 0, -1, "State not loaded: the ym2151's envelope clock period does not match this machine" },
	{ "x68000", "chip->eg_timer_add", -1, -1, "State not loaded: the ym2151's envelope clock step does not match this machine" },
	{ "x68000", "chip->lfo_timer_add", 12345, -1, "State not loaded: the ym2151's LFO clock step does not match this machine" },
	{ "x68000", "chip->noise_f", -1, -1, "State not loaded: the ym2151's noise frequency is out of range" },
	// NR52's channel bits shifted a negative or wide value; shifts by negative or too
	// large counts; counters and products that overflowed
	{ "gameboy", "/0/snd", 2, 0, "State not loaded: the gb sound's channel on is out of range", 4 },
	{ "gameboy", "/3/snd", -1, 0, "State not loaded: the gb sound's channel on is out of range", 4 },
	{ "gameboy", "/1/snd", 0x7fffffff, 4, "State not loaded: the gb sound's length count is out of range", 4 },
	{ "gameboy", "/1/snd", -0x7fffffff, 7, "State not loaded: the gb sound's envelope volume is out of range", 4 },
	{ "gameboy", "/3/snd", 0x40000000, 8, "State not loaded: the gb sound's envelope direction is out of range", 4 },
	{ "gameboy", "/0/snd", 0x7fffffff, 10, "State not loaded: the gb sound's envelope count is out of range", 4 },
	{ "gameboy", "/0/snd", 32, 13, "State not loaded: the gb sound's sweep shift is out of range", 4 },
	{ "gameboy", "/0/snd", 0x7fffffff, 16, "State not loaded: the gb sound's sweep count is out of range", 4 },
	{ "gameboy", "/2/snd", -1, 17, "State not loaded: the gb sound's wave level is out of range", 4 },
	{ "gameboy", "vol_left", 0x01000000, -1, "State not loaded: the gb sound's left volume is out of range" },
	{ "gameboy", "vol_right", -1, -1, "State not loaded: the gb sound's right volume is out of range" },
	// the S-DSP: the pitch counter indexed the interpolation table far out;
	// levels, counters and samples multiplied, shifted and counted past 32 bits
	{ "snes", "voice_state[3].mixfrac", -0x1001, -1, "State not loaded: the snes dsp's pitch counter is out of range" },
	{ "snes", "voice_state[3].mixfrac", 0x8000, -1, "State not loaded: the snes dsp's pitch counter is out of range" },
	{ "snes", "voice_state[0].envx", 0x800, -1, "State not loaded: the snes dsp's envelope level is out of range" },
	{ "snes", "voice_state[1].envcnt", INT32_MIN, -1, "State not loaded: the snes dsp's envelope counter is out of range" },
	{ "snes", "spc700->noise_cnt", -1, -1, "State not loaded: the snes dsp's noise counter is out of range" },
	{ "snes", "spc700->noise_lev", 0x8000, -1, "State not loaded: the snes dsp's noise level is out of range" },
	{ "snes", "voice_state[2].header_cnt", -1, -1, "State not loaded: the snes dsp's block count is out of range" },
	{ "snes", "voice_state[4].smp1", 0x8000, -1, "State not loaded: the snes dsp's last sample is out of range" },
	{ "snes", "voice_state[6].smp2", INT32_MIN, -1, "State not loaded: the snes dsp's last sample is out of range" },
	{ "snes", "voice_state[5].on_cnt", -1, -1, "State not loaded: the snes dsp's key-on delay is out of range" },
	{ "snes", "spc700->echo_ptr", 0x7ffffffe, -1, "State not loaded: the snes dsp's echo position is out of range" },
	// the Apple drive's head position indexes its track; the spin is taken modulo its cycle; the track is sought by
	{ "apple2e", "floppy0/0/position", 0x1a00, -1, "State not loaded: the apple525's head position is out of range" },
	{ "apple2e", "floppy1/0/spin", INT32_MAX, -1, "State not loaded: the apple525's spin is out of range" },
	{ "apple2e", "floppy0/0/track", INT32_MIN, -1, "State not loaded: the apple525's track is out of range" },
	// the RAM's size is the length its users read and write
	{ "bw14", "druxram->size", 0x100000, -1, "State not loaded: the ram's size does not match this machine" },
	// the serial image's frame: a mask and shifts by the data bits, a loop over the stop bits
	{ "bw2", "serial->data_bits", 40, -1, "State not loaded: the serial port's data bits is out of range" },
	{ "bw2", "serial->stop_bits", 0x7fffffff, -1, "State not loaded: the serial port's stop bits is out of range" },
	{ "bw2", "serial->parity", 9, -1, "State not loaded: the serial port's parity is out of range" },
	{ "bw2", "serial->frame_bits", -1, -1, "State not loaded: the serial port's frame bits is out of range" },
	// the BW 12's lines shifted into the PIA's port A; the key bits read into it
	{ "bw14", "state->motor_on", -1, -1, "State not loaded: the bw12's motor line is out of range" },
	{ "bw14", "state->pit_out2", 2, -1, "State not loaded: the bw12's PIT output is out of range" },
	{ "bw14", "state->key_stb", 0x7fffffff, -1, "State not loaded: the bw12's key strobe is out of range" },
	{ "bw14", "state->key_sin", -1, -1, "State not loaded: the bw12's key data line is out of range" },
	{ "bw14", "state->key_data", 2, 4, "State not loaded: the bw12's key data is out of range" },
	{ "bw14", "state->fdcint", 0x10000, -1, "State not loaded: the bw12's floppy interrupt is out of range" },
	// counters stepped past 32 bits
	{ "cosmicos", "state->counter", INT32_MAX, -1, "State not loaded: the cosmicos's segment counter is out of range" },
	{ "amu880", "state->key_y", INT32_MAX, -1, "State not loaded: the amu880's keyboard row is out of range" },
	{ "mpf1", "state->m1", 6, -1, "State not loaded: the mpf1's step count is out of range" },
	// the FM-77AV's segment indexes the MMR's rows, the palette index its 4096 colours, the
	// character bank its ROM; the encoder's position and count its 12-byte buffer
	{ "fm77av", "state->mmr_segment", 8, -1, "State not loaded: the fm7's MMR segment is out of range" },
	{ "fm77av", "state->video.analog_index", 0x1000, -1, "State not loaded: the fm7's palette index is out of range" },
	{ "fm77av", "state->video.cg_bank", 4, -1, "State not loaded: the fm7's character bank is out of range" },
	{ "fm77av", "state->encoder_position", 13, -1, "State not loaded: the fm7's key encoder position is out of range" },
	{ "fm77av", "state->encoder_remaining", 4, -1, "State not loaded: the fm7's key encoder count is out of range" },
	// the NewBrain's interrupt lines shifted into its status bytes
	{ "newbrain", "state->pwrup", -1, -1, "State not loaded: the newbrain's power-up line is out of range" },
	{ "newbrain", "state->userint", 2, -1, "State not loaded: the newbrain's user interrupt is out of range" },
	{ "newbrain", "state->userint0", 0x7fffffff, -1, "State not loaded: the newbrain's user interrupt 0 is out of range" },
	{ "newbrain", "state->clkint", -1, -1, "State not loaded: the newbrain's clock interrupt is out of range" },
	{ "newbrain", "state->aciaint", 0x1000000, -1, "State not loaded: the newbrain's ACIA interrupt is out of range" },
	{ "newbrain", "state->copint", 0x7fffffff, -1, "State not loaded: the newbrain's COP interrupt is out of range" },
	// the cartridge window pointed past the program ROM
	{ "aes", "state->main_cpu_bank_address", 0x7ff00000, -1, "State not loaded: the neogeo's program bank is out of range" },
	{ "aes", "state->main_cpu_bank_address", 0x80000, -1, "State not loaded: the neogeo's program bank is out of range" },
	// lines of -1 shifted left into the status bytes read back
	{ "pc8500", "state->rtc_data", -1, -1, "State not loaded: the pc8401a's clock data line is out of range" },
	{ "pc8500", "state->rtc_tp", 0x40000000, -1, "State not loaded: the pc8401a's clock pulse line is out of range" },
	{ "prof80", "state->fdc_index", -1, -1, "State not loaded: the prof80's floppy index line is out of range" },
	{ "prof80g21", "state->lps", 2, -1, "State not loaded: the prof80's LPS line is out of range" },
	{ "ql", "state->comdata", -1, -1, "State not loaded: the ql's COMDATA line is out of range" },
	{ "xerox820", "state->pio_brdy", -1, -1, "State not loaded: the xerox820's PIO ready line is out of range" },
	{ "xerox820", "state->_8n5", 0x10000000, -1, "State not loaded: the xerox820's 8-inch drive line is out of range" },
	{ "xerox820", "state->dsdd", -1, -1, "State not loaded: the xerox820's double density line is out of range" },
	// the GRIP's video page shifted past 32 bits
	{ "prof80g21", "state->page", 0x7fffffff, -1, "State not loaded: the prof80's video page is out of range" },
	// a key latch that shifts the key lines by 32 and more, a row past the
	// twelve read, a column count stepped past 32 bits
	{ "studio2", "state->keylatch", 200, -1, "State not loaded: the studio2's key latch is out of range" },
	{ "vip", "state->keylatch", -1, -1, "State not loaded: the vip's key latch is out of range" },
	{ "kontiki", "state->keylatch", 12, -1, "State not loaded: the tiki100's keyboard row is out of range" },
	{ "vcs80", "state->keylatch", 0x7fffffff, -1, "State not loaded: the vcs80's key column is out of range" },
	// the ACIA's bit counts counted down past 32 bits and shifted by a negative bit
	{ "apple3", "acia6551->tx_bits", -0x7fffffff - 1, -1, "State not loaded: the 6551 ACIA's transmit bit count is out of range" },
	{ "apple3", "acia6551->tx_clocks", 0x7fffffff, -1, "State not loaded: the 6551 ACIA's transmit clock is out of range" },
	{ "apple3", "acia6551->rx.clocks", -0x7fffffff - 1, -1, "State not loaded: the 6551 ACIA's receive clock is out of range" },
	{ "apple3", "acia6551->rx.bit", -5, -1, "State not loaded: the 6551 ACIA's receive bit is out of range" },
	// the blitter's shifts by 32 and more
	{ "a500n", "amiga_blit/0/ash", 40, -1, "State not loaded: the amiga blitter's A shift is out of range" },
	{ "a500n", "amiga_blit/0/bsh", -1, -1, "State not loaded: the amiga blitter's B shift is out of range" },
	// the ADB's command bytes written before their buffer, positions and the
	// sound GLU's address stepped past 32 bits
	{ "apple2gs", "adb_command_pos", -5, -1, "State not loaded: the apple2gs ADB's command position is out of range" },
	{ "apple2gs", "adb_response_pos", 0x7fffffff, -1, "State not loaded: the apple2gs ADB's response position is out of range" },
	{ "apple2gs", "sndglu_addr", 0x7fffffff, -1, "State not loaded: the apple2gs sound GLU's address is out of range" },
	// the ST's keyboard line shifted into the IKBD's port; counters stepped past 32 bits
	{ "atarist", "state->ikbd_tx", -1, -1, "State not loaded: the atarist's keyboard transmit line is out of range" },
	{ "atarist", "state->fdc_dmabytes", -0x7fffffff - 1, -1, "State not loaded: the atarist's DMA byte count is out of range" },
	{ "atariste", "state->mw_shift", 0x7fffffff, -1, "State not loaded: the atarist's microwire shift is out of range" },
	// the drive's address shifted into the VIA's port; the bit count stepped past 32 bits
	{ "c64", "c1541->address", -1, -1, "State not loaded: the c1541's drive address does not match this machine" },
	{ "c64", "c1541->bit_count", 0x7fffffff, -1, "State not loaded: the c1541's bit count is out of range" },
	{ "c128", "c1571->address", 5, -1, "State not loaded: the c1571's drive address does not match this machine" },
	{ "c128", "c1571->bit_count", 0x7fffffff, -1, "State not loaded: the c1571's bit count is out of range" },
	// the floppy interrupt shifted into the PIO's port B
	{ "abc800m", "conkort->fdc_irq", -1, -1, "State not loaded: the conkort's floppy interrupt is out of range" },
	// the ATAPI data pointer wrote before its buffer; the data-out count read past it; a
	// transfer length of 2^31 read a million sectors in one step
	{ "dc", "atapi_data_ptr", -4, -1, "State not loaded: the gdrom's data pointer is out of range" },
	{ "dc", "atapi_cdata_wait", 0x100000, -1, "State not loaded: the gdrom's data-out count is out of range" },
	{ "dc", "atapi_xferlen", 0x7fffffff, -1, "State not loaded: the gdrom's transfer length is out of range" },
	// the divider shifted by 200; the serial count stepped past 32 bits
	{ "gameboy", "gb_machine_state.timer_shift", 200, -1, "State not loaded: the gb's timer shift is out of range" },
	{ "gameboy", "gb_machine_state.serial_bits_left", -0x7fffffff - 1, -1,
	  "State not loaded: the gb's serial bits left is out of range" },
	// the parameters, the sector buffer's offset and lengths past their arrays
	{ "bbcb", "fdc->params_needed", 200, -1, "State not loaded: the i8271's parameter count is out of range" },
	{ "bbcb", "fdc->offset", 0x10000, -1, "State not loaded: the i8271's buffer offset is out of range" },
	{ "bbcb", "fdc->length", 0x7fffffff, -1, "State not loaded: the i8271's transfer length is out of range" },
	{ "bbcb", "fdc->stored", -1, -1, "State not loaded: the i8271's stored length is out of range" },
	// the IDE buffer's end, the SCSI target, command and buffer positions past their arrays
	{ "bebox", "ide->buffer_end", 0xffff, -1, "State not loaded: the ide controller's buffer end is out of range" },
	{ "bebox", "lsi53c810/0/target", 100, -1, "State not loaded: the lsi53c810's target is out of range" },
	{ "bebox", "lsi53c810/0/command_length", 200, -1, "State not loaded: the lsi53c810's command length is out of range" },
	{ "bebox", "lsi53c810/0/buffer_len", 0x10000, -1, "State not loaded: the lsi53c810's buffer length is out of range" },
	{ "bebox", "lsi53c810/0/buffer_pos", -1, -1, "State not loaded: the lsi53c810's buffer position is out of range" },
	{ "bebox", "lsi53c810/0/phase", 1, -1, "State not loaded: the lsi53c810's buffer position is out of range" },
	{ "macplus", "ncr5380.target", 100, -1, "State not loaded: the ncr5380's target is out of range" },
	{ "macplus", "ncr5380.command_pos", 200, -1, "State not loaded: the ncr5380's command position is out of range" },
	{ "macplus", "ncr5380.command_length", 200, -1, "State not loaded: the ncr5380's command length is out of range" },
	{ "macplus", "ncr5380.buffer_len", 0x10000, -1, "State not loaded: the ncr5380's buffer length is out of range" },
	{ "macplus", "ncr5380.buffer_pos", -1, -1, "State not loaded: the ncr5380's buffer position is out of range" },
	{ "macplus", "ncr5380.phase", 3, -1, "State not loaded: the ncr5380's buffer position is out of range" },
	{ "macplus", "ncr5380.remaining", -0x7fffffff - 1, -1, "State not loaded: the ncr5380's remaining count is out of range" },
	// the UART's FIFO heads and counts past their 16 bytes; the DMA channel indexes its 4 pages
	{ "ibm5150", "ins8250->rx_head", 200, -1, "State not loaded: the ins8250's receive FIFO head is out of range" },
	{ "ibm5150", "ins8250->tx_head", 16, -1, "State not loaded: the ins8250's transmit FIFO head is out of range" },
	{ "ibm5150", "ins8250->rx_count", 17, -1, "State not loaded: the ins8250's receive FIFO count is out of range" },
	{ "ibm5150", "ins8250->tx_count", 255, -1, "State not loaded: the ins8250's transmit FIFO count is out of range" },
	{ "ibm5150", "state->active_dma_channel", 4, -1, "State not loaded: the pc's DMA channel is out of range" },
	// a level of 3 reached the keyboard's line as a pulse, a fatal stop
	{ "ibm5150", "state->keyboard_clock_line", 3, -1, "State not loaded: the pc's keyboard clock line is out of range" },
	// the floppy data index and size past the track buffer
	{ "to7", "mc6843/0/data_idx", 0x10000, -1, "State not loaded: the mc6843's data index is out of range" },
	{ "to7", "mc6843/0/data_size", 0x7fffffff, -1, "State not loaded: the mc6843's data size is out of range" },
	// a FIFO count before the FIFO; the bit count stepped past 32 bits
	{ "victor9k", "/0/fifo_count", -2, -1, "State not loaded: the mc6852's FIFO count is out of range" },
	{ "victor9k", "/0/shift_bits", -0x7fffffff - 1, -1, "State not loaded: the mc6852's shift bits is out of range" },
	// the USART's counts stepped past 32 bits; the received bit shifted by a negative count
	{ "pc8001", "msm8251->tx_bits", -0x7fffffff - 1, -1, "State not loaded: the msm8251's transmit bit count is out of range" },
	{ "pc8001", "msm8251->tx_clocks", 0x7fffffff, -1, "State not loaded: the msm8251's transmit clock is out of range" },
	{ "pc8001", "msm8251->rx.clocks", -0x7fffffff - 1, -1, "State not loaded: the msm8251's receive clock is out of range" },
	{ "pc8001", "msm8251->rx.bit", -5, -1, "State not loaded: the msm8251's receive bit is out of range" },
	// the $6000 window pointed past the program ROM
	{ "nes", "mid_prg_bank", 10000, -1, "State not loaded: the nes's $6000 program bank is out of range" },
	// the clock's word address indexed its 16 registers; a bit count past 8 shifted by a negative count
	{ "cybikov1", "pcf8593->pos", 16, -1, "State not loaded: the pcf8593's word address is out of range" },
	{ "cybikov1", "pcf8593->bits", 9, -1, "State not loaded: the pcf8593's bit count is out of range" },
	// the beam's dot divided by a multiplier of 0; the VRAM remap shifted by 32; the mouse's
	// speed stepped past 32 bits; the work RAM port past its 128 KB
	{ "snes", "state->htmult", 0, -1, "State not loaded: the snes's dot multiplier is out of range" },
	{ "snes", "state->vram_fgr_shift", 32, -1, "State not loaded: the snes's VRAM remap shift is out of range" },
	{ "snes", "state->mouse[i].speed", 0x7fffffff, -1, "State not loaded: the snes mouse's speed is out of range" },
	{ "snes", "state->wram_address", 0x20000, -1, "State not loaded: the snes's work RAM address is out of range" },
	// an EEPROM step of no protocol state never moved again
	{ "t1000hx", "tandy.eeprom_state", 50, -1, "State not loaded: the tandy1000's EEPROM step is out of range" },
	// the cursor wrote past the screen's rows and columns
	{ "al8800bt", "terminal->x", 80, -1, "State not loaded: the terminal's cursor column is out of range" },
	{ "al8800bt", "terminal->y", -1, -1, "State not loaded: the terminal's cursor row is out of range" },
	// the command, result and interrupt queue positions past their arrays; a unit past
	// the four drives' timers; a step rate past 15 armed a negative time; the data
	// position past the sector buffer
	{ "cpc6128", "upd765->command_count", 9, -1, "State not loaded: the upd765's command byte count is out of range" },
	{ "cpc6128", "upd765->command_length", 10, -1, "State not loaded: the upd765's command length is out of range" },
	{ "cpc6128", "upd765->result_pos", 8, -1, "State not loaded: the upd765's result position is out of range" },
	{ "cpc6128", "upd765->result_count", 8, -1, "State not loaded: the upd765's result count is out of range" },
	{ "cpc6128", "upd765->pending_count", 9, -1, "State not loaded: the upd765's interrupt queue count is out of range" },
	{ "cpc6128", "upd765->chrn", 4, 0, "State not loaded: the upd765's drive unit is out of range" },
	{ "cpc6128", "upd765->chrn", 2, 1, "State not loaded: the upd765's head is out of range" },
	{ "cpc6128", "upd765->srt", 16, -1, "State not loaded: the upd765's step rate is out of range" },
	{ "cpc6128", "upd765->data_pos", 0x4001, -1, "State not loaded: the upd765's data position is out of range" },
	{ "cpc6128", "upd765->data_len", -1, -1, "State not loaded: the upd765's data length is out of range" },
	// a border pen past the 16 colours
	{ "apple2gs", "apple2gs_bordercolor", 16, -1, "State not loaded: the apple2gs's border colour is out of range" },
	// a destination add of 0 never counted the next transfer down
	{ "saturn", "scu_dma1/0/level", 0, 4, "State not loaded: the scu_dma1 level's destination add is out of range" },
	// the floppy controllers' positions and sizes read and wrote past their track buffers
	{ "to7", "thmfc1->data_idx", 82433, -1, "State not loaded: the cd90351's data index is out of range" },
	{ "to7", "thmfc1->data_size", 82433, -1, "State not loaded: the cd90351's data size is out of range" },
	{ "to7", "thmfc1->data_raw_idx", -1, -1, "State not loaded: the cd90351's raw track position is out of range" },
	{ "to7", "thmfc1->data_raw_size", 0x100000, -1, "State not loaded: the cd90351's raw track size is out of range" },
	{ "to7", "to7qdd->data_idx", 82433, -1, "State not loaded: the qdd's data position is out of range" },
	{ "to7", "to7qdd->start_idx", -1, -1, "State not loaded: the qdd's block start is out of range" },
	{ "to7", "to7qdd->data_size", 0x100000, -1, "State not loaded: the qdd's data size is out of range" },
	// the DOC's table size and resolution index its masks and shifts, the oscillator
	// count its 32 oscillators; a frame rate past its top fired the key-on timer for ever
	{ "apple2gs", "chip->oscillators[osc].wavetblsize", 8, -1, "State not loaded: the es5503's table size is out of range" },
	{ "apple2gs", "chip->oscillators[osc].resolution", 200, -1, "State not loaded: the es5503's resolution is out of range" },
	{ "apple2gs", "chip->last_osc", 32, -1, "State not loaded: the es5503's oscillator count is out of range" },
	{ "apple2gs", "chip->stream_rate", -1, -1, "State not loaded: the es5503's frame rate is out of range" },
	// the ADPCM step indexed its difference table, the signal and volume overflowed,
	// a nibble shift of 200, a divider of 0 divided the clock
	{ "x68000", "info->step", 49, -1, "State not loaded: the okim6258's step is out of range" },
	{ "x68000", "info->signal", 0x7fffffff, -1, "State not loaded: the okim6258's signal is out of range" },
	{ "x68000", "info->nibble_shift", 200, -1, "State not loaded: the okim6258's nibble shift is out of range" },
	{ "x68000", "info->divider", 0, -1, "State not loaded: the okim6258's divider is out of range" },
	{ "sfzch", "voice->adpcm.step", -1, -1, "State not loaded: the okim6295's step is out of range" },
	{ "sfzch", "voice->adpcm.signal", 0x7fffffff, -1, "State not loaded: the okim6295's signal is out of range" },
	{ "sfzch", "voice->volume", 0x80000000, -1, "State not loaded: the okim6295's volume is out of range" },
	{ "sfzch", "info->command", 128, -1, "State not loaded: the okim6295's phrase is out of range" },
	// the VIC's tone and noise positions indexed their tables past their periods, a period of 0
	// divided; the beam and the edges summed past 32 bits, a pen past the 16 colours
	{ "vic20", "mos6560->tone1samples", 0, -1, "State not loaded: the mos6560's tone period is out of range" },
	{ "vic20", "mos6560->tone2pos", -1, -1, "State not loaded: the mos6560's tone position is out of range" },
	{ "vic20", "mos6560->noisepos", -100, -1, "State not loaded: the mos6560's noise position is out of range" },
	{ "vic20", "mos6560->rasterline", 0x7fffffff, -1, "State not loaded: the mos6560's raster line is out of range" },
	{ "vic20", "mos6560->xpos", 0x7ffffff0, -1, "State not loaded: the mos6560's left edge is out of range" },
	{ "vic20", "mos6560->charheight", 0x10000000, -1, "State not loaded: the mos6560's character height is out of range" },
	{ "vic20", "mos6560->multi", 0xffff, 2, "State not loaded: the mos6560's pen is out of range" },
	// the Q-Sound's gains, position and phase summed and multiplied past 32 bits
	{ "wofch", "chip->channel[i].vol", 0x7fffffff, -1, "State not loaded: the qsound's volume is out of range" },
	{ "wofch", "chip->channel[i].lvol", 0x10000, -1, "State not loaded: the qsound's pan gain is out of range" },
	{ "wofch", "chip->channel[i].address", 0x7fffffff, -1, "State not loaded: the qsound's address is out of range" },
	{ "wofch", "chip->channel[i].offset", 0x7fffffff, -1, "State not loaded: the qsound's phase is out of range" },
	{ "wofch", "chip->channel[i].lastdt", 0x1000000, -1, "State not loaded: the qsound's sample is out of range" },
	// the top border taken from the row drawn overflowed
	{ "coco3", "video->top_border_scanlines", 0x80000000, -1, "State not loaded: the coco3's top border is out of range" },
	// shades and palettes are pens past the palette; the tile line indexed the map past its rows;
	// the sprite and scroll cycles armed the line timer at a negative time
	{ "gameboy", "gb_lcd.bg_shades", 4, 0, "State not loaded: the gb lcd's background shades is out of range" },
	{ "gameboy", "gb_lcd.obj0_shades", 255, 3, "State not loaded: the gb lcd's object 0 shades is out of range" },
	{ "gameboy", "gb_lcd.obj1_shades", 4, 1, "State not loaded: the gb lcd's object 1 shades is out of range" },
	{ "gbcolor", "gb_lcd.cgb_bg_pal", 0x8000, 3, "State not loaded: the gb lcd's background palette is out of range" },
	{ "gbcolor", "gb_lcd.cgb_obj_pal", 0xffff, -1, "State not loaded: the gb lcd's object palette is out of range" },
	{ "supergb", "sgb_pal", 0x8000, 1, "State not loaded: the sgb's palette is out of range" },
	{ "gameboy", "gb_lcd.layer.bgline", 256, -1, "State not loaded: the gb lcd's tile line is out of range" },
	{ "gameboy", "gb_lcd.sprite_cycles", 0x7fffffff, -1, "State not loaded: the gb lcd's sprite cycles is out of range" },
	{ "gameboy", "gb_lcd.scx_adjust", -1, -1, "State not loaded: the gb lcd's scroll adjustment is out of range" },
	// the frame's loops ran for characters and lines by the billion; a dot count shifted past the byte
	{ "tandy200", "hd61830->hn", 0x7fffffff, -1, "State not loaded: the hd61830's characters per line is out of range" },
	{ "tandy200", "hd61830->nx", 129, -1, "State not loaded: the hd61830's lines is out of range" },
	{ "tandy200", "hd61830->hp", 9, -1, "State not loaded: the hd61830's dots per character is out of range" },
	// the next start configured a screen of gigabytes
	{ "radio86", "i8275->chars_per_row", 128, -1, "State not loaded: the i8275's characters per row is out of range" },
	{ "radio86", "i8275->rows_per_frame", 64, -1, "State not loaded: the i8275's rows per frame is out of range" },
	{ "radio86", "i8275->lines_per_row", 255, -1, "State not loaded: the i8275's lines per row is out of range" },
	{ "radio86", "i8275->rows_type", 2, -1, "State not loaded: the i8275's row type is out of range" },
	// a blit under way divided by its pixels per phrase, shifted by its bits per pixel and
	// summed its gouraud step past 32 bits
	{ "jaguar", "jaguar_blit/a1/0/depth", 6, -1, "State not loaded: the jaguar blitter's pixel depth is out of range" },
	{ "jaguar", "jaguar_blit/a1/0/bpp", 3, -1, "State not loaded: the jaguar blitter's pixel size is out of range" },
	{ "jaguar", "jaguar_blit/a2/0/ppp", 5, -1, "State not loaded: the jaguar blitter's pixel size is out of range" },
	{ "jaguar", "jaguar_blit/a2/0/pitch", 5, -1, "State not loaded: the jaguar blitter's pitch is out of range" },
	{ "jaguar", "jaguar_blit/a1/0/width", 0x7fffffff, -1, "State not loaded: the jaguar blitter's width is out of range" },
	{ "jaguar", "jaguar_blit/0/gouraud", 1000, -1, "State not loaded: the jaguar blitter's gouraud step is out of range" },
	// a line of -1 shifted left into the port read
	{ "newbrain", "state->tvcnsl", -1, -1, "State not loaded: the newbrain's TV console line is out of range" },
	// the register address indexed the 32 write-once flags
	{ "pc1512", "pc1512.mc6845_address", 32, -1, "State not loaded: the pc1512's CRTC register address is out of range" },
	// the palette base and registers are pens of the 32 colours
	{ "t1000hx", "t1t.palette_base", 17, -1, "State not loaded: the t1t's palette base is out of range" },
	{ "ibmpcjr", "t1t.reg", 16, 20, "State not loaded: the t1t's palette registers is out of range" },
	// a mode the CPU has not: its next state could not be loaded
	{ "pecom64", "state->cdp1802_mode", 4, -1, "State not loaded: the pecom's CPU mode is out of range" },
	// the framebuffers are two; the local origin summed with a vertex past 32 bits
	{ "saturn", "stv_vdp1_current_display_framebuffer", 2, -1, "State not loaded: the vdp1's display framebuffer is out of range" },
	{ "saturn", "stv_vdp1_current_draw_framebuffer", 0xffffffff, -1, "State not loaded: the vdp1's draw framebuffer is out of range" },
	{ "saturn", "stvvdp1_local_x", 0x7fffffff, -1, "State not loaded: the vdp1's local x is out of range" },
	{ "saturn", "stvvdp1_local_y", -32769, -1, "State not loaded: the vdp1's local y is out of range" },
	// a tile size past 1 shifted the tile width to 0: the line's loop never ended
	{ "snes", "snes_ppu.layer[i].tile_size", 2, -1, "State not loaded: the snes ppu's tile size is out of range" },
	// the FLASH frame counted past 32 bits
	{ "spectrum", "video/0/frame_number", 0x7fffffff, -1, "State not loaded: the spectrum's FLASH frame is out of range" },
	{ "spectrum", "video/0/frame_number", -1, -1, "State not loaded: the spectrum's FLASH frame is out of range" },
	// the display's words counted a billion a line; the sync and porch widths armed the timers
	// at lines and dots past 32 bits
	{ "mm1m6", "upd7220->aw", 0x7fffffff, -1, "State not loaded: the upd7220's active words is out of range" },
	{ "mm1m6", "upd7220->al", 1024, -1, "State not loaded: the upd7220's active lines is out of range" },
	{ "mm1m6", "upd7220->vs", -1, -1, "State not loaded: the upd7220's vertical sync is out of range" },
	{ "mm1m6", "upd7220->hs", 0x7fffffff, -1, "State not loaded: the upd7220's horizontal sync is out of range" },
	{ "mm1m6", "upd7220->hfp", 66, -1, "State not loaded: the upd7220's horizontal front porch is out of range" },
	{ "mm1m6", "upd7220->hbp", -2, -1, "State not loaded: the upd7220's horizontal back porch is out of range" },
	{ "mm1m6", "upd7220->vfp", 64, -1, "State not loaded: the upd7220's vertical front porch is out of range" },
	{ "mm1m6", "upd7220->vbp", 0x7fffffff, -1, "State not loaded: the upd7220's vertical back porch is out of range" },
	// the line drawn and the background's last point are rows and columns of the bitmap;
	// the sync count stepped below -2^31
	{ "zx81", "ula_scanline", -1, -1, "State not loaded: the zx's scanline is out of range" },
	{ "zx81", "bkgnd_last_y", 100000, -1, "State not loaded: the zx's background line is out of range" },
	{ "zx81", "bkgnd_last_x", -5, -1, "State not loaded: the zx's background column is out of range" },
	{ "zx81", "ula_frame_vsync", -0x7fffffff - 1, -1, "State not loaded: the zx's sync count is out of range" },
	// a shift past the three words' 48 never came round again
	{ "atarist", "state->shifter_shift", 48, -1, "State not loaded: the atarist shifter's shift count is out of range" },
	// a prescaler shift of 64 and more shifted the count past 64 bits; a timer start
	// before 0 or past a second's attoseconds overflowed the time between
	{ "kim1", "miot_u2/0/m->shift", 64, -1, "State not loaded: the mos6530's timer prescaler is out of range" },
	{ "kim1", "miot_u2/0/m->shift", 5, -1, "State not loaded: the mos6530's timer prescaler is out of range" },
	{ "kim1", "miot_u2/0/m->start_a", INT64_MIN, -1, "State not loaded: the mos6530's timer start is out of range" },
	{ "a2600", "riot/0/r->shift", 200, -1, "State not loaded: the riot6532's timer prescaler is out of range" },
	{ "a2600", "riot/0/r->start_s", -1, -1, "State not loaded: the riot6532's timer start is out of range" },
	// a mode of none of the six; an update time past the scheduler's, or before it
	// by any value of the 32-bit seconds
	{ "ibm5150", "pit8253/0/c->mode", 6, -1, "State not loaded: the pit8253's counter mode is out of range" },
	{ "ibm5150", "pit8253/1/c->last_seconds", -0x7fffffff - 1, -1, "State not loaded: the pit8253's update time is out of range" },
	{ "ibm5150", "pit8253/2/c->last_seconds", 5, -1, "State not loaded: the pit8253's update time is out of range" },
	{ "ibm5150", "pit8253/0/c->ce", 0x7fffffff, -1, "State not loaded: the pit8253's count is out of range" },
	{ "ibm5150", "pit8253/0/c->half_left", 32769, -1, "State not loaded: the pit8253's half period count is out of range" },
	// the register address indexed the 64 registers, the page the 4 KB of RAM
	{ "ti99_4a", "ide_rtc/0/r->cur_reg", 64, -1, "State not loaded: the rtc65271's register address is out of range" },
	{ "ti99_4a", "ide_rtc/0/r->xram_page", 128, -1, "State not loaded: the rtc65271's extended RAM page is out of range" },
	// the timers' starts overflowed the time between; a shift count past 8 shifted on
	// for 248 bits before its interrupt
	{ "bbcb", "via6522_0/0/v->t1_base_a", INT64_MIN, -1, "State not loaded: the via6522's timer 1 start is out of range" },
	{ "bbcb", "via6522_1/0/v->t2_base_s", -5, -1, "State not loaded: the via6522's timer 2 start is out of range" },
	{ "bbcb", "via6522_0/0/v->shift_count", 9, -1, "State not loaded: the via6522's shift count is out of range" },
	// a received character was stored past the three-byte FIFO
	{ "rs128", "z80dart/0/c->fifo_count", 4, -1, "State not loaded: the z80dart's receive FIFO count is out of range" },
	// the announced bytes named registers past the 20 and were read past their 8; the
	// read sequence was read past its 7
	{ "trs80m2", "u20/0/d->follow", 20, 0, "State not loaded: the z80dma's announced register is out of range" },
	{ "trs80m2", "u20/0/d->follow_count", 8, -1, "State not loaded: the z80dma's announced byte count is out of range" },
	{ "trs80m2", "u20/0/d->follow_next", 200, -1, "State not loaded: the z80dma's next announced byte is out of range" },
	{ "trs80m2", "u20/0/d->read_count", 200, -1, "State not loaded: the z80dma's read sequence length is out of range" },
	{ "trs80m2", "u20/0/d->read_next", 7, -1, "State not loaded: the z80dma's read sequence position is out of range" },
	// a noise clock past 64 made a negative run and wrote past the sample buffer
	{ "astrocde", "chip->noise_clock", 100, -1, "State not loaded: the astrocade's noise clock is out of range" },
	// a latch of -1 divided the tone's clock by 0
	{ "vip", "cdp1863->latch", -1, -1, "State not loaded: the cdp1863's tone latch is out of range" },
	{ "tmc2000e", "cdp1864->latch", -1, -1, "State not loaded: the cdp1864's tone latch is out of range" },
	// a frequency shift past 8 divided by 0; the background's pen past the palette
	{ "comx35n", "cdp1869->tonefreq", 9, -1, "State not loaded: the cdp1869's tone frequency is out of range" },
	{ "comx35n", "cdp1869->toneamp", 16, -1, "State not loaded: the cdp1869's tone amplitude is out of range" },
	{ "comx35n", "cdp1869->bkg", 8, -1, "State not loaded: the cdp1869's background colour is out of range" },
	// the ring's positions read and wrote outside its 32768 samples
	{ "cdimono1", "info->bufin", 32768, -1, "State not loaded: the dmadac's write position is out of range" },
	{ "cdimono1", "info->bufout", -1, -1, "State not loaded: the dmadac's read position is out of range" },
	// serial chips: a received bit count shifted the line by 32 and more, a word
	// length counted the shifts, a frame's halves shifted the frame past its bits
	{ "bbcb", "a->rx_bits", 9, -1, "State not loaded: the acia6850's received bit count is out of range" },
	{ "atarist", "m->rx_bits", 12, -1, "State not loaded: the mc68901's received bit count is out of range" },
	{ "nascom1", "hd6402/0/c->bits", 40, -1, "State not loaded: the ay31015's word length is out of range" },
	{ "nascom1", "hd6402/0/c->tx_halves", 255, -1, "State not loaded: the ay31015's frame length is out of range" },
	// FIFO and buffer positions past their arrays: the DUART's receive FIFO, the
	// ADLC's frame and ring, the keyboard controller's key queue
	{ "esq1", "ch.fifo_count", 4, -1, "State not loaded: the duart68681's receive FIFO count is out of range" },
	{ "to7", "mc6854/0/c->tx_length", -1, -1, "State not loaded: the mc6854's transmit frame length is out of range" },
	{ "to7", "mc6854/0/c->rx_head", 0x10000, -1, "State not loaded: the mc6854's receive FIFO head is out of range" },
	{ "to7", "mc6854/0/c->rx_count", -1, -1, "State not loaded: the mc6854's receive FIFO count is out of range" },
	{ "ibm5170", "kbdc8042/0/queue_head", 32, -1, "State not loaded: the kbdc8042's key queue head is out of range" },
	{ "ibm5170", "kbdc8042/0/queue_count", 33, -1, "State not loaded: the kbdc8042's key queue count is out of range" },
	// register and memory indexes past their arrays: the RTC's 128 bytes, the
	// serial EEPROMs' command buffer, address and page
	{ "ibm5170", "mc146818/0/index", 128, -1, "State not loaded: the mc146818's register index is out of range" },
	{ "jaguar", "chip->serial_count", -1, -1, "State not loaded: the eeprom's command bit count is out of range" },
	{ "pokemini", "i2cmem/0/pointer", 0x7fffffff, -1, "State not loaded: the i2cmem's address is out of range" },
	{ "pokemini", "i2cmem/0/page_base", 0x7fffffff, -1, "State not loaded: the i2cmem's page is out of range" },
	// a phase that is none of the four: the EEPROM took no clock again
	{ "nimbus", "chip->phase", 4, -1, "State not loaded: the er59256's command phase is out of range" },
	// saved times subtracted from now past 64 bits; a clock's seconds stepped past them
	{ "ibm5170", "mc146818/0/update_attos", -1, -1, "State not loaded: the mc146818's update time is out of range" },
	{ "to7", "c->start_a", -1, -1, "State not loaded: the mc6846's counter start is out of range" },
	{ "c64", "t->base_a", -1, -1, "State not loaded: the 6526 CIA timer's base is out of range" },
	{ "abc806", "c->seconds", 0x7fffffffffffffff, -1, "State not loaded: the e0516's time is out of range" },
	// a DMA channel's period of 0 moved one byte and stopped; one shorter than the clocks fired for ever
	{ "x68000", "d->clock", 0, -1, "State not loaded: the hd63450's channel period is out of range" },
	// the memory card's number names the file it is written back to at exit
	{ "aes", "state->memcard_inserted", 5000, -1, "State not loaded: the inserted memory card is out of range" },
	// the CRTC's registers past their widths: row addresses past the character ROM's
	// lines, a frame multiplied past 64 bits; a clock past 32 bits made a frame of no time
	{ "bw14", "mc6845->max_ras_addr", 0xff, -1, "State not loaded: the mc6845's maximum raster address is out of range" },
	{ "bw14", "mc6845->vert_char_total", 0xff, -1, "State not loaded: the mc6845's vertical total is out of range" },
	{ "bw14", "mc6845->disp_start_addr", 0xffff, -1, "State not loaded: the mc6845's start address is out of range" },
	{ "bw14", "mc6845->clock", -1, -1, "State not loaded: the mc6845's clock is out of range" },
	// the VIC-III's frame drawn for 2^31 lines, a window edge that put a line before its
	// records, pens and pixels past the palette, a sprite's position summed past 32 bits
	{ "c65", "vic3->lines", 0, -1, "State not loaded: the vic3's lines per frame does not match this machine" },
	{ "c65", "vic3->lastline", -0x7fffffff - 1, -1, "State not loaded: the vic3's last line drawn is out of range" },
	{ "c65", "vic3->rasterline", 0x7fffffff, -1, "State not loaded: the vic3's raster line is out of range" },
	{ "c65", "vic3->y_begin", -100, -1, "State not loaded: the vic3's display window is out of range" },
	{ "c65", "vic3->x_begin", 0x7fffffff, -1, "State not loaded: the vic3's display window is out of range" },
	{ "c65", "vic3->colors", 0xffff, 0, "State not loaded: the vic3's colours is out of range" },
	{ "c65", "vic3->bitmap", 0xffff, 1000, "State not loaded: the vic3's picture is out of range" },
	// a saved picture's pixels are pens: one past the palette read past it when drawn
	{ "nes", "ppu2c0x->bitmap", 0x1000, 20000, "State not loaded: the ppu2c0x's picture is out of range" },
	{ "c64", "vic2->bitmap", 0xffff, 20000, "State not loaded: the vic2's picture is out of range" },
	{ "studio2", "cdp1861->bitmap", 0xffff, 2000, "State not loaded: the cdp1861's picture is out of range" },
	{ "vic20", "mos6560->bitmap", 0xffff, 20000, "State not loaded: the mos6560's picture is out of range" },
	{ "plus4", "ted7360->bitmap", 0xffff, 20000, "State not loaded: the ted7360's picture is out of range" },
	{ "a2600", "frame_buffer", 0xffff, 20000, "State not loaded: the tia_video's picture is out of range" },
	{ "c65", "/3/vic3->sprites[i].x", 0x7fffffff, -1, "State not loaded: the vic3's sprite position is out of range" },
	// a CPU's clock of 0 divided the H8's timer counts by it
	{ "cybikov1", "classdata->clock", 0, -1, "State not loaded: the maincpu CPU's clock is out of range" },
	// the key code read the detune and rate rows past their ends; the latched block shifted the
	// frequency by a negative count; timer A's count, the envelope volume and phase steps
	// overflowed; the envelope clock counted 87,000 ticks off in one sample
	{ "pc8801fa", "CH->kcode", 32, -1, "State not loaded: the opn's key code is out of range" },
	{ "pc8801fa", "OPN.SL3.kcode", 255, 1, "State not loaded: the opn's key code is out of range" },
	{ "fmtowns", "F2612->OPN.SL3.kcode", 32, 2, "State not loaded: the opn's key code is out of range" },
	{ "pc8801fa", "ST->fn_h", 0x40, -1, "State not loaded: the opn's frequency latch is out of range" },
	{ "fmtowns", "OPN.SL3.fn_h", 0xff, -1, "State not loaded: the opn's frequency latch is out of range" },
	{ "pc8801fa", "CH->fc", 0x7fffffff, -1, "State not loaded: the opn's frequency is out of range" },
	{ "pc8801fa", "SLOT->volume", -0x7fffffff - 1, -1, "State not loaded: the opn's envelope volume is out of range" },
	{ "fmtowns", "ST->TA", -0x7fffffff - 1, -1, "State not loaded: the opn's timer A period is out of range" },
	{ "pc8801fa", "OPN.eg_accum", 0xffffffff, -1, "State not loaded: the opn's envelope clock is out of range" },
	// the ADPCM-A step read the difference table far out, the sample overflowed, a phase of
	// 65,535 nibbles was decoded in one sample
	{ "aes", "adpcm->adpcm_step", 0x7fffffff, -1, "State not loaded: the opn's ADPCM-A step is out of range" },
	{ "aes", "adpcm->adpcm_acc", 0x7fffffff, -1, "State not loaded: the opn's ADPCM-A sample is out of range" },
	{ "aes", "adpcm->now_step", 0xffffffff, -1, "State not loaded: the opn's ADPCM-A phase is out of range" },
	// a divisor of 0 made an event each clock for ever; counts counted down past 32 bits; a
	// sample position of billions of events; a clock base past its two multiplied the divisor
	// past 32 bits; a timer re-armed at its loaded period of 2 attoseconds
	{ "a800xl", "chip->divisor", 0, 0, "State not loaded: the pokey's channel divisor is out of range" },
	{ "a7800", "chip->counter", -0x7fffffff - 1, 3, "State not loaded: the pokey's channel counter is out of range" },
	{ "a800xl", "chip->samplepos_whole", 0xffffffff, -1, "State not loaded: the pokey's sample position is out of range" },
	{ "a800xl", "chip->clockmult", 0x7fffffff, -1, "State not loaded: the pokey's clock base is out of range" },
	{ "a800xl", "chip->timer_period[1].attoseconds", 2, -1, "State not loaded: the pokey's timer period is out of range" },
	// the envelope's mode and step read its table far out; the octave shifted by 32; a
	// frequency of 511 divided by 0 and the edge loop never ended, nor did it for a counter or
	// rate of 10^300; amplitudes multiplied past 32 bits
	{ "samcoupe", "saa->env_mode", 8, 0, "State not loaded: the saa1099's envelope mode is out of range" },
	{ "samcoupe", "saa->env_step", 0x7fffffff, 1, "State not loaded: the saa1099's envelope step is out of range" },
	{ "samcoupe", "saa->channels[i].octave", 32, -1, "State not loaded: the saa1099's octave is out of range" },
	{ "samcoupe", "saa->channels[i].frequency", 511, -1, "State not loaded: the saa1099's frequency is out of range" },
	{ "samcoupe", "saa->channels[i].amplitude", 0x7fffffff, 0, "State not loaded: the saa1099's amplitude is out of range" },
	{ "samcoupe", "saa->channels[i].envelope", 0x7fffffff, 1, "State not loaded: the saa1099's envelope level is out of range" },
	{ "samcoupe", "saa->channels[i].counter", int64_t(0xfe37e43c8800759c), -1,
	  "State not loaded: the saa1099's edge counter is out of range" },
	{ "samcoupe", "saa->channels[i].freq", 0x7e37e43c8800759c, -1, "State not loaded: the saa1099's edge rate is out of range" },
	{ "samcoupe", "saa->noise[i].counter", 0x7ff8000000000000, -1, "State not loaded: the saa1099's noise counter is out of range" },
	// the volume read the envelope's amplitudes and the mix past their ends; the phase and the
	// pulse width the waveforms'; a cycle count of billions held a voice for hours, a noise
	// step of 2^32 shifted 4,095 times a sample
	{ "c64", "/master_volume", 16, -1, "State not loaded: the sid6581's master volume is out of range" },
	{ "c64", "master_volume_index", 0x1000, -1, "State not loaded: the sid6581's master volume is out of range" },
	{ "c64", "voice[0].wave_step", 0x1000, -1, "State not loaded: the sid6581's phase is out of range" },
	{ "c64", "voice[1].pulse_width", 0xffff, -1, "State not loaded: the sid6581's pulse width is out of range" },
	{ "c64", "voice[2].pulse_index", 0xffff, -1, "State not loaded: the sid6581's pulse position is out of range" },
	{ "c64", "voice[0].new_pulse_index", 4097, -1, "State not loaded: the sid6581's pulse position is out of range" },
	{ "c64", "voice[1].cycle_count", 0x7fffffff, -1, "State not loaded: the sid6581's cycle count is out of range" },
	{ "c64", "voice[2].noise_step_add", 0xffffffff, -1, "State not loaded: the sid6581's noise step is out of range" },
	// components and voltages of no number (or of 10^300 V) reached the output's conversion to
	// an int
	{ "abc80", "sn->feedback_res", 0x7ff8000000000000, -1, "State not loaded: the sn76477's component value is out of range" },
	{ "abc80", "sn->vco_cap", int64_t(0xbff0000000000000), -1, "State not loaded: the sn76477's component value is out of range" },
	{ "abc80", "sn->attack_decay_cap_voltage", 0x7e37e43c8800759c, -1, "State not loaded: the sn76477's voltage is out of range" },
	// the latch wrote a register past its bank; a period of 0 or a count near the bottom
	// counted a loop of billions, counts and periods summed past 32 bits
	{ "ngp", "chip->LastRegister", 8, 0, "State not loaded: the t6w28's register latch is out of range" },
	{ "ngp", "chip->Period", 0, 4, "State not loaded: the t6w28's period is out of range" },
	{ "ngp", "chip->Count", -0x7fffffff - 1, 3, "State not loaded: the t6w28's count is out of range" },
	// the envelope clocks counted 65,536 ticks off in one sample
	{ "msx2", "chip->eg_timer", 0xffffffff, -1, "State not loaded: the ym2413's envelope clock is out of range" },
	{ "ibm5150", "OPL->eg_timer", 0xffffffff, -1, "State not loaded: the opl's envelope clock is out of range" },
	// the Delta-T output level rescaled on a volume write past an int
	{ "aes", "DELTAT->adpcml", 0x7fffffff, -1, "State not loaded: the Delta-T unit's output level is out of range" },
	// the 2C0x's 15-bit addresses and 8-bit registers stepped past an int
	{ "nes", "ppu2c0x->refresh_data", 0x7ffff000, -1, "State not loaded: the ppu2c0x's scroll address is out of range" },
	{ "nes", "ppu2c0x->refresh_latch", 0x7fffffff, -1, "State not loaded: the ppu2c0x's scroll address is out of range" },
	{ "nes", "ppu2c0x->videomem_addr", 0x7fffffff, -1, "State not loaded: the ppu2c0x's VRAM address is out of range" },
	{ "nes", "ppu2c0x->regs", 0x7fffffff, 3, "State not loaded: the ppu2c0x's registers is out of range" },
	// the TED's fetch addresses summed past an int; a running timer with no expiry read as a
	// count of billions of cycles
	{ "plus4", "ted7360->chargenaddr", 0x7fffffff, -1, "State not loaded: the ted7360's video addresses is out of range" },
	{ "plus4", "ted7360->bitmapaddr", 0x10000, -1, "State not loaded: the ted7360's video addresses is out of range" },
	{ "plus4", "ted7360->videoaddr", -1, -1, "State not loaded: the ted7360's video addresses is out of range" },
	{ "plus4", "ted7360->timer2_active", 1, -1, "State not loaded: the ted7360's timer count is out of range" },
	// the VRAM page reached past the 128 KB; a command with no width never left its row
	{ "msx2", "vdp->contReg", 8, 14, "State not loaded: the v9938's VRAM page is out of range" },
	{ "msx2", "vdp->VdpStep", 3, -1, "State not loaded: the v9938's command width is out of range" },
	// the busy flag shifted to bit 7 of a status read: below 0 and past 2^24 undefined
	{ "micronic", "hd61830->bf", -1, -1, "State not loaded: the hd61830's busy flag is out of range" },
	{ "micronic", "hd61830->bf", 1 << 25, -1, "State not loaded: the hd61830's busy flag is out of range" },
	// a voice 3 mask of neither 0 nor -1 read the mix table billions of entries out each
	// sample; the cutoff register times 8 overflowed on a write of 15h, 17h or 18h
	{ "c64", "voice3_mask", 5, -1, "State not loaded: the sid6581's voice 3 mask is out of range" },
	{ "c64", "/reg", 0x10000000, 0x16, "State not loaded: the sid6581's registers is out of range" },
	// the next word of a multi-read overflowed the address past an int
	{ "jaguar", "chip->read_address", 0x7fffffff, -1, "State not loaded: the eeprom's read address is out of range" },
	// a resistor of 5e-324 ohms (the least double) beside the feedback's 10 kohm made the
	// output's swing infinite: times an envelope gain of 0, no number reached the sample
	{ "abc80", "sn->amplitude_res", 1, -1, "State not loaded: the sn76477's component value is out of range" },
	// a bit count past the byte's last cell overflowed at the next cell, or
	// (the 2040 at 11 and up, no sync) never came back to byte-ready
	{ "c16c", "c1551->bit_count", 0x7fffffff, -1, "State not loaded: the c1551's bit count is out of range" },
	{ "pet2001n", "c2040->bit_count", 0x7fffffff, -1, "State not loaded: the c2040's bit count is out of range" },
	{ "pet2001n", "c2040->bit_count", 11, -1, "State not loaded: the c2040's bit count is out of range" },
	// the LFO's phase indexes the noise wave's table; near INT_MIN the triangle and saw overflowed
	{ "x68000", "chip->lfo_phase", 256, -1, "State not loaded: the ym2151's LFO phase is out of range" },
	{ "x68000", "chip->lfo_phase", 0x80000000, -1, "State not loaded: the ym2151's LFO phase is out of range" },
	// the EEPROM's bit count overflowed at the next clock of a read
	{ "pokemini", "i2cmem/0/bits", 0x7fffffff, -1, "State not loaded: the i2cmem's bit count is out of range" },
	// the stack top shifted the tag word by up to 2^32 bits at the next pop
	{ "at486", "cpustate->fpu_top", 8, -1, "State not loaded: the I486's FPU stack top (maincpu) is out of range" },
	{ "at486", "cpustate->fpu_top", -1, -1, "State not loaded: the I486's FPU stack top (maincpu) is out of range" },
	// with the sound on, a FIFO's read position indexed its 17 slots far out;
	// a DMA count of 2^32 units copied for minutes at the channel's start
	{ "gba", "state->fifo_a_ptr", 18, -1, "State not loaded: the gba's FIFO A position is out of range",
	  0, { { "state->SOUNDCNT_X", 0x80 } } },
	{ "gba", "state->fifo_b_ptr", 0x7fffffff, -1, "State not loaded: the gba's FIFO B position is out of range",
	  0, { { "state->SOUNDCNT_X", 0x80 } } },
	{ "gba", "state->dma_cnt", 0xffffffff, 3, "State not loaded: the gba's DMA count is out of range" },
};

// Host seconds for a load and the time run after it.
const double load_bound = 60 * sweep_host_scale;

// The record started and run for 0.3 s, with the state it saves.
struct state_fixture
{
	temp_dir      media{ "fields" };
	sweep_running booted;
	std::string   before;

	explicit state_fixture(const char *record)
	{
		const game_driver *driver = driver_find_by_name(record);
		if (driver == nullptr)
			return;
		booted = sweep_boot_running(driver, sweep_slots(driver), media, 3);
		if (booted.machine != nullptr)
			before = state_saved(*booted.machine, "before.sta");
	}
	testing::AssertionResult ready() const
	{
		if (booted.machine == nullptr)
			return testing::AssertionFailure() << "no start: " << booted.ended;
		if (before.empty())
			return testing::AssertionFailure() << "no state saved";
		return testing::AssertionSuccess();
	}
	// the changed state refused with the line, the machine as it was
	void expect_refused(const std::string &changed, const char *line)
	{
		sys_machine &m = *booted.machine;
		EXPECT_EQ(state_loaded(m, changed), STATERR_REFUSED);
		EXPECT_EQ(std::string(state_refusal(m)), line);
		EXPECT_TRUE(state_saved(m, "after.sta") == before) << "the machine changed";
	}
	// a frame run, and its own state still loads
	void expect_runs_on()
	{
		sys_machine &m = *booted.machine;
		int code = 0;
		EXPECT_EQ(sweep_run(m, 1, &code), "");
		EXPECT_EQ(state_loaded(m, before), STATERR_NONE) << state_refusal(m);
	}
};

class StateFields : public testing::TestWithParam<field_case>
{
};

TEST_P(StateFields, AFieldOutOfItsRangeIsRefusedAndTheMachineRunsOnAsItWas)
{
	const field_case &row = GetParam();
	state_fixture f(row.record);
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string &before = f.before;
	std::string with = before;
	for (const auto &v : row.with)
	{
		with = state_with_value(m, with, v.first, v.second);
		ASSERT_FALSE(with.empty()) << "no field " << v.first;
	}
	const std::string changed = state_with_value(m, with, row.field, row.value, row.element, row.width);
	ASSERT_FALSE(changed.empty()) << "no field " << row.field;
	sweep_bound bound(std::string(row.record) + " " + row.field + ": the load and the next frame", load_bound);
	f.expect_refused(changed, row.line);
	f.expect_runs_on();
}

// A clocked channel whose saved ticks hold years of periods stepped through
// them all in the next sample.
TEST(StateFieldsLynx, AClockedChannelsTicksPastAPeriodAreRefused)
{
	state_fixture f("lynx");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string &before = f.before;
	// control1 (byte 5): counting, clock 0; ticks (bytes 24-31)
	const std::string clocked = state_with_value(m, before, "/2/channel", 0x08, 5, 1);
	EXPECT_EQ(state_loaded(m, state_with_value(m, clocked, "/2/channel", int64_t(1) << 62, 3, 8)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the Mikey's channel ticks is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == before) << "the machine changed";
	// within a period and a sample it is taken, and the machine runs on
	EXPECT_EQ(state_loaded(m, state_with_value(m, clocked, "/2/channel", 1000, 3, 8)), STATERR_NONE) << state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// Value i of the field in the state file, sign-extended from its size.
int64_t state_value_of(sys_machine &m, const std::string &file, const char *name, int i = 0)
{
	const std::vector<state_field> fields = state_fields(m);
	const state_field *field = state_field_named(fields, name);
	const std::string payload = state_payload(file);
	EXPECT_TRUE(field != nullptr && payload.size() >= field->offset + field->bytes()) << "no field " << name;
	if (field == nullptr || payload.size() < field->offset + field->bytes())
		return 0;
	uint64_t v = 0;
	for (uint32_t b = 0; b < field->size; b++)
		v |= uint64_t(uint8_t(payload[field->offset + size_t(i) * field->size + b])) << (8 * b);
	const unsigned shift = 64 - 8 * field->size;
	return int64_t(v << shift) >> shift;
}

// The count of a Mikey sound channel (bytes 32-35 of its record) in a state.
int32_t lynx_channel_count(sys_machine &m, const std::string &state, const char *channel)
{
	const std::vector<state_field> fields = state_fields(m);
	const state_field *field = state_field_named(fields, channel);
	EXPECT_NE(field, nullptr) << "no field " << channel;
	int32_t count = 0;
	if (field != nullptr)
		std::memcpy(&count, state_payload(state).data() + field->offset + 32, sizeof(count));
	return count;
}

// A linked channel counts down once for each borrow of the channel before
// it and reloads at most once a sample: at a reload of 0 under a fast
// neighbour its count went on down past 32 bits.
TEST(StateFieldsLynx, ALinkedChannelsCountStopsAtItsBottom)
{
	state_fixture f("lynx");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	std::string linked = f.before;
	// channel 0: counting at the 1 us clock from 0; channel 1: linked, from the bottom
	for (const auto &v : std::vector<std::pair<const char *, std::vector<int64_t>>>{
	         { "/0/channel", { 5, 0x08, 1 } }, { "/0/channel", { 6, 0, 1 } },  { "/0/channel", { 8, 0, 4 } },
	         { "/0/channel", { 3, 0, 8 } },    { "/1/channel", { 5, 0x0f, 1 } }, { "/1/channel", { 6, 0, 1 } },
	         { "/1/channel", { 8, -(1 << 30), 4 } } })
		linked = state_with_value(m, linked, v.first, v.second[1], int(v.second[0]), uint32_t(v.second[2]));
	ASSERT_EQ(state_loaded(m, linked), STATERR_NONE) << state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	EXPECT_GE(lynx_channel_count(m, state_saved(m, "after.sta"), "/1/channel"), -(1 << 30));
}

// A linked channel 0 counts timer 7's borrows, faster than its reloads once
// a sample under a 1 us timer: its count went on down, below the floor a load
// takes after some 18 minutes (here from just above it). It stops there.
TEST(StateFieldsLynx, ALinkedChannelZerosCountStopsAtItsBottomAndItsStateLoads)
{
	state_fixture f("lynx");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	address_space *space = device_get_space(m->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_write_byte_8le(space, 0xfd25, 0x0f);   // channel 0: counting, linked
	memory_write_byte_8le(space, 0xfd1c, 0);      // timer 7: reload 0, 1 us, reloading
	memory_write_byte_8le(space, 0xfd1d, 0x18);
	const std::string linked = state_saved(m, "linked.sta");
	ASSERT_EQ(state_loaded(m, state_with_value(m, linked, "/0/channel", -(1 << 30) + 1000, 8, 4)), STATERR_NONE)
		<< state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	const std::string after = state_saved(m, "after.sta");
	const int32_t count = lynx_channel_count(m, after, "/0/channel");
	EXPECT_GE(count, -(1 << 30));
	EXPECT_LT(count, -(1 << 30) + 256);
	EXPECT_EQ(state_loaded(m, after), STATERR_NONE) << state_refusal(m);
}

// A sprite under way at 0 bits a pixel took nothing from its line and the
// walk never ended; with none under way, 0 is what a walk starts with.
TEST(StateFieldsLynx, ASpriteUnderWayHasItsBitsPerPixel)
{
	state_fixture f("lynx");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string none = state_with_value(m, f.before, "lynx_sprites/0/bpp", 0);
	EXPECT_EQ(state_loaded(m, state_with_value(m, none, "lynx_sprites/0/in_sprite", 1)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the lynx sprite's bits per pixel is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
	EXPECT_EQ(state_loaded(m, state_with_value(m, none, "lynx_sprites/0/in_sprite", 0)), STATERR_NONE)
		<< state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// After a 16K sector's last byte the offset is its length; a byte pending
// there would be written past the buffer.
TEST(StateFieldsBbcb, TheI8271sPendingByteIsInsideItsBuffer)
{
	state_fixture f("bbcb");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string done = state_with_value(m, f.before, "fdc->offset", 16384);
	ASSERT_EQ(state_loaded(m, done), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(state_loaded(m, state_with_value(m, done, "fdc->byte_pending", 1)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the i8271's buffer offset is out of range");
}

// A visible area loaded smaller than the beam's line: the background's
// fill from its last row to the beam wrapped at the area's end without
// meeting the beam's row, for ever (port FFh's write draws it).
TEST(StateFieldsZx81, ABackgroundFillBelowALoadedVisibleAreaEnds)
{
	state_fixture f("zx81");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string small = state_with_value(m, state_with_value(m, f.before, "state->visarea.max_y", 0),
	                                           "state->visarea.max_x", 0);
	ASSERT_EQ(state_loaded(m, small), STATERR_NONE) << state_refusal(m);
	sweep_bound bound("zx81: the port write after the load", load_bound);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	for (int i = 0; i < 4; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 200));
		memory_write_byte_8le(io, 0xff, 0);
		memory_read_byte_8le(io, 0xfe);
	}
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// The result bytes all read leave the position at the count; in the
// result phase a byte is left to read.
TEST(StateFieldsCpc6128, TheUpd765sResultPhaseHasAByteLeft)
{
	state_fixture f("cpc6128");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string read = state_with_value(m, state_with_value(m, f.before, "upd765->result_count", 7), "upd765->result_pos", 7);
	ASSERT_EQ(state_loaded(m, read), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(state_loaded(m, state_with_value(m, read, "upd765->phase", 2)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the upd765's result position is out of range");
}

// The LCD controller's parameter count goes up with every data byte, a
// memory write's too: at its top it stays there.
TEST(StateFieldsPx8, TheParameterCountStopsAtItsTop)
{
	state_fixture f("px8");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	ASSERT_EQ(state_loaded(m, state_with_value(m, f.before, "sed1330->pbc", 0x7fffffff)), STATERR_NONE)
		<< state_refusal(m);
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), 0x0e, 0x55);
	EXPECT_EQ(state_value_of(m, state_saved(m, "after.sta"), "sed1330->pbc"), 0x7fffffff);
}

// Each byte PIO 1 makes ready on port B steps the display's digit while
// port A's bit 5 is low: at its top the count stays there.
TEST(StateFieldsC80, TheDigitStopsAtItsTop)
{
	state_fixture f("c80");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string top = state_with_value(m, f.before, "state->digit", 0x7fffffff);
	ASSERT_EQ(state_loaded(m, state_with_value(m, top, "state->pio1_a5", 0)), STATERR_NONE) << state_refusal(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	memory_write_byte_8le(io, 0xbf, 0x0f);   // port B: mode 0, output
	memory_write_byte_8le(io, 0xbd, 0x55);
	EXPECT_EQ(state_value_of(m, state_saved(m, "after.sta"), "state->digit"), 0x7fffffff);
}

// Each data byte steps the LCD's RAM position: at its top it stays there.
TEST(StateFieldsCybiko, TheLcdPositionStopsAtItsTop)
{
	state_fixture f("cybikov1");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string top = state_with_value(m, f.before, "lcd.pos", 0x7fffffff);
	ASSERT_EQ(state_loaded(m, state_with_value(m, top, "lcd.idx", 4)), STATERR_NONE) << state_refusal(m);
	hd66421_reg_dat_w(m.program(), 0, 0x55);
	EXPECT_EQ(state_value_of(m, state_saved(m, "after.sta"), "lcd.pos"), 0x7fffffff);
}

// The blinking cursor's frame count comes round at its period: one loaded
// past it (or left past the 16-frame period by the 32-frame one) too.
TEST(StateFieldsBw2, TheCursorFrameComesRound)
{
	state_fixture f("bw2");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	// display on, cursor on and blinking, text
	const std::string shown = state_with_value(m, f.before, "msm6255->mor", 0x38);
	ASSERT_EQ(state_loaded(m, state_with_value(m, shown, "msm6255->frame", 0x7fffffff)), STATERR_NONE)
		<< state_refusal(m);
	bitmap_t bitmap(640, 200, BITMAP_FORMAT_INDEXED16);
	const rectangle clip = { 0, 639, 0, 199 };
	msm6255_update(machine_find_device(m, "ic49"), &bitmap, &clip);
	const int64_t frame = state_value_of(m, state_saved(m, "after.sta"), "msm6255->frame");
	EXPECT_GE(frame, 0);
	EXPECT_LE(frame, 32);
}

// A medium-resolution shifter loads its next words after 16 dots: a count
// left past them by low resolution's 48 comes round at the next dot.
TEST(StateFieldsAtarist, TheMediumResolutionShiftComesRound)
{
	state_fixture f("atarist");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	ASSERT_EQ(state_loaded(m, state_with_value(m, f.before, "state->shifter_shift", 40)), STATERR_NONE)
		<< state_refusal(m);
	memory_write_byte_16be(m.program(), 0xff8260, 1);
	m.run_frames(1);
	EXPECT_LE(state_value_of(m, state_saved(m, "after.sta"), "state->shifter_shift"), 15);
}

// A stream's rate loaded and refused, then the scheduler's time loaded most
// of a second past the streams' last step: a mixer read before its source's
// buffer (the state sweep's loads of c128sfi, under the sanitizers; its
// seeded values as the sweep makes them).
TEST(StateFieldsStreams, AMixerReadsOnlyItsSourcesBuffer)
{
	const char *record = "c128sfi";
	temp_dir media("fields");
	const game_driver *driver = driver_find_by_name(record);
	ASSERT_NE(driver, nullptr);
	sweep_running booted = sweep_boot_running(driver, sweep_slots(driver), media);
	ASSERT_NE(booted.machine, nullptr) << booted.ended;
	sys_machine &m = *booted.machine;
	const std::string base = state_saved(m, "base.sta");
	ASSERT_FALSE(base.empty());
	const std::vector<state_field> fields = state_fields(m);
	auto seeded = [&](const char *name) {
		const state_field *field = state_field_named(fields, name);
		std::string payload = state_payload(base);
		if (field == nullptr)
			return std::string();
		payload.replace(field->offset, field->bytes(),
		                sweep_random_bytes(field->bytes(), sweep_seed(record, field->key)));
		return state_with_payload(base, payload);
	};
	const char *rate = "stream/2/0/stream->sample_rate";
	const std::string loads[] = { state_with_value(m, base, rate, 0), state_with_value(m, base, rate, -1), seeded(rate),
		                          seeded("global->exec.basetime.attoseconds") };
	sweep_bound bound(std::string(record) + ": the loads and their frames", load_bound);
	for (const std::string &file : loads)
	{
		ASSERT_FALSE(file.empty());
		if (state_loaded(m, file) == STATERR_NONE)
			m.run_frames(1);
	}
	EXPECT_FALSE(state_saved(m, "after.sta").empty());
}

// A command under way steps its dots by a unit the modes give, inside a
// width of 256 or 512, and a line has no more dots done than it counts:
// else a row never ended and its positions counted past an int.
TEST(StateFieldsMsx2, ACommandUnderWayStepsInsideItsWidth)
{
	state_fixture f("msx2");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	struct change
	{
		const char *field;
		int64_t     value;
	};
	// a fill under way, as a command leaves it; then a line
	const change fill[] = { { "vdp->VdpStep", 3 }, { "vdp->MMC.MX", 256 }, { "vdp->MMC.TX", 1 }, { "vdp->MMC.TY", 1 } };
	const change line[] = { { "vdp->VdpStep", 2 }, { "vdp->MMC.NX", 4 }, { "vdp->MMC.ADX", 0 } };
	struct step_case
	{
		bool        line;
		change      bad;
		const char *refusal;   // null: loads
	};
	const step_case cases[] = {
		{ false, { "vdp->MMC.TX", -4 }, nullptr },
		{ false, { "vdp->MMC.MX", 512 }, nullptr },
		{ false, { "vdp->MMC.MX", 0 }, "State not loaded: the v9938's command width is out of range" },
		{ false, { "vdp->MMC.MX", 300 }, "State not loaded: the v9938's command width is out of range" },
		{ false, { "vdp->MMC.TX", 0 }, "State not loaded: the v9938's command step is out of range" },
		{ false, { "vdp->MMC.TX", 1 << 20 }, "State not loaded: the v9938's command step is out of range" },
		{ false, { "vdp->MMC.TY", 0 }, "State not loaded: the v9938's command step is out of range" },
		{ true, { "vdp->MMC.ADX", 4 }, nullptr },
		{ true, { "vdp->MMC.ADX", 5 }, "State not loaded: the v9938's line position is out of range" },
		{ true, { "vdp->MMC.ADX", -1 }, "State not loaded: the v9938's line position is out of range" },
	};
	for (const step_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.bad.field) + "=" + std::to_string(c.bad.value));
		std::string changed = f.before;
		for (const change &k : fill)
			changed = state_with_value(m, changed, k.field, k.value);
		if (c.line)
			for (const change &k : line)
				changed = state_with_value(m, changed, k.field, k.value);
		changed = state_with_value(m, changed, c.bad.field, c.bad.value);
		ASSERT_FALSE(changed.empty());
		if (c.refusal == nullptr)
		{
			EXPECT_EQ(state_loaded(m, changed), STATERR_NONE) << state_refusal(m);
			int code = 0;
			EXPECT_EQ(sweep_run(m, 1, &code), "");
		}
		else
		{
			EXPECT_EQ(state_loaded(m, changed), STATERR_REFUSED);
			EXPECT_EQ(std::string(state_refusal(m)), c.refusal);
		}
		ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	}
	// commands the program started in GRAPHIC 4, saved under way, load back
	const uint8_t fill_bytes = 0xc0, draw_line = 0x70;
	for (uint8_t command : { fill_bytes, draw_line })
	{
		SCOPED_TRACE(int(command));
		v9938_register_write(0, 0x06);
		v9938_register_write(1, 0x40);
		// from dot 255 leftwards, 511 x 511
		v9938_register_write(36, 0xff);
		v9938_register_write(37, 0x00);
		for (int reg : { 40, 42 })
		{
			v9938_register_write(reg, 0xff);
			v9938_register_write(reg + 1, 0x01);
		}
		v9938_register_write(45, 0x04);
		v9938_register_write(46, command);
		const std::string under_way = state_saved(m, "command.sta");
		const std::vector<state_field> fields = state_fields(m);
		const state_field *step = state_field_named(fields, "vdp->VdpStep");
		ASSERT_NE(step, nullptr);
		EXPECT_NE(state_payload(under_way).substr(step->offset, 4), std::string(4, '\0')) << "no command under way";
		EXPECT_EQ(state_loaded(m, under_way), STATERR_NONE) << state_refusal(m);
		ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	}
}

// A timer the program started, its whole 65,536 cycles still to run, is
// saved and loaded back with its count.
TEST(StateFieldsPlus4, ARunningTimerLoadsBackWithItsCount)
{
	state_fixture f("plus4");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	for (offs_t timer = 0xff00; timer <= 0xff04; timer += 2)
	{
		memory_write_byte_8le(m.program(), timer, 0);
		memory_write_byte_8le(m.program(), timer + 1, 0);
	}
	const std::string running = state_saved(m, "running.sta");
	ASSERT_EQ(state_loaded(m, running), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xff01), 0x00);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	EXPECT_EQ(state_loaded(m, state_saved(m, "later.sta")), STATERR_NONE) << state_refusal(m);
}

// The ROM banks are pointers set from the bank numbers: a load that
// changes a bank points the window at it.
TEST(StateFieldsPlus4, ALoadedRomBankIsTheOneMapped)
{
	state_fixture f("plus4");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	// bank n at 0x10000 + n x 0x8000 of the region, its low half seen at 0x8000
	uint8_t *rom = memory_region_base(m, "maincpu");
	for (int n = 0; n < 4; n++)
		rom[0x10000 + n * 0x8000] = uint8_t(0xa0 + n);
	ASSERT_EQ(memory_read_byte_8le(m.program(), 0x8000), 0xa0);
	ASSERT_EQ(state_loaded(m, state_with_value(m, f.before, "state->lowrom", 2)), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x8000), 0xa2);
	ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x8000), 0xa0);
}

// The memory map follows the loaded paging registers: the map the program
// set up after the save is not kept by a load (a later write of the same
// value changed nothing, so it stayed for good).
struct map_case
{
	const char *record;
	std::vector<std::pair<offs_t, uint8_t>> writes;   // I/O port, value
	offs_t address;                                    // read through the map
};

void PrintTo(const map_case &row, std::ostream *out) { *out << row.record; }

class StateFieldsMap : public testing::TestWithParam<map_case>
{
};

TEST_P(StateFieldsMap, ALoadedStateMapsWhatItsRegistersSelect)
{
	const map_case &row = GetParam();
	state_fixture f(row.record);
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	const uint8_t saved = memory_read_byte_8le(m.program(), row.address);
	for (const auto &w : row.writes)
		memory_write_byte_8le(io, w.first, w.second);
	ASSERT_NE(memory_read_byte_8le(m.program(), row.address), saved) << "the writes mapped nothing else";
	ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(memory_read_byte_8le(m.program(), row.address), saved);
}

const map_case map_cases[] = {
	// the CRT RAM at 0xC000, 0xE000-0xE7FF unmapped
	{ "pc8500", { { 0x30, 0x40 } }, 0xe000 },
	// the boot ROM off
	{ "trs80m2", { { 0xf9, 0x00 } }, 0x0000 },
	// the MMU on, RAM quarter 0 at 0x0000
	{ "prof80", { { 0xd8, 0x0f }, { 0x00de, 11 } }, 0x0000 },
};

INSTANTIATE_TEST_SUITE_P(Devices, StateFieldsMap, testing::ValuesIn(map_cases),
                         [](const testing::TestParamInfo<map_case> &info) { return std::string(info.param.record); });

// A floppy transfer under way offers the byte at its offset: the offset a
// finished transfer leaves, the buffer's end, is taken only with no
// transfer.
TEST(StateFieldsBw2, ATransferUnderWayHasItsOffsetInsideItsCount)
{
	state_fixture f("bw2");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string done = state_with_value(m, state_with_value(m, f.before, "wd17xx->data_count", 0x4000),
	                                          "wd17xx->data_offset", 0x4000);
	EXPECT_EQ(state_loaded(m, state_with_value(m, done, "wd17xx->transfer", 2)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the wd17xx's data offset is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
	EXPECT_EQ(state_loaded(m, done), STATERR_NONE) << state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// A byte time left armed with no transfer under way moves nothing: it
// zeroed the byte at the offset and wrote the buffer to the disk as a track.
TEST(StateFieldsBw2, AByteTimeWithNoTransferMovesNothing)
{
	const game_driver *driver = driver_find_by_name("bw2");
	ASSERT_NE(driver, nullptr);
	temp_dir media{ "fields" };
	const std::string disk(80 * 17 * 256, '\xe5');
	sys_setup how;
	how.files = sweep_rom_files(driver, SWEEP_ZEROS);
	how.media = { { "flop1", "disk.dsk", disk } };
	sweep_start start = sweep_boot(driver, how, sweep_slots(driver), media);
	ASSERT_NE(start.machine, nullptr) << start.ended;
	sys_machine &m = *start.machine;
	int code = 0;
	ASSERT_EQ(sweep_run(m, 3, &code), "");
	std::string armed = state_saved(m, "before.sta");
	for (const auto &v : std::vector<std::pair<const char *, int64_t>>{
	         { "wd17xx->transfer", 0 },
	         { "wd17xx->drq", 1 },
	         { "wd17xx->data_count", 0x4000 },
	         { "wd17xx->data_offset", 0x3fff },
	         { "command_timer_callback/1/timer->param", 7 },   // the next byte
	         { "command_timer_callback/1/timer->enabled", 1 },
	         { "command_timer_callback/1/timer->expire.seconds", 0 },
	         { "command_timer_callback/1/timer->expire.attoseconds", 0 } })
	{
		armed = state_with_value(m, armed, v.first, v.second);
		ASSERT_FALSE(armed.empty()) << "no field " << v.first;
	}
	// the buffer: a sector's ID and data marks, as a track written lays them
	// down, and a byte at the offset
	for (const auto &b : std::vector<std::pair<int, int64_t>>{
	         { 0, 0xfe }, { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, 0xfb }, { 0x3fff, 0x55 } })
		armed = state_with_value(m, armed, "wd17xx->buffer", b.second, b.first);
	ASSERT_EQ(state_loaded(m, armed), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	EXPECT_EQ(state_value_of(m, state_saved(m, "after.sta"), "wd17xx->buffer", 0x3fff),
	          state_value_of(m, armed, "wd17xx->buffer", 0x3fff));
	EXPECT_TRUE(m.scratch().read("disk.dsk") == disk) << "the disk was written";
}

// The SCSI bus in a data phase with REQ down waits for the host's byte at
// its position: a position at the piece's end is refused, one inside taken.
TEST(StateFieldsNimbus, ADataPhaseWaitsInsideItsPiece)
{
	state_fixture f("nimbus");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	std::string phase = f.before;
	for (const auto &v : std::vector<std::pair<const char *, int64_t>>{ { "scsibus->selected", 0 },
	                                                                    { "scsibus->target_phase", 0 },   // data out
	                                                                    { "scsibus->req", 0 },
	                                                                    { "scsibus->acked", 0 },
	                                                                    { "scsibus->buffer_len", 8192 },
	                                                                    { "scsibus->remaining", 8192 } })
		phase = state_with_value(m, phase, v.first, v.second);
	EXPECT_EQ(state_loaded(m, state_with_value(m, phase, "scsibus->buffer_pos", 8192)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the scsibus's buffer position is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
	EXPECT_EQ(state_loaded(m, state_with_value(m, phase, "scsibus->buffer_pos", 8191)), STATERR_NONE)
	    << state_refusal(m);
}

// A command sent to the FM-77AV's key encoder while a reply is still being
// read starts afresh: it once went on filling the 12-byte buffer past its end.
TEST(StateFieldsFm77av, AKeyEncoderCommandDuringAReplyStartsAfresh)
{
	state_fixture f("fm77av");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	address_space *sub = device_get_space(machine_find_device(m, "sub"), ADDRESS_SPACE_PROGRAM);
	const auto send = [&](std::initializer_list<uint8_t> bytes) {
		for (uint8_t b : bytes)
			memory_write_byte_8le(sub, 0xd431, b);
	};
	send({ 0x00, 0x02 });   // keyboard mode 2
	send({ 0x80, 0x02 });   // a seven-byte reply
	memory_read_byte_8le(sub, 0xd431);
	send({ 0x01 });         // the keyboard mode, a one-byte reply
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd431), 0x02);
	for (int n = 0; n < 40; n++)
		send({ 0x02 });
	const std::string after = state_saved(m, "after.sta");
	EXPECT_LE(state_value_of(m, after, "state->encoder_position"), 3);
}

// A command under way holds at most three bytes: its bytes yet to come
// start after those it has.
TEST(StateFieldsFm77av, AKeyEncoderCommandUnderWayFitsItsThreeBytes)
{
	state_fixture f("fm77av");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string two = state_with_value(m, f.before, "state->encoder_remaining", 2);
	EXPECT_EQ(state_loaded(m, state_with_value(m, two, "state->encoder_position", 2)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the fm7's key encoder position is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
	EXPECT_EQ(state_loaded(m, state_with_value(m, two, "state->encoder_position", 1)), STATERR_NONE)
		<< state_refusal(m);
}

// The BW 12's key shift and the MPF-1's step count stop at their last:
// a shift past the nine key bits read a bit far before them, a count past
// the step's five fetches went on to overflow.
TEST(StateFieldsBw14, TheKeyShiftStopsAtItsTop)
{
	state_fixture f("bw14");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	ASSERT_EQ(state_loaded(m, state_with_value(m, f.before, "state->key_shift", INT32_MAX)), STATERR_NONE)
		<< state_refusal(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	memory_write_byte_8le(io, 0x33, 0x30);   // CB2 low, then high: a shift pulse
	memory_write_byte_8le(io, 0x33, 0x38);
	EXPECT_EQ(state_value_of(m, state_saved(m, "after.sta"), "state->key_shift"), INT32_MAX);
}

TEST(StateFieldsMpf1, TheStepCountStopsAtItsTop)
{
	state_fixture f("mpf1");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const std::string armed = state_with_value(m, f.before, "state->_break", 1);
	ASSERT_EQ(state_loaded(m, state_with_value(m, armed, "state->m1", 5)), STATERR_NONE) << state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	EXPECT_LE(state_value_of(m, state_saved(m, "after.sta"), "state->m1"), 5);
}

// A CPU's local time is the chip's own to hold; one loaded behind the
// sound streams' last step wrote sound before the start of their buffers.
TEST(StateFieldsStreams, ACpuBehindTheStreamsLastStepRunsOn)
{
	state_fixture f("gameboy");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	EXPECT_EQ(state_loaded(m, state_with_value(m, f.before, "classdata->localtime.attoseconds", 0)), STATERR_NONE)
		<< state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 2, &code), "");
	EXPECT_FALSE(state_saved(m, "after.sta").empty());
}

// States the running machine saves itself: the guest drives a device to a
// value at the edge of its reach, the machine runs on to take it, and the
// state it then saves loads back and runs on.
struct reach_case
{
	const char *record;
	const char *what;
	void (*drive)(sys_machine &m);
	sys_machine::option_list options;   // besides the sweep's
};

void PrintTo(const reach_case &row, std::ostream *out) { *out << row.record << " " << row.what; }

const reach_case reach_cases[] = {
	// the audio DAC's rate register at 0: the stream runs at the AI's whole clock
	{ "n64", "streams_ai_dac_at_its_whole_clock",
	  [](sys_machine &m) { memory_write_dword_32be(m.program(), 0x04500010, 0); } },
	// the noise at its lowest pitch, counted in samples of the highest rate
	// the sound output takes
	{ "plus4", "ted7360_noise_at_a_high_sample_rate",
	  [](sys_machine &m) {
		  memory_write_byte_8le(m.program(), 0xff0f, 0);
		  memory_write_byte_8le(m.program(), 0xff10, 0);
		  memory_write_byte_8le(m.program(), 0xff11, 0x48);
	  },
	  { { "sound", "1" }, { "samplerate", "1000000" } } },
	// timer 0 at the CPU's clock (reload 0xFFFF) with its interrupt on
	{ "gba", "timer_at_the_cpu_clock",
	  [](sys_machine &m) { memory_write_dword_32le(m.program(), 0x4000100, 0x00c0ffff); } },
};

class StateFieldsReach : public testing::TestWithParam<reach_case>
{
};

TEST_P(StateFieldsReach, AStateTheMachineSavesLoadsAndRunsOn)
{
	const reach_case &row = GetParam();
	const game_driver *driver = driver_find_by_name(row.record);
	ASSERT_NE(driver, nullptr);
	temp_dir media("fields");
	sys_setup how;
	how.files = sweep_rom_files(driver, SWEEP_ZEROS);
	how.options = row.options;
	sweep_start start = sweep_boot(driver, how, sweep_slots(driver), media);
	ASSERT_NE(start.machine, nullptr) << start.ended;
	sys_machine &m = *start.machine;
	int code = 0;
	ASSERT_EQ(sweep_run(m, 3, &code), "");
	row.drive(m);
	ASSERT_EQ(sweep_run(m, 1, &code), "");
	const std::string own = state_saved(m, "own.sta");
	ASSERT_FALSE(own.empty());
	sweep_bound bound(std::string(row.record) + " " + row.what + ": the load and the next frame", load_bound);
	EXPECT_EQ(state_loaded(m, own), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

INSTANTIATE_TEST_SUITE_P(Devices, StateFieldsReach, testing::ValuesIn(reach_cases),
                         [](const testing::TestParamInfo<reach_case> &info) {
	                         return std::string(info.param.record) + "_" + info.param.what;
                         });

// What a core derives from its registers follows a load, whatever the run
// before it left: the recompiler's mode, taken from the status register,
// and the MIPS III's virtual TLB, made from its TLB and the ksegs. Its own
// state, loaded after a run in another mode, runs as it does loaded after a
// run in its own; and (MIPS III) a state with the mirror emptied, loaded
// after that run, took the TLB miss at the exception vector for ever.
struct mode_case
{
	const char *record;
	const char *status;   // the register's field, the end of its key
	int         element;
	int64_t     value;    // another mode
	const char *table;    // the virtual TLB, emptied in the last state; or null
};

class StateFieldsMode : public testing::TestWithParam<mode_case>
{
};

TEST_P(StateFieldsMode, WhatTheCoreDerivesFollowsTheLoad)
{
	const mode_case &row = GetParam();
	state_fixture f(row.record);
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	int code = 0;
	sweep_bound bound(std::string(row.record) + ": the loads and their frames", load_bound);
	// its own state and a tenth of a second
	ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	const std::string own_run = state_saved(m, "own.sta");
	// the other mode's
	const std::string other = state_with_value(m, f.before, row.status, row.value, row.element);
	ASSERT_FALSE(other.empty()) << "no field " << row.status;
	ASSERT_EQ(state_loaded(m, other), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	// its own again: the same tenth
	ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	EXPECT_TRUE(state_saved(m, "again.sta") == own_run) << "the run after the other mode's differs";
	if (row.table == nullptr)
		return;
	ASSERT_EQ(state_loaded(m, other), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	const std::string emptied = state_with_value(m, f.before, row.table, 0);
	ASSERT_FALSE(emptied.empty()) << "no field " << row.table;
	ASSERT_EQ(state_loaded(m, emptied), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

const mode_case mode_cases[] = {
	// user mode (KSU 2)
	{ "ip204415", "mips->cpr[0]", 12, 0x10, "vtlb->table" },
	// problem state (PR), relocation off
	{ "pippin", "ppc->msr", -1, 0x4000, nullptr },
};

INSTANTIATE_TEST_SUITE_P(Devices, StateFieldsMode, testing::ValuesIn(mode_cases),
                         [](const testing::TestParamInfo<mode_case> &info) { return std::string(info.param.record); });

// The cycles a CPU runs in a time follow its loaded clock (a machine that
// switches its CPU's speed saves the one it runs at), and its own again.
TEST(StateFieldsSpectrum, ACpuRunsAtItsLoadedClock)
{
	state_fixture f("spectrum");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	const int64_t clock = state_value_of(m, f.before, "classdata->clock");
	const auto cycles_in_a_tenth = [&](const std::string &state) {
		EXPECT_EQ(state_loaded(m, state), STATERR_NONE) << state_refusal(m);
		int code = 0;
		EXPECT_EQ(sweep_run(m, 1, &code), "");
		return state_value_of(m, state_saved(m, "after.sta"), "classdata->totalcycles") -
		       state_value_of(m, state, "classdata->totalcycles");
	};
	const int64_t own = cycles_in_a_tenth(f.before);
	EXPECT_NEAR(double(own), double(clock) / 10, double(clock) / 100);
	const int64_t doubled = cycles_in_a_tenth(state_with_value(m, f.before, "classdata->clock", 2 * clock));
	EXPECT_NEAR(double(doubled), 2.0 * double(own), double(clock) / 100);
	EXPECT_EQ(cycles_in_a_tenth(f.before), own);
}

// A counter that repeats its count is brought up to date at least once a
// count; one last updated long before would step through every count since.
// A one-shot counter past its terminal count may wait any time.
TEST(StateFieldsIbm5150, ARepeatingCountersUpdateIsWithinACount)
{
	state_fixture f("ibm5150");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	std::string counting = f.before;
	for (const auto &v : std::vector<std::pair<const char *, int64_t>>{ { "pit8253/2/c->gate", 1 },
	                                                                   { "pit8253/2/c->has_count", 1 },
	                                                                   { "pit8253/2/c->last_seconds", 0 },
	                                                                   { "pit8253/2/c->last_attos", 0 } })
		counting = state_with_value(m, counting, v.first, v.second);
	ASSERT_FALSE(counting.empty());
	EXPECT_EQ(state_loaded(m, state_with_value(m, counting, "pit8253/2/c->mode", 2)), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the pit8253's update time is out of range");
	EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
	EXPECT_EQ(state_loaded(m, state_with_value(m, counting, "pit8253/2/c->mode", 1)), STATERR_NONE) << state_refusal(m);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// A target in a phase of a command is a device a selection found: none (-1)
// or an ID with no device, given ACK, passed a null device to the command.
TEST(StateFieldsMacplus, TheNcr5380sTargetInAPhaseIsADevice)
{
	state_fixture f("macplus");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	// phases: 1 selected, 2 command, 4 data out (a piece of 512 bytes under way)
	struct target_case { int64_t target, phase; int result; };
	for (const target_case &row : { target_case{ -1, 1, STATERR_REFUSED }, target_case{ -1, 2, STATERR_REFUSED },
	                                target_case{ 3, 4, STATERR_REFUSED }, target_case{ 6, 2, STATERR_NONE },
	                                target_case{ -1, 0, STATERR_NONE } })
	{
		SCOPED_TRACE(testing::Message() << "target " << row.target << " phase " << row.phase);
		std::string changed = f.before;
		for (const auto &v : std::vector<std::pair<const char *, int64_t>>{
		         { "ncr5380.target", row.target }, { "ncr5380.phase", row.phase }, { "ncr5380.buffer_len", 512 } })
			changed = state_with_value(m, changed, v.first, v.second);
		ASSERT_FALSE(changed.empty());
		EXPECT_EQ(state_loaded(m, changed), row.result) << state_refusal(m);
		if (row.result == STATERR_REFUSED)
		{
			EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the ncr5380's target is out of range");
			EXPECT_TRUE(state_saved(m, "after.sta") == f.before) << "the machine changed";
		}
		// ACK raised and dropped: a handshake with the target
		address_space *space = device_get_space(m->firstcpu, ADDRESS_SPACE_PROGRAM);
		ncr5380_w(space, 1, 0x10);
		ncr5380_w(space, 1, 0);
		int code = 0;
		EXPECT_EQ(sweep_run(m, 1, &code), "");
		ASSERT_EQ(state_loaded(m, f.before), STATERR_NONE) << state_refusal(m);
	}
}

// Fields that bound each other, loaded together, then the guest's access
// that uses them: a pair the device cannot hold is refused (it read past the
// chip, wrote past its list or called a missing target), one it can is
// taken, and the access runs on whichever state the machine holds.
struct pair_case
{
	const char *record;
	const char *what;
	std::vector<std::pair<const char *, int64_t>> fields;   // the end of its key, its value (every element)
	const char *line;                                        // the refusal; null: taken
	void (*drive)(sys_machine &m);
};

void PrintTo(const pair_case &row, std::ostream *out) { *out << row.record << " " << row.what; }

// A SCRIPTS block move of count bytes in the phase (from or to zeros), then
// an INT, at 1 MB of the BeBox's RAM; the write of DSP's high byte runs it.
template <uint32_t phase, uint32_t count> void bebox_block_move(sys_machine &m)
{
	address_space *space = m.program();
	const uint32_t at = 0x100000, data = at + 0x100;
	const uint32_t words[] = { 0x08000000 | phase << 24 | count, data, 0x98080000, 0 };
	// the controller reads little-endian words off the big-endian bus
	for (size_t i = 0; i < std::size(words); i++)
		memory_write_dword_64be(space, offs_t(at + i * 4), __builtin_bswap32(words[i]));
	for (uint32_t i = 0; i < count; i++)
		memory_write_byte_64be(space, data + i, 0);
	for (int i = 0; i < 4; i++)
		lsi53c810_reg_w(space, offs_t(0x2c + i), uint8_t(at >> (8 * i)));
}

// Interrupt control bytes with the pulse and vector bits, to the Z80 DMA's port.
template <int count> void x1turbo_dma_control(sys_machine &m)
{
	for (int i = 0; i < count; i++)
		memory_write_byte_8le(sys_io(m), 0x1f80, 0x18);
}

// Nothing but the next frame: a timer loaded armed fires in it.
void no_access(sys_machine &) {}

// A white line from (16, 16) to (512, 32) through the GPU's command port.
void psx_gpu_line(sys_machine &m)
{
	for (uint32_t word : { 0x40ffffffu, 0x00100010u, 0x00200200u })
		memory_write_dword_32le(m.program(), 0x1f801810, word);
}
// A write of SCY: the line so far is drawn.
void megaduck_scroll_write(sys_machine &m) { memory_write_byte_8le(m.program(), 0xff12, 0); }

// A write of timer 1's reload alone: the timers' overflows are armed again
// with the periods they hold.
void gba_timer1_reload(sys_machine &m) { memory_write_word_32le(m.program(), 0x4000104, 0x1234); }

// A data byte, then a repeated start and a byte read from the current address.
void pokemini_eeprom_write_then_read(sys_machine &m)
{
	i2c_master bus(m.get(), 0);
	bus.put(0x11);
	bus.start();
	bus.put(0xa1);
	bus.get(false);
	bus.stop();
}

const pair_case pair_cases[] = {
	// phases 2 command, 0 data out: the BeBox's targets are IDs 0 and 3
	{ "bebox", "command_to_an_empty_id", { { "lsi53c810/0/target", 1 }, { "lsi53c810/0/phase", 2 } },
	  "State not loaded: the lsi53c810's target is out of range", bebox_block_move<2, 6> },
	{ "bebox", "data_out_to_an_empty_id",
	  { { "lsi53c810/0/target", 5 }, { "lsi53c810/0/phase", 0 }, { "lsi53c810/0/buffer_len", 512 },
	    { "lsi53c810/0/buffer_pos", 0 }, { "lsi53c810/0/remaining", 0 } },
	  "State not loaded: the lsi53c810's target is out of range", bebox_block_move<0, 512> },
	{ "bebox", "command_to_the_cdrom", { { "lsi53c810/0/target", 3 }, { "lsi53c810/0/phase", 2 } }, nullptr,
	  bebox_block_move<2, 6> },
	// each interrupt control byte announces two more: five ran the list past its eight
	{ "x1turbo", "five_interrupt_controls", { { "d->follow", 15 }, { "d->follow_count", 5 }, { "d->follow_next", 0 } },
	  "State not loaded: the z80dma's announced registers is out of range", x1turbo_dma_control<5> },
	// WR4's last byte, as the chip leaves it
	{ "x1turbo", "one_interrupt_control", { { "d->follow", 15 }, { "d->follow_count", 3 }, { "d->follow_next", 2 } },
	  nullptr, x1turbo_dma_control<3> },
	// a page-write's base off its page: the address ran a page past the chip, and the read read there
	{ "pokemini", "write_page_off_its_page",
	  { { "i2cmem/0/phase", 4 }, { "i2cmem/0/page_base", 0x1f00 }, { "i2cmem/0/pointer", 0x1efe } },
	  "State not loaded: the i2cmem's page is out of range", pokemini_eeprom_write_then_read },
	{ "pokemini", "write_near_the_end",
	  { { "i2cmem/0/phase", 4 }, { "i2cmem/0/page_base", 0 }, { "i2cmem/0/pointer", 0x1ffe } }, nullptr,
	  pokemini_eeprom_write_then_read },
	// the drawing offset is added to a line's ends (an 11-bit count): at 2^31 - 1 the sums overflowed
	{ "psu", "line_offset_past_its_bits", { { "m_n_drawoffset_x", 0x7fffffff } },
	  "State not loaded: the psx gpu's drawing offset is out of range", psx_gpu_line },
	{ "psu", "line_offset_at_its_ends", { { "m_n_drawoffset_x", -1024 }, { "m_n_drawoffset_y", 1023 } }, nullptr,
	  psx_gpu_line },
	// with the display on, the display ranges scale by the screen's width and height: past
	// their bits the products overflowed
	{ "psu", "display_on_past_its_range", { { "m_n_gpustatus", 0x14002000 }, { "m_n_horiz_disstart", 0x7fffffff } },
	  "State not loaded: the psx gpu's horizontal display range is out of range", no_access },
	{ "psu", "display_on_past_its_lines", { { "m_n_gpustatus", 0x14402000 }, { "m_n_vert_disend", 0x40000000 } },
	  "State not loaded: the psx gpu's vertical display range is out of range", no_access },
	{ "psu", "display_on_at_its_ends",
	  { { "m_n_gpustatus", 0x14402000 }, { "m_n_horiz_disstart", 0 }, { "m_n_horiz_disend", 0xfff },
	    { "m_n_vert_disstart", 0 }, { "m_n_vert_disend", 0x7ff } },
	  nullptr, no_access },
	// an armed CIA timer's parameter is the timer it underflows when it fires (in the next
	// frame): past the chip's two it counted and reloaded outside the chip
	{ "c64", "cia_timer_armed_past_its_two",
	  { { "timer/timer_callback/1/timer->enabled", 1 }, { "timer/timer_callback/1/timer->param", 2 } },
	  "State not loaded: the 6526 CIA timer's number is out of range", no_access },
	{ "c64", "cia_timer_b_armed",
	  { { "timer/timer_callback/2/timer->enabled", 1 }, { "timer/timer_callback/2/timer->param", 1 } }, nullptr,
	  no_access },
	// mode 3 (LCDC 0x83 on, STAT's mode bits 3) is a visible line's: line
	// 150 drew past the 144 lines of the Mega Duck's picture
	{ "megaduck", "drawing_in_the_vertical_blank", { { "gb_lcd.regs", 0x83 }, { "gb_lcd.current_line", 150 } },
	  "State not loaded: the gb lcd's line is out of range", megaduck_scroll_write },
	{ "megaduck", "the_line_timer_drawing_in_the_vertical_blank",
	  { { "gb_lcd.regs", 0x80 }, { "gb_lcd.current_line", 147 }, { "gb_lcd_timer_proc/1/timer->param", 7 } },
	  "State not loaded: the gb lcd's line is out of range", megaduck_scroll_write },
	{ "megaduck", "drawing_the_last_line", { { "gb_lcd.regs", 0x83 }, { "gb_lcd.current_line", 143 } }, nullptr,
	  megaduck_scroll_write },
	// the vertical blank's lines with their own steps
	{ "megaduck", "the_vertical_blank",
	  { { "gb_lcd.regs", 0x81 }, { "gb_lcd.current_line", 150 }, { "gb_lcd_timer_proc/1/timer->param", 11 } },
	  nullptr, megaduck_scroll_write },
	// a running timer with its interrupt on, at an attosecond: armed again at
	// the write, it fired without end
	{ "gba", "timer_at_an_attosecond", { { "state->timer_regs", 0xc00000 }, { "state->timer_period", 1 } },
	  "State not loaded: the gba's timer period is out of range", gba_timer1_reload },
};

class StateFieldsPair : public testing::TestWithParam<pair_case>
{
};

TEST_P(StateFieldsPair, APairTheDeviceCannotHoldIsRefusedAndTheAccessRunsOn)
{
	const pair_case &row = GetParam();
	state_fixture f(row.record);
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	std::string changed = f.before;
	for (const auto &v : row.fields)
	{
		changed = state_with_value(m, changed, v.first, v.second);
		ASSERT_FALSE(changed.empty()) << "no field " << v.first;
	}
	sweep_bound bound(std::string(row.record) + " " + row.what + ": the load, the access and the next frame", load_bound);
	if (row.line != nullptr)
		f.expect_refused(changed, row.line);
	else
		EXPECT_EQ(state_loaded(m, changed), STATERR_NONE) << state_refusal(m);
	row.drive(m);
	f.expect_runs_on();
}

INSTANTIATE_TEST_SUITE_P(Devices, StateFieldsPair, testing::ValuesIn(pair_cases),
                         [](const testing::TestParamInfo<pair_case> &info) {
	                         return std::string(info.param.record) + "_" + info.param.what;
                         });

// The speaker's counter written while port 61h holds its gate low waits
// with no timer: a state saved a fifth of a second on (past two full
// counts) loads, and the counter sounds when the gate rises; the state it
// saves then loads, but not with no clock left in the half under way.
TEST(StateFieldsIbm5150, ASpeakerCountWrittenWithItsGateLowLoadsLater)
{
	state_fixture f("ibm5150");
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	address_space *io = device_get_space(m->firstcpu, ADDRESS_SPACE_IO);
	memory_write_byte_8le(io, 0x63, 0x99);    // the 8255: A and C in, B out
	const uint8_t portb = uint8_t(memory_read_byte_8le(io, 0x61) & ~3);
	memory_write_byte_8le(io, 0x61, portb);   // gate 2 low, speaker off
	memory_write_byte_8le(io, 0x43, 0xb6);    // counter 2: LSB then MSB, mode 3
	memory_write_byte_8le(io, 0x42, 0x00);
	memory_write_byte_8le(io, 0x42, 0x10);
	int code = 0;
	EXPECT_EQ(sweep_run(m, 2, &code), "");
	const std::string waiting = state_saved(m, "waiting.sta");
	ASSERT_EQ(state_value_of(m, waiting, "pit8253/2/c->gate"), 0);
	EXPECT_EQ(state_loaded(m, waiting), STATERR_NONE) << state_refusal(m);
	memory_write_byte_8le(io, 0x61, uint8_t(portb | 3));
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	const std::string sounding = state_saved(m, "sounding.sta");
	EXPECT_EQ(state_value_of(m, sounding, "pit8253/2/c->load_pending"), 0);
	EXPECT_EQ(state_loaded(m, sounding), STATERR_NONE) << state_refusal(m);
	// under way with no clock left in its half: 2^32 clocks to OUT's next change
	const std::string no_half = state_with_value(m, sounding, "pit8253/2/c->half_left", 0);
	ASSERT_FALSE(no_half.empty());
	EXPECT_EQ(state_loaded(m, no_half), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), "State not loaded: the pit8253's half period count is out of range");
	memory_read_byte_8le(io, 0x42);
	EXPECT_EQ(sweep_run(m, 1, &code), "");
}

// Values the devices can hold: each state of the row, its own with the
// fields changed, is taken in turn, and the machine runs on a second.
struct held_case
{
	const char *record;
	std::vector<std::pair<const char *, int64_t>> loads;   // a field (the end of its key) and its value, per load
};

void PrintTo(const held_case &row, std::ostream *out) { *out << row.record; }

const held_case held_cases[] = {
	// an expiry of 0 (0.3 s in) is due now: fired at 0, the sound ran back to it
	{ "svision", { { "vblank_begin_callback/1/timer->expire.attoseconds", 0 } } },
	// a CPU's local time of 0, a second behind the scheduler's: it ran the
	// second again, and the sound went back to it
	{ "a2600", { { "classdata->localtime.attoseconds", 0 } } },
	{ "edu64", { { "classdata->localtime.attoseconds", 0 } } },
	{ "esq1", { { "classdata->localtime.attoseconds", 0 } } },
	// a CPU clocked at 1 Hz: its shortest instruction (12 cycles) took 12 s,
	// past what an attosecond count holds
	{ "uknc", { { "classdata->clock", 1 } } },
	// a state of an older build owing the ticks of a few long instructions
	{ "pc1245", { { "cpustate->tick_cycles", -1500 } } },
	// a sound stream at 8 MHz: a frame's update (over 32,768 samples) held its
	// silent generators by a span past what a count holds
	{ "ngp", { { "stream/0/0/stream->sample_rate", 0x7fffff } } },
	// a cartridge taken away by a load: its bank read divided by no banks
	{ "to770a", { { "thom_cart_nb_banks", 1 }, { "thom_cart_nb_banks", 0 } } },
	// a CDP1802 left in LOAD while its mode pins say RUN stays there until a reset
	{ "pecom64", { { "cpustate->mode", 0 } } },
	// a recompiled run from the last address: the front end described nothing
	{ "saturn", { { "sh2->pc", -1 } } },
	// a mix input summed past 2^27 while the effect program was stopped, read
	// by a running one-step program (X = MIXS[0] << 4): it wraps
	{ "saturnjp", { { "chip->DSP.MPRO", 0xa800 }, { "chip->DSP.step_count", 1 }, { "chip->DSP.stopped", 0 },
	                { "chip->DSP.MIXS", 0x7fffffff } } },
	{ "dc", { { "chip->DSP.MPRO", 0xb000 }, { "chip->DSP.step_count", 1 }, { "chip->DSP.stopped", 0 },
	          { "chip->DSP.MIXS", 0x7fffffff } } },
	// a whole buffer moved and the bus gone to its status: the position is the length
	{ "bebox", { { "lsi53c810/0/buffer_len", 8192 }, { "lsi53c810/0/buffer_pos", 8192 } } },
	{ "macplus", { { "ncr5380.buffer_len", 8192 }, { "ncr5380.buffer_pos", 8192 } } },
	// a short blit's words share its few cycles: the Amiga's unit goes down to an attosecond
	{ "a500n", { { "amiga_blitter/0/unit", 1 } } },
};

class StateFieldsHeld : public testing::TestWithParam<held_case>
{
};

TEST_P(StateFieldsHeld, AValueTheDeviceCanHoldIsTakenAndTheMachineRunsOn)
{
	const held_case &row = GetParam();
	state_fixture f(row.record);
	ASSERT_TRUE(f.ready());
	sys_machine &m = *f.booted.machine;
	for (const auto &load : row.loads)
	{
		SCOPED_TRACE(load.first);
		const std::string own = state_saved(m, "own.sta");
		const std::string changed = state_with_value(m, own, load.first, load.second);
		ASSERT_FALSE(changed.empty()) << "no field " << load.first;
		ASSERT_EQ(state_loaded(m, changed), STATERR_NONE) << state_refusal(m);
		// no CPU's clock behind the scheduler's (a millisecond of slack)
		const attotime now = timer_current_time(m);
		for (running_device *cpu = m->firstcpu; cpu != nullptr; cpu = cpu->next)
		{
			if (cpu->devclass == DEVICE_CLASS_CPU)
			{
				EXPECT_GE(attotime_compare(attotime_add(cpu_local_time(cpu), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000)), now), 0)
				    << dynstr_text(&cpu->tag);
			}
		}
		int code = 0;
		EXPECT_EQ(sweep_run(m, 10, &code), "");
	}
}

INSTANTIATE_TEST_SUITE_P(Devices, StateFieldsHeld, testing::ValuesIn(held_cases),
                         [](const testing::TestParamInfo<held_case> &info) { return std::string(info.param.record); });

INSTANTIATE_TEST_SUITE_P(Devices, StateFields, testing::ValuesIn(field_cases),
                         [](const testing::TestParamInfo<field_case> &info) {
	                         std::string name = std::string(info.param.record) + "_" + info.param.field;
	                         for (char &c : name)
		                         if (!std::isalnum(uint8_t(c)))
			                         c = '_';
	                         return name + "_" + std::to_string(info.index);
                         });

} // namespace
