// newbrain.cpp - the Grundy NewBrain: a Z80 whose keyboard, 16-digit
// fluorescent display, tapes and register interrupt are served by a COP420;
// the TV picture is text fetched from main memory. The expansion interface
// (newbraie) adds 64 KB of paged RAM and ROM, a floppy Z80 with a uPD765, a
// CTC-clocked 6850 and an ADC0809.
//
// The COP420's program was never dumped: on the Z80 side, the command link
// of port 6 stands in for it.
//
// Its files:
//   state  src/drux/drivers/newbrain.h
//   video  src/drux/video/newbrain.cpp
//   tests  tests/drux/drivers/test_newbrain.cpp
#include "drux/drivers/newbrain.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/druxram.h"
#include "drux/devices/serial.h"
#include "drux/image.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/cop400/cop400.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/adc0808.h"
#include "emu/machine/z80ctc.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Keeps the glue logic of a two-processor computer in one state record, which the port handlers,
// timers and bank switching all share. The interrupt lines in it are active low: a handler clears
// one to raise it, sets it to acknowledge, and recomputes the Z80's input if the line feeds it.
// Memory is mapped in one place, newbrain_bank_update, from the paging and power-up flags, so
// those must be set before it is called. The expansion machine runs the same start routine first,
// then adds its own devices, ports and a second Z80 for the floppy.
newbrain_state *get_state(running_machine *machine)
{
	return newbrain_get_state(machine);
}

// The COP command link, standing in for the COP420's program.
uint8_t link_byte;
// While this is 1 a byte written to port 6 is taken as data whatever its value, so 0xb8 inside a
// transfer does not act as a command.
int link_phase;        // 0 command, 1 data
// Above 0 exactly while link_phase is 1, since both are set together by command 0xa0 and end
// together; cop_w can therefore decrement it before testing.
int link_count;        // data bytes still expected
// Set only when the last data byte of a 0xa0 transfer has arrived. The 12 ms timer itself runs all
// the time and looks at this flag on each tick, so the first interrupt after enabling comes at the
// next tick, not a full 12 ms later.
int link_regint;       // the 12 ms register interrupt is enabled

/* ----- interrupts ----- */

void newbrain_int_update(running_machine *machine)
{
	newbrain_state *s = get_state(machine);
	// Two active-low sources share the Z80's single interrupt input, so it stays asserted until
	// both are back at 1. Acknowledging the clock while the COP still waits leaves the line up.
	// The user and ACIA lines are not part of this sum; programs see them only in the status
	// bytes.
	const int level = (!s->clkint || !s->copint) ? ASSERT_LINE : CLEAR_LINE;
	cpu_queue_input_line(s->maincpu, 0, level);
}

// Runs at each vertical blank of the main CPU's screen, 50 times a second.
void newbrain_clock_interrupt(running_device *device)
{
	newbrain_state *s = get_state(device->machine);
	// Bit 0 of enrg1 is a disable: 0 lets the clock interrupt through. Setting it stops new
	// interrupts but does not withdraw one already pending, which only port 4 clears.
	if (!(s->enrg1 & 0x01))
	{
		s->clkint = 0;
		newbrain_int_update(device->machine);
	}
}

void newbrain_cop_regint(running_device *timer, void *, int32_t)
{
	// Without this gate the periodic timer would interrupt the Z80 before its program had sent the
	// COP a display transfer, and in the middle of one.
	if (!link_regint)
		return;
	logerror("COP REGINT\n");
	get_state(timer->machine)->copint = 0;
	newbrain_int_update(timer->machine);
}

/* ----- Z80 ports ----- */

uint8_t clusr_r(address_space *space, offs_t)
{
	// The access itself is the signal, so reading and writing port 0 do the same and the data
	// means nothing. The Z80's interrupt input needs no update, because userint does not feed it.
	get_state(space->machine)->userint = 1;
	return 0xff;
}

void clusr_w(address_space *space, offs_t, uint8_t)
{
	get_state(space->machine)->userint = 1;
}

void user_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->user = data;
}

uint8_t user_r(address_space *space, offs_t)
{
	get_state(space->machine)->user = 0;
	return 0xff;
}

uint8_t clclk_r(address_space *space, offs_t)
{
	// Acknowledges the clock interrupt. The line must be recomputed after the flag changes;
	// otherwise the Z80 would take the same interrupt again as soon as it enabled them.
	get_state(space->machine)->clkint = 1;
	newbrain_int_update(space->machine);
	return 0xff;
}

void clclk_w(address_space *space, offs_t, uint8_t)
{
	get_state(space->machine)->clkint = 1;
	newbrain_int_update(space->machine);
}

uint8_t cop_r(address_space *space, offs_t)
{
	// Reading port 6 acknowledges the COP interrupt as well as fetching the byte. The byte is 1
	// after an answer, but after a command that gets no answer it is still the command itself,
	// because cop_w stores what it is given: write 0xd0, and the next read returns 0xd0.
	get_state(space->machine)->copint = 1;
	newbrain_int_update(space->machine);
	return link_byte;
}

// the COP answers 1 and interrupts
void cop_link_answer(running_machine *machine)
{
	// The answer is left in the same byte that carried the command or data, so it must be stored
	// after cop_w has saved the incoming value, and before the interrupt that sends the Z80 to
	// read it.
	link_byte = 1;
	get_state(machine)->copint = 0;
	newbrain_int_update(machine);
}

// A two-phase receiver. Command 0xa0 is answered and opens a transfer of 18 bytes; each byte is
// answered in turn, so the Z80 gets 19 answers in all, one per write. The 18th byte brings the
// count to 0, returns the link to the command phase and turns the register interrupt on. The data
// bytes are logged and otherwise dropped.
void cop_w(address_space *space, offs_t, uint8_t data)
{
	link_byte = data;
	if (link_phase == 1)
	{
		logerror("COP data %02x\n", data);
		// The phase changes before the last byte is answered, so a program that reacts to that
		// answer by sending a command finds the link ready for it.
		if (--link_count == 0)
		{
			link_phase = 0;
			link_regint = 1;
		}
		cop_link_answer(space->machine);
		return;
	}
	logerror("COP command %02x\n", data);
	switch (data)
	{
		// Stops the register interrupt and gives no answer, so copint stays as it was.
		case 0xb8:
			link_regint = 0;
			break;
		// Has its own case because the default would otherwise see bit 7 and turn the register
		// interrupt off; this command leaves it as it is.
		case 0xd0:
			break;
		// The register interrupt is held off for the whole transfer. It uses the same copint line
		// as the answers, and a tick in between would look to the Z80 like an answer to a byte it
		// had not yet sent.
		case 0xa0:
			link_regint = 0;
			link_count = 18;
			link_phase = 1;
			cop_link_answer(space->machine);
			break;
		default:
			// Any other command with bit 7 set turns the register interrupt off; one below 0x80
			// changes nothing but link_byte. Neither is answered.
			if (data & 0x80)
				link_regint = 0;
			break;
	}
}

