// pmd85.cpp - the PMD-85 family's memory mapping, I/O decoder, PPI ports,
// reset key, tape link and picture.
#include "drux/drivers/pmd85.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/msm8251.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/memdirect.h"
#include "emu/output.h"
#include "emu/runloop.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstring>

// Emulates the machines around one shared state record, which the memory, port, tape and reset
// code all work from. A driver init stores the model and its mapping routine, and reset turns the
// boot mapping on and calls that routine. The first I/O write turns it off and calls the routine
// again, after which port accesses are decoded to the chips. Bytes written to the PPI ports are
// kept in latches that later reads use, such as the keyboard row or the ROM module address. On
// models with the tape link, a timer moves bits between the cassette and the USART.
pmd85_machine_state pmd85_state = { 0, 0, 0, {}, 1, nullptr, {}, 0, 1, 1, nullptr };

namespace {

// Bit n of the mask stands for model number n, so 0x97 admits the numbers 0, 1, 2, 4 and 7.
bool model_in(uint8_t mask)
{
	return (mask >> pmd85_state.model) & 1;
}

uint8_t *ram_base(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

uint8_t *rom_base(running_machine *machine)
{
	// The ROM images sit in the region behind the first 64 KB.
	return memory_region_base(machine, "maincpu") + 0x10000;
}

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

void set_bank(running_machine *machine, const char *tag, uint8_t *base)
{
	memory_set_bankptr(machine, tag, base);
}

void unmap_writes(address_space *space, offs_t start, offs_t end)
{
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 0);
}

// Differs from unmap_writes only in the last argument, which makes the dropped writes quiet.
void nop_writes(address_space *space, offs_t start, offs_t end)
{
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
}

// Reopens writes that a boot mapping closed. The null read tag leaves reads alone and the bank's
// pointer is not moved, so the caller sets it separately.
void restore_writes(address_space *space, offs_t start, offs_t end, const char *tag)
{
	memory_install_bank(space, start, end, 0, 0, nullptr, tag);
}

/* ----- the mapping routines ----- */

void pmd851_map_memory(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine), *rom = rom_base(machine);
	if (pmd85_state.boot_map_active)
	{
		unmap_writes(space, 0x0000, 0x0fff);
		nop_writes(space, 0x1000, 0x1fff);
		unmap_writes(space, 0x2000, 0x2fff);
		nop_writes(space, 0x3000, 0x3fff);
		// These two blocks lose their reads as well as their writes during boot, which is why the
		// normal branch has to install read banks for 1000 and 3000 again.
		memory_unmap_range(space, 0x1000, 0x1fff, 0, 0, 1, 0, 1);
		memory_unmap_range(space, 0x3000, 0x3fff, 0, 0, 1, 0, 1);
		set_bank(machine, "bank1", rom);
		set_bank(machine, "bank3", rom);
		set_bank(machine, "bank5", ram + 0xc000);
		set_bank(machine, "bank6", rom);
		set_bank(machine, "bank7", rom);
		set_bank(machine, "bank8", ram + 0xc000);
	}
	else
	{
		static const char *const tags[] = { "bank1", "bank2", "bank3", "bank4", "bank5" };
		// The sixth entry is the end mark: bank5 runs from 4000 to starts[5] - 1 = 7FFF.
		static const offs_t starts[] = { 0x0000, 0x1000, 0x2000, 0x3000, 0x4000, 0x8000 };
		for (int i = 0; i < 5; i++)
			restore_writes(space, starts[i], starts[i + 1] - 1, tags[i]);
		memory_install_bank(space, 0x1000, 0x1fff, 0, 0, "bank2", nullptr);
		memory_install_bank(space, 0x3000, 0x3fff, 0, 0, "bank4", nullptr);
		for (int i = 0; i < 5; i++)
			set_bank(machine, tags[i], ram + starts[i]);
	}
}

