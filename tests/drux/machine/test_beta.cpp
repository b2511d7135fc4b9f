// The Beta disk interface on a 48K host of the test's own that pages the
// TR-DOS ROM in while code runs at 0x3D00-0x3DFF and out at the first fetch
// above the ROM: the ports while inactive, the system register, TRD discs
// in its drives, and a TR-DOS stand-in of ours (assembled here and stored
// under one of the TR-DOS file names) that reads a sector through the
// WD179x into RAM.
#include "assembler.h"
#include "specmachine.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/trd_dsk.h"
#include "drux/machine/beta.h"
#include "emu/memdirect.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spectest;

namespace {

/* ----- the host ----- */

running_device *beta_device(running_machine *machine)
{
	return machine_find_device(machine, "beta");
}

uint8_t *host_rom(running_machine *machine, bool trdos)
{
	return trdos ? memory_region_base(machine, BETADISK_ROM_REGION) : memory_region_base(machine, "maincpu");
}

// Every fetch below 0x4000 comes here (the range is left empty).
offs_t host_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	running_machine *machine = space->machine;
	running_device *beta = beta_device(machine);
	const offs_t pc = offs_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPCBASE));
	if (betadisk_is_active(beta) && pc > 0x3fff)
	{
		betadisk_disable(beta);
		memory_set_bankptr(machine, "bank1", host_rom(machine, false));
	}
	else if (!betadisk_is_active(beta) && (pc >> 8) == 0x3d)
	{
		betadisk_enable(beta);
		memory_set_bankptr(machine, "bank1", host_rom(machine, true));
	}
	if (address > 0x3fff)
		return address;
	direct->bytestart = 1;
	direct->byteend = 0;
	return ~offs_t(0);
}

void host_reset(running_machine *machine)
{
	spectrum_machine_reset(machine);
	memory_set_bankptr(machine, "bank1", host_rom(machine, false));
	betadisk_disable(beta_device(machine));
	betadisk_clear_status(beta_device(machine));
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), host_direct_update);
}

uint8_t host_port_r(address_space *space, offs_t offset)
{
	running_device *beta = beta_device(space->machine);
	switch (offset & 0xff)
	{
		case 0x1f: return betadisk_status_r(beta, 0);
		case 0x3f: return betadisk_track_r(beta, 0);
		case 0x5f: return betadisk_sector_r(beta, 0);
		case 0x7f: return betadisk_data_r(beta, 0);
		case 0xff: return betadisk_state_r(beta, 0);
		case 0xfe: return spectrum_port_fe_r(space, offset);
		default:   return 0xff;
	}
}

void host_port_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *beta = beta_device(space->machine);
	switch (offset & 0xff)
	{
		case 0x1f: betadisk_command_w(beta, 0, data); break;
		case 0x3f: betadisk_track_w(beta, 0, data); break;
		case 0x5f: betadisk_sector_w(beta, 0, data); break;
		case 0x7f: betadisk_data_w(beta, 0, data); break;
		case 0xff: betadisk_param_w(beta, 0, data); break;
		case 0xfe: spectrum_port_fe_w(space, offset, data); break;
		default:   break;
	}
}

