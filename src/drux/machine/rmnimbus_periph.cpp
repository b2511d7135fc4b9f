// rmnimbus_periph.cpp - the RM Nimbus's 80186 peripheral block (interrupt
// controller, timers, DMA, chip selects, relocation) and its peripherals:
// disks, SCSI, the IOU register, the 8031 link, keyboard, mouse and sound.
#include "drux/drivers/rmnimbus.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcpu.h"
#include "emu/inptport.h"
#include "emu/machine/er59256.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/msm5205.h"

namespace {

// Shorthand for the driver state, which the functions below share: the interrupt controller,
// timers and DMA channels under i186, and the latches of the peripherals.
rmnimbus_state *state_of(running_machine *machine)
{
	return nimbus_get_state(machine);
}

// Program counter of the main CPU for the log messages, or 0 when there is no CPU device.
offs_t main_pc(running_machine *machine)
{
	running_device *cpu = state_of(machine)->maincpu;
	return cpu != nullptr ? offs_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

/* ----- 80186 interrupt controller ----- */

// Request (and in-service) bits of the sources.
enum : uint16_t
{
	// The positions match the mask register built by imask_read. INT1 to INT3 follow INT0 as 0x20,
	// 0x40 and 0x80, and are reached by shifting SRC_INT0. The three timers share SRC_TIMER; which
	// of them asked is held in intr.status.
	SRC_TIMER = 0x01, SRC_DMA0 = 0x04, SRC_DMA1 = 0x08, SRC_INT0 = 0x10
};

// Sits just above the three priority bits of a source's control word. A masked source therefore
// compares as 8 to 15 in i186_update_irq and matches none of the levels 0 to 7.
constexpr uint16_t CTRL_MASK = 0x08;
// Interrupt types of timers 0, 1 and 2, indexed by timer number. They are not consecutive, so
// i186_irq_acknowledge searches this table to get from a type back to its timer.
constexpr uint8_t  TIMER_TYPES[3] = { 0x08, 0x12, 0x13 };

void set_main_irq(rmnimbus_state *st, int level)
{
	if (st->maincpu != nullptr)
		cpu_queue_input_line(st->maincpu, 0, level);
}

// Records the source that i186_update_irq picked, for the acknowledge to consume: ack_mask is the
// bit to move into service, and poll_status holds the type with bit 15 as the "interrupt waiting"
// flag.
void win(running_machine *machine, i186_intr_state &intr, uint16_t ack, uint8_t type)
{
	intr.ack_mask = ack;
	intr.poll_status = uint16_t(0x8000 | type);
	// The line is raised once per pending interrupt. If a more urgent source wins before the CPU
	// responds, ack_mask and poll_status are replaced while the line stays up, so the CPU gets the
	// newer type.
	if (!intr.pending)
		set_main_irq(state_of(machine), 1);
	intr.pending = 1;
	scheduler_signal_trigger(machine, 7123);
}

/* ----- 80186 timers ----- */

constexpr int TIMER_HZ = 2000000;
// Attoseconds per timer tick: 10^18 / 2,000,000 = 5 * 10^11, which divides exactly, so converting
// whole ticks to time loses nothing.
constexpr attoseconds_t TICK_ATTOS = ATTOSECONDS_PER_SECOND / TIMER_HZ;

enum : uint16_t
{
	TCTL_EN = 0x8000, TCTL_INH = 0x4000, TCTL_INT = 0x2000, TCTL_MC = 0x0020, TCTL_CONT = 0x0001,
	TCTL_MODES = 0x001c   // EXT, P, RTG
};

// Splits off whole seconds first, so the attosecond part stays below one second as attotime
// requires. For example, 3,000,000 ticks become 1 second plus 1,000,000 * 5 * 10^11 attoseconds,
// that is 1.5 seconds.
attotime ticks_to_time(uint32_t ticks)
{
	return attotime_make(seconds_t(ticks / TIMER_HZ), attoseconds_t(ticks % TIMER_HZ) * TICK_ATTOS);
}

// One-shot arming. The timer number travels as the callback parameter, which is how
// internal_timer_int knows which timer expired.
void timer_arm_ticks(i186_timer_state &t, int which, uint32_t ticks)
{
	timer_arm_once(t.int_timer, ticks_to_time(ticks), which);
}

/* ----- 80186 DMA ----- */

enum : uint16_t
{
	DCTL_DEST_MEM = 0x8000, DCTL_SRC_MEM = 0x1000, DCTL_TC = 0x0200, DCTL_INT = 0x0100,
	DCTL_CHG = 0x0004, DCTL_ST = 0x0002, DCTL_WORD = 0x0001
};

// Each end of a transfer picks its space on its own from DCTL_SRC_MEM or DCTL_DEST_MEM, so port to
// memory, memory to port and memory to memory all go through the same code in i186_drq.
address_space *dma_space(rmnimbus_state *st, bool memory)
{
	return device_get_space(st->maincpu, memory ? ADDRESS_SPACE_PROGRAM : ADDRESS_SPACE_IO);
}

// Steps an address by a unit for its two control bits (01 up, 10 down).
uint32_t dma_step(uint32_t address, int mode, int unit)
{
	// Results wrap at 20 bits: 0xfffff stepped up by 1 gives 0. With neither or both control bits
	// set (mode 0 or 3) the address stays put, as is needed for a fixed I/O port.
	if (mode == 1)
		return (address + uint32_t(unit)) & 0xfffff;
	if (mode == 2)
		return (address - uint32_t(unit)) & 0xfffff;
	return address;
}

// Maps the 256-byte register block at a new base. Bit 12 chooses memory over I/O space and the low
// 12 bits are the base in units of 256 bytes. For example, 0x20ff has bit 12 clear and gives base
// 0xff00, so the block answers at I/O 0xff00 to 0xffff.
void relocate(running_machine *machine, uint16_t data)
{
	rmnimbus_state *st = state_of(machine);
	const offs_t base = offs_t(data & 0xfff) << 8;
	if (data & 0x1000)
		memory_install_handler16(device_get_space(st->maincpu, ADDRESS_SPACE_PROGRAM), base, base + 0xff, 0, 0,
		                         i186_internal_port_r, "i186_internal_port_r", i186_internal_port_w,
		                         "i186_internal_port_w", 0);
	else
		memory_install_handler16(device_get_space(st->maincpu, ADDRESS_SPACE_IO), base & 0xffff,
		                         (base & 0xffff) + 0xff, 0, 0, i186_internal_port_r, "i186_internal_port_r",
		                         i186_internal_port_w, "i186_internal_port_w", 0);
}

// The mask register has no storage of its own: it is assembled from the mask bit of each source's
// control word, so the two views cannot disagree. Bit 1 belongs to no source and reads 0.
uint16_t imask_read(const i186_intr_state &intr)
{
	uint16_t v = 0;
	if (intr.timer & CTRL_MASK) v |= 0x01;
	if (intr.dma[0] & CTRL_MASK) v |= 0x04;
	if (intr.dma[1] & CTRL_MASK) v |= 0x08;
	for (int n = 0; n < 4; n++)
		if (intr.ext[n] & CTRL_MASK)
			v |= uint16_t(0x10 << n);
	return v;
}

// The reverse of imask_read: spreads the mask bits over the control words and leaves their
// priority and mode bits alone.
void imask_write(i186_intr_state &intr, uint16_t data)
{
	auto put = [](uint16_t &control, bool masked) {
		control = uint16_t(masked ? (control | CTRL_MASK) : (control & ~CTRL_MASK));
	};
	put(intr.timer, data & 0x01);
	put(intr.dma[0], data & 0x04);
	put(intr.dma[1], data & 0x08);
	for (int n = 0; n < 4; n++)
		put(intr.ext[n], data & (0x10 << n));
}

// Ends one interrupt per call: the in-service source with the lowest priority number, which is the
// most urgent one. Nested handlers thus finish from the inside out. Equal priorities are settled
// by the order of the table.
void end_of_interrupt(running_machine *machine)
{
	rmnimbus_state *st = state_of(machine);
	i186_intr_state &intr = st->i186.intr;
	const struct { uint16_t control; uint16_t bit; } sources[7] = {
		{ intr.timer, SRC_TIMER }, { intr.dma[0], SRC_DMA0 }, { intr.dma[1], SRC_DMA1 },
		{ intr.ext[0], 0x10 },     { intr.ext[1], 0x20 },     { intr.ext[2], 0x40 }, { intr.ext[3], 0x80 },
	};
	bool cleared = false;
	for (int p = 0; p < 8 && !cleared; p++)
		for (const auto &s : sources)
			if ((s.control & 7) == p && (intr.in_service & s.bit))
			{
				intr.in_service &= uint16_t(~s.bit);
				cleared = true;
				break;
			}
	// A disk interrupt still latched in int_ff is requested again once the current handler ends.
	// The latch is cleared first, so one latched event is repeated once and not at each end of
	// interrupt.
	if ((st->iou_reg092 & 0x01) && st->nimbus_drives.int_ff)
	{
		st->nimbus_drives.int_ff = 0;
		external_int(machine, 0, EXTERNAL_INT_DISK);
	}
	// Taking a source out of service may unblock equal or less urgent requests, so the scan has to
	// run again.
	i186_update_irq(machine);
}

/* ----- peripherals ----- */

running_device *selected_floppy(running_machine *machine)
{
	// The low four bits of reg400 select the drive. drive_control_w converts them the same way for
	// the disk controller, so status and data refer to the same drive.
	return floppy_get_device(machine, scsibus_id_from_bit(state_of(machine)->nimbus_drives.reg400 & 0x0f));
}

// Disk status bits of the SCSI lines: BSY, REQ, C/D, I/O and MSG.
uint8_t scsi_status_bit(uint8_t line)
{
	switch (line)
	{
		case SCSI_LINE_BSY: return 0x10;
		case SCSI_LINE_REQ: return 0x80;
		case SCSI_LINE_CD:  return 0x40;
		case SCSI_LINE_IO:  return 0x20;
		case SCSI_LINE_MSG: return 0x08;
		default:            return 0;
	}
}

// Finishes the handshake for one byte. The bits in reg410_in follow the line levels, and low is
// active on a SCSI bus, so a clear REQ bit means the target is waiting; ACK is then pulled low in
// answer. The latched DMA request has been served and is dropped.
void scsi_data_done(rmnimbus_state *st)
{
	if (!(st->nimbus_drives.reg410_in & 0x80))
		scsibus_set_line(st->scsibus, SCSI_LINE_ACK, 0);
	st->nimbus_drives.drq_ff = 0;
}

void scsi_control_w(running_machine *machine, uint8_t data)
{
	rmnimbus_state *st = state_of(machine);
	nimbus_drives_state &d = st->nimbus_drives;
	// When bit 2 goes from 0 to 1 while REQ, C/D and I/O are all low (reg410_in below 0x20), the
	// interrupt is raised here. nimbus_scsi_linechange reacts to line changes, so a condition that
	// already held would otherwise go unnoticed.
	if ((data & 0x04) && !(d.reg410_out & 0x04) && d.reg410_in < 0x20)
		nimbus_drives_intrq(machine, 1);
	d.reg410_out = data;
	if (st->scsibus == nullptr)
		return;
	// Control bits are active high and bus lines active low, hence the inversion: a 1 in bit 0
	// pulls RST low, and a 1 in bit 1 pulls SEL low.
	scsibus_set_line(st->scsibus, SCSI_LINE_RST, (data & 0x01) ? 0 : 1);
	const uint8_t sel = (data & 0x02) ? 0 : 1;
	if (scsibus_get_line(st->scsibus, SCSI_LINE_SEL) != sel)
		scsibus_set_line(st->scsibus, SCSI_LINE_SEL, sel);
}

// Bits 3 to 7 of reg410_in are kept current by the SCSI line handler, while the low three are
// sampled from the floppy drive on each read. Bit 2 echoes bit 5 of reg400.
uint8_t disk_status_r(running_machine *machine)
{
	rmnimbus_state *st = state_of(machine);
	nimbus_drives_state &d = st->nimbus_drives;
	uint8_t low = (d.reg400 & 0x20) ? 0x04 : 0;
	if (running_device *floppy = selected_floppy(machine))
	{
		if (!floppy_drive_get_flag_state(floppy, FLOPPY_DRIVE_INDEX))
			low |= 0x02;
		if (floppy_drive_get_flag_state(floppy, FLOPPY_DRIVE_READY))
			low |= 0x01;
	}
	d.reg410_in = uint8_t((d.reg410_in & 0xf8) | low);
	// Turns the active-low REQ, C/D, I/O and BSY into ones when active; MSG and the floppy bits
	// pass unchanged. With REQ and BSY low and the other lines high, the upper part is 0x68; a
	// ready drive away from its index adds 0x03, and 0x6b ^ 0xf0 reads as 0x9b.
	return uint8_t(d.reg410_in ^ 0xf0);
}

void drive_control_w(running_machine *machine, uint8_t data)
{
	rmnimbus_state *st = state_of(machine);
	nimbus_drives_state &d = st->nimbus_drives;
	// The old value is needed below to detect bit 6 going from 0 to 1.
	const uint8_t old = d.reg400;
	d.reg400 = data;
	if (st->fdc != nullptr)
	{
		wd17xx_set_drive(st->fdc, scsibus_id_from_bit(data & 0x0f));
		wd17xx_set_side(st->fdc, (data >> 4) & 1);
	}
	// Bit 6 lets SCSI requests through to DMA. A request that arrived while it was clear waits in
	// drq_ff, and is passed on as soon as the bit is set; otherwise the target would wait for a
	// transfer that nobody starts.
	if ((data & 0x40) && !(old & 0x40) && d.drq_ff)
		i186_drq(machine, 1);
}

// Host side of the link. Bit 1 in both status bytes marks a byte the 8031 has yet to take;
// pc8031_iou_r clears it. Bit 0 of status_out tells the 8031 which of the two host ports was
// written: set for the second, clear for the first.
void link_host_w(ipc_interface_state &ipc, uint8_t data, bool second)
{
	ipc.ipc_out = data;
	if (second)
	{
		ipc.status_out |= 0x03;
		ipc.status_in |= 0x02;
	}
	else
	{
		ipc.status_in |= 0x02;
		ipc.status_out = uint8_t((ipc.status_out & 0xfc) | 0x02);
	}
}

} // anonymous namespace

/* ----- 80186 peripheral block ----- */

void i186_update_irq(running_machine *machine)
{
	i186_intr_state &intr = state_of(machine)->i186.intr;
	for (int p = 0; p <= intr.priority_mask; p++)
	{
		// Including the mask bit in the comparison drops masked sources: control 0x07 matches
		// level 7, while 0x0f matches none.
		if ((intr.timer & 0x0f) == p)
		{
			if (intr.in_service & SRC_TIMER)
				return;
			// Timers are told apart by the status bits, lowest number first, although they share
			// one priority and one in-service bit.
			for (int n = 0; n < 3; n++)
				if (intr.status & (1 << n))
				{
					win(machine, intr, SRC_TIMER, TIMER_TYPES[n]);
					return;
				}
		}
		// DMA0, DMA1, INT0-INT3: request bits 2-7, types 0x0A-0x0F
		for (int n = 0; n < 6; n++)
			if (((n < 2 ? intr.dma[n] : intr.ext[n - 2]) & 0x0f) == p)
			{
				// One index gives both bit and type. For INT0, n is 2: the bit is 0x04 << 2 = 0x10
				// and the type is 0x0a + 2 = 0x0c.
				const uint16_t bit = uint16_t(SRC_DMA0 << n);
				if (intr.in_service & bit)
					return;
				if (intr.request & bit)
				{
					win(machine, intr, bit, uint8_t(0x0a + n));
					return;
				}
			}
	}
}

// Takes the interrupt that win prepared: lowers the line, moves the source from requested to in
// service and returns the vector. It is the CPU's acknowledge callback, and a read of the poll
// register calls it too, so both ways leave the controller in the same state.
int32_t i186_irq_acknowledge(running_device *device, int32_t)
{
	running_machine *machine = device->machine;
	rmnimbus_state *st = state_of(machine);
	i186_intr_state &intr = st->i186.intr;
	set_main_irq(st, 0);
	intr.in_service |= intr.ack_mask;
	intr.request &= uint16_t(~intr.ack_mask);
	intr.pending = 0;
	const uint8_t type = intr.poll_status & 0x1f;
	// Clears the status bit of the one timer being served. Other timers that expired keep theirs
	// and are picked up by a later scan.
	if (intr.ack_mask == SRC_TIMER)
		for (int n = 0; n < 3; n++)
			if (type == TIMER_TYPES[n])
				intr.status &= uint16_t(~(1 << n));
	intr.ack_mask = 0;
	intr.poll_status &= 0x7fff;
	// With bit 5 of its control word set, INT0 or INT1 takes the vector supplied by the device
	// through external_int in place of the fixed type.
	if (type == 0x0c && (intr.ext[0] & 0x20))
		return intr.ext_vector[0];
	if (type == 0x0d && (intr.ext[1] & 0x20))
		return intr.ext_vector[1];
	return type;
}

// Entry point for the peripherals to request INT0 to INT3. The vector is kept for INT0 and INT1 if
// bit 5 of their control word is set; there is one slot per line, holding the latest value. Line
// numbers above 3 are logged and ignored.
void external_int(running_machine *machine, uint16_t intno, uint8_t vector)
{
	i186_intr_state &intr = state_of(machine)->i186.intr;
	logerror("generating external int %02X, vector %02X\n", unsigned(intno), unsigned(vector));
	if (intno > 3)
	{
		logerror("external_int() invalid external interupt no : 0x%02X (can only be 0..3)\n", unsigned(intno));
		return;
	}
	if (intno < 2 && (intr.ext[intno] & 0x20))
		intr.ext_vector[intno] = vector;
	intr.request |= uint16_t(SRC_INT0 << intno);
	i186_update_irq(machine);
}

// Leaves each source masked at the lowest priority (0x0f), while priority_mask 7 admits all
// levels. Nothing is delivered until software unmasks a source. The two external vectors start out
// equal to the fixed types of INT0 and INT1.
void i186_reset_interrupt_controller(running_machine *machine)
{
	i186_intr_state &intr = state_of(machine)->i186.intr;
	intr.priority_mask = 7;
	intr.timer = 0x0f;
	intr.dma[0] = intr.dma[1] = 0x0f;
	for (uint16_t &e : intr.ext)
		e = 0x0f;
	intr.ext_vector[0] = 0x0c;
	intr.ext_vector[1] = 0x0d;
	intr.in_service = intr.request = intr.status = intr.poll_status = intr.ack_mask = 0;
	intr.pending = 0;
	logerror("CPU reset done\n");
}

// Brings a running timer's count up to date. The count is not stepped in real time: it is worked
// out from the time since last_time when somebody needs it. A stopped timer is left alone, as its
// last_time has no meaning.
void i186_timer_sync(running_machine *machine, int which)
{
	i186_timer_state &t = state_of(machine)->i186.timer[which];
	if (!t.time_timer_active)
		return;
	const attotime now = timer_current_time(machine);
	const attotime elapsed = attotime_subtract(now, t.last_time);
	if (elapsed.seconds < 0)
		return;
	const uint64_t ticks = uint64_t(elapsed.seconds) * TIMER_HZ + uint64_t(elapsed.attoseconds / TICK_ATTOS);
	// the part of a tick left over counts towards the next synchronisation
	t.last_time = attotime_add(t.last_time, ticks_to_time(uint32_t(ticks)));
	// With count 5, maxA 100 and 250 ticks elapsed, the sum is 255: the maximum was reached, so
	// TCTL_MC is set and the count becomes 55. A maxA of 0 stands for a period of 65536, which the
	// cast to 16 bits wraps by itself.
	const uint64_t sum = t.count + ticks;
	const uint64_t period = t.maxA != 0 ? t.maxA : 0x10000;
	if (sum >= period)
		t.control |= TCTL_MC;
	t.count = uint16_t(t.maxA != 0 ? sum % t.maxA : sum);
}

// Common path for writes to a timer's registers; a negative argument means "leave this one as it
// is". A running timer is synchronised before a value is replaced, so the time already elapsed is
// counted under the old settings and the new ones apply from now on.
void i186_timer_program(running_machine *machine, int which, int new_count, int new_maxA, int new_maxB,
                        int new_control)
{
	i186_timer_state &t = state_of(machine)->i186.timer[which];
	bool changed = false;
	if (new_count >= 0)
	{
		if (t.control & TCTL_EN)
		{
			i186_timer_sync(machine, which);
			changed = true;
		}
		t.count = uint16_t(new_count);
	}
	if (new_maxA >= 0 && uint16_t(new_maxA) != t.maxA)
	{
		if (t.control & TCTL_EN)
		{
			i186_timer_sync(machine, which);
			changed = true;
		}
		t.maxA = uint16_t(new_maxA);
	}
	if (new_maxB >= 0 && uint16_t(new_maxB) != t.maxB)
	{
		if (t.control & TCTL_EN)
		{
			i186_timer_sync(machine, which);
			changed = true;
		}
		t.maxB = uint16_t(new_maxB);
	}
	if (new_control >= 0)
	{
		const uint16_t data = uint16_t(new_control);
		// Software sets bits 0 to 5 and 13; bits 6 to 12 are kept. TCTL_EN is taken from the data
		// if TCTL_INH is set as well. With control 0xa001, writing 0x2001 leaves the timer running
		// at 0xa001, while writing 0x4001 stops it and gives 0x0001. TCTL_INH itself is not
		// stored.
		uint16_t merged = uint16_t((data & 0x203f) | (t.control & 0x1fc0));
		merged |= (data & TCTL_INH) ? (data & TCTL_EN) : (t.control & TCTL_EN);
		if ((merged ^ t.control) & TCTL_MODES)
			logerror("%05X:ERROR! -unsupported timer mode %04X\n", unsigned(main_pc(machine)), unsigned(merged));
		const uint16_t diff = uint16_t(merged ^ t.control);
		if (diff & TCTL_EN)
		{
			// A timer being stopped must be synchronised while it still counts as active, or the
			// ticks since the last update would be lost.
			if (!(merged & TCTL_EN))
				i186_timer_sync(machine, which);
			t.last_time = timer_current_time(machine);
			// time_timer is armed with no expiry; elapsed time is measured from last_time, and
			// time_timer_active says whether it counts.
			timer_arm(t.time_timer, attotime_never, 0, attotime_never);
			t.time_timer_active = (merged & TCTL_EN) ? 1 : 0;
			changed = true;
		}
		else if (diff & TCTL_INT)
		{
			i186_timer_sync(machine, which);
			changed = true;
		}
		t.control = merged;
	}
	// A change of TCTL_CONT alone needs no new deadline, because internal_timer_int looks at that
	// bit when the timer expires.
	if (!changed)
		return;
	// Sets the deadline for the next interrupt. Below the maximum it is the remaining distance:
	// count 40 and maxA 100 give 60 ticks. At or above it, the count has to pass 0x10000 first:
	// count 0xfff0 and maxA 0x10 give 0x20 ticks, and zero for both gives 65536.
	if (!(t.control & TCTL_EN) || !(t.control & TCTL_INT))
		timer_set_enabled(t.int_timer, 0);
	else if (t.count < t.maxA)
		timer_arm_ticks(t, which, uint32_t(t.maxA - t.count));
	else
		timer_arm_ticks(t, which, uint32_t(t.maxA - t.count + 0x10000));
}

// Runs when a timer reaches its maximum; param is the timer number. The status bit must be set
// before i186_update_irq, which finds timer interrupts through it. In continuous mode the next
// full period is armed from here.
TIMER_CALLBACK(internal_timer_int)
{
	(void)ptr;
	rmnimbus_state *st = state_of(machine);
	i186_timer_state &t = st->i186.timer[param];
	t.control |= TCTL_MC;
	if (t.control & TCTL_INT)
	{
		st->i186.intr.status |= uint16_t(1 << param);
		i186_update_irq(machine);
	}
	if (t.control & TCTL_CONT)
		timer_arm_ticks(t, param, t.maxA != 0 ? t.maxA : 0x10000);
	else
		timer_set_enabled(t.int_timer, 0);
}

// Completes a channel's transfer in one go, not unit by unit as i186_drq does: the remaining count
// is added to the source, the channel is stopped and, if DCTL_INT is set, its interrupt is
// requested. param is the channel.
TIMER_CALLBACK(dma_timer_callback)
{
	(void)ptr;
	rmnimbus_state *st = state_of(machine);
	i186_dma_state &d = st->i186.dma[param];
	d.source += d.count;
	d.count = 0;
	d.control &= uint16_t(~DCTL_ST);
	if (d.control & DCTL_INT)
	{
		st->i186.intr.request |= uint16_t(SRC_DMA0 << param);
		i186_update_irq(machine);
	}
}

// Moves one byte or word for each request, so a device calls it once per unit. With control
// 0xa302, destination 0x20000 and count 2, the first call moves the destination to 0x20001; the
// second brings the count to 0, clears DCTL_ST and requests the interrupt. A request to a stopped
// channel is logged and dropped.
void i186_drq(running_machine *machine, int channel)
{
	rmnimbus_state *st = state_of(machine);
	i186_dma_state &d = st->i186.dma[channel & 1];
	if (!(d.control & DCTL_ST))
	{
		logerror("%05X:ERROR! - drq%d with dma channel stopped\n", unsigned(main_pc(machine)), channel);
		return;
	}
	address_space *src = dma_space(st, d.control & DCTL_SRC_MEM);
	address_space *dst = dma_space(st, d.control & DCTL_DEST_MEM);
	const int unit = (d.control & DCTL_WORD) ? 2 : 1;
	if (unit == 2)
		memory_write_word_16le(dst, d.dest, memory_read_word_16le(src, d.source));
	else
		memory_write_byte_16le(dst, d.dest, memory_read_byte_16le(src, d.source));
	// Two control bits steer each address: 13 and 14 the destination, 10 and 11 the source, the
	// lower of each pair meaning up and the higher down.
	d.dest = dma_step(d.dest, (d.control >> 13) & 3, unit);
	d.source = dma_step(d.source, (d.control >> 10) & 3, unit);
	d.count--;
	if (d.count == 0)
	{
		// Without DCTL_TC the channel stays started when the count runs out, and further requests
		// go on transferring.
		if (d.control & DCTL_TC)
			d.control &= uint16_t(~DCTL_ST);
		if (d.control & DCTL_INT)
		{
			st->i186.intr.request |= uint16_t(SRC_DMA0 << (channel & 1));
			i186_update_irq(machine);
		}
	}
}

uint16_t i186_internal_port_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	i186_state &s = st->i186;
	i186_intr_state &intr = s.intr;
	// The handler is given a word offset; the cases use byte offsets within the block. Offset
	// 0x28, for example, is register 0x50, the count of timer 0.
	const offs_t reg = (offset * 2) & 0xff;
	switch (reg)
	{
		case 0x22:
			logerror("%05X:ERROR - read from 80186 EOI\n", unsigned(main_pc(machine)));
			return 0;
		// Reading 0x24 acknowledges a waiting interrupt as the CPU would, with the same side
		// effects. Register 0x26 shows the same value without touching anything.
		case 0x24:
			if (intr.poll_status & 0x8000)
				i186_irq_acknowledge(st->maincpu, 0);
			return intr.poll_status;
		case 0x26: return intr.poll_status;
		case 0x28: return imask_read(intr);
		case 0x2a: return intr.priority_mask;
		case 0x2c: return intr.in_service;
		// Bit 0 is derived from the timer status bits, as timer interrupts are recorded there and
		// not in intr.request.
		case 0x2e: return uint16_t((intr.request & ~1) | ((intr.status & 7) ? 1 : 0));
		case 0x30: return intr.status;
		case 0x32: return intr.timer;
		case 0x34: return intr.dma[0];
		case 0x36: return intr.dma[1];
		case 0x38: return intr.ext[0];
		case 0x3a: return intr.ext[1];
		case 0x3c: return intr.ext[2];
		case 0x3e: return intr.ext[3];
		// Timer registers are 8 bytes apart, so (0x60 - 0x50) / 8 selects timer 2. The count has
		// to be synchronised first, since the stored one dates from the last update.
		case 0x50: case 0x58: case 0x60:
		{
			const int which = int(reg - 0x50) / 8;
			i186_timer_sync(machine, which);
			return s.timer[which].count;
		}
		case 0x52: case 0x5a: case 0x62: return s.timer[(reg - 0x50) / 8].maxA;
		case 0x54: case 0x5c:
			logerror("%05X:read 80186 Timer %d max B\n", unsigned(main_pc(machine)), int(reg - 0x50) / 8);
			return s.timer[(reg - 0x50) / 8].maxB;
		case 0x56: case 0x5e: case 0x66: return s.timer[(reg - 0x50) / 8].control;
		case 0xa0: return s.mem.UMCS;
		case 0xa2: return s.mem.LMCS;
		case 0xa4: return s.mem.PACS;
		case 0xa6: return s.mem.MMCS;
		case 0xa8: return s.mem.MPCS;
		// The channels are 16 bytes apart: 0xc0 is channel 0 and 0xd0 channel 1. Addresses are 20
		// bits wide and are read as a low word and a high word.
		case 0xc0: case 0xd0: return uint16_t(s.dma[(reg - 0xc0) / 16].source);
		case 0xc2: case 0xd2: return uint16_t(s.dma[(reg - 0xc0) / 16].source >> 16);
		case 0xc4: case 0xd4: return uint16_t(s.dma[(reg - 0xc0) / 16].dest);
		case 0xc6: case 0xd6: return uint16_t(s.dma[(reg - 0xc0) / 16].dest >> 16);
		case 0xc8: case 0xd8: return s.dma[(reg - 0xc0) / 16].count;
		case 0xca: case 0xda: return s.dma[(reg - 0xc0) / 16].control;
		default:
			logerror("%05X:read 80186 port %02X\n", unsigned(main_pc(machine)), unsigned(reg / 2));
			return 0;
	}
}