void pmd852a_map_memory(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine), *rom = rom_base(machine);
	// bank6 to bank12 are aimed in the boot branch only and keep those pointers in normal running.
	// The routine therefore has to run once with the boot mapping before the normal one, which
	// pmd85_machine_reset sees to.
	if (pmd85_state.boot_map_active)
	{
		unmap_writes(space, 0x0000, 0x0fff);
		unmap_writes(space, 0x2000, 0x2fff);
		set_bank(machine, "bank1", rom);
		set_bank(machine, "bank2", ram + 0x9000);
		set_bank(machine, "bank3", rom);
		set_bank(machine, "bank4", ram + 0xb000);
		set_bank(machine, "bank5", ram + 0xc000);
		set_bank(machine, "bank6", rom);
		set_bank(machine, "bank7", ram + 0x9000);
		set_bank(machine, "bank8", rom);
		set_bank(machine, "bank9", ram + 0xb000);
		set_bank(machine, "bank10", ram + 0xc000);
	}
	else
	{
		restore_writes(space, 0x0000, 0x0fff, "bank1");
		restore_writes(space, 0x2000, 0x2fff, "bank3");
		set_bank(machine, "bank1", ram);
		set_bank(machine, "bank2", ram + 0x1000);
		set_bank(machine, "bank3", ram + 0x2000);
		set_bank(machine, "bank4", ram + 0x3000);
		set_bank(machine, "bank5", ram + 0x4000);
	}
}

// Reads and writes use separate banks, so nothing has to be unmapped: during boot the CPU reads
// ROM in all eight 8 KB blocks while its writes land in the RAM beneath. The write pointers are
// set in the boot branch and still hold afterwards.
void pmd853_map_memory(running_machine *machine)
{
	static const char *const reads[] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
	static const char *const writes[] = { "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };
	uint8_t *ram = ram_base(machine), *rom = rom_base(machine);
	if (pmd85_state.boot_map_active)
	{
		for (int i = 0; i < 8; i++)
		{
			set_bank(machine, reads[i], rom);
			set_bank(machine, writes[i], ram + 0x2000 * i);
		}
	}
	else
	{
		for (int i = 0; i < 7; i++)
			set_bank(machine, reads[i], ram + 0x2000 * i);
		// ppi_write calls the mapping routine again whenever it stores this flag, so the top 8 KB
		// can change between ROM and RAM while running.
		set_bank(machine, "bank8", pmd85_state.upper_rom_enabled ? rom : ram + 0xe000);
	}
}

void alfa_map_memory(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine), *rom = rom_base(machine);
	if (pmd85_state.boot_map_active)
	{
		// The ROM spans 0000-33FF here, split over bank1 and bank2, so both lose their writes, and
		// the rest up to 3FFF drops them quietly.
		unmap_writes(space, 0x0000, 0x0fff);
		unmap_writes(space, 0x1000, 0x33ff);
		nop_writes(space, 0x3400, 0x3fff);
		set_bank(machine, "bank1", rom);
		set_bank(machine, "bank2", rom + 0x1000);
		set_bank(machine, "bank3", ram + 0x3400);   // what the normal mapping gives it
		set_bank(machine, "bank4", ram + 0xc000);
		set_bank(machine, "bank5", rom);
		set_bank(machine, "bank6", rom + 0x1000);
		set_bank(machine, "bank7", ram + 0xc000);
	}
	else
	{
		restore_writes(space, 0x0000, 0x0fff, "bank1");
		restore_writes(space, 0x1000, 0x33ff, "bank2");
		restore_writes(space, 0x3400, 0x3fff, "bank3");
		set_bank(machine, "bank1", ram);
		set_bank(machine, "bank2", ram + 0x1000);
		set_bank(machine, "bank3", ram + 0x3400);
		set_bank(machine, "bank4", ram + 0x4000);
	}
}

// The Mato and the Consul 2717 differ only in bank2's boot pointer.
void map_16k(running_machine *machine, offs_t boot_bank2)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine), *rom = rom_base(machine);
	if (pmd85_state.boot_map_active)
	{
		unmap_writes(space, 0x0000, 0x3fff);
		set_bank(machine, "bank1", rom);
		// The Mato sees the RAM at C000 here during boot; the Consul already sees the RAM at 4000,
		// which is also the normal setting.
		set_bank(machine, "bank2", ram + boot_bank2);
		set_bank(machine, "bank3", rom);
		set_bank(machine, "bank4", ram + 0xc000);
	}
	else
	{
		restore_writes(space, 0x0000, 0x3fff, "bank1");
		set_bank(machine, "bank1", ram);
		set_bank(machine, "bank2", ram + 0x4000);
	}
}

