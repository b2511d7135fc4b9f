// z80dma.cpp - the Z80 DMA.
#include "z80dma.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "z80chip.h"

#include <cstring>

namespace {

// Register bytes, by index into regs[].
enum
{
	// Each low byte must be followed directly by its high byte, since word() reads a register and
	// the one after it.
	R_WR0, R_PORTA_LO, R_PORTA_HI, R_LEN_LO, R_LEN_HI,
	R_WR1, R_TIMING_A,
	R_WR2, R_TIMING_B,
	R_WR3, R_MASK, R_MATCH,
	R_WR4, R_PORTB_LO, R_PORTB_HI, R_INT_CTRL, R_PULSE, R_VECTOR,
	R_WR5,
	R_READ_MASK,
	R_COUNT
};

enum : uint8_t
{
	// The ST_NO_ bits are inverted: they are set while nothing has happened and cleared by the
	// event, so the idle status is 0x38. ST_RDY is not stored but added when the status is read.
	ST_MOVED = 0x01, ST_RDY = 0x02, ST_NO_INT = 0x08, ST_NO_MATCH = 0x10, ST_NO_EOB = 0x20,
	ST_IDLE = ST_NO_INT | ST_NO_MATCH | ST_NO_EOB
};

enum : uint8_t
{
	IC_MATCH = 0x01, IC_EOB = 0x02, IC_PULSE_FOLLOWS = 0x08, IC_VECTOR_FOLLOWS = 0x10, IC_STATUS_VECTOR = 0x20,
	IC_RDY = 0x40
};

// Values of WR4 bits 6-5. The remaining value 3 matches neither test in byte_tick() and so behaves
// like burst mode.
enum { MODE_BYTE = 0, MODE_CONTINUOUS = 1, MODE_BURST = 2 };

// The controller's whole state. Register writes fill regs[], the load command copies the start
// addresses into the working counters, and the timer then moves one byte per tick while the chip
// is enabled and ready. busreq, bao and int_out_level hold the levels last sent out.
struct dma_t
{
	devcb_resolved_write_line busreq_out, int_out, bao_out;
	devcb_resolved_read8      mem_r, io_r;
	devcb_resolved_write8     mem_w, io_w;
	// One shot for each byte. While it is enabled a byte is already on its way, which update()
	// relies on.
	emu_timer *               timer;
	attoseconds_t             cycle;
	// saved
	uint8_t  regs[R_COUNT];
	uint8_t  follow[8];       // the announced bytes still to come, in order
	// Both are 0 when the next write is a base register byte.
	uint8_t  follow_count, follow_next;
	uint8_t  read_seq[7];     // the registers of the read sequence
	uint8_t  read_count, read_next;
	uint8_t  status;
	uint8_t  enabled, force_ready, int_enable;
	uint8_t  rdy, bai, busreq, bao;
	uint8_t  int_state;       // DAISY_PENDING | DAISY_IN_SERVICE
	uint8_t  int_out_level;
	uint8_t  int_cause;       // the vector's status bits of the last request
	// addr_a and addr_b are the running addresses, apart from the start values in regs[]. count
	// goes up from 0 towards the length.
	uint16_t addr_a, addr_b, count;
};

dma_t *get_token(running_device *device) { return chip_token<dma_t>(device); }

// Low byte first: 0x34 followed by 0x12 gives 0x1234.
uint16_t word(const dma_t *d, int lo) { return uint16_t(d->regs[lo] | (d->regs[lo + 1] << 8)); }
bool a_to_b(const dma_t *d) { return (d->regs[R_WR0] & 0x04) != 0; }
int mode_of(const dma_t *d) { return (d->regs[R_WR4] >> 5) & 3; }
bool port_is_io(const dma_t *d, int wr) { return (d->regs[wr] & 0x08) != 0; }

bool ready(const dma_t *d)
{
	if (d->force_ready)
		return true;
	// WR5 bit 3 chooses whether RDY is active high or low, so a change to WR5 can by itself make
	// the chip ready.
	const int active = (d->regs[R_WR5] & 0x08) ? 1 : 0;
	return d->rdy == active;
}

// Clocks of one access of a port: its timing byte's cycle length, else the
// standard Z80 cycle.
int port_cycles(const dma_t *d, int wr, int timing)
{
	if (d->regs[wr] & 0x40)
	{
		// Indexed by bits 1-0 of the timing byte. Value 3 takes four clocks, the same as 0.
		static const int length[4] = { 4, 3, 2, 4 };
		return length[d->regs[timing] & 3];
	}
	return port_is_io(d, wr) ? 4 : 3;
}

attotime byte_time(const dma_t *d)
{
	// Both ports are charged for each byte, even in a search that writes nothing. With standard
	// timing, memory to memory takes 3 + 3 = 6 clocks and memory to I/O takes 7.
	const int cycles = port_cycles(d, R_WR1, R_TIMING_A) + port_cycles(d, R_WR2, R_TIMING_B);
	return chip_cycles_after(attotime_zero, uint64_t(cycles), d->cycle);
}

void update_int(dma_t *d)
{
	// A request made during service stays pending but is held off the line until dma_irq_reti()
	// clears the in-service bit.
	const uint8_t level = (d->int_state & DAISY_PENDING) && !(d->int_state & DAISY_IN_SERVICE) ? 1 : 0;
	if (level != d->int_out_level)
	{
		d->int_out_level = level;
		devcb_call_write_line(&d->int_out, level);
	}
}

// cause: the vector's status bits (0 RDY, 1 match, 2 end of block, 3 both).
void request_int(dma_t *d, uint8_t cause)
{
	// Two switches must both be on: the one set by commands and WR3 bit 5. Otherwise the request
	// is dropped, not kept for later.
	if (!d->int_enable || !(d->regs[R_WR3] & 0x20))
		return;
	d->int_cause = cause;
	d->int_state |= DAISY_PENDING;
	d->status &= uint8_t(~ST_NO_INT);
	update_int(d);
}

void set_bao(dma_t *d)
{
	// While this chip asks for the bus, BAO is held at 1. At other times the BAI level is passed
	// down the chain.
	const uint8_t level = d->busreq ? 1 : d->bai;
	if (level != d->bao)
	{
		d->bao = level;
		devcb_call_write_line(&d->bao_out, level);
	}
}

void set_busreq(dma_t *d, uint8_t level)
{
	if (level == d->busreq)
		return;
	d->busreq = level;
	devcb_call_write_line(&d->busreq_out, level);
	// BAO depends on busreq, so it has to follow each change.
	set_bao(d);
}

// Raises the bus request and starts the byte clock when there is work.
void update(dma_t *d)
{
	if (!d->enabled)
	{
		set_busreq(d, 0);
		timer_set_enabled(d->timer, 0);
		return;
	}
	// The timer test keeps register writes and RDY changes, which also end up here, from
	// restarting the delay of a byte already scheduled.
	if (ready(d) && !timer_is_enabled(d->timer))
	{
		set_busreq(d, 1);
		timer_arm_once(d->timer, byte_time(d), 0);
	}
}

void load_counters(dma_t *d)
{
	d->addr_a = word(d, R_PORTA_LO);
	d->addr_b = word(d, R_PORTB_LO);
	d->count = 0;
}

void step_address(uint16_t &addr, uint8_t wr)
{
	// 0 counts down, 1 counts up, and 2 and 3 keep the address fixed. The 16-bit address wraps
	// around at either end.
	switch ((wr >> 4) & 3)
	{
		case 0: addr--; break;
		case 1: addr++; break;
		default: break;
	}
}

uint8_t port_read(dma_t *d, bool port_a)
{
	const int wr = port_a ? R_WR1 : R_WR2;
	const uint16_t addr = port_a ? d->addr_a : d->addr_b;
	return port_is_io(d, wr) ? devcb_call_read8(&d->io_r, addr) : devcb_call_read8(&d->mem_r, addr);
}

void port_write(dma_t *d, bool port_a, uint8_t data)
{
	const int wr = port_a ? R_WR1 : R_WR2;
	const uint16_t addr = port_a ? d->addr_a : d->addr_b;
	if (port_is_io(d, wr))
		devcb_call_write8(&d->io_w, addr, data);
	else
		devcb_call_write8(&d->mem_w, addr, data);
}

// One byte of the operation; false when the operation has stopped.
bool move_byte(dma_t *d)
{
	// Bit 0 asks for a transfer and bit 1 for a search, so 3 copies each byte and compares it as
	// well.
	const int op = d->regs[R_WR0] & 3;
	const bool source_a = a_to_b(d);
	const uint8_t data = port_read(d, source_a);
	if (op & 1)
		port_write(d, !source_a, data);
	d->status |= ST_MOVED;
	// Both addresses step whichever port is the source, and only after the accesses have used
	// them.
	step_address(d->addr_a, d->regs[R_WR1]);
	step_address(d->addr_b, d->regs[R_WR2]);

	bool stop = false;
	uint8_t cause = 0;
	if (op & 2)
	{
		const uint8_t mask = d->regs[R_MASK];
		// Mask bits that are set are left out of the comparison. With mask 0x0f and match byte
		// 0x40, data 0x4a matches because both sides become 0x4f.
		if (uint8_t(data | mask) == uint8_t(d->regs[R_MATCH] | mask))
		{
			d->status &= uint8_t(~ST_NO_MATCH);
			if (d->regs[R_INT_CTRL] & IC_MATCH)
				cause |= 1;
			if (d->regs[R_WR3] & 0x04)
				stop = true;
		}
	}
	// The count is compared before it goes up, so a block is one byte longer than the length
	// register: a length of 3 ends on the fourth byte, and 0xffff gives 65536 bytes.
	const bool end = d->count++ == word(d, R_LEN_LO);
	if (end)
	{
		d->status &= uint8_t(~ST_NO_EOB);
		if (d->regs[R_INT_CTRL] & IC_EOB)
			cause |= 2;
		// Auto restart reloads both addresses and the count and carries on, unless a match on the
		// same byte asked to stop.
		if (d->regs[R_WR5] & 0x20)
			load_counters(d);   // auto restart
		else
			stop = true;
	}
	// A match and the end of the block on one byte make a single request with cause 3.
	if (cause != 0)
		request_int(d, cause);
	if (stop)
		d->enabled = 0;
	return !stop;
}

void byte_tick(running_machine *, void *ptr, int32_t)
{
	dma_t *d = static_cast<dma_t *>(ptr);
	if (!d->enabled)
	{
		set_busreq(d, 0);
		return;
	}
	// No new tick is armed here. The transfer picks up again when z80dma_rdy_w() or a command
	// calls update().
	if (!ready(d))
	{
		// continuous mode holds the bus until RDY comes back
		if (mode_of(d) != MODE_CONTINUOUS)
			set_busreq(d, 0);
		return;
	}
	if (!move_byte(d))
	{
		set_busreq(d, 0);
		return;
	}
	// In byte mode the request drops after each byte. If the chip is still ready, update() raises
	// it again straight away for the next one.
	if (mode_of(d) == MODE_BYTE)
		set_busreq(d, 0);
	update(d);
}

void start_read_sequence(dma_t *d)
{
	d->read_count = 0;
	d->read_next = 0;
	// The lowest mask bit is read first. A mask of 0x05 gives the status and then the high byte of
	// the count.
	for (uint8_t r = 0; r < 7; r++)
		if (d->regs[R_READ_MASK] & (1 << r))
			d->read_seq[d->read_count++] = r;
}

void command(dma_t *d, uint8_t data)
{
	switch (data)
	{
		case 0xc3:   // reset
			// The reset stops the transfer and turns off interrupts, auto restart and the
			// programmed port timings. The addresses, the count and the other registers keep their
			// values.
			d->enabled = 0;
			d->force_ready = 0;
			d->int_enable = 0;
			d->int_state = 0;
			d->regs[R_WR1] &= uint8_t(~0x40);
			d->regs[R_WR2] &= uint8_t(~0x40);
			d->regs[R_WR3] &= uint8_t(~0x20);
			d->regs[R_WR5] &= uint8_t(~0x20);
			d->status = ST_IDLE;
			update_int(d);
			break;
		case 0xc7: d->regs[R_WR1] &= uint8_t(~0x40); break;
		case 0xcb: d->regs[R_WR2] &= uint8_t(~0x40); break;
		case 0xcf:
			// Loading restarts both addresses and the count, whereas 0xd3 below restarts only the
			// count and goes on from the current addresses. Both take back a forced ready.
			load_counters(d);
			d->force_ready = 0;
			d->status |= ST_NO_MATCH | ST_NO_EOB;
			break;
		case 0xd3:
			d->count = 0;
			d->force_ready = 0;
			d->status |= ST_NO_MATCH | ST_NO_EOB;
			break;
		case 0xaf: d->int_enable = 0; update_int(d); break;
		case 0xab: d->int_enable = 1; break;
		case 0xa3:
			d->int_enable = 0;
			d->int_state = 0;
			d->status |= ST_NO_INT;
			update_int(d);
			break;
		case 0xb7: d->int_enable = 1; break;
		case 0xbf:
			// Replaces the read sequence with the status alone, so repeated reads keep giving the
			// status until a new sequence is started.
			d->read_seq[0] = 0;
			d->read_count = 1;
			d->read_next = 0;
			break;
		case 0x8b: d->status |= ST_NO_MATCH | ST_NO_EOB; break;
		case 0xa7: start_read_sequence(d); break;
		case 0xb3: d->force_ready = 1; break;
		case 0x87: d->enabled = 1; break;
		case 0x83: d->enabled = 0; break;
		// The next write is the read mask, not a command. The sequence is rebuilt when that byte
		// arrives.
		case 0xbb: d->follow[0] = R_READ_MASK; d->follow_count = 1; d->follow_next = 0; return;
		default: logerror("Z80 DMA: unknown command %02x\n", data); break;
	}
	// Run after the commands above so that enabling, disabling or forcing ready acts on the bus
	// request at once.
	update(d);
}

// Lists the registers whose bits are set in the base byte, in the order their bytes will arrive.
// An entry of 0xff ends the table. A WR0 of 0x79 has all four bits set and announces both bytes of
// port A's address and then both of the length.
void announce(dma_t *d, uint8_t data, const uint8_t (&bits)[5], const uint8_t (&regs)[5])
{
	d->follow_count = 0;
	d->follow_next = 0;
	for (int i = 0; i < 5 && regs[i] != 0xff; i++)
		if (data & bits[i])
			d->follow[d->follow_count++] = regs[i];
}

void write_base(dma_t *d, uint8_t data)
{
	static const uint8_t none = 0xff;
	// With bit 7 clear, any of bits 1-0 means WR0, and otherwise bit 2 chooses WR1 over WR2. With
	// bit 7 set, bits 1-0 alone choose WR3, WR4, WR5 or a command.
	if (!(data & 0x80))
	{
		if (data & 0x03)
		{
			d->regs[R_WR0] = data;
			announce(d, data, { 0x08, 0x10, 0x20, 0x40, 0 }, { R_PORTA_LO, R_PORTA_HI, R_LEN_LO, R_LEN_HI, none });
		}
		else if (data & 0x04)
		{
			d->regs[R_WR1] = data;
			announce(d, data, { 0x40, 0, 0, 0, 0 }, { R_TIMING_A, none, none, none, none });
		}
		else
		{
			d->regs[R_WR2] = data;
			announce(d, data, { 0x40, 0, 0, 0, 0 }, { R_TIMING_B, none, none, none, none });
		}
		return;
	}
	switch (data & 3)
	{
		case 0:
			d->regs[R_WR3] = data;
			announce(d, data, { 0x08, 0x10, 0, 0, 0 }, { R_MASK, R_MATCH, none, none, none });
			// WR3 bit 6 enables the chip just as command 0x87 does.
			if (data & 0x40)
			{
				d->enabled = 1;
				update(d);
			}
			break;
		case 1:
			d->regs[R_WR4] = data;
			announce(d, data, { 0x04, 0x08, 0x10, 0, 0 }, { R_PORTB_LO, R_PORTB_HI, R_INT_CTRL, none, none });
			break;
		case 2:
			d->regs[R_WR5] = data;
			d->follow_count = 0;
			update(d);
			break;
		default:
			d->follow_count = 0;
			command(d, data);
			break;
	}
}

void write_follow(dma_t *d, uint8_t data)
{
	// The position moves on first, so bytes announced by this one are added behind those still
	// waiting.
	const uint8_t reg = d->follow[d->follow_next++];
	d->regs[reg] = data;
	if (reg == R_INT_CTRL)
	{
		// the interrupt control byte announces bytes of its own
		if (data & IC_PULSE_FOLLOWS)
			d->follow[d->follow_count++] = R_PULSE;
		if (data & IC_VECTOR_FOLLOWS)
			d->follow[d->follow_count++] = R_VECTOR;
	}
	else if (reg == R_READ_MASK)
		start_read_sequence(d);
	// Tested only after the list may have grown. Otherwise an interrupt control byte in last place
	// would end it too early, and its pulse and vector bytes would be taken for base registers.
	if (d->follow_next >= d->follow_count)
		d->follow_count = d->follow_next = 0;
}

uint8_t read_register(dma_t *d, uint8_t r)
{
	switch (r)
	{
		// Readiness is worked out at the moment of the read, so it reflects the present RDY level
		// and any forced ready.
		case 0: return uint8_t(d->status | (ready(d) ? ST_RDY : 0));
		case 1: return uint8_t(d->count);
		case 2: return uint8_t(d->count >> 8);
		case 3: return uint8_t(d->addr_a);
		case 4: return uint8_t(d->addr_a >> 8);
		case 5: return uint8_t(d->addr_b);
		default: return uint8_t(d->addr_b >> 8);
	}
}

// Each pending interrupt control byte announces two bytes more: with them
// the list holds at most five (WR4's three, then the control's two).
void check_follow(running_machine *machine, void *param)
{
	const dma_t *d = static_cast<const dma_t *>(param);
	int count = d->follow_count;
	// A list of three with the interrupt control still to come counts as 5 and is accepted. A list
	// of four with one in it counts as 6 and is refused.
	for (int i = d->follow_next; i < d->follow_count; i++)
		if (d->follow[i] == R_INT_CTRL)
			count += 2;
	if (count > 5)
		state_refuse(machine, "the z80dma's announced registers");
}

void dma_start(running_device *device)
{
	dma_t *d = get_token(device);
	// A clock of 0 is replaced by 1, so that the cycle length is worked out from a nonzero rate.
	d->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1);
	if (const z80dma_interface *intf = chip_config<z80dma_interface>(device))
	{
		devcb_resolve_write_line(&d->busreq_out, &intf->out_busreq_func, device);
		devcb_resolve_write_line(&d->int_out, &intf->out_int_func, device);
		devcb_resolve_write_line(&d->bao_out, &intf->out_bao_func, device);
		devcb_resolve_read8(&d->mem_r, &intf->in_mreq_func, device);
		devcb_resolve_write8(&d->mem_w, &intf->out_mreq_func, device);
		devcb_resolve_read8(&d->io_r, &intf->in_iorq_func, device);
		devcb_resolve_write8(&d->io_w, &intf->out_iorq_func, device);
	}
	d->timer = timer_alloc(device->machine, byte_tick, d, __FILE__, __LINE__, "byte_tick");
	d->bai = d->bao = 1;
	const char *module = "z80dma";
	CHIP_SAVE(device, module, 0, d->regs);
	CHIP_SAVE(device, module, 0, d->follow);
	CHIP_SAVE(device, module, 0, d->follow_count);
	CHIP_SAVE(device, module, 0, d->follow_next);
	CHIP_SAVE(device, module, 0, d->read_seq);
	CHIP_SAVE(device, module, 0, d->read_count);
	CHIP_SAVE(device, module, 0, d->read_next);
	CHIP_SAVE(device, module, 0, d->status);
	CHIP_SAVE(device, module, 0, d->enabled);
	CHIP_SAVE(device, module, 0, d->force_ready);
	CHIP_SAVE(device, module, 0, d->int_enable);
	CHIP_SAVE(device, module, 0, d->rdy);
	CHIP_SAVE(device, module, 0, d->bai);
	CHIP_SAVE(device, module, 0, d->busreq);
	CHIP_SAVE(device, module, 0, d->bao);
	CHIP_SAVE(device, module, 0, d->int_state);
	CHIP_SAVE(device, module, 0, d->int_out_level);
	CHIP_SAVE(device, module, 0, d->int_cause);
	CHIP_SAVE(device, module, 0, d->addr_a);
	CHIP_SAVE(device, module, 0, d->addr_b);
	CHIP_SAVE(device, module, 0, d->count);
	// at most five bytes follow a base register (WR4's three, then the
	// interrupt control's two); the read sequence holds up to seven registers
	state_require_index(device->machine, d->follow, R_COUNT, "the z80dma's announced register");
	state_require_range(device->machine, d->follow_count, 0, 5, "the z80dma's announced byte count");
	state_require_index(device->machine, d->follow_next, 5, "the z80dma's next announced byte");
	state_require_range(device->machine, d->read_count, 0, sizeof(d->read_seq), "the z80dma's read sequence length");
	state_require_index(device->machine, d->read_next, sizeof(d->read_seq), "the z80dma's read sequence position");
	// The checks above look at one field at a time. The callback judges the list and its counts
	// together.
	state_register_check_callback(device->machine, check_follow, d);
}

