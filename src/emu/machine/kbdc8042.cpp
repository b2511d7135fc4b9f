// kbdc8042.cpp - the 8042 keyboard controller.
#include "kbdc8042.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

namespace {

// Emulates the controller as one output buffer fed from two sides: command replies are written to
// it directly, while keyboard bytes wait in a 32-entry ring until it is empty. Reading the data
// port frees the buffer, drops the interrupt and lets service() move the next key in. Writes to
// the command port may leave a pending command that claims the next data byte; otherwise that byte
// goes to the keyboard, which answers through the ring. A single global instance serves all entry
// points, so kbdc8042_init() must come first.
enum : uint8_t { ST_OBF = 0x01, ST_IBF = 0x02, ST_SYS = 0x04, ST_CMD = 0x08, ST_UNLOCKED = 0x10 };
enum : uint8_t { CB_KBD_INT = 0x01, CB_SYS = 0x04, CB_KBD_OFF = 0x10 };

// The machine pointer and the callbacks are set at creation and not saved; the fields below them
// are registered one by one in kbdc8042_init(), so a new saved field needs an entry there too.
struct kbdc8042_t
{
	running_machine *  machine;
	kbdc8042_interface intf;
	// saved
	uint8_t            data;          // the output buffer
	uint8_t            full;
	uint8_t            command_byte;
	uint8_t            pending;       // a command awaiting its parameter (0 none)
	uint8_t            last_was_command;
	uint8_t            port_b;
	uint8_t            refresh;
	uint8_t            output_port;
	uint8_t            irq;
	uint8_t            queue[32];
	uint8_t            queue_head;
	uint8_t            queue_count;
};

kbdc8042_t *kbdc;

// The instance lives in the machine's resource pool, so the global must not outlast it. The
// comparison leaves another machine's controller in place.
void release_kbdc(running_machine *machine)
{
	if (kbdc != nullptr && kbdc->machine == machine)
		kbdc = nullptr;
}

kbdc8042_t *get_kbdc()
{
	if (kbdc == nullptr)
		fatal_error("kbdc8042: the controller was not created (kbdc8042_init)\n");
	return kbdc;
}

// Calls the board only when the level changes, so repeated requests for the same level are
// harmless.
void set_irq(kbdc8042_t *k, int state)
{
	if (k->irq == state)
		return;
	k->irq = uint8_t(state);
	if (k->intf.keyboard_interrupt != nullptr)
		k->intf.keyboard_interrupt(k->machine, state);
}

// A byte into the output buffer; from_keyboard raises the keyboard interrupt
// when the command byte enables it.
void output(kbdc8042_t *k, uint8_t value, bool from_keyboard)
{
	k->data = value;
	k->full = 1;
	if (from_keyboard && (k->command_byte & CB_KBD_INT))
		set_irq(k, 1);
}

void queue_key(kbdc8042_t *k, uint8_t code)
{
	// A full ring drops the new byte and keeps the older ones.
	if (k->queue_count >= sizeof(k->queue))
		return;
	// The count gives the distance from head to the free slot, wrapping at 32: head 30 with 3
	// waiting stores at index 33 % 32 = 1.
	k->queue[(k->queue_head + k->queue_count) % sizeof(k->queue)] = code;
	k->queue_count++;
}

// Moves the next queued key into an empty output buffer.
void service(kbdc8042_t *k)
{
	// Nothing moves while an unread byte is in the buffer or the keyboard is disabled. Keys stay
	// queued meanwhile, so whatever lifts one of these conditions has to call this again.
	if (k->full || k->queue_count == 0 || (k->command_byte & CB_KBD_OFF))
		return;
	const uint8_t code = k->queue[k->queue_head];
	k->queue_head = uint8_t((k->queue_head + 1) % sizeof(k->queue));
	k->queue_count--;
	output(k, code, true);
}

void keyboard_byte(kbdc8042_t *k, uint8_t data)
{
	// The keyboard's answer: 0xEE is echoed, anything else is acknowledged with 0xFA. Parameter
	// bytes are not told apart from commands, so each gets its own 0xFA.
	queue_key(k, data == 0xee ? 0xee : 0xfa);
	if (data == 0xff)
		queue_key(k, 0xaa);   // reset: self test passed
	service(k);
}

void set_output_port(kbdc8042_t *k, uint8_t data)
{
	const uint8_t old = k->output_port;
	k->output_port = data;
	// Only a change of bit 1 reaches the A20 callback: going from 0x02 to 0x03 is silent, from
	// 0x02 to 0x00 reports 0.
	if (((old ^ data) & 0x02) && k->intf.set_gate_a20 != nullptr)
		k->intf.set_gate_a20(k->machine, (data >> 1) & 1);
}

void command(kbdc8042_t *k, uint8_t cmd)
{
	switch (cmd)
	{
		case 0x20: output(k, k->command_byte, false); break;
		// These two take a parameter; write_port() applies it when the next byte arrives at offset
		// 0.
		case 0x60: case 0xd1: k->pending = cmd; break;
		case 0xa7: k->command_byte |= 0x20; break;
		case 0xa8: k->command_byte &= uint8_t(~0x20); break;
		case 0xaa: output(k, 0x55, false); break;
		case 0xab: output(k, 0x00, false); break;
		case 0xad: k->command_byte |= CB_KBD_OFF; break;
		// Keys may have queued up while the keyboard was off, so delivery restarts here.
		case 0xae: k->command_byte &= uint8_t(~CB_KBD_OFF); service(k); break;
		case 0xc0: output(k, 0xbf, false); break;   // input port: keyboard not inhibited, colour
		case 0xd0: output(k, k->output_port, false); break;
		case 0xfe: logerror("kbdc8042: reset line pulsed\n"); break;
		default:
			// Commands from 0xF0 up, other than 0xFE, are ignored without a log entry.
			if (cmd < 0xf0)
				logerror("kbdc8042: unknown command 0x%02X\n", cmd);
			break;
	}
}

uint8_t read_port(kbdc8042_t *k, offs_t offset)
{
	switch (offset & 7)
	{
		case 0:
		{
			// The value is taken first because service() may overwrite the buffer. Dropping the
			// interrupt before service() lets the board see a fresh 0 to 1 change for the next
			// key.
			const uint8_t value = k->data;
			k->full = 0;
			set_irq(k, 0);
			service(k);
			return value;
		}
		case 1:
		{
			// The refresh bit flips on each read, so software polling it sees it move. With port_b
			// 0x03 and OUT2 low, successive reads from the start give 0x13, 0x03, 0x13.
			k->refresh ^= 0x10;
			uint8_t value = uint8_t((k->port_b & 0x0f) | k->refresh);
			if (k->intf.get_out2 != nullptr && k->intf.get_out2(k->machine))
				value |= 0x20;
			return value;
		}
		case 4:
			return uint8_t((k->full ? ST_OBF : 0) | ((k->command_byte & CB_SYS) ? ST_SYS : 0) |
			               (k->last_was_command ? ST_CMD : 0) | ((k->command_byte & CB_KBD_OFF) ? 0 : ST_UNLOCKED));
	}
	return 0xff;
}

void write_port(kbdc8042_t *k, offs_t offset, uint8_t data)
{
	switch (offset & 7)
	{
		case 0:
			k->last_was_command = 0;
			if (k->pending == 0x60)
				k->command_byte = data;
			else if (k->pending == 0xd1)
				set_output_port(k, data);
			else
				keyboard_byte(k, data);
			// Cleared after the dispatch above has used it, so a command claims exactly one data
			// byte.
			k->pending = 0;
			// A new command byte may have enabled the keyboard, which lets waiting keys through.
			service(k);
			break;
		case 1: k->port_b = data; break;
		case 4:
			k->last_was_command = 1;
			// A new command cancels one still awaiting its parameter. This must precede command(),
			// which may set pending again.
			k->pending = 0;
			command(k, data);
			break;
	}
}

} // anonymous namespace