void i186_internal_port_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	i186_state &s = st->i186;
	i186_intr_state &intr = s.intr;
	const offs_t reg = (offset * 2) & 0xff;
	const unsigned pc = unsigned(main_pc(machine));
	switch (reg)
	{
		case 0x22: end_of_interrupt(machine); break;
		case 0x24: logerror("%05X:ERROR - write to 80186 interrupt poll = %04X\n", pc, unsigned(data)); break;
		case 0x26: logerror("%05X:ERROR - write to 80186 interrupt poll status = %04X\n", pc, unsigned(data)); break;
		case 0x28: imask_write(intr, data); i186_update_irq(machine); break;
		case 0x2a: intr.priority_mask = uint8_t(data & 7); i186_update_irq(machine); break;
		case 0x2c: intr.in_service = uint16_t(data & 0xff); i186_update_irq(machine); break;
		// Software can set or clear the request bits of INT2 and INT3 here; the other request bits
		// keep their state.
		case 0x2e: intr.request = uint16_t((intr.request & ~0xc0) | (data & 0xc0)); i186_update_irq(machine); break;
		// Bit 15 and the three timer bits are writable. Setting a timer bit by hand requests that
		// timer's interrupt just as an expiry does.
		case 0x30: intr.status = uint16_t((intr.status & ~0x8007) | (data & 0x8007)); i186_update_irq(machine); break;
		case 0x32: intr.timer = uint16_t(data & 0x0f); break;
		case 0x34: intr.dma[0] = uint16_t(data & 0x0f); break;
		case 0x36: intr.dma[1] = uint16_t(data & 0x0f); break;
		case 0x38: intr.ext[0] = uint16_t(data & 0x7f); break;
		case 0x3a: intr.ext[1] = uint16_t(data & 0x7f); break;
		case 0x3c: intr.ext[2] = uint16_t(data & 0x1f); break;
		case 0x3e: intr.ext[3] = uint16_t(data & 0x1f); break;
		case 0x50: case 0x58: case 0x60: i186_timer_program(machine, int(reg - 0x50) / 8, data, -1, -1, -1); break;
		case 0x52: case 0x5a: case 0x62: i186_timer_program(machine, int(reg - 0x50) / 8, -1, data, -1, -1); break;
		case 0x54: case 0x5c: i186_timer_program(machine, int(reg - 0x50) / 8, -1, -1, data, -1); break;
		case 0x56: case 0x5e: case 0x66: i186_timer_program(machine, int(reg - 0x50) / 8, -1, -1, -1, data); break;
		// The chip-select values are stored with certain bits forced to 1, so software reads those
		// back as ones whatever it wrote.
		case 0xa0: s.mem.UMCS = uint16_t(data | 0xc038); break;
		case 0xa2: s.mem.LMCS = uint16_t((data & 0x3fc7) | 0x38); break;
		case 0xa4: s.mem.PACS = uint16_t(data | 0x38); break;
		case 0xa6: s.mem.MMCS = uint16_t(data | 0x1f8); break;
		case 0xa8:
			// This write also hooks i186_irq_acknowledge to the CPU, so that accepting an
			// interrupt updates the controller and yields the vector.
			s.mem.MPCS = uint16_t(data | 0x8038);
			if (st->maincpu != nullptr)
				cpu_set_irq_ack_callback(st->maincpu, i186_irq_acknowledge);
			break;
		case 0xc0: case 0xd0:
		{
			i186_dma_state &d = s.dma[(reg - 0xc0) / 16];
			d.source = (d.source & ~0xffffu) | data;
			break;
		}
		case 0xc2: case 0xd2:
		{
			i186_dma_state &d = s.dma[(reg - 0xc0) / 16];
			// Four bits of the high word are kept, which holds the address to 20 bits; the low
			// word already written is preserved, so the halves may be written in either order.
			d.source = (d.source & 0xffff) | (uint32_t(data & 0x0f) << 16);
			break;
		}
		case 0xc4: case 0xd4:
		{
			i186_dma_state &d = s.dma[(reg - 0xc0) / 16];
			d.dest = (d.dest & ~0xffffu) | data;
			break;
		}
		case 0xc6: case 0xd6:
		{
			i186_dma_state &d = s.dma[(reg - 0xc0) / 16];
			d.dest = (d.dest & 0xffff) | (uint32_t(data & 0x0f) << 16);
			break;
		}
		case 0xc8: case 0xd8: s.dma[(reg - 0xc0) / 16].count = data; break;
		case 0xca: case 0xda:
		{
			i186_dma_state &d = s.dma[(reg - 0xc0) / 16];
			// DCTL_ST changes if DCTL_CHG is written along with it, which lets software alter
			// other bits without starting or stopping the channel. On a stopped channel, writing
			// 0x0003 stores 0x0001, while 0x0007 stores 0x0003. DCTL_CHG itself is not kept.
			if (!(data & DCTL_CHG))
				data = uint16_t((data & ~DCTL_ST) | (d.control & DCTL_ST));
			if ((st->debug_machine & 1) && (machine->debug_flags & DEBUG_FLAG_ENABLED))
				debug_cpu_halt_with_message(debug_cpu_get_visible_cpu(machine), "Internal breakpoint\n");
			d.control = uint16_t(data & ~DCTL_CHG);
			break;
		}
		case 0xfe: relocate(machine, data); break;
		default: logerror("%05X:80186 port %02X = %04X\n", pc, unsigned(reg / 2), unsigned(data)); break;
	}
}