void a_enrg1_w(address_space *space, offs_t, uint8_t data)
{
	// Only stored here. newbrain_clock_interrupt tests bit 0 at the next vertical blank, so a
	// change takes effect then.
	get_state(space->machine)->enrg1 = data;
}

uint8_t tvl_r(address_space *space, offs_t)
{
	// Reading has the same effect as writing 0xff: 0xff << 7 is 0x7f80, the highest address tvl_w
	// can set.
	get_state(space->machine)->tvram = 0x7f80;
	return 0xff;
}

void tvl_w(address_space *space, offs_t, uint8_t data)
{
	// The byte gives the address in steps of 128 bytes: 0x20 becomes 0x1000. The highest result is
	// 0x7f80, so the cast to 16 bits loses nothing and the address always lies in the lower 32 KB.
	// The port's offset is ignored, so ports 8 and 9 act alike.
	get_state(space->machine)->tvram = uint16_t(data << 7);
}

void tvctl_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->tvctl = data;
}

uint8_t a_ust_r(address_space *space, offs_t)
{
	newbrain_state *s = get_state(space->machine);
	// The interrupt bits read 0 when pending. Just after machine start the byte is 0xa3; once
	// pwrup drops it is 0xa1, and with a COP interrupt waiting 0x21. Each field must be exactly 0
	// or 1, since it is shifted into place without a mask.
	return uint8_t((s->copint << 7) | (s->clkint << 5) | (s->pwrup << 1) | 1);
}

/* ----- COP420 ports ----- */

uint8_t newbrain_cop_l_r(address_space *space, offs_t)
{
	// The L port is a plain latch: the COP reads back the last byte it wrote.
	return get_state(space->machine)->cop_bus;
}

void newbrain_cop_l_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->cop_bus = data;
}

uint8_t newbrain_cop_g_r(address_space *space, offs_t)
{
	const int keydata = get_state(space->machine)->keydata;
	// The four key lines do not arrive in order: bits 1 and 3 stay in place, bit 0 moves to bit 2,
	// and bit 2 is left to newbrain_cop_in_r. Keys read 0 when pressed, so an idle row 0x0f gives
	// 0x0e, and the key on bit 0 (row 0x0e) gives 0x0a.
	return uint8_t((keydata & 0x0a) | ((keydata & 1) << 2));
}

void newbrain_cop_g_w(address_space *space, offs_t, uint8_t data)
{
	newbrain_state *s = get_state(space->machine);
	// Bit 0 drives the interrupt line directly and is active low like it, so the COP can both
	// raise and withdraw its interrupt by writing here.
	s->copint = data & 1;
	newbrain_int_update(space->machine);
	// The motor bits are active low: 0x09 runs the first tape and stops the second. The mask
	// limits the change to the motor, so play, record or stop chosen by the user is kept.
	cassette_change_state(s->cassette1, (data & 0x02) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
	                      CASSETTE_MASK_MOTOR);
	cassette_change_state(s->cassette2, (data & 0x08) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
	                      CASSETTE_MASK_MOTOR);
}

uint8_t newbrain_cop_in_r(address_space *space, offs_t)
{
	newbrain_state *s = get_state(space->machine);
	// Bit 0 carries the one key line that newbrain_cop_g_r leaves out, so a full key row needs a
	// read of both ports.
	return uint8_t((s->cop_wr << 3) | (s->cop_access << 2) | (s->cop_rd << 1) | ((s->keydata >> 2) & 1));
}

// One write handles the key and digit scan and the tape output. Bit 0 low resets the latch, bit 1
// is the tape level, bit 2 low advances the latch. The reset comes first, so a write with both
// bits low leaves the latch at 1, not 0. There is no edge detection: each write with bit 2 low
// moves on one step.
void newbrain_cop_d_w(address_space *space, offs_t, uint8_t data)
{
	static const char *const rows[16] = { "D0", "D1", "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
	                                      "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15" };
	newbrain_state *s = get_state(space->machine);
	if (!(data & 0x01))
		s->keylatch = 0;
	s->cop_tdo = (data >> 1) & 1;
	// The level goes to both tapes on every write, and a tape whose motor is off is not singled
	// out here. A 1 gives -1.0 and a 0 gives +1.0, so the signal swings about 0, as
	// newbrain_cop_si_r expects of its input.
	const double level = s->cop_tdo ? -1.0 : +1.0;
	cassette_output(s->cassette1, level);
	cassette_output(s->cassette2, level);
	if (!(data & 0x04))
	{
		// After row 15 the latch wraps to 0, which keeps it inside both the 16 row names and the
		// segment array.
		s->keylatch = (s->keylatch + 1) & 15;
		// The row is sampled once, when the latch reaches it. Later reads of the G and IN ports
		// return this copy, so a key pressed in between shows up only on the next scan.
		s->keydata = int(input_port_read_by_tag(space->machine, rows[s->keylatch]));
		// The digit is shown as the latch arrives, with the segments shifted in during the
		// previous visit. What newbrain_cop_sk_w shifts in now appears a full scan of 16 steps
		// later.
		output_store_indexed_value("digit", s->keylatch, s->segment_data[s->keylatch]);
	}
}

void newbrain_cop_sk_w(address_space *space, offs_t, uint8_t)
{
	newbrain_state *s = get_state(space->machine);
	int &segments = s->segment_data[s->keylatch];
	// Each write is one clock, whatever its data. Bits enter at bit 15 and move down, so after 16
	// clocks the first one sent is bit 0: a 1 followed by fifteen 0s gives 0x0001. The mask clears
	// bit 15 to make room for the new bit.
	segments = ((segments >> 1) & 0x7fff) | (s->cop_so << 15);
}

// The tape input is the level's sign: a tape swings about 0.
uint8_t newbrain_cop_si_r(address_space *space, offs_t)
{
	newbrain_state *s = get_state(space->machine);
	// Either tape can raise the input, so a silent one, at 0.0, counts as low and does not disturb
	// the other.
	const bool high = cassette_input(s->cassette1) > 0.0 || cassette_input(s->cassette2) > 0.0;
	// The tape level is combined with the bit last sent out by newbrain_cop_d_w: with cop_tdo at 1
	// a high level reads 0, with cop_tdo at 0 it reads 1.
	s->cop_tdi = s->cop_tdo ^ (high ? 1 : 0);
	return uint8_t(s->cop_tdi);
}

void newbrain_cop_so_w(address_space *space, offs_t, uint8_t data)
{
	// Only held here; newbrain_cop_sk_w takes it up on its clock, so the bit must be written
	// before the clock that should shift it in.
	get_state(space->machine)->cop_so = data & 1;
}

uint8_t newbrain_cop_cko_r(address_space *, offs_t)
{
	return 0;
}

/* ----- the expansion interface ----- */

void ei_enrg2_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->enrg2 = data;
}