void dma_reset(running_device *device)
{
	dma_t *d = get_token(device);
	d->follow_count = d->follow_next = 0;
	// The mask has to be set before the sequence is built from it. 0x7f selects all seven read
	// registers.
	d->regs[R_READ_MASK] = 0x7f;
	start_read_sequence(d);
	// The reset command also calls update(), which drops the bus request and stops the timer.
	command(d, 0xc3);
}

int dma_irq_state(running_device *device)
{
	return get_token(device)->int_state;
}

int dma_irq_ack(running_device *device)
{
	dma_t *d = get_token(device);
	if (!(d->int_state & DAISY_PENDING))
		logerror("z80dma_irq_ack: failed to find an interrupt to ack!\n");
	// A plain assignment, so the pending bit goes as the in-service bit is set.
	d->int_state = DAISY_IN_SERVICE;
	d->status |= ST_NO_INT;
	update_int(d);
	uint8_t vector = d->regs[R_VECTOR];
	// The cause goes into vector bits 2-1: vector 0x80 with cause 2, end of block, becomes 0x84.
	if (d->regs[R_INT_CTRL] & IC_STATUS_VECTOR)
		vector = uint8_t((vector & ~0x06) | (d->int_cause << 1));
	return vector;
}

void dma_irq_reti(running_device *device)
{
	dma_t *d = get_token(device);
	d->int_state &= uint8_t(~DAISY_IN_SERVICE);
	// A request that arrived during service reaches the output here.
	update_int(d);
}

} // anonymous namespace