/* ----- peripherals ----- */

uint8_t iou_r(address_space *space, offs_t)
{
	return state_of(space->machine)->iou_reg092;
}

// The register gates interrupts that the other functions test: bit 0 the disks, bit 2 the MSM5205,
// bit 3 the mouse and bit 4 the 8031 link. Bit 2 also releases the MSM5205 from reset.
void iou_w(address_space *space, offs_t, uint8_t data)
{
	rmnimbus_state *st = state_of(space->machine);
	st->iou_reg092 = data;
	if (st->msm5205 != nullptr)
		msm5205_reset_w(st->msm5205, (data & 0x04) ? 0 : 1);
}

// One port serves two devices: bit 0 of the "config" input selects the mouse byte prepared by
// mouse_callback, otherwise the joystick is read, with 0xff if that input does not exist.
uint8_t mouse_js_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	if (input_port_read_by_tag_or_default(machine, "config", 0) & 1)
		return state_of(machine)->nimbus_mouse.reg0a4;
	return uint8_t(input_port_read_by_tag_or_default(machine, "joystick0", 0xff));
}

void mouse_js_w(address_space *, offs_t, uint8_t)
{
}

// Host side of the link. Reading the data port takes the byte the 8031 left and clears bit 2 in
// both status bytes, telling each side that the slot is free. Reading the status has no side
// effect.
uint8_t pc8031_r(address_space *space, offs_t offset)
{
	ipc_interface_state &ipc = state_of(space->machine)->ipc_interface;
	switch (offset)
	{
		case 0:
			ipc.status_in &= uint8_t(~0x04);
			ipc.status_out &= uint8_t(~0x04);
			return ipc.ipc_in;
		case 1: return ipc.status_in;
		default: return 0;
	}
}