// The port's high byte reaches the offset, but the value always lands in
// page register 0.
void ei_pr_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->pr[0] = data & 0x7f;
	// The map is rebuilt at once, so the Z80's next access already goes through the new page.
	newbrain_bank_update(space->machine);
}

uint8_t ei_user_r(address_space *space, offs_t)
{
	get_state(space->machine)->user = 0xff;
	return 0xff;
}

uint8_t ei_anout_r(address_space *, offs_t)
{
	return 0xff;
}

void ei_ignored_w(address_space *, offs_t, uint8_t)
{
}

uint8_t ei_anin_r(address_space *, offs_t)
{
	return 0;
}

uint8_t ei_st0_r(address_space *space, offs_t)
{
	newbrain_state *s = get_state(space->machine);
	// Bits 7, 5, 1 and 0 sit where a_ust_r has them, and the user and ACIA lines fill bits 6, 4
	// and 3. Bit 2 always reads 0. With nothing pending and pwrup still set the byte is 0xfb.
	return uint8_t((s->copint << 7) | (s->aciaint << 6) | (s->clkint << 5) | (s->userint << 4) | (s->userint0 << 3) |
	               (s->pwrup << 1) | 1);
}

uint8_t ei_st1_r(address_space *space, offs_t)
{
	// Bit 6 is the only one that varies; with tvcnsl at 1 the byte is 0x5c.
	return uint8_t((get_state(space->machine)->tvcnsl << 6) | 0x1c);
}

uint8_t ei_st2_r(address_space *, offs_t)
{
	return 0;
}

uint8_t ei_usbs_r(address_space *, offs_t)
{
	return 0xff;
}

void ei_paging_w(address_space *space, offs_t offset, uint8_t data)
{
	newbrain_state *s = get_state(space->machine);
	// The high byte of the port address picks the function, which is why the map passes the full
	// 16 bits. Port 0x01ff with data 0x05 sets paging and a16 and clears mpm. If bits 8 and 9 are
	// both set, bit 8 wins and the floppy lines are not touched; if neither is set the write does
	// nothing.
	if (offset & 0x100)
	{
		s->paging = data & 1;
		s->a16 = (data >> 2) & 1;
		s->mpm = (data >> 3) & 1;
	}
	else if (offset & 0x200)
	{
		// This form carries the floppy lines too, but it takes all its fields from one byte:
		// writing 0x20 to hold the floppy CPU in reset also clears paging, a16, mpm and the
		// attention line. A caller must repeat the bits it wants to keep.
		cpu_queue_input_line(s->fdccpu, RESET_LINE, (data & 0x20) ? ASSERT_LINE : CLEAR_LINE);
		s->paging = data & 1;
		s->a16 = (data >> 2) & 1;
		s->mpm = (data >> 3) & 1;
		s->fdc_att = (data >> 7) & 1;
	}
}

/* ----- the floppy CPU ----- */

void fdc_auxiliary_w(address_space *space, offs_t, uint8_t data)
{
	newbrain_state *s = get_state(space->machine);
	running_device *drive = floppy_get_device(space->machine, 0);
	// The motor line is active low, so bit 0 set means running. Data 0x05 starts the motor, leaves
	// the controller out of reset and raises terminal count. Only drive 0 is switched.
	floppy_drive_set_motor_line(drive, (data & 1) ? 0 : 1);
	floppy_drive_set_ready_state(drive, 1, 0);
	upd765_reset_w(s->fdc, (data >> 1) & 1);
	upd765_tc_w(s->fdc, (data >> 2) & 1);
}

uint8_t fdc_control_r(address_space *space, offs_t)
{
	newbrain_state *s = get_state(space->machine);
	// The floppy Z80 learns of the uPD765's interrupt by polling bit 5 here, since
	// newbrain_fdc_interrupt only records the line and raises no CPU interrupt. Bit 7 is the
	// attention line the main Z80 sets through ei_paging_w.
	return uint8_t((s->fdc_att << 7) | (s->paging << 6) | (s->fdc_int << 5));
}

void newbrain_fdc_interrupt(running_device *device, int state)
{
	get_state(device->machine)->fdc_int = state;
}

void newbrain_acia_interrupt(running_device *device, int state)
{
	// Recorded for bit 6 of ei_st0_r only; the main Z80 is not interrupted and has to poll.
	get_state(device->machine)->aciaint = state;
}

int newbrain_acia_rxd(running_device *device)
{
	return get_state(device->machine)->acia_rxd;
}

void newbrain_acia_txd(running_device *device, int state)
{
	get_state(device->machine)->acia_txd = state;
}

void newbrain_ctc_z0_w(running_device *device, int state)
{
	// Acts on the high level alone, so a pulse that goes up and down clocks the receiver once, not
	// twice.
	if (state)
		acia6850_receive_clock(get_state(device->machine)->acia);
}

void newbrain_ctc_z1_w(running_device *device, int state)
{
	if (state)
		acia6850_transmit_clock(get_state(device->machine)->acia);
}

void newbrain_ctc_z2_w(running_device *device, int state)
{
	// Channel 2's output returns to the same CTC as the trigger of channels 0 and 1. Channel 2
	// thus divides the incoming clock first, and the other two derive the ACIA's receive and
	// transmit clocks from the result.
	z80ctc_trg0_w(device, state);
	z80ctc_trg1_w(device, state);
}

void newbrain_ctc_c2_tick(running_device *timer, void *, int32_t)
{
	running_device *ctc = get_state(timer->machine)->ctc;
	// A tick supplies both edges, so channel 2 sees a complete pulse whichever edge it is set to
	// count. The timer's period of 3250003250 femtoseconds is about 3.25 us, which makes roughly
	// 307.7 kHz.
	z80ctc_trg2_w(ctc, 1);
	z80ctc_trg2_w(ctc, 0);
}

void newbrain_adc_eoc_w(running_device *device, int state)
{
	get_state(device->machine)->anint = state;
}

double newbrain_adc_vref_pos(running_device *)
{
	return 5.0;
}

double newbrain_adc_vref_neg(running_device *)
{
	return 0.0;
}

double newbrain_adc_input(running_device *, int)
{
	// With references of 5.0 and 0.0 V, an input of 0.0 sits at the bottom of the range on each
	// channel.
	return 0.0;
}

/* ----- the serial image ----- */

int newbrain_serial_load(running_device *image)
{
	// A failed load returns before the line is set up, so the speed and transmit state are given
	// only to an image that has been loaded.
	if (serial_device_load(image) != 0)
		return 1;
	serial_device_setup(image, 9600, 8, 1, SERIAL_PARITY_NONE);
	serial_device_set_transmit_state(image, 1);
	return 0;
}

void newbrain_serial_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Answers the few questions in which this port differs from a plain serial device, a read-only
	// "txt" image with its own loader, and passes the others on. An entry left out here falls back
	// to the generic serial behaviour.
	switch (state)
	{
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 0; break;
		case IMAGE_INFO_CREATABLE:       info->i = 0; break;
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(newbrain_serial_load); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Newbrain serial port"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Serial port"); break;
		case DEVICE_INFO_VERSION:        std::strcpy(info->s, "1.0"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "txt"); break;
		default:                         serial_device_get_info(device, state, info); break;
	}
}