// clang-format off
ADDRESS_MAP_START(host_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1")
	AM_RANGE(0x4000, 0xffff) AM_RAM AM_BASE_MEMBER(spectrum_state, video_ram)
ADDRESS_MAP_END

ADDRESS_MAP_START(host_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(host_port_r, host_port_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(host_config)
	MCONFIG_INCLUDE(spectrum_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, host_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, host_io)
	MCONFIG_MACHINE_RESET(host_reset)
	MCONFIG_BETADISK_ADD("beta")
MCONFIG_END

ROM_START(betahost)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("betahost.rom", 0x0000, 0x4000, NO_DUMP)
ROM_END

const game_driver driver_betahost = { __FILE__, "0", "betahost", "Beta disk host", "2026", "test", host_config,
                                      INPUT_PORTS_NAME(spectrum), nullptr, ROM_NAME(betahost), nullptr, 0 };

/* ----- TRD images ----- */

// The byte i of sector s (1-16) of track t, side h.
uint8_t trd_byte(int t, int h, int s, int i)
{
	return uint8_t(t * 7 + h * 101 + s * 13 + i);
}

std::vector<uint8_t> trd_image(uint8_t disc_type)
{
	int tracks, heads;
	trd_geometry(disc_type, &tracks, &heads);
	std::vector<uint8_t> image;
	for (int t = 0; t < tracks; t++)
		for (int h = 0; h < heads; h++)
			for (int s = 1; s <= 16; s++)
				for (int i = 0; i < 256; i++)
					image.push_back(trd_byte(t, h, s, i));
	image[TRD_DISC_TYPE_OFFSET] = disc_type;
	return image;
}

// The value of the controller's saved item of that name.
uint8_t controller_item(running_machine *machine, const char *item)
{
	for (int i = 0;; i++)
	{
		void *data = nullptr;
		const char *name = state_get_indexed_entry(machine, i, &data, nullptr, nullptr);
		if (name == nullptr)
			break;
		if (std::strstr(name, "beta:wd179x") != nullptr && std::strstr(name, item) != nullptr)
			return *static_cast<uint8_t *>(data);
	}
	ADD_FAILURE() << "no " << item;
	return 0;
}

class BetaDisk : public ::testing::Test
{
protected:
	spectrum_machine m{ &driver_betahost, false };
	running_device *beta() const { return beta_device(m); }
	// the host's CPU waits in its ROM: DI, HALT
	void SetUp() override
	{
		memory_region_base(m, "maincpu")[0] = 0xf3;
		memory_region_base(m, "maincpu")[1] = 0x76;
	}
	void mount(const char *drive, const std::vector<uint8_t> &image)
	{
		write_bytes(m.path(std::string(drive) + ".trd"), image);
		ASSERT_EQ(image_load(machine_find_device(m, drive), m.path(std::string(drive) + ".trd").c_str(), 0, 0, nullptr), 0)
		    << m.log();
	}
};

TEST_F(BetaDisk, InactivePortsReadFFAndDropWrites)
{
	m.run_frames(1);
	ASSERT_FALSE(betadisk_is_active(beta()));
	for (const uint16_t port : { 0x001f, 0x003f, 0x005f, 0x007f, 0x00ff })
		EXPECT_EQ(m.in(port), 0xff) << std::hex << port;
	m.out(0x003f, 0x55);
	m.out(0x00ff, 0x3c);
	betadisk_enable(beta());
	EXPECT_EQ(m.in(0x003f), 0x00) << "a track write while inactive";
	EXPECT_EQ(m.in(0x00ff) & 0x3f, 0x00) << "a system register write while inactive";
	m.out(0x003f, 0x55);
	EXPECT_EQ(m.in(0x003f), 0x55);
	m.out(0x005f, 0x09);
	EXPECT_EQ(m.in(0x005f), 0x09);
}

TEST_F(BetaDisk, SystemRegisterSelectsAndResets)
{
	betadisk_enable(beta());
	m.out(0x003f, 0x55);
	m.out(0x00ff, 0x3c);
	EXPECT_EQ(m.in(0x00ff) & 0x3c, 0x3c);
	EXPECT_EQ(controller_item(m, "wd17xx->drive"), 0);
	EXPECT_EQ(controller_item(m, "wd17xx->side"), 0);
	EXPECT_EQ(controller_item(m, "wd17xx->dden"), 0) << "double density";
	EXPECT_EQ(m.in(0x003f), 0x55) << "bit 2 set resets nothing";

	// drive 1, side 1, single density, reset: the status bits stay
	m.out(0x00ff, 0x01);
	EXPECT_EQ(controller_item(m, "wd17xx->drive"), 1);
	EXPECT_EQ(controller_item(m, "wd17xx->side"), 1);
	EXPECT_EQ(controller_item(m, "wd17xx->dden"), 1);
	m.run_frames(5);
	EXPECT_EQ(m.in(0x003f), 0x00) << "reset back to track 0";
	EXPECT_EQ(m.in(0x00ff) & 0x3d, 0x3d);
	betadisk_clear_status(beta());
	EXPECT_EQ(m.in(0x00ff) & 0x3f, 0x00);
}

TEST_F(BetaDisk, TrdGeometryFromTheDiscTypeByte)
{
	const struct
	{
		uint8_t type;
		int     tracks, heads;
	} cases[] = { { 0x16, 80, 2 }, { 0x19, 40, 1 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.type));
		mount("beta:floppy1", trd_image(c.type));
		floppy_image *floppy = floppy_drive_get_flopimg(machine_find_device(m, "beta:floppy1"));
		ASSERT_NE(floppy, nullptr);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy), c.tracks);
		EXPECT_EQ(floppy_get_heads_per_disk(floppy), c.heads);
		int sectors = 0;
		EXPECT_EQ(floppy_get_sector_count(floppy, 0, 0, &sectors), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(sectors, 16);
	}
}

/* ----- the TR-DOS stand-in ----- */

// At 0x3D2F: the system register from 0x5000, restore, seek to the track in
// 0x5001, read the sector in 0x5002 to 0x8000, the status to 0x5003 and the
// bytes read to 0x5006; then on in RAM at 0x6000.
const char trdos_source[] =
    "\tnop\n"
    "\tld a,(0x5000)\n\tout (0xff),a\n"
    "\tld a,0x08\n\tout (0x1f),a\n\tcall wait\n"
    "\tld a,(0x5001)\n\tout (0x7f),a\n\tld a,0x18\n\tout (0x1f),a\n\tcall wait\n"
    "\tld a,(0x5002)\n\tout (0x5f),a\n"
    "\tld hl,0x8000\n\tld de,0\n\tld a,0x80\n\tout (0x1f),a\n"
    "next:\n\tin a,(0xff)\n\tbit 6,a\n\tjr nz,byte\n\tbit 7,a\n\tjr z,next\n"
    "\tin a,(0x1f)\n\tld (0x5003),a\n\tld (0x5006),de\n\tjp 0x6000\n"
    "byte:\n\tin a,(0x7f)\n\tld (hl),a\n\tinc hl\n\tinc de\n\tjr next\n"
    "wait:\n\tin a,(0xff)\n\tbit 7,a\n\tjr z,wait\n\tin a,(0x1f)\n\tret\n";

// At 0: copies the RAM part to 0x6000 and enters TR-DOS. In RAM: the Beta
// status port (TR-DOS is out again) to 0x5004, then a mark at 0x5005.
const char host_source[] =
    "\tdi\n\tld sp,0x7f00\n\tld hl,ram\n\tld de,0x6000\n\tld bc,fin-ram\n\tldir\n\tjp 0x3d2f\n"
    "ram:\n\tin a,(0x1f)\n\tld (0x5004),a\n\tld a,0xaa\n\tld (0x5005),a\n"
    "stop:\n\thalt\n\tjr stop\nfin:\n";

TEST(BetaDiskTrdos, StandInReadsATrdSectorIntoRam)
{
	asm_program program, trdos, host;
	ASSEMBLE_OR_SKIP(ASM_Z80, trdos_source, 0x3d2f, program);
	trdos = std::move(program);
	ASSEMBLE_OR_SKIP(ASM_Z80, host_source, 0, program);
	host = std::move(program);
	std::string trdos_rom(0x4000, '\0');
	std::copy(trdos.bytes.begin(), trdos.bytes.end(), trdos_rom.begin() + 0x3d2f);

	const struct
	{
		uint8_t param;   // the system register
		int     track, side, sector;
	// clang-format off
	} cases[] = {
		{ 0x3c, 3, 0, 5 },    // drive 0, side 0, double density
		{ 0x2c, 17, 1, 16 },  // side 1
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.track);
		temp_dir roms;
		// our ROM under each TR-DOS version's name (they load in one place),
		// a stand-in for the host's
		const std::vector<sys_rom_file> set = sys_rom_set(&driver_betahost);
		for (const sys_rom_file &file : set)
		{
			if (file.region == "beta")
			{
				ASSERT_TRUE(roms.write("beta/" + file.name, trdos_rom));
			}
		}
		sys_complete_rom_set(roms.path(), &driver_betahost);
		spectrum_machine m(&driver_betahost, false, { { "rompath", roms.path() } });
		// a warning for each file: none has a known dump or our checksum
		EXPECT_EQ(romload_warning_count(m), int(set.size())) << m.output();
		ASSERT_EQ(std::memcmp(memory_region_base(m, BETADISK_ROM_REGION), trdos_rom.data(), 0x4000), 0);
		std::copy(host.bytes.begin(), host.bytes.end(), memory_region_base(m, "maincpu"));

		const std::vector<uint8_t> image = trd_image(0x16);
		write_bytes(m.path("disc.trd"), image);
		ASSERT_EQ(image_load(machine_find_device(m, "beta:floppy0"), m.path("disc.trd").c_str(), 0, 0, nullptr), 0);
		memory_write_byte_8le(m.program(), 0x5000, c.param);
		memory_write_byte_8le(m.program(), 0x5001, uint8_t(c.track));
		memory_write_byte_8le(m.program(), 0x5002, uint8_t(c.sector));
		m.run_seconds(2);

		ASSERT_EQ(m.peek(0x5005), 0xaa) << "the program did not come back to RAM";
		EXPECT_EQ(m.peek(0x5003) & 0x1c, 0) << "read status " << std::hex << int(m.peek(0x5003));
		EXPECT_EQ(m.peek(0x5006) | (m.peek(0x5007) << 8), 256);
		int wrong = 0;
		for (int i = 0; i < 256; i++)
			if (m.peek(uint16_t(0x8000 + i)) != trd_byte(c.track, c.side, c.sector, i))
				wrong++;
		EXPECT_EQ(wrong, 0);
		EXPECT_EQ(m.peek(0x5004), 0xff) << "TR-DOS still paged in above 0x3FFF";
		EXPECT_FALSE(betadisk_is_active(beta_device(m)));
		EXPECT_EQ(m.in(0x003f), 0xff);
		betadisk_enable(beta_device(m));
		EXPECT_EQ(m.in(0x003f), c.track);
	}
}

} // namespace