uint8_t z80dma_r(running_device *device, uint32_t)
{
	dma_t *d = get_token(device);
	// A read mask of 0 leaves an empty sequence, so the status is returned. This also keeps the
	// remainder below from dividing by zero.
	if (d->read_count == 0)
		return read_register(d, 0);
	const uint8_t data = read_register(d, d->read_seq[d->read_next]);
	// The sequence starts over after its last register.
	d->read_next = uint8_t((d->read_next + 1) % d->read_count);
	return data;
}

void z80dma_w(running_device *device, uint32_t, uint8_t data)
{
	dma_t *d = get_token(device);
	if (d->follow_count != 0)
		write_follow(d, data);
	else
		write_base(d, data);
}

void z80dma_rdy_w(running_device *device, int state)
{
	dma_t *d = get_token(device);
	// Taken before the level changes, so the interrupt comes from the chip becoming ready,
	// whichever RDY level is active. A forced ready hides the edge.
	const bool was_ready = ready(d);
	d->rdy = state ? 1 : 0;
	if (!was_ready && ready(d) && d->enabled && (d->regs[R_INT_CTRL] & IC_RDY))
		request_int(d, 0);
	// This starts a transfer when RDY becomes active. When RDY goes away, the tick already
	// scheduled notices it and gives up the bus if the mode calls for that.
	update(d);
}

void z80dma_bai_w(running_device *device, int state)
{
	dma_t *d = get_token(device);
	d->bai = state ? 1 : 0;
	set_bao(d);
}

void z80dma_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dma_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dma_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(dma_reset); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(dma_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(dma_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(dma_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Zilog Z80 DMA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80dma.cpp"); break;
	}
}