void pc8031_w(address_space *space, offs_t offset, uint8_t data)
{
	ipc_interface_state &ipc = state_of(space->machine)->ipc_interface;
	if (offset < 2)
		link_host_w(ipc, data, offset == 1);
}

uint8_t sound_ay8910_r(address_space *space, offs_t offset)
{
	rmnimbus_state *st = state_of(space->machine);
	return offset == 0 && st->ay8910 != nullptr ? ay8910_r(st->ay8910, 0) : 0;
}

void sound_ay8910_w(address_space *space, offs_t offset, uint8_t data)
{
	rmnimbus_state *st = state_of(space->machine);
	if (st->ay8910 == nullptr)
		return;
	if (offset == 0)
		ay8910_address_w(st->ay8910, 0, data & 0x0f);
	else if (offset == 1)
		ay8910_data_w(st->ay8910, 0, data);
}

uint8_t nimbus_disk_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	// Registers lie on even addresses, so offset 4 is 0x408 and offset 12 is 0x418.
	const offs_t address = 0x400 + offset * 2;
	uint8_t result = 0;
	switch (address)
	{
		case 0x408:
			result = st->fdc != nullptr ? wd17xx_status_r(st->fdc, 0) : 0;
			logerror("Disk status=%2.2X\n", unsigned(result));
			break;
		case 0x40a: result = st->fdc != nullptr ? wd17xx_track_r(st->fdc, 0) : 0; break;
		case 0x40c: result = st->fdc != nullptr ? wd17xx_sector_r(st->fdc, 0) : 0; break;
		case 0x40e: result = st->fdc != nullptr ? wd17xx_data_r(st->fdc, 0) : 0; break;
		case 0x410: result = disk_status_r(machine); break;
		case 0x418:
			if (st->scsibus != nullptr)
			{
				// The byte must be read before scsi_data_done, since the ACK given there allows
				// the target to take it off the bus.
				result = scsibus_data_r(st->scsibus);
				scsi_data_done(st);
			}
			break;
		default: break;
	}
	if (address <= 0x410)
		logerror("Nimbus FDCR at pc=%08X from %04X data=%02X\n", unsigned(main_pc(machine)), unsigned(address),
		         unsigned(result));
	return result;
}

