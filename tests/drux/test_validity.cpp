// Validity checks on small systems with one fault each.
#include "emu/validity.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "testdrivers.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lines printed on the error and warning channels while a check runs.
struct captured
{
	// Messages are appended in the order they are printed, so comparing the whole string checks
	// their text, their order and their number at once.
	std::string errors;
	std::string warnings;
};

// param is the string registered with the channel. A message is cut at 2047 characters by the
// buffer. It is appended, not assigned, because one check may print several messages, as the tag
// "slot:" does.
void capture_cb(void *param, const char *format, va_list args)
{
	char buffer[2048];
	vsnprintf(buffer, sizeof(buffer), format, args);
	*static_cast<std::string *>(param) += buffer;
}

// Redirects both channels for as long as the object lives and puts the earlier callbacks back when
// it goes. The captured object must outlive it, since the channels hold pointers to its strings.
class capture_channels
{
public:
	explicit capture_channels(captured *out)
	{
		// The last two arguments receive the callback and parameter that were in place, which the
		// destructor needs to restore them.
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, capture_cb, &out->errors, &m_errcb, &m_errparam);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, capture_cb, &out->warnings, &m_warncb, &m_warnparam);
	}
	~capture_channels()
	{
		// The callbacks being replaced here are this object's own, so there is nothing to save and
		// the last two arguments are null.
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, m_errcb, m_errparam, nullptr, nullptr);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, m_warncb, m_warnparam, nullptr, nullptr);
	}

private:
	output_callback m_errcb = nullptr, m_warncb = nullptr;
	void *m_errparam = nullptr, *m_warnparam = nullptr;
};

// Runs the check on a null-terminated list. A null only checks every system in it; otherwise only
// picks the source file whose systems are checked. The channels are restored on return, so the
// caller's own expectations print as usual.
int check_list(const game_driver *const *list, const game_driver *only, captured *out)
{
	capture_channels capture(out);
	return validity_check_driver_list(list, only);
}

// Wraps one system in a list of its own. Checks that need a long list, such as the one for an
// unknown parent, stay quiet here.
int check_one(const game_driver *driver, captured *out)
{
	const game_driver *const list[] = { driver, nullptr };
	return check_list(list, nullptr, out);
}

// A sound chip, a speaker, a plain peripheral and one whose own check fails.
void sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Reporting the sound class spares a system the missing GAME_NO_SOUND message: badtag_config
	// and picky_config hold this chip without a speaker and draw no such error, while
	// silent_config lacks it and does. States not listed leave info untouched.
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SOUND_CHIP;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Tone");
}

void speaker_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SPEAKER;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Speaker");
}

// Reports no class, so it does not count as sound. Its name shows up in the expected text of the
// device tag case, "has Chip with tag 'Chip'", so the two must change together.
void chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Chip");
}

// Fails without printing anything, so the failure can be seen in the return value alone.
int failing_check(const game_driver *, const device_config *)
{
	return 1;
}

// Answers the request for a check function itself and passes every other state on to the plain
// chip. The function is stored through a generic pointer type, so the compiler no longer compares
// its signature; failing_check has to keep the one the caller casts back to.
void picky_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_VALIDITY_CHECK)
		info->f = reinterpret_cast<genf>(failing_check);
	else
		chip_get_info(device, state, info);
}