/* ----- start and reset ----- */

void newbrain_reset_tick(running_machine *machine, void *, int32_t)
{
	newbrain_state *s = get_state(machine);
	// Both CPUs are let go in the same tick, so neither runs alone against a partner still held in
	// reset.
	cpu_queue_input_line(s->maincpu, RESET_LINE, CLEAR_LINE);
	cpu_queue_input_line(s->copcpu, RESET_LINE, CLEAR_LINE);
}

void newbrain_pwrup_tick(running_machine *machine, void *, int32_t)
{
	// The flag must drop first: newbrain_bank_update reads it and, if it were still 1, would map
	// the start-up ROM over all eight windows again.
	get_state(machine)->pwrup = 0;
	newbrain_bank_update(machine);
}

void newbrain_postload(running_machine *machine, void *)
{
	// The installed banks are not among the saved items, so they are rebuilt from the restored
	// paging, a16, page registers and pwrup.
	newbrain_bank_update(machine);
}

void save_int(running_machine *machine, const char *name, void *p, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, size, count, __FILE__, __LINE__);
}

void newbrain_machine_start(running_machine *machine)
{
	newbrain_state *s = get_state(machine);
	// The CPU must be found before newbrain_bank_update runs below, since that takes the address
	// space from it.
	s->maincpu = machine_find_device(machine, "409");
	s->copcpu = machine_find_device(machine, "419");
	s->cassette1 = machine_find_device(machine, "cassette1");
	s->cassette2 = machine_find_device(machine, "cassette2");
	s->reset_timer = timer_alloc(machine, newbrain_reset_tick, nullptr, __FILE__, __LINE__, "reset_tick");
	s->pwrup_timer = timer_alloc(machine, newbrain_pwrup_tick, nullptr, __FILE__, __LINE__, "pwrup_tick");
	// Both delays are in femtoseconds, about 2.2 ms and 5.6 ms. The two timers are independent:
	// one releases the CPUs, the other ends the start-up mapping.
	timer_arm_once(s->reset_timer, attotime_from_femtoseconds(2199000000000ULL), 0);
	timer_arm_once(s->pwrup_timer, attotime_from_femtoseconds(5600000000000ULL), 0);
	// The interrupt lines start at 1, which is idle. pwrup also starts at 1 and has to do so
	// before the bank update, so that the Z80's first fetch at 0000 reads ROM.
	s->pwrup = s->userint = s->userint0 = s->clkint = s->aciaint = s->copint = s->bee = s->tvcnsl = 1;
	// The link's variables are statics, not part of the state record, so they would carry over
	// into a second machine started in the same process if they were not cleared.
	link_byte = 0;
	link_phase = link_count = link_regint = 0;
	newbrain_bank_update(machine);

	const int I = sizeof(int);
	save_int(machine, "state->pwrup", &s->pwrup, I);
	save_int(machine, "state->userint", &s->userint, I);
	save_int(machine, "state->userint0", &s->userint0, I);
	save_int(machine, "state->clkint", &s->clkint, I);
	save_int(machine, "state->aciaint", &s->aciaint, I);
	save_int(machine, "state->copint", &s->copint, I);
	save_int(machine, "state->anint", &s->anint, I);
	save_int(machine, "state->bee", &s->bee, I);
	save_int(machine, "state->enrg1", &s->enrg1, 1);
	save_int(machine, "state->enrg2", &s->enrg2, 1);
	save_int(machine, "state->cop_bus", &s->cop_bus, 1);
	save_int(machine, "state->cop_so", &s->cop_so, I);
	save_int(machine, "state->cop_tdo", &s->cop_tdo, I);
	save_int(machine, "state->cop_tdi", &s->cop_tdi, I);
	save_int(machine, "state->cop_rd", &s->cop_rd, I);
	save_int(machine, "state->cop_wr", &s->cop_wr, I);
	save_int(machine, "state->cop_access", &s->cop_access, I);
	save_int(machine, "state->keylatch", &s->keylatch, I);
	save_int(machine, "state->keydata", &s->keydata, I);
	save_int(machine, "state->paging", &s->paging, I);
	save_int(machine, "state->mpm", &s->mpm, I);
	save_int(machine, "state->a16", &s->a16, I);
	// One byte per page register, sixteen of them; the size argument is that of one element, and
	// the count follows.
	save_int(machine, "state->pr", s->pr, 1, 16);
	save_int(machine, "state->fdc_int", &s->fdc_int, I);
	save_int(machine, "state->fdc_att", &s->fdc_att, I);
	save_int(machine, "state->user", &s->user, 1);
	// the lines read back shifted into their bits; the latch picks a key row
	state_require_bool(machine, s->cop_so, "the newbrain's COP serial output");
	state_require_bool(machine, s->cop_tdo, "the newbrain's tape output");
	state_require_bool(machine, s->cop_tdi, "the newbrain's tape input");
	state_require_bool(machine, s->cop_rd, "the newbrain's COP read line");
	state_require_bool(machine, s->cop_wr, "the newbrain's COP write line");
	state_require_bool(machine, s->cop_access, "the newbrain's COP access line");
	state_require_bool(machine, s->paging, "the newbrain's paging flag");
	state_require_bool(machine, s->mpm, "the newbrain's MPM flag");
	state_require_bool(machine, s->a16, "the newbrain's A16 line");
	state_require_bool(machine, s->fdc_int, "the newbrain's floppy interrupt");
	state_require_bool(machine, s->fdc_att, "the newbrain's floppy attention line");
	// The latch indexes both the row names in newbrain_cop_d_w and segment_data, so a value of 16
	// or more from a damaged state would reach past their ends.
	state_require_index(machine, s->keylatch, 16, "the newbrain's key latch");
	// the interrupt lines read back in the status bytes
	state_require_bool(machine, s->pwrup, "the newbrain's power-up line");
	state_require_bool(machine, s->userint, "the newbrain's user interrupt");
	state_require_bool(machine, s->userint0, "the newbrain's user interrupt 0");
	state_require_bool(machine, s->clkint, "the newbrain's clock interrupt");
	state_require_bool(machine, s->aciaint, "the newbrain's ACIA interrupt");
	state_require_bool(machine, s->copint, "the newbrain's COP interrupt");
	state_register_postload_callback(machine, newbrain_postload, nullptr);
}

void newbrain_eim_machine_start(running_machine *machine)
{
	// The base start comes first, as it finds the main CPU, sets the idle levels and maps memory;
	// the lines below only add what the expansion has.
	newbrain_machine_start(machine);
	newbrain_state *s = get_state(machine);
	// The size is right only while eim_ram is an array inside the state; if it became a pointer,
	// sizeof would give the pointer's size and most of the RAM would be left out.
	save_int(machine, "state->eim_ram", s->eim_ram, 1, sizeof(s->eim_ram));
	s->ctc = machine_find_device(machine, "458");
	s->acia = machine_find_device(machine, "459");
	s->fdc = machine_find_device(machine, "418");
	s->fdccpu = machine_find_device(machine, "416");
}

