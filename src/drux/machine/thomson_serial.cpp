// thomson_serial.cpp - the CC 90-232 I/O extension ("pia_2": printer and a
// bit-banged RS232 line), the serial image devices plugged into the serial
// extensions ("cc90232", "rf57932", "modem") and the MIDI stubs.
//
// pia_2 port A as read: 7 RD, 6 CTS, 5 DSR (1 when the line's DSR is 0);
// as written: 0 TX, 1 DTR. Port B the printer data, CB2 its strobe, CB1 its
// acknowledge.
#include "drux/drivers/thomson.h"

#include "drux/devices/serial.h"
#include "drux/image.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/ctronics.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/timer.h"

#include <cstring>

// Links a PIA's ports to a serial line and a printer, and wraps a generic serial image device for
// three extensions. Incoming line changes are latched in the shared to7_io_line and decoded when
// port A is read; port A writes update its outgoing state and send it to the other end. The
// cc90232 device connects the line as it starts, before to7_io_init runs, which must therefore
// keep that link. The printer is optional, and writes to it are skipped when it is absent. The
// MIDI functions only log, and reads give 0.
serial_connection to7_io_line;

namespace {

enum : uint32_t
{
	IO_RTS = 0x02, IO_DTR = 0x08, IO_TX = 0x20,   // our outputs
	IO_CTS = 0x01, IO_DSR = 0x04, IO_RD = 0x10,   // the far end's, as we see them
};

offs_t cpu_pc(running_machine *machine)
{
	return offs_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPCBASE));
}

double now(running_machine *machine) { return attotime_to_double(timer_current_time(machine)); }

running_device *printer(running_machine *machine) { return machine_find_device(machine, "centronics"); }

void to7_io_in_callback(running_machine *machine, int, uint32_t state)
{
	to7_io_line.input_state = state;
	logerror("%f to7_io_in_callback:  cts=%i dsr=%i rd=%i\n", now(machine), int(state & IO_CTS),
	         int((state & IO_DSR) >> 2), int((state & IO_RD) >> 4));
}

void serial_settings(running_device *device)
{
	serial_device_setup(device, 2400, 7, 2, 0);
	serial_device_set_transmit_state(device, 1);
}

// The serial image device's own start, then ours.
void serial_base_start(running_device *device)
{
	deviceinfo info;
	info.f = nullptr;
	serial_device_get_info(device->baseconfig, DEVICE_INFO_START, &info);
	reinterpret_cast<device_start_func>(info.f)(device);
}

void cc90232_start(running_device *device)
{
	serial_base_start(device);
	// The line is initialised before it is connected, since initialising it afterwards would lose
	// the peer, which is why to7_io_init saves the peer around its own call.
	serial_connection_init(device->machine, &to7_io_line);
	serial_device_connect(device, &to7_io_line);
	serial_settings(device);
}

void rf57932_start(running_device *device)
{
	serial_base_start(device);
	// The ACIA is looked up by tag and linked only when the machine has one; the line settings are
	// applied either way.
	if (running_device *acia = machine_find_device(device->machine, "acia"))
		acia_6551_connect_to_serial_device(acia, device);
	serial_settings(device);
}

void thom_modem_start(running_device *device)
{
	serial_base_start(device);
	serial_settings(device);
}

// Any failure of the generic loader becomes 1, and success stays 0.
int thom_serial_load(running_device *image)
{
	if (serial_device_load(image) != 0)
	{
		logerror("thom_serial_load: could not load serial image in device\n");
		return 1;
	}
	return 0;
}

// Answers the few queries the three devices override and passes the rest to the generic serial
// device. Only the start function and the name differ between them.
void thom_serial_info(const device_config *device, uint32_t state, deviceinfo *info, device_start_func start,
                      const char *name)
{
	switch (state)
	{
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 1; break;
		case IMAGE_INFO_CREATABLE:       info->i = 1; break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(start); break;
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(thom_serial_load); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, name); break;
		case DEVICE_INFO_VERSION:        std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:    std::strcpy(info->s, "src/drux/machine/thomson_serial.cpp"); break;
		default:                         serial_device_get_info(device, state, info); break;
	}
}

} // namespace

/* ----- CC 90-232 ----- */

// The "cc90232" device starts before the machine and has linked the line
// by now: the link is kept.
void to7_io_init(running_machine *machine)
{
	// The peer must be read before the initialisation on the next line. Without a cc90232 device
	// there is no link to keep, so it becomes null.
	serial_connection *peer = machine_find_device(machine, "cc90232") != nullptr ? to7_io_line.peer : nullptr;
	serial_connection_init(machine, &to7_io_line);
	to7_io_line.peer = peer;
	serial_connection_set_in_callback(machine, &to7_io_line, to7_io_in_callback);
}

