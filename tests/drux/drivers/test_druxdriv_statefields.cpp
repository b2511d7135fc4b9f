// The devices' loaded fields on their systems: a state of the system's own
// with one field set to a value the device cannot hold is refused with the
// line that names the device and the field, and the machine goes on as it
// was (the state it saves is the one before the load, and it runs on).
#include "statefile.h"
#include "sweep.h"

#include <gtest/gtest.h>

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
};

// The row's name in the listing.
void PrintTo(const field_case &row, std::ostream *out) { *out << row.record << " " << row.field << "=" << row.value; }

const field_case field_cases[] = {
	// a mono chip given the stereo flag wrote through its missing second output
	{ "bbcb", "chip->Stereo", 1, -1, "State not loaded: the sn76496's stereo flag does not match this machine" },
	{ "bbcb", "chip->LastRegister", 9, -1, "State not loaded: the sn76496's register latch is out of range" },
	{ "bbcb", "chip->ClockDivider", 0, -1, "State not loaded: the sn76496's clock divider does not match this machine" },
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
	const std::string changed = state_with_value(m, before, row.field, row.value, row.element, row.width);
	ASSERT_FALSE(changed.empty()) << "no field " << row.field;
	sweep_bound bound(std::string(row.record) + " " + row.field + ": the load and the next frame", load_bound);
	EXPECT_EQ(state_loaded(m, changed), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), row.line);
	EXPECT_TRUE(state_saved(m, "after.sta") == before) << "the machine changed";
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	// its own state still loads
	EXPECT_EQ(state_loaded(m, before), STATERR_NONE) << state_refusal(m);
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
	// a cartridge taken away by a load: its bank read divided by no banks
	{ "to770a", { { "thom_cart_nb_banks", 1 }, { "thom_cart_nb_banks", 0 } } },
	// a CDP1802 left in LOAD while its mode pins say RUN stays there until a reset
	{ "pecom64", { { "cpustate->mode", 0 } } },
	// a recompiled run from the last address: the front end described nothing
	{ "saturn", { { "sh2->pc", -1 } } },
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