// Holds the main Z80 and the COP and arms the same timer that machine start uses, now with 199 ms,
// after which newbrain_reset_tick releases both. The interrupt lines, paging, pwrup and the
// command link are left as they are.
void newbrain_machine_reset(running_machine *machine)
{
	newbrain_state *s = get_state(machine);
	cpu_queue_input_line(s->maincpu, RESET_LINE, ASSERT_LINE);
	cpu_queue_input_line(s->copcpu, RESET_LINE, ASSERT_LINE);
	timer_arm_once(s->reset_timer, attotime_from_femtoseconds(199000000000000ULL), 0);
}

/* ----- device configurations ----- */

const cop400_interface newbrain_cop_intf = { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_ENABLED };

// The tapes start stopped and muted but with the motor enabled; after that the motor follows bits
// 1 and 3 of the COP's G port.
const cassette_config newbrain_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

// The CTC's interrupt output is unconnected. Its three channel outputs go to the ACIA's receive
// clock, its transmit clock, and back to the CTC itself.
const z80ctc_interface newbrain_ctc_intf = { 0, DEVCB_NULL, DEVCB_LINE(newbrain_ctc_z0_w),
	                                         DEVCB_LINE(newbrain_ctc_z1_w), DEVCB_LINE(newbrain_ctc_z2_w) };

const adc0809_interface newbrain_adc_intf = { DEVCB_LINE(newbrain_adc_eoc_w), newbrain_adc_vref_pos,
	                                          newbrain_adc_vref_neg, newbrain_adc_input };

// The two zeros, with the device's own clock of 0, leave the ACIA without a clock of its own; it
// moves only when the CTC handlers call it.
const acia6850_interface newbrain_acia_intf = { 0, 0, DEVCB_LINE(newbrain_acia_rxd), DEVCB_LINE(newbrain_acia_txd),
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            DEVCB_LINE(newbrain_acia_interrupt) };

// The drive names must match the tags added in newbrain_eim_machine_config. Only units 0 and 1
// exist; the other two entries are null.
const upd765_interface newbrain_fdc_intf = { DEVCB_LINE(newbrain_fdc_interrupt), nullptr, nullptr,
	                                         UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format newbrain_floppy_options[] = { FLOPPY_OPTIONS_DEFAULT_LIST };

const floppy_config newbrain_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    FLOPPY_STANDARD_5_25_DSDD40, newbrain_floppy_options, 0 };

// row r of character c at c + 256 r
const gfx_layout newbrain_charlayout = { 8, 10, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                     { 0 * 256 * 8, 1 * 256 * 8, 2 * 256 * 8, 3 * 256 * 8, 4 * 256 * 8,
	                                       5 * 256 * 8, 6 * 256 * 8, 7 * 256 * 8, 8 * 256 * 8, 9 * 256 * 8 },
	                                     8, nullptr, nullptr };

