// ins8250.cpp - the INS8250 UART family.
#include "ins8250.h"

#include "chipvariant.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a family of serial chips in which the type decides only whether the FIFOs exist;
// has_fifo compares by order, so types with FIFOs must stay at the end. A byte written to offset 0
// waits in THR or the transmit FIFO, moves to tsr, and reaches the transmit callback, or the
// receiver in loopback, when the timer has run for one frame. Received bytes go to RBR or the
// receive FIFO. Code that changes a status, enable or pending bit calls update_interrupt
// afterwards, which works out IIR and the interrupt line from them.
enum { TYPE_INS8250 = 0, TYPE_INS8250A, TYPE_NS16450, TYPE_NS16550, TYPE_NS16550A };

enum : uint8_t { IER_RDA = 0x01, IER_THRE = 0x02, IER_LSR = 0x04, IER_MSR = 0x08 };
enum : uint8_t
{
	LSR_DR = 0x01, LSR_OE = 0x02, LSR_PE = 0x04, LSR_FE = 0x08, LSR_BI = 0x10,
	LSR_THRE = 0x20, LSR_TEMT = 0x40, LSR_FIFO_ERROR = 0x80
};
enum : uint8_t { MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT1 = 0x04, MCR_OUT2 = 0x08, MCR_LOOP = 0x10 };

// Both FIFOs are rings: a head index and a count, with the write position at (head + count) %
// FIFO_SIZE.
constexpr int FIFO_SIZE = 16;

// The interface, type and timer are set at start; the remaining fields are saved through the table
// in ins8250_start_common.
struct ins8250_state
{
	const ins8250_interface *intf;
	int32_t type;
	uint8_t rbr, thr, ier, iir, lcr, mcr, lsr, msr, scr, fcr;
	uint8_t dll, dlm;
	uint8_t tsr;              // the byte being sent
	uint8_t thre_pending;     // the transmitter-empty interrupt, until IIR is read or THR written
	uint8_t rx_fifo[FIFO_SIZE];
	uint8_t rx_head, rx_count;
	uint8_t tx_fifo[FIFO_SIZE];
	uint8_t tx_head, tx_count;
	int32_t tx_busy;
	int32_t irq_out;
	emu_timer *tx_timer;
};

ins8250_state *get_token(running_device *device)
{
	return static_cast<ins8250_state *>(device->token);
}

bool has_fifo(const ins8250_state *uart)
{
	return uart->type >= TYPE_NS16550;
}

// With the FIFOs off, a FIFO type uses the single THR and RBR registers like the older types.
bool fifo_on(const ins8250_state *uart)
{
	return has_fifo(uart) && (uart->fcr & 0x01);
}

int rx_trigger(const ins8250_state *uart)
{
	static const int levels[4] = { 1, 4, 8, 14 };
	// The top two bits of FCR select the level: 0x80 gives index 2, so 8 bytes.
	return levels[uart->fcr >> 6];
}

// Picks the highest-priority source that is both enabled and active: line status, received data,
// transmitter empty, modem status. Bit 0 of the code is set when there is none. With a trigger
// level of 8, seven waiting bytes raise nothing, although LSR_DR is set.
void update_interrupt(running_device *device, ins8250_state *uart)
{
	uint8_t iir;
	if ((uart->ier & IER_LSR) && (uart->lsr & (LSR_OE | LSR_PE | LSR_FE | LSR_BI)))
		iir = 0x06;
	else if ((uart->ier & IER_RDA) && (uart->lsr & LSR_DR) && (!fifo_on(uart) || uart->rx_count >= rx_trigger(uart)))
		iir = 0x04;
	else if ((uart->ier & IER_THRE) && uart->thre_pending)
		iir = 0x02;
	else if ((uart->ier & IER_MSR) && (uart->msr & 0x0f))
		iir = 0x00;
	else
		iir = 0x01;
	// The top two bits tell the guest that the FIFOs are on, so code testing the interrupt number
	// must mask them off.
	uart->iir = uint8_t(iir | (fifo_on(uart) ? 0xc0 : 0x00));
	const int irq = (iir & 1) ? 0 : 1;
	// The callback sees changes of level only; moving from one pending source to another keeps the
	// line high without a call.
	if (irq != uart->irq_out)
	{
		uart->irq_out = irq;
		if (uart->intf != nullptr && uart->intf->interrupt != nullptr)
			uart->intf->interrupt(device, irq);
	}
}