void nimbus_disk_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	const offs_t address = 0x400 + offset * 2;
	if (address <= 0x410)
		logerror("Nimbus FDCW at %05X write of %02X to %04X\n", unsigned(main_pc(machine)), unsigned(data),
		         unsigned(address));
	switch (address)
	{
		case 0x400: drive_control_w(machine, data); break;
		case 0x408: if (st->fdc != nullptr) wd17xx_command_w(st->fdc, 0, data); break;
		case 0x40a: if (st->fdc != nullptr) wd17xx_track_w(st->fdc, 0, data); break;
		case 0x40c: if (st->fdc != nullptr) wd17xx_sector_w(st->fdc, 0, data); break;
		case 0x40e: if (st->fdc != nullptr) wd17xx_data_w(st->fdc, 0, data); break;
		case 0x410: scsi_control_w(machine, data); break;
		case 0x418:
			if (st->scsibus != nullptr)
			{
				// The byte must be on the bus before scsi_data_done gives ACK, because the target
				// picks it up on that signal.
				scsibus_data_w(st->scsibus, data);
				scsi_data_done(st);
			}
			break;
		default: break;
	}
}

// 8031 side of the link: odd offsets read the status, even ones take the host's byte and clear its
// "waiting" bit on both sides. Offsets 2 and 3 also interrupt the host, if bit 4 of the IOU
// register allows it.
uint8_t pc8031_iou_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	ipc_interface_state &ipc = st->ipc_interface;
	uint8_t result;
	if (offset & 1)
		result = ipc.status_out;
	else
	{
		result = ipc.ipc_out;
		ipc.status_in &= uint8_t(~0x02);
		ipc.status_out &= uint8_t(~0x02);
	}
	if ((offset == 2 || offset == 3) && (st->iou_reg092 & 0x10))
		external_int(machine, 0, EXTERNAL_INT_PC8031_8C);
	return result;
}