// The all-null entry ends the table. Colours start at 0, so the characters use the two palette
// entries set below.
const gfx_decode_entry newbrain_gfxdecode[] = {
	{ "chargen", 0x0000, &newbrain_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

void newbrain_palette_init(running_machine *machine, const uint8_t *)
{
	// Both entries are opaque; 0 is black and 1 is white, matching the palette length of 2 in the
	// configuration.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffffffu);
}

} // anonymous namespace

/* ----- banking ----- */

void newbrain_bank_update(running_machine *machine)
{
	// Window n covers 8 KB from (n - 1) * 0x2000, and these names must match the banks in
	// newbrain_map. For each window paging is tested first, then pwrup, and the fixed map is used
	// if neither is set.
	static const char *const banks[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
	newbrain_state *s = get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = memory_region_base(machine, "409");
	uint8_t *eim = memory_region_base(machine, "eim");
	for (int n = 1; n <= 8; n++)
	{
		const char *bank = banks[n - 1];
		const offs_t start = offs_t(n - 1) * 0x2000, end = start + 0x1fff;
		if (s->paging)
		{
			// Gives 1 to 8 with a16 clear and 9 to 16 with it set; the mask then turns 16 into 0.
			// Window 8 with a16 set therefore uses page register 0.
			const int p = (s->a16 << 3) | n;
			// Page registers hold the inverted page. A value of 0x6d inverts to 0x92: its low
			// three bits give block 2, offset 0x4000, and the next two give channel 2, the RAM.
			// Bits above those are ignored.
			const int page = ~s->pr[p & 15];
			const int channel = (page >> 3) & 3;
			// At most 0xe000, so a window always ends within the 64 KB that the expansion's ROM
			// region or RAM must hold.
			const offs_t offset = offs_t(page & 7) * 0x2000;
			switch (channel)
			{
				case 0:
					memory_install_bank(program, start, end, 0, 0, bank, nullptr);
					// The bank is installed for reading, then writes alone are unmapped, so a
					// store to ROM is dropped and cannot alter the region.
					memory_unmap_range(program, start, end, 0, 0, 0, 1, 1);
					// Without an expansion ROM region the window shows the main region at its own
					// address, and the page offset is not used.
					memory_configure_bank(machine, bank, 0, 1, eim ? eim + offset : rom + start, 0);
					break;
				case 2:
					memory_install_bank(program, start, end, 0, 0, bank, bank);
					memory_configure_bank(machine, bank, 0, 1, s->eim_ram + offset, 0);
					break;
				default:
					logerror("Invalid memory channel %u!\n", unsigned(channel));
					// This continues the loop over the windows, not just the switch, so for
					// channels 1 and 3 the window keeps whatever was mapped there before.
					continue;
			}
			memory_set_bank(machine, bank, 0);
			continue;
		}
		// During power-up all eight windows show the ROM block at 0xe000, read-only. A Z80 starts
		// at address 0, so its first instructions come from that block.
		if (s->pwrup)
		{
			memory_install_bank(program, start, end, 0, 0, bank, nullptr);
			memory_unmap_range(program, start, end, 0, 0, 0, 1, 1);
			memory_configure_bank(machine, bank, 0, 1, rom + 0xe000, 0);
			memory_set_bank(machine, bank, 0);
			continue;
		}
		uint8_t *base = rom + start;
		// The lower 32 KB, windows 1 to 4, are RAM kept in the first half of the CPU's own 64 KB
		// region; the ROM sets load from 0xa000 upwards and leave that half free.
		bool writable = n <= 4, mapped = true;
		// Window 5 takes the expansion ROM's block at 0x4000 if there is one. Otherwise it repeats
		// the ROM at 0xa000, provided the byte at 0xa001 is not 0, which stands for a ROM being
		// present; if it is 0, windows 5 and 6 are both left empty.
		if (n == 5)
		{
			if (eim != nullptr)
				base = eim + 0x4000;
			else if (rom[0xa001] != 0)
				base = rom + 0xa000;
			else
				mapped = false;
		}
		else if (n == 6)
			mapped = rom[0xa001] != 0;
		if (!mapped)
		{
			// Reads and writes are both unmapped here, unlike the ROM cases, where reads go on
			// through the bank.
			memory_unmap_range(program, start, end, 0, 0, 1, 1, 1);
			continue;
		}
		// Installing again on each update replaces what an earlier mode left in the window, for
		// example the read-only bank of power-up over what is now RAM.
		memory_install_bank(program, start, end, 0, 0, bank, writable ? bank : nullptr);
		if (!writable)
			memory_unmap_range(program, start, end, 0, 0, 0, 1, 1);
		memory_configure_bank(machine, bank, 0, 1, base, 0);
		memory_set_bank(machine, bank, 0);
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(newbrain_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xc000, 0xdfff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xe000, 0xffff) AM_READWRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(newbrain_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_MIRROR(0xffc0) AM_READWRITE(clusr_r, clusr_w)
	AM_RANGE(0x03, 0x03) AM_MIRROR(0xffc0) AM_WRITE(user_w)
	AM_RANGE(0x04, 0x04) AM_MIRROR(0xffc0) AM_READWRITE(clclk_r, clclk_w)
	AM_RANGE(0x06, 0x06) AM_MIRROR(0xffc0) AM_READWRITE(cop_r, cop_w)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0xffc0) AM_WRITE(a_enrg1_w)
	AM_RANGE(0x08, 0x09) AM_MIRROR(0xffc2) AM_READWRITE(tvl_r, tvl_w)
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0xffc3) AM_WRITE(tvctl_w)
	AM_RANGE(0x14, 0x14) AM_MIRROR(0xffc3) AM_READ(a_ust_r)
	AM_RANGE(0x16, 0x16) AM_MIRROR(0xffc0) AM_READ(user_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(newbrain_ei_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_MIRROR(0xff00) AM_READWRITE(clusr_r, clusr_w)
	AM_RANGE(0x01, 0x01) AM_MIRROR(0xff00) AM_WRITE(ei_enrg2_w)
	AM_RANGE(0x02, 0x02) AM_MIRROR(0xff00) AM_MASK(0xffff) AM_WRITE(ei_pr_w)
	AM_RANGE(0x03, 0x03) AM_MIRROR(0xff00) AM_READWRITE(ei_user_r, user_w)
	AM_RANGE(0x04, 0x04) AM_MIRROR(0xff00) AM_READWRITE(clclk_r, clclk_w)
	AM_RANGE(0x05, 0x05) AM_MIRROR(0xff00) AM_READWRITE(ei_anout_r, ei_ignored_w)
	AM_RANGE(0x06, 0x06) AM_MIRROR(0xff00) AM_READWRITE(cop_r, cop_w)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0xff00) AM_WRITE(a_enrg1_w)
	AM_RANGE(0x08, 0x09) AM_MIRROR(0xff02) AM_READWRITE(tvl_r, tvl_w)
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0xff03) AM_WRITE(tvctl_w)
	AM_RANGE(0x10, 0x13) AM_MIRROR(0xff00) AM_READWRITE(ei_anin_r, ei_ignored_w)
	AM_RANGE(0x14, 0x14) AM_MIRROR(0xff00) AM_READ(ei_st0_r)
	AM_RANGE(0x15, 0x15) AM_MIRROR(0xff00) AM_READ(ei_st1_r)
	AM_RANGE(0x16, 0x16) AM_MIRROR(0xff00) AM_READ(ei_st2_r)
	AM_RANGE(0x17, 0x17) AM_MIRROR(0xff00) AM_READWRITE(ei_usbs_r, ei_ignored_w)
	AM_RANGE(0x18, 0x18) AM_MIRROR(0xff00) AM_DEVREADWRITE("459", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0x19, 0x19) AM_MIRROR(0xff00) AM_DEVREADWRITE("459", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0x1c, 0x1f) AM_MIRROR(0xff00) AM_DEVREADWRITE("458", z80ctc_r, z80ctc_w)
	AM_RANGE(0xff, 0xff) AM_MIRROR(0xff00) AM_MASK(0xffff) AM_WRITE(ei_paging_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(newbrain_cop_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(COP400_PORT_L, COP400_PORT_L) AM_READWRITE(newbrain_cop_l_r, newbrain_cop_l_w)
	AM_RANGE(COP400_PORT_G, COP400_PORT_G) AM_READWRITE(newbrain_cop_g_r, newbrain_cop_g_w)
	AM_RANGE(COP400_PORT_D, COP400_PORT_D) AM_WRITE(newbrain_cop_d_w)
	AM_RANGE(COP400_PORT_IN, COP400_PORT_IN) AM_READ(newbrain_cop_in_r)
	AM_RANGE(COP400_PORT_SK, COP400_PORT_SK) AM_WRITE(newbrain_cop_sk_w)
	AM_RANGE(COP400_PORT_SIO, COP400_PORT_SIO) AM_READWRITE(newbrain_cop_si_r, newbrain_cop_so_w)
	AM_RANGE(COP400_PORT_CKO, COP400_PORT_CKO) AM_READ(newbrain_cop_cko_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(newbrain_fdc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(newbrain_fdc_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_DEVREAD("418", upd765_status_r)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("418", upd765_data_r, upd765_data_w)
	AM_RANGE(0x20, 0x20) AM_WRITE(fdc_auxiliary_w)
	AM_RANGE(0x40, 0x40) AM_READ(fdc_control_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, name, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define FREE(mask) PORT_BIT(mask, mask, UNUSED)
#define CH(c) PORT_CHAR(c)

// clang-format off
INPUT_PORTS_START(newbrain)
	PORT_START("D0")
	FREE(0x01) KEY(0x02, "STOP", END, CH(UCHAR_KEY(END))) FREE(0x04) FREE(0x08)
	PORT_START("D1")
	KEY(0x01, "\xe2\x86\x93", DOWN, CH(UCHAR_KEY(DOWN))) KEY(0x02, "\xe2\x86\x92", RIGHT, CH(UCHAR_KEY(RIGHT)))
	KEY(0x04, "\xe2\x86\x90", LEFT, CH(UCHAR_KEY(LEFT))) KEY(0x08, "\xe2\x86\x91", UP, CH(UCHAR_KEY(UP)))
	PORT_START("D2")
	KEY(0x01, "U", U, CH('u') CH('U')) KEY(0x02, "8", 8, CH('8')) KEY(0x04, "7", 7, CH('7') CH('\''))
	KEY(0x08, "J", J, CH('j') CH('J'))
	PORT_START("D3")
	KEY(0x01, "I", I, CH('i') CH('I')) KEY(0x02, "9", 9, CH('9')) KEY(0x04, "6", 6, CH('6') CH('&'))
	KEY(0x08, "N", N, CH('n') CH('N'))
	PORT_START("D4")
	KEY(0x01, "Y", Y, CH('y') CH('Y')) KEY(0x02, "0", 0, CH('0')) KEY(0x04, "5", 5, CH('5') CH('%'))
	KEY(0x08, "M", M, CH('m') CH('M'))
	PORT_START("D5")
	KEY(0x01, "O", O, CH('o') CH('O')) KEY(0x02, "( [", MINUS, CH('(') CH('[')) KEY(0x04, "4", 4, CH('4') CH('$'))
	KEY(0x08, ",", COMMA, CH(',') CH('<'))
	PORT_START("D6")
	KEY(0x01, "L", L, CH('l') CH('L')) KEY(0x02, ") ]", EQUALS, CH(')') CH(']')) KEY(0x04, "3", 3, CH('3') CH('#'))
	KEY(0x08, ".", STOP, CH('.') CH('>'))
	PORT_START("D7")
	KEY(0x01, "; :", COLON, CH(';') CH(':')) KEY(0x02, "* \xc2\xa3", CLOSEBRACE, CH('*') CH(0xa3))
	KEY(0x04, "2", 2, CH('2') CH('"')) KEY(0x08, "B", B, CH('b') CH('B'))
	PORT_START("D8")
	KEY(0x01, "H", H, CH('h') CH('H')) KEY(0x02, "VIDEO TEXT", RALT, CH(UCHAR_KEY(RALT)))
	KEY(0x04, "1", 1, CH('1') CH('!')) KEY(0x08, "V", V, CH('v') CH('V'))
	PORT_START("D9")
	KEY(0x01, "G", G, CH('g') CH('G')) KEY(0x02, "P", P, CH('p') CH('P')) KEY(0x04, "T", T, CH('t') CH('T'))
	KEY(0x08, "C", C, CH('c') CH('C'))
	PORT_START("D10")
	KEY(0x01, "F", F, CH('f') CH('F')) KEY(0x02, "= @", EQUALS, CH('=') CH('@')) KEY(0x04, "R", R, CH('r') CH('R'))
	KEY(0x08, "X", X, CH('x') CH('X'))
	PORT_START("D11")
	KEY(0x01, "D", D, CH('d') CH('D')) KEY(0x02, "- \\", OPENBRACE, CH('-') CH('\\'))
	KEY(0x04, "E", E, CH('e') CH('E')) KEY(0x08, "Z", Z, CH('z') CH('Z'))
	PORT_START("D12")
	KEY(0x01, "S", S, CH('s') CH('S')) KEY(0x02, "+ ^", QUOTE, CH('+') CH('^')) KEY(0x04, "W", W, CH('w') CH('W'))
	KEY(0x08, "INSERT", INSERT, CH(UCHAR_KEY(INSERT)))
	PORT_START("D13")
	KEY(0x01, "A", A, CH('a') CH('A')) KEY(0x02, "NEW LINE", ENTER, CH(13)) KEY(0x04, "Q", Q, CH('q') CH('Q'))
	KEY(0x08, "K", K, CH('k') CH('K'))
	PORT_START("D14")
	KEY(0x01, "/", SLASH, CH('/') CH('?')) FREE(0x02) KEY(0x04, "SPACE", SPACE, CH(' '))
	KEY(0x08, "HOME", HOME, CH(UCHAR_KEY(HOME)))
	PORT_START("D15")
	KEY(0x01, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) CH(UCHAR_SHIFT_1))
	KEY(0x02, "GRAPHICS", LALT, CH(UCHAR_KEY(LALT)))
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("REPEAT")
	KEY(0x08, "CONTROL", LCONTROL, CH(UCHAR_SHIFT_2))
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef FREE
#undef CH

/* ----- layout ----- */

#define NB_DIGIT(n, x) "\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"

static const char newbrain_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led16seg><color red=\"0.0\" green=\"1.0\" blue=\"1.0\" /></led16seg>\n"
	"\t</element>\n"
	"\t<view name=\"VF Display\">\n"
	NB_DIGIT(0, 0) NB_DIGIT(1, 20) NB_DIGIT(2, 40) NB_DIGIT(3, 60) NB_DIGIT(4, 80) NB_DIGIT(5, 100)
	NB_DIGIT(6, 120) NB_DIGIT(7, 140) NB_DIGIT(8, 160) NB_DIGIT(9, 180) NB_DIGIT(10, 200) NB_DIGIT(11, 220)
	NB_DIGIT(12, 240) NB_DIGIT(13, 260) NB_DIGIT(14, 280) NB_DIGIT(15, 300)
	"\t</view>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

#undef NB_DIGIT

/* ----- machine configurations ----- */

MCONFIG_START(newbrain_machine_config)
	MCONFIG_DRIVER_DATA(newbrain_state::alloc)
	MCONFIG_CPU_ADD("409", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, newbrain_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, newbrain_io_map)
	MCONFIG_CPU_VBLANK_INT("screen", newbrain_clock_interrupt)
	MCONFIG_CPU_ADD("419", cop420_get_info, 2000000)
	MCONFIG_DEVICE_CONFIG(newbrain_cop_intf)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, newbrain_cop_io_map)
	MCONFIG_TIMER_ADD_PERIODIC("cop_regint", newbrain_cop_regint, 12000000000000LL)
	MCONFIG_MACHINE_START(newbrain_machine_start)
	MCONFIG_MACHINE_RESET(newbrain_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(newbrain_layout)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 250)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 249)
	MCONFIG_GFXDECODE(newbrain_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(newbrain_palette_init)
	MCONFIG_VIDEO_START(newbrain_video_start)
	MCONFIG_VIDEO_UPDATE(newbrain_video_update)

	MCONFIG_CASSETTE_ADD("cassette1", newbrain_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", newbrain_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("serial", newbrain_serial_get_info, 0)
MCONFIG_END

MCONFIG_START(newbrain_eim_machine_config)
	MCONFIG_INCLUDE(newbrain_machine_config)
	MCONFIG_DEVICE_MODIFY("409")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, newbrain_ei_io_map)
	MCONFIG_MACHINE_START(newbrain_eim_machine_start)

	MCONFIG_CPU_ADD("416", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, newbrain_fdc_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, newbrain_fdc_io_map)

	MCONFIG_DEVICE_ADD("458", Z80CTC, 2000000)
	MCONFIG_DEVICE_CONFIG(newbrain_ctc_intf)
	MCONFIG_TIMER_ADD_PERIODIC("z80ctc_c2", newbrain_ctc_c2_tick, 3250003250LL)
	MCONFIG_DEVICE_ADD("427", ADC0809, 500000)
	MCONFIG_DEVICE_CONFIG(newbrain_adc_intf)
	MCONFIG_DEVICE_ADD("459", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(newbrain_acia_intf)
	MCONFIG_UPD765A_ADD("418", newbrain_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", newbrain_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", newbrain_floppy)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("96K")
MCONFIG_END

/* ----- ROM sets ----- */

#define NEWBRAIN_COMMON_ROMS \
	ROM_REGION(0x400, "419", 0) \
	ROM_LOAD("cop420.419", 0x000, 0x400, NO_DUMP) \
	ROM_REGION(0x1000, "chargen", 0) \
	ROM_LOAD("char eprom iss 1.ic453", 0x0000, 0x0a01, BAD_DUMP CRC(46ecbc65))

#define NEWBRAIN_MAIN_ROMS \
	ROM_REGION(0x10000, "409", 0) \
	ROM_DEFAULT_BIOS("rom20") \
	ROM_SYSTEM_BIOS(0, "issue1", "Issue 1 (v?)") \
	ROMX_LOAD("aben.ic6", 0xa000, 0x2000, CRC(308f1f72), ROM_BIOS(1)) \
	ROMX_LOAD("cd iss 1.ic7", 0xc000, 0x2000, CRC(6b4d9429), ROM_BIOS(1)) \
	ROMX_LOAD("ef iss 1.ic8", 0xe000, 0x2000, CRC(20dd0b49), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "issue2", "Issue 2 (v1.9)") \
	ROMX_LOAD("aben19.ic6", 0xa000, 0x2000, CRC(d0283eb1), ROM_BIOS(2)) \
	ROMX_LOAD("cdi2.ic7", 0xc000, 0x2000, CRC(6b4d9429), ROM_BIOS(2)) \
	ROMX_LOAD("ef iss 1.ic8", 0xe000, 0x2000, CRC(20dd0b49), ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "issue3", "Issue 3 (v1.91)") \
	ROMX_LOAD("aben191.ic6", 0xa000, 0x2000, CRC(b7be8d89), ROM_BIOS(3)) \
	ROMX_LOAD("cdi3.ic7", 0xc000, 0x2000, CRC(6b4d9429), ROM_BIOS(3)) \
	ROMX_LOAD("ef iss 1.ic8", 0xe000, 0x2000, CRC(20dd0b49), ROM_BIOS(3)) \
	ROM_SYSTEM_BIOS(3, "series2", "Series 2 (v?)") \
	ROMX_LOAD("abs2.ic6", 0xa000, 0x2000, CRC(9a042acb), ROM_BIOS(4)) \
	ROMX_LOAD("cds2.ic7", 0xc000, 0x2000, CRC(6b4d9429), ROM_BIOS(4)) \
	ROMX_LOAD("efs2.ic8", 0xe000, 0x2000, CRC(b222d798), ROM_BIOS(4)) \
	ROM_SYSTEM_BIOS(4, "rom20", "? (v2.0)") \
	ROMX_LOAD("aben20.rom", 0xa000, 0x2000, CRC(3d76d0c8), ROM_BIOS(5)) \
	ROMX_LOAD("cd20tci.rom", 0xc000, 0x4000, CRC(f65b2350), ROM_BIOS(5))

ROM_START(newbrain)
	NEWBRAIN_MAIN_ROMS
	NEWBRAIN_COMMON_ROMS
ROM_END

ROM_START(newbraie)
	NEWBRAIN_MAIN_ROMS
	NEWBRAIN_COMMON_ROMS
	ROM_REGION(0x10000, "eim", 0)
	ROM_LOAD("e415-2.rom", 0x4000, 0x2000, CRC(5b0e390c))
	ROM_LOAD("e415-3.rom", 0x4000, 0x2000, CRC(2f88bae5))
	ROM_LOAD("e416-3.rom", 0x6000, 0x2000, CRC(8b5099d8))
	ROM_LOAD("e417-2.rom", 0x8000, 0x2000, CRC(6a7afa20))
	ROM_REGION(0x10000, "416", 0)
	ROM_LOAD("d413-2.rom", 0x0000, 0x2000, CRC(097591f1))
	ROM_LOAD("d417-1.rom", 0x0000, 0x2000, CRC(40fad31c))
	ROM_LOAD("d417-2.rom", 0x0000, 0x2000, CRC(e8bda8b9))
ROM_END

#define rom_newbraia rom_newbrain

ROM_START(newbraim)
	ROM_REGION(0x10000, "409", 0)
	ROM_LOAD("cdmd.rom", 0xc000, 0x2000, CRC(6b4d9429))
	ROM_LOAD("efmd.rom", 0xe000, 0x2000, CRC(20dd0b49))
	NEWBRAIN_COMMON_ROMS
ROM_END

#undef NEWBRAIN_MAIN_ROMS
#undef NEWBRAIN_COMMON_ROMS

/* ----- system drivers ----- */

#define NEWBRAIN_FLAGS (GAME_NOT_WORKING | GAME_NO_SOUND)

extern const game_driver driver_newbrain;
// A const object at namespace scope has internal linkage in C++ unless it was declared extern
// first, which is why each record is preceded by such a declaration. The parent "0" marks this as
// the set that the other three name as theirs.
const game_driver driver_newbrain = { "src/drux/drivers/newbrain.cpp", "0", "newbrain", "NewBrain AD", "1981",
	                                  "Grundy Business Systems Ltd.", newbrain_machine_config,
	                                  INPUT_PORTS_NAME(newbrain), nullptr, ROM_NAME(newbrain), nullptr, NEWBRAIN_FLAGS };
extern const game_driver driver_newbraie;
// The one record that uses the expansion configuration. Its "eim" ROM region is also what
// newbrain_bank_update checks for when it fills window 5.
const game_driver driver_newbraie = { "src/drux/drivers/newbrain.cpp", "newbrain", "newbraie",
	                                  "NewBrain AD with Expansion Interface", "1981", "Grundy Business Systems Ltd.",
	                                  newbrain_eim_machine_config, INPUT_PORTS_NAME(newbrain), nullptr,
	                                  ROM_NAME(newbraie), nullptr, NEWBRAIN_FLAGS };
extern const game_driver driver_newbraia;
// ROM_NAME(newbraia) resolves through the macro above to the newbrain set, so both machines share
// one list of ROMs.
const game_driver driver_newbraia = { "src/drux/drivers/newbrain.cpp", "newbrain", "newbraia", "NewBrain A", "1981",
	                                  "Grundy Business Systems Ltd.", newbrain_machine_config,
	                                  INPUT_PORTS_NAME(newbrain), nullptr, ROM_NAME(newbraia), nullptr, NEWBRAIN_FLAGS };
extern const game_driver driver_newbraim;
// Its set loads nothing at 0xa000, only the blocks at 0xc000 and 0xe000, so windows 5 and 6 depend
// on the test of the byte at 0xa001.
const game_driver driver_newbraim = { "src/drux/drivers/newbrain.cpp", "newbrain", "newbraim", "NewBrain MD", "1981",
	                                  "Grundy Business Systems Ltd.", newbrain_machine_config,
	                                  INPUT_PORTS_NAME(newbrain), nullptr, ROM_NAME(newbraim), nullptr, NEWBRAIN_FLAGS };