// One frame: start bit, data, parity and stop bits, 16 clocks a bit.
attotime frame_time(running_device *device, const ins8250_state *uart)
{
	// For LCR 0x03 this is 1 + 8 + 0 + 1 = 10 bits. With divisor 12 the frame takes 12 * 16 * 10 =
	// 1920 clocks, 1/960 second at 1843200 Hz.
	const int bits = 1 + (5 + (uart->lcr & 3)) + ((uart->lcr & 0x08) ? 1 : 0) + ((uart->lcr & 0x04) ? 2 : 1);
	const uint32_t divisor = (uint32_t(uart->dlm) << 8) | uart->dll;
	const long clock = (uart->intf != nullptr && uart->intf->clockin != 0) ? uart->intf->clockin : long(device->clock);
	// Without a clock the frame never ends: the byte stays in tsr and the transmitter stays busy.
	if (clock == 0)
		return attotime_never;
	// A divisor of 0 counts as 65536. The longest frame, 65536 * 16 * 12 = 12582912 clocks, still
	// fits the 32-bit argument below.
	const uint64_t clocks = uint64_t(divisor == 0 ? 0x10000 : divisor) * 16 * uint32_t(bits);
	return attotime_multiply(attotime_in_hz(uint32_t(clock)), uint32_t(clocks));
}

// Without FIFOs, a clear THRE bit is itself the mark that THR holds a byte.
bool tx_pending(const ins8250_state *uart)
{
	return fifo_on(uart) ? uart->tx_count != 0 : !(uart->lsr & LSR_THRE);
}

// Call only when a byte is waiting; the FIFO branch does not check for an empty ring. THRE is set
// here only for the single register, as the FIFO may still hold more.
uint8_t tx_take(ins8250_state *uart)
{
	if (fifo_on(uart))
	{
		const uint8_t data = uart->tx_fifo[uart->tx_head];
		uart->tx_head = uint8_t((uart->tx_head + 1) % FIFO_SIZE);
		uart->tx_count--;
		return data;
	}
	uart->lsr |= LSR_THRE;
	return uart->thr;
}

// Moves the next byte to tsr and starts its frame. The byte must be taken first, because the test
// after it asks whether anything is left behind.
void start_transmit(running_device *device, ins8250_state *uart)
{
	uart->tsr = tx_take(uart);
	uart->tx_busy = 1;
	if (!tx_pending(uart))
	{
		uart->lsr |= LSR_THRE;
		// The holding side is empty as soon as its last byte starts out, so the guest can supply
		// the next one while this frame is still running.
		uart->thre_pending = 1;
	}
	timer_arm_once(uart->tx_timer, frame_time(device, uart), 0);
}

void receive_byte(running_device *device, ins8250_state *uart, uint8_t data)
{
	if (fifo_on(uart))
	{
		// A full FIFO keeps its 16 bytes and loses the new one; the single register below does the
		// opposite and overwrites the old byte. Both record an overrun.
		if (uart->rx_count == FIFO_SIZE)
			uart->lsr |= LSR_OE;
		else
		{
			uart->rx_fifo[(uart->rx_head + uart->rx_count) % FIFO_SIZE] = data;
			uart->rx_count++;
		}
	}
	else
	{
		if (uart->lsr & LSR_DR)
			uart->lsr |= LSR_OE;
		uart->rbr = data;
	}
	uart->lsr |= LSR_DR;
	update_interrupt(device, uart);
}