// Each offset delivers the byte to the host; the offset says what kind of write it was. Bit 0 of
// status_in is set for odd offsets and cleared for even ones. Offsets 2 and 3 also raise an
// interrupt, each with its own vector, while 0 and 1 leave the host to poll.
void pc8031_iou_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	rmnimbus_state *st = state_of(machine);
	ipc_interface_state &ipc = st->ipc_interface;
	ipc.ipc_in = data;
	ipc.status_out |= 0x04;
	switch (offset & 3)
	{
		case 0:
		case 2:
			ipc.status_in = uint8_t((ipc.status_in | 0x04) & ~0x01);
			if ((offset & 3) == 2 && (st->iou_reg092 & 0x10))
				external_int(machine, 0, EXTERNAL_INT_PC8031_8F);
			break;
		case 1: ipc.status_in |= 0x05; break;
		case 3:
			ipc.status_in |= 0x01;
			if (st->iou_reg092 & 0x10)
				external_int(machine, 0, EXTERNAL_INT_PC8031_8E);
			break;
	}
}

uint8_t pc8031_port_r(address_space *space, offs_t offset)
{
	rmnimbus_state *st = state_of(space->machine);
	if (offset == 1 && st->eeprom != nullptr)
		return er59256_get_iobits(st->eeprom);
	return 0;
}