void mato_map_memory(running_machine *machine) { map_16k(machine, 0xc000); }
void c2717_map_memory(running_machine *machine) { map_16k(machine, 0x4000); }

/* ----- devices ----- */

running_device *device(running_machine *machine, const char *tag)
{
	return machine_find_device(machine, tag);
}

const char *const ppi_tags[4] = { "ppi8255_0", "ppi8255_1", "ppi8255_2", "ppi8255_3" };

// The chip a port selects: a PPI (0-3), the USART (4), the PIT (5) or none (-1).
enum { SEL_UART = 4, SEL_PIT = 5, SEL_NONE = -1 };

// Bits 2 and 3 choose the group, bit 7 the half and bits 4 to 6 the chip within the last group;
// the low two bits are left for the chip's register. Port 0x4D gives PPI 1, register 1, and 0x1E
// gives the USART. In the first two groups bits 4 to 6 are ignored, so 0x84 and 0xF4 both reach
// PPI 0.
int pmd85_select(offs_t offset)
{
	const bool high = (offset & 0x80) != 0;
	switch (offset & 0x0c)
	{
		case 0x04:
			return high ? 0 : SEL_NONE;
		case 0x08:
			return high && model_in(0x97) && pmd85_state.rom_module_fitted ? 3 : SEL_NONE;
		case 0x0c:
			if (high)
				return SEL_NONE;
			switch (offset & 0x70)
			{
				case 0x10: return SEL_UART;
				case 0x40: return 1;
				case 0x50: return SEL_PIT;
				case 0x70: return 2;
			}
			return SEL_NONE;
	}
	return SEL_NONE;
}

void end_boot_map(running_machine *machine)
{
	if (pmd85_state.boot_map_active)
	{
		// Cleared before the call because the mapping routine reads the flag to choose its branch.
		// Later I/O writes find it clear and do nothing here.
		pmd85_state.boot_map_active = 0;
		pmd85_state.map_memory(machine);
	}
}

void ppi_write(running_machine *machine, int chip, offs_t offset, uint8_t data)
{
	i8255a_w(device(machine, ppi_tags[chip]), offset & 3, data);
	// Register 3 of PPI 0 is its control port. Bit 0 of a byte written there also sets the upper
	// ROM flag, which pmd853_map_memory is the one mapping routine to read; for the other models
	// the new call sets the same mapping again.
	if (chip == 0 && (offset & 3) == 3)
	{
		pmd85_state.upper_rom_enabled = data & 1;
		pmd85_state.map_memory(machine);
	}
}

uint8_t unmapped_read(offs_t offset)
{
	logerror("Reading from unmapped port: %02x\n", unsigned(offset));
	return 0xff;
}

/* ----- reset key ----- */

TIMER_CALLBACK(pmd_reset)
{
	machine_schedule_soft_reset(machine);
}

// Looks at the reset key when the memory system asks about a change of the direct-access region.
// The reset is put off by a 10 microsecond timer, so it does not happen inside the memory access,
// and the address goes back unchanged.
offs_t pmd85_reset_key_check(address_space *space, offs_t address, direct_access_data *)
{
	if (input_port_read_by_tag(space->machine, "RESET") & 1)
		timer_call_once(space->machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100000), nullptr, 0, pmd_reset,
		                __FILE__, __LINE__, "pmd_reset");
	return address;
}

/* ----- tape link ----- */

void tape_line_in(running_machine *, int, uint32_t state)
{
	// Keeps the line state the USART side sends, which the record branch of the tape tick later
	// reads as its data bit.
	pmd85_state.tape_line.input_state = state;
}