void tx_done_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	ins8250_state *uart = get_token(device);
	// Cleared before the byte is delivered, so that a write to the transmitter from the callback
	// can start a frame.
	uart->tx_busy = 0;
	// tsr is handed over before the next start_transmit, which replaces it. In loopback the byte
	// goes to this chip's own receiver and the callback is not run.
	if (uart->mcr & MCR_LOOP)
		receive_byte(device, uart, uart->tsr);
	else if (uart->intf != nullptr && uart->intf->transmit != nullptr)
		uart->intf->transmit(device, uart->tsr);
	// TEMT is set only when nothing waits, so it means that both the holding side and the shifter
	// are empty.
	if (tx_pending(uart))
		start_transmit(device, uart);
	else
		uart->lsr |= LSR_TEMT;
	update_interrupt(device, uart);
}

// In loopback the modem inputs follow the outputs: RTS -> CTS, DTR -> DSR,
// OUT1 -> RI, OUT2 -> DCD.
void set_msr_inputs(ins8250_state *uart, uint8_t inputs)
{
	// The high four bits are levels, the low four record changes. From 0x10, inputs of 0x30 change
	// only bit 5, giving delta 0x02 and a result of 0x32.
	const uint8_t old = uart->msr;
	uint8_t delta = 0;
	if ((old ^ inputs) & 0x10) delta |= 0x01;
	if ((old ^ inputs) & 0x20) delta |= 0x02;
	if ((old & 0x40) && !(inputs & 0x40)) delta |= 0x04;   // trailing edge of RI
	if ((old ^ inputs) & 0x80) delta |= 0x08;
	// Old change bits are kept and new ones added, so a change is not lost if another follows
	// before the guest reads the register.
	uart->msr = uint8_t((inputs & 0xf0) | (old & 0x0f) | delta);
}

void ins8250_start_common(running_device *device, int type)
{
	ins8250_state *uart = get_token(device);
	uart->intf = static_cast<const ins8250_interface *>(device->baseconfig->static_config);
	uart->type = type;
	uart->tx_timer = timer_alloc(device->machine, tx_done_callback, device, __FILE__, __LINE__, "tx_done_callback");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The table of saved fields, each with its element size and count. A new state field needs an
	// entry here, and its size must match its type: tx_busy and irq_out take 4 bytes.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "ins8250->rbr", &uart->rbr, 1, 1 }, { "ins8250->thr", &uart->thr, 1, 1 },
		{ "ins8250->ier", &uart->ier, 1, 1 }, { "ins8250->iir", &uart->iir, 1, 1 },
		{ "ins8250->lcr", &uart->lcr, 1, 1 }, { "ins8250->mcr", &uart->mcr, 1, 1 },
		{ "ins8250->lsr", &uart->lsr, 1, 1 }, { "ins8250->msr", &uart->msr, 1, 1 },
		{ "ins8250->scr", &uart->scr, 1, 1 }, { "ins8250->fcr", &uart->fcr, 1, 1 },
		{ "ins8250->dll", &uart->dll, 1, 1 }, { "ins8250->dlm", &uart->dlm, 1, 1 },
		{ "ins8250->tsr", &uart->tsr, 1, 1 }, { "ins8250->thre_pending", &uart->thre_pending, 1, 1 },
		{ "ins8250->rx_fifo", uart->rx_fifo, 1, FIFO_SIZE }, { "ins8250->rx_head", &uart->rx_head, 1, 1 },
		{ "ins8250->rx_count", &uart->rx_count, 1, 1 },      { "ins8250->tx_fifo", uart->tx_fifo, 1, FIFO_SIZE },
		{ "ins8250->tx_head", &uart->tx_head, 1, 1 },        { "ins8250->tx_count", &uart->tx_count, 1, 1 },
		{ "ins8250->tx_busy", &uart->tx_busy, 4, 1 },        { "ins8250->irq_out", &uart->irq_out, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the FIFOs are read at their heads and hold up to their size
	running_machine *machine = device->machine;
	// A loaded state must obey the same limits as the running code, as the heads index the arrays
	// directly.
	state_require_index(machine, uart->rx_head, FIFO_SIZE, "the ins8250's receive FIFO head");
	state_require_index(machine, uart->tx_head, FIFO_SIZE, "the ins8250's transmit FIFO head");
	state_require_range(machine, uart->rx_count, 0, FIFO_SIZE, "the ins8250's receive FIFO count");
	state_require_range(machine, uart->tx_count, 0, FIFO_SIZE, "the ins8250's transmit FIFO count");
}


void ins8250_reset(running_device *device)
{
	ins8250_state *uart = get_token(device);
	uart->ier = 0;
	uart->lcr = 0;
	uart->mcr = 0;
	uart->fcr = 0;
	uart->lsr = LSR_THRE | LSR_TEMT;
	// The input levels survive a reset, since the lines outside have not moved; only the recorded
	// changes are dropped.
	uart->msr &= 0xf0;
	uart->thre_pending = 0;
	// The heads need no reset, as an empty ring can start at any position.
	uart->rx_count = uart->tx_count = 0;
	uart->tx_busy = 0;
	// Stops the frame in progress, so its byte is not delivered after the reset.
	timer_set_enabled(uart->tx_timer, 0);
	// With IER at 0 this yields "none pending" and lowers the line if it was high.
	update_interrupt(device, uart);
	if (uart->intf != nullptr && uart->intf->handshake_out != nullptr)
		uart->intf->handshake_out(device, 0);
}

// The answers shared by all variants. The start function and the name differ, and are given to the
// macros at the end of the file.
void get_info_common(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ins8250_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ins8250_reset); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "INS8250"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ins8250.cpp"); break;
	}
}

} // anonymous namespace