void pc8031_port_w(address_space *space, offs_t offset, uint8_t data)
{
	rmnimbus_state *st = state_of(space->machine);
	// Passes on just the clock, data-in and select lines of the EEPROM; other bits written to the
	// port are masked off.
	if (offset == 1 && st->eeprom != nullptr)
		er59256_set_iobits(st->eeprom, data & (ER59256_CLK | ER59256_DI | ER59256_CS));
}

int nimbus_fdc_dden_r(running_device *)
{
	return 0;
}

void nimbus_fdc_intrq_w(running_device *device, int state)
{
	nimbus_drives_intrq(device->machine, state);
}

void nimbus_fdc_drq_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	logerror("nimbus_drives_drq_w(%d)\n", state);
	// Bit 7 of reg400 lets floppy requests through to DMA channel 1, which SCSI shares under bit
	// 6. Unlike a SCSI request, one that arrives while its bit is clear is not latched.
	if (state && (state_of(machine)->nimbus_drives.reg400 & 0x80))
		i186_drq(machine, 1);
}

// Common interrupt path of the floppy controller and the SCSI bus. While bit 0 of the IOU register
// is clear, the call changes nothing. Otherwise int_ff follows the state, and end_of_interrupt
// uses it to repeat a request that is still latched.
void nimbus_drives_intrq(running_machine *machine, int state)
{
	rmnimbus_state *st = state_of(machine);
	logerror("nimbus_drives_intrq = %d\n", state);
	if (!(st->iou_reg092 & 0x01))
		return;
	st->nimbus_drives.int_ff = uint8_t(state ? 1 : 0);
	if (state)
		external_int(machine, 0, EXTERNAL_INT_DISK);
}

// Mirrors a changed bus line into reg410_in and derives interrupt and DMA requests from it. Lines
// are active low, so state 0 means asserted.
void nimbus_scsi_linechange(running_device *device, uint8_t line, uint8_t state)
{
	running_machine *machine = device->machine;
	rmnimbus_state *st = state_of(machine);
	nimbus_drives_state &d = st->nimbus_drives;
	const uint8_t bit = scsi_status_bit(line);
	// Taken before the update, so that a REQ going from high to low can be told from one that was
	// low already.
	const bool was_set = (d.reg410_in & bit) != 0;
	if (bit != 0)
		d.reg410_in = uint8_t(state ? (d.reg410_in | bit) : (d.reg410_in & ~bit));
	// Bit 2 of reg410_out enables an interrupt once REQ, C/D and I/O are all low, which on a SCSI
	// bus is the target offering its status byte. In any other combination the latch is dropped.
	if ((d.reg410_out & 0x04) && !(d.reg410_in & 0xe0))
		nimbus_drives_intrq(machine, 1);
	else
	{
		logerror("nimbus_drives_intrq = %d\n", 0);
		if (st->iou_reg092 & 0x01)
			d.int_ff = 0;
	}
	if (line != SCSI_LINE_REQ)
		return;
	if (state)
	{
		// The target has released REQ, so ACK is released in turn, which completes the handshake
		// and allows the next byte.
		if (!scsibus_get_line(device, SCSI_LINE_ACK))
			scsibus_set_line(device, SCSI_LINE_ACK, 1);
	}
	else if (was_set && (d.reg410_in & 0x40))
	{
		d.drq_ff = 1;
		if (d.reg400 & 0x40)
			i186_drq(machine, 1);
	}
}

void sio_interrupt(running_device *device, int state)
{
	rmnimbus_state *st = state_of(device->machine);
	// Acts on changes alone: repeated calls with the same state would otherwise request the
	// interrupt again and again.
	if (state == st->sio_int_state)
		return;
	st->sio_int_state = state;
	if (state)
		external_int(device->machine, 0, EXTERNAL_INT_Z80SIO);
}

void sio_serial_transmit(running_device *, int, uint8_t)
{
}

// Feeds the key codes queued by keyscan_callback to channel 0. The return value -1 means "no
// byte"; head equal to tail is the empty queue.
int sio_serial_receive(running_device *device, int channel)
{
	keyboard_state &kb = state_of(device->machine)->keyboard;
	if (channel != 0 || kb.head == kb.tail)
		return -1;
	const uint8_t code = kb.queue[kb.tail];
	kb.tail = uint8_t((kb.tail + 1) % NIMBUS_KEYBUF_SIZE);
	return code;
}

// The byte goes to the MSM5205 as sample data and is also kept, because mouse_callback uses its
// bits 6 and 7 to choose the edge on which the mouse interrupts.
void nimbus_sound_ay8910_porta_w(running_device *device, uint32_t, uint8_t data)
{
	rmnimbus_state *st = state_of(device->machine);
	if (st->msm5205 != nullptr)
		msm5205_data_w(st->msm5205, data);
	st->ay8910_a = data;
}

void nimbus_sound_ay8910_portb_w(running_device *device, uint32_t, uint8_t data)
{
	rmnimbus_state *st = state_of(device->machine);
	const uint8_t mode = data & 7;
	// The play mode is passed on when it differs from the last one, so rewriting the port with the
	// same low three bits leaves the chip undisturbed.
	if (mode != st->last_playmode && st->msm5205 != nullptr)
		msm5205_playmode_w(st->msm5205, mode);
	st->last_playmode = mode;
}

void nimbus_msm5205_vck(running_device *device)
{
	if (state_of(device->machine)->iou_reg092 & 0x04)
		external_int(device->machine, 0, EXTERNAL_INT_MSM5205);
}

// Compares each row with its previous state and queues one code per changed key. The state is kept
// in keyrows, so a held key gives one code and not one per scan.
TIMER_CALLBACK(keyscan_callback)
{
	(void)ptr;
	(void)param;
	static const char *const rows[NIMBUS_KEYROWS] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5",
	                                                  "KEY6", "KEY7", "KEY8", "KEY9", "KEY10" };
	keyboard_state &kb = state_of(machine)->keyboard;
	for (int row = 0; row < NIMBUS_KEYROWS; row++)
	{
		const uint8_t now = uint8_t(input_port_read_by_tag_or_default(machine, rows[row], 0xff));
		const uint8_t changed = uint8_t(now ^ kb.keyrows[row]);
		for (int bit = 7; bit >= 0; bit--)
			if (changed & (1 << bit))
			{
				// The code is the key's position, with bit 7 set when the input bit is now 1, the
				// idle level. Row 2, bit 3 gives 0x13 when it falls to 0 and 0x93 when it returns.
				// Eleven rows reach 87 at most, so positions stay clear of bit 7.
				const uint8_t code = uint8_t(row * 8 + bit + ((now & (1 << bit)) ? 0x80 : 0));
				kb.queue[kb.head] = code;
				kb.head = uint8_t((kb.head + 1) % NIMBUS_KEYBUF_SIZE);
			}
		kb.keyrows[row] = now;
	}
}