TIMER_CALLBACK(setup_machine_state)
{
	// The Mato has no tape link and its init never sets tape_line up, so it must not be connected.
	if (pmd85_state.model != model_mato)
		msm8251_connect(device(machine, "uart"), &pmd85_state.tape_line);
}

void init_model(running_machine *machine, pmd85_model model, void (*map)(running_machine *), bool tape)
{
	// The model and the routine must be in place before the first reset, which calls through
	// map_memory without a check.
	pmd85_state.model = uint8_t(model);
	pmd85_state.map_memory = map;
	pmd85_state.tape_timer = nullptr;
	if (!tape)
		return;
	pmd85_state.last_tape_level = 0;
	pmd85_state.bit_phase = 1;
	pmd85_state.idle_phase = 1;
	// A tick at 2400 Hz is half a bit when recording, so the link sends 1200 bits a second.
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 2400);
	pmd85_state.tape_timer = timer_alloc(machine, pmd85_cassette_timer_callback, nullptr, __FILE__, __LINE__,
	                                     "pmd85_cassette_timer_callback");
	timer_arm(pmd85_state.tape_timer, attotime_zero, 0, period);
	serial_connection_init(machine, &pmd85_state.tape_line);
	serial_connection_set_in_callback(machine, &pmd85_state.tape_line, tape_line_in);
}

} // namespace

/* ----- initialisation and reset ----- */

void pmd851_driver_init(running_machine *machine) { init_model(machine, model_pmd85_1, pmd851_map_memory, true); }
void pmd852a_driver_init(running_machine *machine) { init_model(machine, model_pmd85_2a, pmd852a_map_memory, true); }
void pmd853_driver_init(running_machine *machine) { init_model(machine, model_pmd85_3, pmd853_map_memory, true); }
void alfa_driver_init(running_machine *machine) { init_model(machine, model_alfa, alfa_map_memory, true); }
void mato_driver_init(running_machine *machine) { init_model(machine, model_mato, mato_map_memory, false); }
void c2717_driver_init(running_machine *machine) { init_model(machine, model_c2717, c2717_map_memory, true); }

void pmd85_machine_reset(running_machine *machine)
{
	if (model_in(PMD85_ROM_MODULE_MODELS))
		pmd85_state.rom_module_fitted = input_port_read_by_tag(machine, "DSW0") & 1;
	std::memset(pmd85_state.ppi_latch, 0, sizeof(pmd85_state.ppi_latch));
	std::memset(ram_base(machine), 0, 0x10000);
	// The flag comes before the mapping call, which would otherwise choose the normal branch and
	// leave no ROM at address 0 to start from.
	pmd85_state.boot_map_active = 1;
	pmd85_state.map_memory(machine);
	// The USART is connected from a zero-delay timer, so this happens after the present reset
	// routine has returned.
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_machine_state, __FILE__, __LINE__, "setup_machine_state");
	memory_set_direct_update_handler(program(machine), pmd85_reset_key_check);
}

/* ----- I/O ----- */

uint8_t pmd85_io_r(address_space *space, offs_t offset)
{
	// Until the first I/O write ends the boot mapping, ports read 0xFF and no chip is touched. A
	// read does not end it.
	if (pmd85_state.boot_map_active)
		return 0xff;
	running_machine *machine = space->machine;
	const int chip = pmd85_select(offset);
	switch (chip)
	{
		case SEL_NONE:
			return unmapped_read(offset);
		case SEL_UART:
			return (offset & 1) ? msm8251_status_r(device(machine, "uart"), 0)
			                    : msm8251_data_r(device(machine, "uart"), 0);
		case SEL_PIT:
			return pit8253_r(device(machine, "pit8253"), offset & 3);
		default:
			return i8255a_r(device(machine, ppi_tags[chip]), offset & 3);
	}
}

void pmd85_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	// The write that ends the boot mapping is not swallowed: it goes on to the chip it addresses.
	end_boot_map(machine);
	const int chip = pmd85_select(offset);
	switch (chip)
	{
		case SEL_NONE:
			break;
		case SEL_UART:
			if (offset & 1)
				msm8251_control_w(device(machine, "uart"), 0, data);
			else
				msm8251_data_w(device(machine, "uart"), 0, data);
			break;
		case SEL_PIT:
			pit8253_w(device(machine, "pit8253"), offset & 3, data);
			logerror("8253 writing. Address: %02x, Data: %02x\n", unsigned(offset), unsigned(data));
			break;
		default:
			ppi_write(machine, chip, offset, data);
			break;
	}
}