uint8_t ins8250_r(running_device *device, uint32_t offset)
{
	ins8250_state *uart = get_token(device);
	// LCR bit 7 turns offsets 0 and 1 into the divisor latches, and reading those has no side
	// effect.
	const bool dlab = (uart->lcr & 0x80) != 0;
	uint8_t data = 0;
	switch (offset & 7)
	{
		case 0:
			if (dlab)
				return uart->dll;
			if (fifo_on(uart))
			{
				// Reading an empty FIFO returns 0 and leaves the head where it is.
				if (uart->rx_count != 0)
				{
					data = uart->rx_fifo[uart->rx_head];
					uart->rx_head = uint8_t((uart->rx_head + 1) % FIFO_SIZE);
					uart->rx_count--;
				}
				// Data-ready stays set until the last byte is taken, so a guest can empty the FIFO
				// by polling it.
				if (uart->rx_count == 0)
					uart->lsr &= uint8_t(~LSR_DR);
			}
			else
			{
				data = uart->rbr;
				uart->lsr &= uint8_t(~LSR_DR);
			}
			update_interrupt(device, uart);
			return data;
		case 1:
			return dlab ? uart->dlm : uart->ier;
		case 2:
			data = uart->iir;
			// data was copied before the update, so the guest gets the source it is acknowledging.
			// The mask hides the FIFO bits; other sources are not cleared by this read.
			if ((data & 0x0f) == 0x02)   // reading IIR ends the transmitter-empty interrupt
			{
				uart->thre_pending = 0;
				update_interrupt(device, uart);
			}
			return data;
		case 3:
			return uart->lcr;
		case 4:
			return uart->mcr;
		case 5:
			data = uart->lsr;
			// Reading clears the error bits and with them the line-status interrupt. The
			// data-ready and transmitter bits stay, as they describe the current state.
			uart->lsr &= uint8_t(~(LSR_OE | LSR_PE | LSR_FE | LSR_BI | LSR_FIFO_ERROR));
			update_interrupt(device, uart);
			return data;
		case 6:
			data = uart->msr;
			// Reading the register clears the change bits, which ends the modem-status interrupt,
			// and keeps the levels.
			uart->msr &= 0xf0;
			update_interrupt(device, uart);
			return data;
		default:
			return uart->scr;
	}
}