// Turns absolute mouse positions into the two-phase signals of a mechanical mouse. Each run moves
// an axis by at most one phase, whatever the distance, and reports it by interrupt or in reg0a4,
// depending on bit 3 of the IOU register.
TIMER_CALLBACK(mouse_callback)
{
	(void)ptr;
	(void)param;
	static const uint8_t phase_a[4] = { 0, 1, 1, 0 };
	static const uint8_t phase_b[4] = { 1, 1, 0, 0 };
	rmnimbus_state *st = state_of(machine);
	nimbus_mouse_state &m = st->nimbus_mouse;
	m.reg0a4 = uint8_t(input_port_read_by_tag_or_default(machine, "mousebtn", 0) | 0xc0);
	const uint8_t x = uint8_t(input_port_read_by_tag_or_default(machine, "mousex", m.mouse_px));
	const uint8_t y = uint8_t(input_port_read_by_tag_or_default(machine, "mousey", m.mouse_py));
	auto direction = [](uint8_t now, uint8_t before) -> uint8_t { return now > before ? 1 : now < before ? 2 : 0; };
	auto step = [](uint8_t phase, uint8_t dir) -> uint8_t {
		// Phases run modulo 4; adding 3 is a step back without going negative.
		return uint8_t(dir == 1 ? (phase + 1) & 3 : dir == 2 ? (phase + 3) & 3 : phase);
	};
	m.xdir = direction(x, m.mouse_px);
	m.ydir = direction(y, m.mouse_py);
	m.xc = step(m.xc, m.xdir);
	m.yc = step(m.yc, m.ydir);
	// The XOR of both phases alternates 1, 0, 1, 0 over phases 0 to 3. Bit 6 of AY port A inverts
	// it for x, and bit 7 for y, so software can choose which steps produce the rising level that
	// interrupts.
	const uint8_t xlevel = uint8_t(phase_a[m.xc] ^ phase_b[m.xc] ^ ((st->ay8910_a >> 6) & 1));
	const uint8_t ylevel = uint8_t(phase_a[m.yc] ^ phase_b[m.yc] ^ ((st->ay8910_a >> 7) & 1));
	if (st->iou_reg092 & 0x08)
	{
		// Interrupts on the change from 0 to 1, not for as long as the level is high. Going from
		// phase 1 to phase 2 with the port bit clear raises xlevel, and phase_b[2] = 0 selects
		// EXTERNAL_INT_MOUSE_XL itself.
		if (xlevel && !m.intstate_x)
			external_int(machine, 0, uint8_t(EXTERNAL_INT_MOUSE_XL + phase_b[m.xc]));
		if (ylevel && !m.intstate_y)
			external_int(machine, 0, phase_a[m.yc] ? EXTERNAL_INT_MOUSE_YU : EXTERNAL_INT_MOUSE_YD);
	}
	else
		m.reg0a4 = uint8_t((m.reg0a4 & 0xf0) | (phase_a[m.xc] << 3) | ((phase_a[m.xc] ^ 1) << 2) |
		                   ((phase_a[m.yc] ^ 1) << 1) | phase_a[m.yc]);
	m.mouse_px = x;
	m.mouse_py = y;
	m.intstate_x = xlevel;
	m.intstate_y = ylevel;
}

// Allocates the two scan timers without starting them; the reset functions arm them, so this has
// to run first.
void nimbus_periph_start(running_machine *machine)
{
	rmnimbus_state *st = state_of(machine);
	st->keyboard.keyscan_timer = timer_alloc(machine, keyscan_callback, nullptr, __FILE__, __LINE__, "keyscan_callback");
	st->nimbus_mouse.mouse_timer = timer_alloc(machine, mouse_callback, nullptr, __FILE__, __LINE__, "mouse_callback");
}

// Puts the IOU register, the disk latches and the keyboard into their reset state and starts the
// key scan, which then runs every 20 ms.
void nimbus_periph_reset_iou(running_machine *machine)
{
	rmnimbus_state *st = state_of(machine);
	nimbus_drives_state &d = st->nimbus_drives;
	st->iou_reg092 = 0;
	d.reg400 = d.reg410_out = d.reg410_in = 0;
	d.int_ff = 0;
	if (st->scsibus != nullptr)
	{
		init_scsibus(st->scsibus);
		// The bus reports changes, so the levels present after its set-up have to be read once to
		// give reg410_in a true starting point.
		for (uint8_t line : { SCSI_LINE_REQ, SCSI_LINE_CD, SCSI_LINE_IO, SCSI_LINE_BSY, SCSI_LINE_MSG })
			if (scsibus_get_line(st->scsibus, line))
				d.reg410_in |= scsi_status_bit(line);
	}
	// Cleared after the bus set-up, so that a request latched by a line change in the meantime
	// does not survive the reset.
	d.drq_ff = 0;
	keyboard_state &kb = st->keyboard;
	// 0xff is the idle level, so a key held down during reset shows up as a press on the first
	// scan.
	for (uint8_t &row : kb.keyrows)
		row = 0xff;
	kb.head = kb.tail = 0;
	if (kb.keyscan_timer != nullptr)
		timer_arm(kb.keyscan_timer, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)), 0,
		          attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)));
}

void nimbus_periph_reset_link(running_machine *machine)
{
	// the configuration words of a machine whose EEPROM holds none
	static const uint16_t eeprom_defaults[ER59256_WORDS] = { 0x0280, 0x017f, 0xe822, 0x8129, 0x0329, 0, 0, 0,
	                                                         0,      0,      0,      0,      0,      0x8796,
	                                                         0x2025, 0xb9e6 };
	rmnimbus_state *st = state_of(machine);
	ipc_interface_state &ipc = st->ipc_interface;
	ipc.ipc_in = ipc.ipc_out = 0;
	ipc.status_in = ipc.status_out = 0;
	// Defaults are loaded into an EEPROM that has no contents yet; saved settings are left as they
	// are.
	if (st->eeprom != nullptr && !er59256_data_loaded(st->eeprom))
		er59256_preload_rom(st->eeprom, eeprom_defaults, ER59256_WORDS);
}

void nimbus_periph_reset_mouse(running_machine *machine)
{
	nimbus_mouse_state &m = state_of(machine)->nimbus_mouse;
	m.xdir = m.ydir = 0;
	// Both positions start at 128. An input that reads something else on the first run of
	// mouse_callback counts as movement by one phase.
	m.mouse_px = m.mouse_py = 128;
	m.mouse_x = m.mouse_y = 128;
	m.xc = m.yc = 0;
	m.intstate_x = m.intstate_y = 0;
	m.mouse_pcx = m.mouse_pcy = 0;
	m.reg0a4 = 0xc0;
	// Samples the mouse every millisecond, which with one phase per run limits an axis to 1000
	// phase steps a second.
	if (m.mouse_timer != nullptr)
		timer_arm(m.mouse_timer, attotime_make(0, (ATTOSECONDS_PER_SECOND / 1000)), 0,
		          attotime_make(0, (ATTOSECONDS_PER_SECOND / 1000)));
}