// Port A's pins are never pushed: they are read through to7_io_porta_in.
void to7_io_reset(running_machine *machine)
{
	// Starts with CTS set and DSR clear. As both are inverted on port A, a mounted line with no
	// paper-end signal then reads 0x20.
	to7_io_line.input_state = IO_CTS;
	// RTS and TX start high and DTR low; bits of State outside these three are preserved.
	to7_io_line.State = (to7_io_line.State & ~(IO_RTS | IO_DTR | IO_TX)) | IO_RTS | IO_TX;
	serial_connection_out(machine, &to7_io_line);
}

// Bit 6 has two sources. If the printer signals paper end, or no serial image is mounted, it is 1
// when a printer is present and not busy; otherwise it is the inverse of the line's CTS. With an
// image mounted, no paper end and input_state = 0x11, CTS gives 0, DSR 0x20 and RD 0x80, so the
// port reads 0xA0.
uint8_t to7_io_porta_in(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	running_device *lpt = printer(machine);
	running_device *serial = machine_find_device(machine, "cc90232");
	const int pe = lpt != nullptr && centronics_pe_r(lpt);
	const int mounted = serial != nullptr && image_is_mounted(serial);
	const uint32_t in = to7_io_line.input_state;
	int cts, mode;
	if (pe || !mounted)
		cts = lpt != nullptr && !centronics_busy_r(lpt);
	else
		cts = !(in & IO_CTS);
	// The mode is used only in the log line: 1 for paper end, 2 for a mounted serial image, 0 for
	// neither.
	mode = pe ? 1 : mounted ? 2 : 0;
	logerror("$%04x %f to7_io_porta_in: mode=%i cts=%i, dsr=%i, rd=%i\n", cpu_pc(machine), now(machine), mode, cts,
	         int(!(in & IO_DSR)), int((in & IO_RD) >> 4));
	return uint8_t((cts << 6) | ((in & IO_DSR) ? 0 : 0x20) | ((in & IO_RD) ? 0x80 : 0));
}

void to7_io_porta_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	logerror("$%04x %f to7_io_porta_out: tx=%i, dtr=%i\n", cpu_pc(machine), now(machine), data & 1, (data >> 1) & 1);
	// RTS is left out of the mask, so it keeps the level set at reset. Writing 1 after a reset
	// gives TX high and DTR low, 0x22 with RTS.
	uint32_t state = to7_io_line.State & ~(IO_DTR | IO_TX);
	if (data & 2)
		state |= IO_DTR;
	if (data & 1)
		state |= IO_TX;
	// The new state is stored complete before it is sent, so the other end sees TX and DTR change
	// together.
	to7_io_line.State = state;
	serial_connection_out(machine, &to7_io_line);
}

void to7_io_portb_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	logerror("$%04x %f to7_io_portb_out: CENTRONICS set data=$%02X\n", cpu_pc(machine), now(machine), data);
	if (running_device *lpt = printer(machine))
		centronics_data_w(lpt, 0, data);
}

void to7_io_cb2_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	logerror("$%04x %f to7_io_cb2_out: CENTRONICS set strobe=%i\n", cpu_pc(machine), now(machine), data);
	if (running_device *lpt = printer(machine))
		centronics_strobe_w(lpt, data);
}

// Passes the printer's acknowledge to CB1 of pia_2, and does nothing on a machine without that
// PIA.
void to7_io_ack(running_device *device, int state)
{
	if (running_device *pia = machine_find_device(device->machine, "pia_2"))
		pia6821_cb1_w(pia, 0, uint8_t(state));
}

/* ----- serial image devices ----- */

void cc90232_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	thom_serial_info(device, state, info, cc90232_start, "CD 90-320 RS232");
}

void rf57932_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	thom_serial_info(device, state, info, rf57932_start, "RF 57-232 RS232");
}

void thom_modem_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	thom_serial_info(device, state, info, thom_modem_start, "MODEM (MD 90-120)");
}

/* ----- MIDI ----- */

uint8_t to7_midi_r(address_space *, offs_t)
{
	logerror("to7_midi_r: not implemented\n");
	return 0;
}

void to7_midi_w(address_space *, offs_t, uint8_t) { logerror("to7_midi_w: not implemented\n"); }
// The MO6 start and reset code calls this and to7_midi_reset, so both must exist even though they
// only log.
void to7_midi_init(running_machine *) { logerror("to7_midi_init: not implemented\n"); }
void to7_midi_reset(running_machine *) { logerror("to7_midi_reset: not implemented\n"); }