void kbdc8042_init(running_machine *machine, const kbdc8042_interface *intf)
{
	// Checked before the global is replaced, so that the exit callback is added once per machine.
	if (kbdc == nullptr || kbdc->machine != machine)
		add_exit_callback(machine, release_kbdc);
	kbdc8042_t *k = resource_pool_alloc_clear<kbdc8042_t>(machine, __FILE__, __LINE__);
	k->machine = machine;
	if (intf != nullptr)
		k->intf = *intf;
	k->command_byte = CB_KBD_INT | CB_SYS;
	k->output_port = 0x02;   // A20 on
	kbdc = k;
	const char *m = "kbdc8042";
	state_register_entry(machine, m, nullptr, 0, "data", &k->data, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "full", &k->full, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "command_byte", &k->command_byte, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "pending", &k->pending, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "last_was_command", &k->last_was_command, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "port_b", &k->port_b, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "refresh", &k->refresh, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "output_port", &k->output_port, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "irq", &k->irq, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "queue", k->queue, 1, sizeof(k->queue), __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "queue_head", &k->queue_head, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "queue_count", &k->queue_count, 1, 1, __FILE__, __LINE__);
	// the head indexes the key queue, the count is how many of it are waiting
	state_require_index(machine, k->queue_head, int64_t(sizeof(k->queue)), "the kbdc8042's key queue head");
	state_require_range(machine, k->queue_count, 0, int64_t(sizeof(k->queue)), "the kbdc8042's key queue count");
}

void kbdc8042_key(running_machine *, uint8_t code)
{
	kbdc8042_t *k = get_kbdc();
	// The key goes through the ring even when the buffer is empty, which keeps it behind keys
	// already waiting.
	queue_key(k, code);
	service(k);
}

uint8_t kbdc8042_8_r(address_space *, offs_t offset)
{
	return read_port(get_kbdc(), offset);
}

void kbdc8042_8_w(address_space *, offs_t offset, uint8_t data)
{
	write_port(get_kbdc(), offset, data);
}

uint64_t kbdc8042_64be_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	kbdc8042_t *k = get_kbdc();
	uint64_t data = 0;
	for (int lane = 0; lane < 8; lane++)
	{
		const int shift = 56 - 8 * lane;
		// Lanes outside the mask must not be read at all, since reading offset 0 consumes a key
		// and offset 1 flips the refresh bit. Lane 0 is the most significant byte: offset 12 with
		// mask 0xFF000000 selects lane 4, which is 12 * 8 + 4 = 0x64, the status port.
		if ((mem_mask >> shift) & 0xff)
			data |= uint64_t(read_port(k, offset * 8 + lane)) << shift;
	}
	return data;
}

void kbdc8042_64be_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	kbdc8042_t *k = get_kbdc();
	// Selected lanes are written in ascending address order, so in one wide write a data byte at
	// port 0 is handled before a command at port 4.
	for (int lane = 0; lane < 8; lane++)
	{
		const int shift = 56 - 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			write_port(k, offset * 8 + lane, uint8_t(data >> shift));
	}
}