uint8_t mato_io_r(address_space *space, offs_t offset)
{
	if (pmd85_state.boot_map_active)
		return 0xff;
	// The mask ignores bits 4 to 6, so the chip answers at 0x84-0x87 and at the repeats up to
	// 0xF4-0xF7. This matches the PPI 0 case of pmd85_select.
	if ((offset & 0x8c) == 0x84)
		return i8255a_r(device(space->machine, "ppi8255_0"), offset & 3);
	return unmapped_read(offset);
}

void mato_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	end_boot_map(machine);
	if ((offset & 0x8c) == 0x84)
		ppi_write(machine, 0, offset, data);
}

/* ----- the PPI ports ----- */

uint8_t pmd85_ppi_unused_r(running_device *, uint32_t) { return 0xff; }

uint8_t pmd85_ppi0_portb_r(running_device *device, uint32_t)
{
	static const char *const rows[16] = { "KEY0", "KEY1", "KEY2",  "KEY3",  "KEY4",  "KEY5",  "KEY6",  "KEY7",
		                                  "KEY8", "KEY9", "KEY10", "KEY11", "KEY12", "KEY13", "KEY14", "KEY15" };
	running_machine *machine = device->machine;
	// The low four bits of port A choose one row. KEY15 is combined with whichever row that is, so
	// its keys show in every row; a pressed key pulls its bit to 0.
	return uint8_t(input_port_read_by_tag(machine, rows[pmd85_state.ppi_latch[0][0] & 0x0f]) &
	               input_port_read_by_tag(machine, "KEY15"));
}

uint8_t pmd85_ppi0_portc_r(running_device *, uint32_t) { return 0xff; }

uint8_t mato_ppi0_portb_r(running_device *device, uint32_t)
{
	static const char *const rows[8] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };
	uint8_t data = 0xff;
	for (int i = 0; i < 8; i++)
		if (!(pmd85_state.ppi_latch[0][0] & (1 << i)))
			data &= uint8_t(input_port_read_by_tag(device->machine, rows[i]));
	return data;
}

uint8_t mato_ppi0_portc_r(running_device *device, uint32_t)
{
	// Only bits 4 to 6 come from the keys; the others are forced to 1.
	return uint8_t(input_port_read_by_tag(device->machine, "KEY8") | 0x8f);
}

// The latches are indexed by chip and then by port, A to C as 0 to 2. Port A of PPI 0 is the row
// selection that the keyboard reads use.
void pmd85_ppi0_porta_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[0][0] = data; }
void pmd85_ppi0_portb_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[0][1] = data; }

void pmd85_ppi0_portc_w(running_device *, uint32_t, uint8_t data)
{
	pmd85_state.ppi_latch[0][2] = data;
	output_store_value("led1", (data >> 3) & 1);
	output_store_value("led2", (data >> 2) & 1);
}

void pmd85_ppi1_porta_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[1][0] = data; }
void pmd85_ppi1_portb_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[1][1] = data; }
void pmd85_ppi1_portc_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[1][2] = data; }
void pmd85_ppi2_porta_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[2][0] = data; }
void pmd85_ppi2_portb_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[2][1] = data; }
void pmd85_ppi2_portc_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[2][2] = data; }
void pmd85_ppi3_porta_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[3][0] = data; }
void pmd85_ppi3_portb_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[3][1] = data; }
void pmd85_ppi3_portc_w(running_device *, uint32_t, uint8_t data) { pmd85_state.ppi_latch[3][2] = data; }