void ins8250_w(running_device *device, uint32_t offset, uint8_t data)
{
	ins8250_state *uart = get_token(device);
	const bool dlab = (uart->lcr & 0x80) != 0;
	switch (offset & 7)
	{
		case 0:
			if (dlab)
			{
				uart->dll = data;
				break;
			}
			if (fifo_on(uart))
			{
				// A byte written to a full FIFO is dropped.
				if (uart->tx_count < FIFO_SIZE)
				{
					uart->tx_fifo[(uart->tx_head + uart->tx_count) % FIFO_SIZE] = data;
					uart->tx_count++;
				}
			}
			else
				uart->thr = data;
			uart->lsr &= uint8_t(~(LSR_THRE | LSR_TEMT));
			// Cleared before start_transmit, which sets it again if the byte goes straight to the
			// shifter. An idle transmitter thus raises a new interrupt at once.
			uart->thre_pending = 0;
			// While a frame is running the byte just waits; tx_done_callback picks it up.
			if (!uart->tx_busy)
				start_transmit(device, uart);
			update_interrupt(device, uart);
			break;
		case 1:
			if (dlab)
			{
				uart->dlm = data;
				break;
			}
			// enabling the transmitter interrupt with THR empty raises it
			if ((data & IER_THRE) && !(uart->ier & IER_THRE) && (uart->lsr & LSR_THRE))
				uart->thre_pending = 1;
			// Stored only after the test above, which needs the old value to see the enable bit
			// rise.
			uart->ier = data & 0x0f;
			update_interrupt(device, uart);
			break;
		case 2:
			if (!has_fifo(uart))
				break;
			// Keeps the enable bit, bit 3 and the trigger level. Bits 1 and 2 are one-time clear
			// requests, acted on below and not stored.
			uart->fcr = data & 0xc9;
			if (data & 0x02)   // clear the receive FIFO
			{
				uart->rx_count = 0;
				uart->lsr &= uint8_t(~LSR_DR);
			}
			if (data & 0x04)
				uart->tx_count = 0;
			update_interrupt(device, uart);
			break;
		case 3:
			// Takes effect from the next access and the next frame; one already timed keeps its
			// length.
			uart->lcr = data;
			break;
		case 4:
			uart->mcr = data & 0x1f;
			// The outputs are fed back as inputs through the same change detection, so a guest can
			// test modem interrupts without a cable.
			if (uart->mcr & MCR_LOOP)
				set_msr_inputs(uart, uint8_t(((uart->mcr & MCR_RTS) ? 0x10 : 0) | ((uart->mcr & MCR_DTR) ? 0x20 : 0) |
				                             ((uart->mcr & MCR_OUT1) ? 0x40 : 0) | ((uart->mcr & MCR_OUT2) ? 0x80 : 0)));
			// The whole register is passed, the loopback bit included.
			if (uart->intf != nullptr && uart->intf->handshake_out != nullptr)
				uart->intf->handshake_out(device, uart->mcr);
			update_interrupt(device, uart);
			break;
		case 5:   // the line status is read-only
		case 6:   // so is the modem status
			break;
		default:
			uart->scr = data;
			break;
	}
}

// new_msr uses the layout of MSR, of which only the level bits 7-4 are taken; the change bits are
// worked out here.
void ins8250_handshake_in(running_device *device, int new_msr)
{
	ins8250_state *uart = get_token(device);
	// In loopback the inputs belong to MCR. A level arriving now is not remembered, so the sender
	// must report it again afterwards.
	if (uart->mcr & MCR_LOOP)
		return;
	set_msr_inputs(uart, uint8_t(new_msr & 0xf0));
	update_interrupt(device, uart);
}

// The byte arrives complete and is available at once; any frame time on the line is up to the
// sender.
void ins8250_receive(running_device *device, int data)
{
	ins8250_state *uart = get_token(device);
	if (uart->mcr & MCR_LOOP)
		return;   // the line is cut off in loopback
	receive_byte(device, uart, uint8_t(data));
}

// One device per chip type. All share the same start function, and the type passed here is what
// has_fifo later tests.
CHIP_VARIANT_GET_INFO(ins8250, ins8250_start_common, TYPE_INS8250, "INS8250")
CHIP_VARIANT_GET_INFO(ins8250a, ins8250_start_common, TYPE_INS8250A, "INS8250A")
CHIP_VARIANT_GET_INFO(ns16450, ins8250_start_common, TYPE_NS16450, "NS16450")
CHIP_VARIANT_GET_INFO(ns16550, ins8250_start_common, TYPE_NS16550, "NS16550")
CHIP_VARIANT_GET_INFO(ns16550a, ins8250_start_common, TYPE_NS16550A, "NS16550A")