// The base for cases whose fault lies elsewhere: with a sound chip present, the missing sound flag
// cannot add a second message to the exact text they expect.
MCONFIG_START(sound_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("mono", speaker_get_info, 0)
MCONFIG_END

MCONFIG_START(silent_config)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
MCONFIG_END

MCONFIG_START(badtag_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("Chip", chip_get_info, 0)
MCONFIG_END

MCONFIG_START(picky_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("picky", picky_get_info, 0)
MCONFIG_END

ROM_START(clean)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_LOAD("data.bin", 0x1000, 0x1000, CRC(9abcdef0) SHA1(0123456789abcdef0123456789abcdef01234567))
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
ROM_END

ROM_START(pastend)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0800, 0x1000, CRC(12345678))
ROM_END

ROM_START(upper)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("Prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(badhash)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, "c:1234567g#")
ROM_END

ROM_START(dupregion)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog2.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(nulltag)
	ROM_REGION(0x1000, nullptr, 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(byname)
	ROM_REGION(0x1000, "longregion", ROMREGION_LOADBYNAME)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(bios124)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROM_SYSTEM_BIOS(3, "v4", "Version 4")
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(bios2)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(emptyregion)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("gfx.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(emptylast)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_REGION(0x1000, "gfx1", 0)
ROM_END

#define SRC "src/drux/drivers/valid.c"
#define SYSTEM(var, parent, name, desc, year, config, rom, compat, flags) \
	const game_driver var = { SRC, parent, name, desc, year, "Test", config, nullptr, nullptr, rom, compat, flags };

SYSTEM(drv_clean,       "0", "clean",     "Clean",              "1984",  sound_config,  rom_clean,       nullptr, 0)
SYSTEM(drv_year_q,      "0", "yearq",     "Year Q",             "198?",  sound_config,  nullptr,         nullptr, 0)
SYSTEM(drv_year_qp,     "0", "yearqp",    "Year QP",            "19??+", sound_config,  nullptr,         nullptr, 0)
SYSTEM(drv_biosclone,   "biosroot", "bioskid", "BIOS Kid", "1990",  sound_config,  nullptr,         nullptr, 0)
SYSTEM(drv_clone16,     "parentsys", "clonename1234567", "Clone 16", "1990", sound_config, nullptr,      nullptr, 0)

struct fault_case
{
	const char *what;
	// The system's short name also names the generated test, so it must be unique in the table.
	game_driver driver;
	// An empty string means that no error may be printed, and the test then expects a result of 0,
	// except for the system with the failing device.
	const char *errors;     // exact error output
	const char *warnings;   // exact warning output
};

// Each row breaks one rule and keeps the others, since a further message would fail the exact
// comparison. In pastend the ROM starts at 0x0800 and is 0x1000 long, so it ends at 0x1800 in a
// region of 0x1000 bytes. bios124 passes 0, 1 and 3, which count as 1, 2 and 4, so v4 is the one
// reported. The long clone name has 17 characters, one over the limit. bioschild has 9 and gets
// the parent limit of 8, because a child of a BIOS root does not count as a clone.
const fault_case fault_cases[] =
{
	{ "bad year", { SRC, "0", "badyear", "Bad Year", "1985a", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": badyear has an invalid year '1985a'\n", "" },
	{ "long parent name", { SRC, "0", "longname9", "Long", "1984", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": longname9 parent driver name must be 8 characters or less\n", "" },
	{ "long clone name", { SRC, "parentsys", "clonename12345678", "Long Clone", "1984", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": clonename12345678 clone driver name must be 16 characters or less\n", "" },
	{ "BIOS child is no clone", { SRC, "biosroot", "bioschild", "BIOS Child", "1984", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": bioschild parent driver name must be 8 characters or less\n", "" },
	{ "clone of a clone", { SRC, "clonea", "clonec", "Clone C", "1984", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": clonec is a clone of a clone\n", "" },
	{ "unknown compatible", { SRC, "0", "compat", "Compat", "1984", "Test", sound_config, nullptr, nullptr, nullptr, "nosuch", 0 },
	  "compat: is compatible with nosuch, which is not in drivers[]\n", "" },
	{ "compatible and clone", { SRC, "parentsys", "both", "Both", "1984", "Test", sound_config, nullptr, nullptr, nullptr, "cloneb", 0 },
	  "both: both compatible_with and clone_of are specified\n", "" },
	{ "no sound flag", { SRC, "0", "quiet", "Quiet", "1984", "Test", silent_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": quiet missing GAME_NO_SOUND flag\n", "" },
	{ "ROM past its region", { SRC, "0", "pastend", "Past End", "1984", "Test", sound_config, nullptr, nullptr, rom_pastend, nullptr, 0 },
	  SRC ": pastend has ROM prog.bin extending past the defined memory region\n", "" },
	{ "upper-case ROM name", { SRC, "0", "upper", "Upper", "1984", "Test", sound_config, nullptr, nullptr, rom_upper, nullptr, 0 },
	  SRC ": upper has upper case ROM name Prog.bin\n", "" },
	{ "bad hash string", { SRC, "0", "badhash", "Bad Hash", "1984", "Test", sound_config, nullptr, nullptr, rom_badhash, nullptr, 0 },
	  "badhash: rom 'prog.bin' has an invalid hash string 'c:1234567g#'\n", "" },
	{ "duplicate region", { SRC, "0", "dupreg", "Dup Region", "1984", "Test", sound_config, nullptr, nullptr, rom_dupregion, nullptr, 0 },
	  SRC ": dupreg has duplicate ROM_REGION tag 'maincpu'\n", "" },
	{ "null region tag", { SRC, "0", "nulltag", "Null Tag", "1984", "Test", sound_config, nullptr, nullptr, rom_nulltag, nullptr, 0 },
	  SRC ": nulltag has NULL ROM_REGION tag\n", "" },
	{ "long load-by-name region", { SRC, "0", "byname", "By Name", "1984", "Test", sound_config, nullptr, nullptr, rom_byname, nullptr, 0 },
	  SRC ": byname has load-by-name region 'longregion' with name >8 characters\n", "" },
	{ "BIOS numbers 1, 2, 4", { SRC, "0", "bios124", "BIOS 124", "1984", "Test", sound_config, nullptr, nullptr, rom_bios124, nullptr, 0 },
	  SRC ": bios124 has non-sequential bios v4\n", "" },
	{ "BIOS numbered 2 first", { SRC, "0", "bios2", "BIOS 2", "1984", "Test", sound_config, nullptr, nullptr, rom_bios2, nullptr, 0 },
	  SRC ": bios2 has non-sequential bios v2\n", "" },
	{ "empty region before another", { SRC, "0", "emptyreg", "Empty Region", "1984", "Test", sound_config, nullptr, nullptr, rom_emptyregion, nullptr, 0 },
	  "", SRC ": emptyreg has empty ROM region 'maincpu' (warning)\n" },
	{ "empty region at the end", { SRC, "0", "emptylst", "Empty Last", "1984", "Test", sound_config, nullptr, nullptr, rom_emptylast, nullptr, 0 },
	  "", SRC ": emptylst has empty ROM region (warning)\n" },
	{ "device tag", { SRC, "0", "badtag", "Bad Tag", "1984", "Test", badtag_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": badtag has Chip with tag 'Chip' containing upper-case characters\n", "" },
	{ "device's own check", { SRC, "0", "picky", "Picky", "1984", "Test", picky_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  "", "" },
};

class ValidityFault : public testing::TestWithParam<fault_case>
{
};

TEST_P(ValidityFault, ReportsExactlyItsFault)
{
	const fault_case &fault = GetParam();
	captured out;
	// The conditional covers the whole || expression. picky_config is named because its device
	// fails without a message, so the error text cannot tell. Rows with only a warning expect 0:
	// warnings do not make the check fail.
	EXPECT_EQ(check_one(&fault.driver, &out), fault.errors[0] != 0 || fault.driver.machine_config == picky_config ? 1 : 0);
	EXPECT_EQ(out.errors, fault.errors);
	EXPECT_EQ(out.warnings, fault.warnings);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one once,
// which limits the short names used in the table.
INSTANTIATE_TEST_SUITE_P(Systems, ValidityFault, testing::ValuesIn(fault_cases),
                         [](const testing::TestParamInfo<fault_case> &info) { return std::string(info.param.driver.name); });

TEST(Validity, CleanSystemsPassSilently)
{
	// Values at the edge of what is allowed: years with question marks and a closing plus, a BIOS
	// child with a short name, and a clone name of exactly 16 characters. They share one list, so
	// their names and descriptions must differ too.
	const game_driver *const list[] = { &drv_clean, &drv_year_q, &drv_year_qp, &drv_biosclone, &drv_clone16, nullptr };
	captured out;
	EXPECT_EQ(check_list(list, nullptr, &out), 0);
	EXPECT_EQ(out.errors, "");
	// Needed besides the result, which stays 0 when there are only warnings.
	EXPECT_EQ(out.warnings, "");
}

TEST(Validity, DuplicatesAcrossSystemsOfTheSelectedSource)
{
	// Has the name and description of drv_clean but another source file, so it clashes twice and
	// can still be left out by source.
	const game_driver other = { "src/drux/drivers/other.c", "0", "clean", "Clean", "1984", "Test", sound_config,
	                            nullptr, nullptr, nullptr, nullptr, 0 };
	const game_driver *const list[] = { &drv_clean, &other, nullptr };
	captured out;
	// The result is 1 although two messages are printed, so it is no count of messages. Each
	// message starts with the later system and gives the earlier one in brackets.
	EXPECT_EQ(check_list(list, nullptr, &out), 1);
	EXPECT_EQ(out.errors, "src/drux/drivers/other.c: clean is a duplicate name (" SRC ", clean)\n"
	                      "src/drux/drivers/other.c: Clean is a duplicate description (" SRC ", Clean)\n");

	// Checking one source leaves the other's systems out, duplicates and all.
	captured only;
	EXPECT_EQ(check_list(list, &drv_clean, &only), 0);
	EXPECT_EQ(only.errors, "");
}

TEST(Validity, UnknownParentReportedOnlyInLongLists)
{
	// Its parent is in neither list. The list of one says nothing about that, the list of 101
	// does.
	const game_driver orphan = { SRC, "nosuch", "orphan", "Orphan", "1984", "Test", sound_config,
	                             nullptr, nullptr, nullptr, nullptr, 0 };
	captured shortlist;
	EXPECT_EQ(check_one(&orphan, &shortlist), 0);
	EXPECT_EQ(shortlist.errors, "");

	// 101 systems: the orphan and 100 clean ones with names of their own.
	std::vector<game_driver> fillers(100, drv_clean);
	// Sized once and never grown. The systems below keep c_str() pointers into these strings, and
	// growing the vector could move the strings and leave the pointers dangling.
	std::vector<std::string> names(100);
	std::vector<const game_driver *> list;
	list.push_back(&orphan);
	for (int i = 0; i < 100; i++)
	{
		names[i] = "fill" + std::to_string(i);
		// Name and description both get the unique text. The fillers share the orphan's source
		// file and are therefore checked as well, and copies of "clean" would add duplicate
		// messages.
		fillers[i].name = names[i].c_str();
		fillers[i].description = names[i].c_str();
		list.push_back(&fillers[i]);
	}
	list.push_back(nullptr);
	captured longlist;
	// Passing the orphan selects its source file, not just the orphan itself. The single expected
	// line shows that the 100 fillers pass.
	EXPECT_EQ(check_list(list.data(), &orphan, &longlist), 1);
	EXPECT_EQ(longlist.errors, SRC ": nosuch is a non-existant clone\n");
}

TEST(Validity, TagRules)
{
	struct tag_case
	{
		const char *tag;
		const char *errors;
	};
	// Lengths from 2 to 15 pass, so "ab" and the 15 letters up to o are accepted, while "a" and
	// the 16 letters up to p are not. With a colon, the part after it is measured: "slot:" has
	// five characters but leaves none, which gives both the 0-length and the too-short message.
	const tag_case cases[] =
	{
		{ "maincpu", "" },
		{ "slot:cart", "" },
		{ "ab", "" },
		{ "abcdefghijklmno", "" },
		{ "Gfx1", "f: x has region with tag 'Gfx1' containing upper-case characters\n" },
		{ "main", "f: x has invalid generic tag 'main'\n" },
		{ "gfx 1", "f: x has region with tag 'gfx 1' containing spaces\n" },
		{ "gfx-1", "f: x has region with tag 'gfx-1' containing invalid character '-'\n" },
		{ "a", "f: x has region with tag 'a' < 2 characters\n" },
		{ "slot:", "f: x has region with 0-length tag\nf: x has region with tag 'slot:' < 2 characters\n" },
		{ "abcdefghijklmnop", "f: x has region with tag 'abcdefghijklmnop' > 15 characters\n" },
		{ "Sound", "f: x has region with tag 'Sound' containing upper-case characters\n" },
	};
	// The tag check is called directly, so the system needs no configuration or ROMs; its source
	// "f" and name "x" appear only as the prefix of the messages.
	const game_driver driver = { "f", "0", "x", "X", "1984", "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0 };
	for (const tag_case &c : cases)
	{
		captured out;
		int failed;
		{
			// The inner block ends the capture before the expectations run, so failures they
			// report do not depend on redirected channels.
			capture_channels capture(&out);
			failed = validity_check_tag(&driver, "region", c.tag);
		}
		// Only zero or non-zero is compared, so the test does not fix how many faults the return
		// value stands for.
		EXPECT_EQ(failed != 0, c.errors[0] != 0) << c.tag;
		EXPECT_EQ(out.errors, c.errors) << c.tag;
	}
}

} // namespace