// The BASIC module's byte at the address of ports B (low) and C (high);
// addresses past the image read 0xFF.
uint8_t pmd85_ppi3_porta_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const uint8_t *module = memory_region_base(machine, "user1");
	// Without a module region the port reads 0. With one, port B at 0x34 and port C at 0x12 read
	// the byte at 0x1234.
	if (module == nullptr)
		return 0;
	const uint32_t address = pmd85_state.ppi_latch[3][1] + 256u * pmd85_state.ppi_latch[3][2];
	return address < memory_region_size(machine, "user1") ? module[address] : 0xff;
}

/* ----- the tape tick ----- */

void pmd85_cassette_timer_callback(running_machine *machine, void *, int32_t)
{
	// With this switch bit set the tick returns at once, so neither the tape nor the USART clocks
	// move.
	if (input_port_read_by_tag(machine, "DSW0") & 0x02)
		return;
	running_device *uart = device(machine, "uart");
	running_device *cassette = device(machine, "cassette");
	const int mode = cassette_get_state(cassette) & CASSETTE_MASK_UISTATE;
	if (mode == CASSETTE_PLAY)
	{
		// every model with the link decodes the tape
		if (pmd85_state.bit_phase)
		{
			pmd85_state.bit_phase = 0;
			pmd85_state.last_tape_level = cassette_input(cassette) > 0.038 ? 1 : 0;
			return;
		}
		const int level = cassette_input(cassette) > 0.038 ? 1 : 0;
		if (level == pmd85_state.last_tape_level)
			return;
		serial_connection *line = &pmd85_state.tape_line;
		// The bit must be on the line and sent out before the receive clock, which makes the USART
		// take it in.
		line->State = level ? (line->State | SERIAL_STATE_TX_DATA) : (line->State & ~uint32_t(SERIAL_STATE_TX_DATA));
		serial_connection_out(machine, line);
		msm8251_receive_clock(uart);
		pmd85_state.bit_phase = 1;
		return;
	}
	if (mode == CASSETTE_RECORD)
	{
		const int data = (pmd85_state.tape_line.input_state & SERIAL_STATE_RX_DATA) ? 1 : 0;
		// A bit is written as two opposite halves: a 1 gives -1.0 in phase 1 and +1.0 in phase 0,
		// a 0 the reverse. The rise for a 1 is what the play branch reads back as a 1.
		cassette_output(cassette, (data ^ pmd85_state.bit_phase) ? 1.0 : -1.0);
		// The transmitter is clocked after the second half has been output, so the next data bit
		// cannot change a cell in the middle.
		if (!pmd85_state.bit_phase)
			msm8251_transmit_clock(uart);
		pmd85_state.bit_phase ^= 1;
		return;
	}
	// With the tape idle the phase is held at the start of a bit, ready for play or record. The
	// transmitter is still clocked on every second tick, under its own idle_phase, so output
	// continues without a tape.
	pmd85_state.bit_phase = 1;
	if (!pmd85_state.idle_phase)
		msm8251_transmit_clock(uart);
	pmd85_state.idle_phase ^= 1;
}

/* ----- the picture ----- */

void pmd85_palette_init(running_machine *machine, const uint8_t *)
{
	// The entries are the pens pmd85_video_update writes: 0 for a clear pixel, 1 for a lit pixel
	// in a byte with bit 7 set, and 2 for one without it.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff7f7f7fu);
	palette_set_entry_color(machine->palette, 2, 0xffffffffu);
}

void pmd85_video_start(running_machine *) {}

uint32_t pmd85_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *video = ram_base(screen->machine) + 0xc000;
	// A line takes 64 bytes, so 256 lines fill C000-FFFF, but only the first 48 bytes of each are
	// shown. At 6 pixels a byte that is 288 pixels; the height is checked and the width is not, so
	// the bitmap must be at least that wide.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		const uint8_t *src = video + 64 * y;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 48; x++)
		{
			const uint8_t b = src[x];
			const uint16_t pen = (b & 0x80) ? 1 : 2;
			// Bit 0 is the leftmost pixel. The byte 0x81 draws one pixel with pen 1 and then five
			// with pen 0; bit 6 has no effect.
			for (int bit = 0; bit < 6; bit++)
				*dst++ = ((b >> bit) & 1) ? pen : 0;
		}
	}
	return 0;
}
