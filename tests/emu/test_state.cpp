// Save states: the registry's keys and rules, the file format (checked with
// zlib's own inflate), header checks, byte order, and whole-machine save and
// load on small test systems.
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/state.h"
#include "lib/util/bitmap.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// The list holds just the end token, so these systems have no devices, and the entry counts and
// signatures below depend only on what a test registers.
const machine_config_token empty_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };

// The systems differ in name, parent and the save-support flag. Without the flag, as here, an
// entry registered too late is logged and later saves and loads are refused; with it, the same
// mistake is fatal.
const game_driver driver_plain = { __FILE__, "0", "plainsys", "Plain system", "2024", "Test", empty_config, nullptr, nullptr, nullptr, nullptr, 0 };
const game_driver driver_saver = { __FILE__, "0", "saversys", "Saver system", "2024", "Test", empty_config, nullptr, nullptr, nullptr, nullptr, GAME_SUPPORTS_SAVE };
// Names saversys as its parent but keeps its own name, so its files must not load on the parent
// even when both register the same variables.
const game_driver driver_clone = { __FILE__, "saversys", "saversysa", "Saver system (alt)", "2024", "Test", empty_config, nullptr, nullptr, nullptr, nullptr, GAME_SUPPORTS_SAVE };
// The name has exactly 18 characters, as many as the header's name field holds, so no terminating
// zero is left in the file.
const game_driver driver_long = { __FILE__, "0", "eighteencharsname1", "Long name", "2024", "Test", empty_config, nullptr, nullptr, nullptr, nullptr, GAME_SUPPORTS_SAVE };

// clang-format off
const option_entry test_options[] = {
	{ "state_directory", "", 0, "" },
	{ "samplerate", "48000", 0, "" },
	{ "debug", "0", OPTION_BOOLEAN, "" },
	{ "debug_internal", "0", OPTION_BOOLEAN, "" },
	{ nullptr }
};
// clang-format on

// The names in a directory: no temporary is ever left behind.
std::set<std::string> names(const std::string &path)
{
	std::set<std::string> result;
	// The listing does not descend: a subdirectory counts as one name, so tests that save into one
	// list that directory itself.
	for (const auto &entry : std::filesystem::directory_iterator(path))
		result.insert(entry.path().filename().string());
	return result;
}


// A plain global, because the callback below has no parameter through which it could reach the
// fixture. SetUp has to empty it, or one test would see the texts of another.
std::vector<std::string> messages;
void message_cb(const char *format, ...)
{
	// vsnprintf cuts a text at 511 characters and still terminates it.
	char buffer[512];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	messages.push_back(buffer);
}

// The state of a small system; the derived field is not saved but rebuilt.
struct sys_state
{
	uint8_t  flag;
	uint16_t words[3];
	uint32_t counter;
	uint64_t big;
	// Registered as two elements of three bytes, a size for which no byte swap applies.
	uint8_t  triple[2][3];    // 3-byte values
	uint32_t derived;         // counter * 2, rebuilt after a load
	uint32_t snapshot;        // set by the presave callback
	// Points to the fixture's trace and has to be set before a callback runs, as both callbacks
	// append through it without a check.
	std::vector<std::string> *trace;
};

void sys_presave(running_machine *, void *param)
{
	sys_state *s = static_cast<sys_state *>(param);
	// Derived from the counter, so the value found in a file shows that the callback ran before
	// the data was written: 0xDEADBEEF gives 0xDEADBEF0.
	s->snapshot = s->counter + 1;
	s->trace->push_back("presave");
}

void sys_postload(running_machine *, void *param)
{
	sys_state *s = static_cast<sys_state *>(param);
	s->derived = s->counter * 2;
	s->trace->push_back("postload");
}

// Common ground for the tests: a scratch directory serves as the state directory, machines are
// made with registration open, and the helpers save, load and check files by name. A test
// registers its variables, closes registration and then works on files; the callbacks record their
// order in trace.
class state_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(scratch.ok());
		dir = scratch.path();
		opts.set("state_directory", dir);
		messages.clear();
		trace.clear();
	}

	// Runs after the test body has returned, when the registered local variables no longer exist,
	// so destroying a machine must not follow the registered pointers or run callbacks.
	void TearDown() override { machines.clear(); }

	// A machine in its init phase with registration open.
	running_machine *make_machine(const game_driver *driver)
	{
		machines.push_back(std::make_unique<test_machine>(driver));
		running_machine *machine = *machines.back();
		machines.back()->capture_log();
		// Initialisation leaves registration closed. It has to be opened explicitly here, and each
		// test closes it again before it saves or loads.
		state_machine_init(machine);
		EXPECT_FALSE(state_save_registration_allowed(machine));
		state_set_registration_allowed(machine, 1);
		return machine;
	}

	// Registers the system's variables; extra adds one more, as a later
	// build of the system would.
	void register_sys(running_machine *machine, sys_state *s, bool extra = false)
	{
		// Set first because the callbacks registered at the end write through it.
		s->trace = &trace;
		// The order of these calls is deliberately not the order in the file, which follows the
		// sorted keys: sys/1/big, sys/2/triple, sys/3/snapshot, then the three under
		// sys/main_cpu/0. A null tag leaves its part out of the key.
		state_register_entry(machine, "sys", "main_cpu", 0, "counter", &s->counter, 4, 1, __FILE__, __LINE__);
		state_register_entry(machine, "sys", "main_cpu", 0, "flag", &s->flag, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "sys", "main_cpu", 0, "words", s->words, 2, 3, __FILE__, __LINE__);
		state_register_entry(machine, "sys", nullptr, 1, "big", &s->big, 8, 1, __FILE__, __LINE__);
		state_register_entry(machine, "sys", nullptr, 2, "triple", s->triple, 3, 2, __FILE__, __LINE__);
		state_register_entry(machine, "sys", nullptr, 3, "snapshot", &s->snapshot, 4, 1, __FILE__, __LINE__);
		// One more key changes the signature while the system name stays the same, which gives the
		// signature check a file that passes the name check.
		if (extra)
			state_register_entry(machine, "sys", nullptr, 4, "extra", &s->derived, 4, 1, __FILE__, __LINE__);
		state_register_presave_callback(machine, sys_presave, s);
		state_register_postload_callback(machine, sys_postload, s);
	}

	// The bytes within each multi-byte value differ, so a swapped or misplaced byte shows up in
	// the file. The snapshot is left alone because the presave callback sets it.
	static void fill(sys_state *s)
	{
		s->flag = 0xA5;
		s->words[0] = 0x1234; s->words[1] = 0xBEEF; s->words[2] = 0x0001;
		s->counter = 0xDEADBEEF;
		s->big = 0x0102030405060708ull;
		const uint8_t t[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
		std::memcpy(s->triple, t, sizeof(t));
	}

	static void scramble(sys_state *s)
	{
		// The memset overwrites the whole structure, pointer included. The trace has to be put
		// back or the next callback would write through 0x5A5A... as an address.
		std::vector<std::string> *keep = s->trace;
		std::memset(s, 0x5A, sizeof(*s));
		s->trace = keep;
	}

	static bool same_saved(const sys_state &a, const sys_state &b)
	{
		// Compares field by field, which keeps padding out of it. The derived field is left out
		// since it is not in the file; tests check it separately.
		return a.flag == b.flag && std::memcmp(a.words, b.words, sizeof(a.words)) == 0 && a.counter == b.counter &&
		       a.big == b.big && std::memcmp(a.triple, b.triple, sizeof(a.triple)) == 0 && a.snapshot == b.snapshot;
	}

	state_result load(running_machine *machine, const std::string &name)
	{
		voxa_file *file;
		EXPECT_EQ(voxa_file_open("state_directory", name.c_str(), FOPEN_READ, &file), FILERR_NONE);
		// EXPECT_EQ records a failed open but does not stop the function, so a null file is caught
		// here before it is used.
		if (file == nullptr)
			return STATERR_READ_ERROR;
		state_result result = state_read_file(machine, file);
		voxa_file_close(file);
		return result;
	}

	// Returns 0 for a file that passes and the state error otherwise, with the texts gathered in
	// messages; -1 stands for a file that could not be opened.
	int check(running_machine *machine, const std::string &name, const char *gamename)
	{
		voxa_file *file;
		EXPECT_EQ(voxa_file_open("state_directory", name.c_str(), FOPEN_READ, &file), FILERR_NONE);
		if (file == nullptr)
			return -1;
		int result = state_check_file(machine, file, gamename, message_cb);
		voxa_file_close(file);
		return result;
	}

	state_result save(running_machine *machine, const std::string &name)
	{
		file_error err;
		state_result result = state_save_file(machine, "state_directory", name.c_str(), &err);
		// The file error and the state result are separate: a save refused by the state layer
		// still reports FILERR_NONE here. A test that expects the open itself to fail has to call
		// state_save_file directly.
		EXPECT_EQ(err, FILERR_NONE);
		return result;
	}

	// Host paths use a forward slash, while names given to save and load use a backslash:
	// "saversys\\1.sta" there is path("saversys/1.sta") here.
	std::string path(const std::string &name) const { return dir + "/" + name; }

	// The harness of a machine made here.
	test_machine &harness(running_machine *machine)
	{
		for (auto &m : machines)
			if (m->get() == machine)
				return *m;
		throw std::logic_error("not a machine of this test");
	}

	// Declared before the machines so that the directory outlives them; members are destroyed in
	// reverse order.
	temp_dir scratch{ "drux_state" };
	std::string dir;
	scoped_options opts{ test_options };
	// Held by pointer so that a harness stays at its address when the vector grows, which matters
	// to tests that make several machines.
	std::vector<std::unique_ptr<test_machine>> machines;
	std::vector<std::string> trace;
};

// The expected signature, computed independently of the registry.
uint32_t signature_of(const std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> &entries)
{
	// The running CRC takes, for each entry, the key without its terminator, then the count, then
	// the size, both as 32-bit little-endian numbers. The pairs are written the other way round,
	// size first: { 2, 3 } feeds 03 00 00 00 02 00 00 00. Entries must be given in key order,
	// since the CRC depends on it.
	uLong crc = crc32(0, nullptr, 0);
	for (const auto &e : entries)
	{
		crc = crc32(crc, reinterpret_cast<const Bytef *>(e.first.data()), uInt(e.first.size()));
		const uint32_t count = e.second.second, size = e.second.first;
		const uint8_t words[8] = { uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24),
		                           uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24) };
		crc = crc32(crc, words, 8);
	}
	return uint32_t(crc);
}

std::string inflate_all(const std::string &data)
{
	z_stream zs;
	std::memset(&zs, 0, sizeof(zs));
	EXPECT_EQ(inflateInit(&zs), Z_OK);
	// zlib declares next_in without const by default but does not write to the input, so the cast
	// changes nothing in the caller's string.
	zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	zs.avail_in = uInt(data.size());
	std::string out;
	char buffer[256];
	int zerr;
	do
	{
		zs.next_out = reinterpret_cast<Bytef *>(buffer);
		zs.avail_out = sizeof(buffer);
		// Each round yields up to 256 bytes. A stream that ends early makes inflate return
		// something other than Z_OK, which ends the loop and fails the Z_STREAM_END check below.
		zerr = inflate(&zs, Z_NO_FLUSH);
		out.append(buffer, sizeof(buffer) - zs.avail_out);
	} while (zerr == Z_OK);
	EXPECT_EQ(zerr, Z_STREAM_END);
	// Nothing may follow the compressed stream in the file.
	EXPECT_EQ(zs.avail_in, 0u);
	inflateEnd(&zs);
	return out;
}

std::string deflate_all(const std::string &data)
{
	// compressBound gives the worst case. compress2 then replaces length with the size really
	// used, and the string is cut to that.
	uLongf length = compressBound(uLong(data.size()));
	std::string out(length, '\0');
	EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(&out[0]), &length, reinterpret_cast<const Bytef *>(data.data()),
	                    uLong(data.size()), 6), Z_OK);
	out.resize(length);
	return out;
}

std::string make_header(const char *name, uint32_t signature, uint8_t flags = 0, uint8_t version = 2)
{
	// Layout of the 32 bytes: magic at 0, version at 8, flags at 9, name at 10 to 27, signature at
	// 28 to 31. The signature is little-endian even when the flags mark the payload as big-endian.
	std::string h(32, '\0');
	std::memcpy(&h[0], "DRUXSAVE", 8);
	h[8] = char(version);
	h[9] = char(flags);
	// strncpy fits this field exactly: it pads a short name with zeros to 18 bytes and adds no
	// terminator to one of 18.
	std::strncpy(&h[10], name, 18);
	for (int i = 0; i < 4; i++)
		h[28 + i] = char(signature >> (8 * i));
	return h;
}

/* ----- the registry ----- */

TEST_F(state_fixture, KeysSortByFullKeyAndDuplicatesAreFatal)
{
	running_machine *machine = make_machine(&driver_plain);
	uint8_t a[4], b, c, d, e;
	uint16_t f;
	state_register_entry(machine, "mod", "tagb", 0, "x", &b, 1, 1, __FILE__, __LINE__);
	// The index appears in the key as upper-case hexadecimal without padding, so 26 becomes 1A.
	state_register_entry(machine, "mod", "taga", 26, "x", a, 1, 4, __FILE__, __LINE__);
	state_register_entry(machine, "mod", nullptr, 0x1F, "x", &c, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mod", "taga", 0, "x\x80", &d, 1, 1, __FILE__, __LINE__);   // 0x80 is negative: before "xA"
	state_register_entry(machine, "mod", "taga", 0, "xA", &e, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mod", "taga", 0, "x", &f, 0x102, 1, __FILE__, __LINE__);  // size keeps 8 bits

	// Order is by the text of the whole key, not by module, tag and index in turn: the untagged
	// key comes first because '1' sorts before 't'. A key that is the beginning of another comes
	// before it.
	const char *expected[] = { "mod/1F/x", "mod/taga/0/x", "mod/taga/0/x\x80", "mod/taga/0/xA", "mod/taga/1A/x", "mod/tagb/0/x" };
	ASSERT_EQ(state_save_get_reg_count(machine), 6);
	for (int i = 0; i < 6; i++)
		EXPECT_STREQ(state_get_indexed_entry(machine, i, nullptr, nullptr, nullptr), expected[i]) << i;
	// An index one past the last entry gives null, which lets a caller walk the list without the
	// count.
	EXPECT_EQ(state_get_indexed_entry(machine, 6, nullptr, nullptr, nullptr), nullptr);

	void *data;
	uint32_t size, count;
	EXPECT_STREQ(state_get_indexed_entry(machine, 4, &data, &size, &count), "mod/taga/1A/x");
	EXPECT_EQ(data, a);
	EXPECT_EQ(size, 1u);
	EXPECT_EQ(count, 4u);
	state_get_indexed_entry(machine, 1, &data, &size, &count);
	EXPECT_EQ(data, &f);
	EXPECT_EQ(size, 2u);

	// The key video/screen/0/bitmap sorts after the mod entries, so it lands at index 6.
	bitmap_t bitmap(10, 4, BITMAP_FORMAT_INDEXED16, 3, 0);
	state_register_bitmap(machine, "video", "screen", 0, "bitmap", &bitmap, __FILE__, __LINE__);
	state_get_indexed_entry(machine, 6, &data, &size, &count);
	// whole rows from row 0's start: the side slop comes before the pixels,
	// and the last row ends inside the allocation
	EXPECT_EQ(data, static_cast<uint16_t *>(bitmap.base) - 3);
	EXPECT_EQ(size, 2u);
	// The count takes the row pitch times four rows, not the 10 visible pixels, so one entry
	// covers the pixels and their slop as a single run of 16-bit values.
	EXPECT_EQ(count, uint32_t(bitmap.rowpixels * 4));
	EXPECT_LE(static_cast<uint16_t *>(data) + count, static_cast<uint16_t *>(bitmap.alloc) + bitmap.rowpixels * 4);

	// The key alone decides: this call passes another variable than the first registration of
	// mod/tagb/0/x and is refused all the same. The count below shows that nothing was added.
	EXPECT_EQ(fatal_text([&] { state_register_entry(machine, "mod", "tagb", 0, "x", &c, 1, 1, __FILE__, __LINE__); }),
	          "Duplicate save state registration entry (mod/tagb/0/x)");
	EXPECT_EQ(state_save_get_reg_count(machine), 7);
}

TEST_F(state_fixture, RegistrationWindowAndCallbackRules)
{
	running_machine *machine = make_machine(&driver_plain);
	uint32_t value = 0;
	int param = 0;
	state_register_entry(machine, "sys", "cpu", 0, "value", &value, 4, 1, __FILE__, __LINE__);
	// The parameter is an int, not the sys_state the callback expects, so the callback must not
	// run in this test. It does not, because the save and load below are refused before the
	// presave step.
	state_register_presave_callback(machine, sys_presave, &param);
	state_register_postload_callback(machine, sys_presave, &param);   // each list on its own

	char expected[128];
	// The text gives the parameter first and the function second. A duplicate is the same function
	// with the same parameter in the same list, and both lists report it with the same words.
	std::snprintf(expected, sizeof(expected), "Duplicate save state function (%p, %p)", static_cast<void *>(&param),
	              reinterpret_cast<void *>(sys_presave));
	EXPECT_EQ(fatal_text([&] { state_register_presave_callback(machine, sys_presave, &param); }), expected);
	EXPECT_EQ(fatal_text([&] { state_register_postload_callback(machine, sys_presave, &param); }), expected);

	state_set_registration_allowed(machine, 0);
	// Uses a function not yet in the list, so the refusal can only come from the closed
	// registration and not from the duplicate rule.
	EXPECT_EQ(fatal_text([&] { state_register_postload_callback(machine, sys_postload, &param); }),
	          "Attempt to register callback function after state registration is closed!");

	// Late entry on a system without save support: logged, counted, and
	// every later save and load refused.
	const std::string late =
		"Attempt to register save state entry after state registration is closed!\n"
		"File: late.cpp, line 7, module sys tag cpu name late\n";
	state_register_entry(machine, "sys", "cpu", 0, "late", &value, 4, 1, "late.cpp", 7);
	ASSERT_EQ(harness(machine).log().size(), 1u);
	EXPECT_EQ(harness(machine).log()[0], late);
	// The late entry is reported but not added: the count stays at the one entry registered in
	// time.
	EXPECT_EQ(state_save_get_reg_count(machine), 1);
	file_error err;
	EXPECT_EQ(state_save_file(machine, "state_directory", "late.sta", &err), STATERR_ILLEGAL_REGISTRATIONS);
	EXPECT_TRUE(names(dir).empty());
	// The file is a bare header with no payload. The result still names the illegal registration,
	// so that test comes before the file's contents are judged.
	write_file(path("any.sta"), make_header("plainsys", 0));
	EXPECT_EQ(load(machine, "any.sta"), STATERR_ILLEGAL_REGISTRATIONS);

	// The same on a system that declares save support is fatal.
	running_machine *saver = make_machine(&driver_saver);
	state_set_registration_allowed(saver, 0);
	// The fatal text is the same as the logged one, down to the final newline.
	EXPECT_EQ(fatal_text([&] { state_register_entry(saver, "sys", "cpu", 0, "late", &value, 4, 1, "late.cpp", 7); }), late);
}

/* ----- the file ----- */

TEST_F(state_fixture, FileLayoutInflatesWithStockZlib)
{
	running_machine *machine = make_machine(&driver_saver);
	sys_state s = {};
	register_sys(machine, &s);
	fill(&s);
	state_set_registration_allowed(machine, 0);
	// The subdirectory does not exist beforehand; the save creates it.
	ASSERT_EQ(save(machine, "saversys\\1.sta"), STATERR_NONE);
	EXPECT_EQ(names(path("saversys")), std::set<std::string>{ "1.sta" });

	const std::string data = read_file(path("saversys/1.sta"));
	ASSERT_GT(data.size(), 32u);
	EXPECT_EQ(data.substr(0, 8), "DRUXSAVE");
	EXPECT_EQ(data[8], 2);
	EXPECT_EQ(data[9], 0);
	EXPECT_EQ(data.substr(10, 18), std::string("saversys") + std::string(10, '\0'));

	// Pairs are size, then count. Keys with a digit after the module sort before those with
	// main_cpu.
	const uint32_t sig = signature_of({ { "sys/1/big", { 8, 1 } }, { "sys/2/triple", { 3, 2 } }, { "sys/3/snapshot", { 4, 1 } },
	                                    { "sys/main_cpu/0/counter", { 4, 1 } }, { "sys/main_cpu/0/flag", { 1, 1 } },
	                                    { "sys/main_cpu/0/words", { 2, 3 } } });
	// The top byte is widened to uint32_t before the shift, since as an int a byte of 0x80 or more
	// would be shifted into the sign bit.
	EXPECT_EQ(uint8_t(data[28]) | uint8_t(data[29]) << 8 | uint8_t(data[30]) << 16 | uint32_t(uint8_t(data[31])) << 24, sig);

	// the presave callback ran before the data was written
	EXPECT_EQ(trace, std::vector<std::string>({ "presave" }));
	// The payload is the bare values in key order, without keys, lengths or padding: 8 + 6 + 4 + 4
	// + 1 + 6 = 29 bytes, each number little-endian as in memory.
	const std::string expected =
		std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + std::string("\x01\x02\x03\x04\x05\x06", 6) +
		std::string("\xF0\xBE\xAD\xDE", 4) + std::string("\xEF\xBE\xAD\xDE", 4) + std::string("\xA5", 1) +
		std::string("\x34\x12\xEF\xBE\x01\x00", 6);
	EXPECT_EQ(inflate_all(data.substr(32)), expected);
	EXPECT_EQ(uint8_t(data[33]), 0x9C);   // the zlib header's level: the default

	// a faster level writes the same payload, and the level goes back to the default on 0
	state_set_compress_level(machine, 1);
	ASSERT_EQ(save(machine, "saversys\\2.sta"), STATERR_NONE);
	const std::string fast = read_file(path("saversys/2.sta"));
	ASSERT_GT(fast.size(), 34u);
	// The level is not recorded in the header, so both files start with the same 32 bytes. The
	// presave callback runs again but computes the same snapshot from the unchanged counter.
	EXPECT_EQ(fast.substr(0, 32), data.substr(0, 32));
	EXPECT_EQ(uint8_t(fast[33]), 0x01);
	EXPECT_EQ(inflate_all(fast.substr(32)), expected);
	// zlib itself takes level 0 as no compression; here it selects the default, and the file comes
	// out identical to the first.
	state_set_compress_level(machine, 0);
	ASSERT_EQ(save(machine, "saversys\\2.sta"), STATERR_NONE);
	EXPECT_EQ(read_file(path("saversys/2.sta")), data);
}

TEST_F(state_fixture, SaveAndLoadRestoreExactState)
{
	running_machine *machine = make_machine(&driver_saver);
	sys_state s = {};
	register_sys(machine, &s);
	state_set_registration_allowed(machine, 0);

	fill(&s);
	ASSERT_EQ(save(machine, "saversys\\1.sta"), STATERR_NONE);
	// Copied after the save, so it includes the snapshot that the presave callback set.
	const sys_state saved = s;
	scramble(&s);
	trace.clear();
	ASSERT_EQ(load(machine, "saversys\\1.sta"), STATERR_NONE);
	EXPECT_TRUE(same_saved(s, saved));
	// The load runs the presave callback on the scrambled state first, which sets the snapshot to
	// 0x5A5A5A5B. Finding the saved value shows that the file's data was written after that step.
	EXPECT_EQ(s.snapshot, 0xDEADBEF0u);
	// The product wraps to 0xBD5B7DDE, in the callback as well as here.
	EXPECT_EQ(s.derived, 0xDEADBEEFu * 2);
	// the presave callbacks leave the machine as a save would find it, to
	// be put back if a post-load step refuses
	EXPECT_EQ(trace, std::vector<std::string>({ "presave", "postload" }));
	EXPECT_EQ(check(machine, "saversys\\1.sta", "saversys"), 0);

	// A second save replaces the first.
	s.counter = 7;
	ASSERT_EQ(save(machine, "saversys\\1.sta"), STATERR_NONE);
	s.counter = 0;
	ASSERT_EQ(load(machine, "saversys\\1.sta"), STATERR_NONE);
	EXPECT_EQ(s.counter, 7u);
	EXPECT_EQ(s.derived, 14u);
}

TEST_F(state_fixture, EighteenCharacterNameFillsTheField)
{
	running_machine *machine = make_machine(&driver_long);
	uint32_t value = 0x11223344;
	state_register_entry(machine, "sys", nullptr, 0, "value", &value, 4, 1, __FILE__, __LINE__);
	state_set_registration_allowed(machine, 0);
	ASSERT_EQ(save(machine, "long.sta"), STATERR_NONE);
	const std::string data = read_file(path("long.sta"));
	EXPECT_EQ(data.substr(10, 18), "eighteencharsname1");
	value = 0;
	// The name check has to stop after 18 bytes: there is no terminator, and the signature follows
	// directly.
	EXPECT_EQ(load(machine, "long.sta"), STATERR_NONE);
	EXPECT_EQ(value, 0x11223344u);
}

TEST_F(state_fixture, HeaderChecksRefuseWithTheirMessages)
{
	running_machine *machine = make_machine(&driver_saver);
	sys_state s = {};
	register_sys(machine, &s);
	state_set_registration_allowed(machine, 0);
	fill(&s);
	ASSERT_EQ(save(machine, "good.sta"), STATERR_NONE);
	const std::string good = read_file(path("good.sta"));
	const uint32_t sig = uint8_t(good[28]) | uint8_t(good[29]) << 8 | uint8_t(good[30]) << 16 | uint32_t(uint8_t(good[31])) << 24;

	// A file of a clone of the system, and one of a build with one more variable.
	running_machine *clone = make_machine(&driver_clone);
	sys_state cs = {};
	// The same variables as the parent give the same signature, so this file can be refused only
	// for its name.
	register_sys(clone, &cs);
	state_set_registration_allowed(clone, 0);
	ASSERT_EQ(save(clone, "clone.sta"), STATERR_NONE);
	running_machine *later = make_machine(&driver_saver);
	sys_state ls = {};
	register_sys(later, &ls, true);
	state_set_registration_allowed(later, 0);
	ASSERT_EQ(save(later, "later.sta"), STATERR_NONE);
	const std::string later_data = read_file(path("later.sta"));
	const uint32_t latersig = uint8_t(later_data[28]) | uint8_t(later_data[29]) << 8 | uint8_t(later_data[30]) << 16 |
	                          uint32_t(uint8_t(later_data[31])) << 24;
	ASSERT_NE(latersig, sig);

	std::string badmagic = good;
	badmagic[4] = 'X';
	std::string badversion = good;
	badversion[8] = 3;
	write_file(path("badmagic.sta"), badmagic);
	write_file(path("badversion.sta"), badversion);

	char sigtext[128];
	// The file's signature comes first and the machine's second.
	std::snprintf(sigtext, sizeof(sigtext), "Incompatible save file (signature %08x, expected %08x)", latersig, sig);
	struct header_case
	{
		const char *file;
		std::string message;
	};
	// Each file has one thing wrong and is otherwise good, so each message is tied to one check.
	const header_case cases[] = {
		{ "badmagic.sta", "This is not a DRUX save file" },
		{ "badversion.sta", "Wrong version in save file (version 3, expected 2)" },
		{ "clone.sta", "'File is not a valid savestate file for game 'saversys'." },
		{ "later.sta", sigtext },
	};
	for (const auto &c : cases)
	{
		const sys_state before = s;
		trace.clear();
		EXPECT_EQ(load(machine, c.file), STATERR_INVALID_HEADER) << c.file;
		// A load reports through a popup with "Error: " in front; a check passes the same text,
		// without the prefix, to the callback.
		EXPECT_EQ(ui_popup_text(), "Error: " + c.message) << c.file;
		EXPECT_TRUE(same_saved(s, before)) << c.file;
		// A bad header is refused before the presave callbacks run, so the machine is not touched
		// at all.
		EXPECT_TRUE(trace.empty()) << c.file;
		messages.clear();
		EXPECT_EQ(check(machine, c.file, "saversys"), STATERR_INVALID_HEADER) << c.file;
		EXPECT_EQ(messages, std::vector<std::string>({ c.message })) << c.file;
	}

	// Without a machine and a name only the magic and version are checked.
	messages.clear();
	// Both files were refused above, for their signature and their name, and pass here because
	// there is nothing to compare these with.
	EXPECT_EQ(check(nullptr, "later.sta", nullptr), 0);
	EXPECT_EQ(check(nullptr, "clone.sta", nullptr), 0);
	EXPECT_TRUE(messages.empty());

	// One byte short of the 32-byte header.
	write_file(path("short.sta"), good.substr(0, 31));
	EXPECT_EQ(check(machine, "short.sta", "saversys"), STATERR_READ_ERROR);
	EXPECT_EQ(messages, std::vector<std::string>({ "Could not read DRUX save file header" }));
	EXPECT_EQ(load(machine, "short.sta"), STATERR_READ_ERROR);
}

TEST_F(state_fixture, BigEndianFileIsSwappedBySize)
{
	running_machine *machine = make_machine(&driver_plain);
	uint8_t b = 0;
	uint16_t h[2] = {};
	uint32_t w = 0;
	uint64_t d = 0;
	uint8_t odd[3] = {};
	// The letters in front of the names make the key order equal to the order of these calls, so
	// the payload can be written straight down.
	state_register_entry(machine, "be", nullptr, 0, "a_byte", &b, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "be", nullptr, 0, "b_half", h, 2, 2, __FILE__, __LINE__);
	state_register_entry(machine, "be", nullptr, 0, "c_word", &w, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "be", nullptr, 0, "d_double", &d, 8, 1, __FILE__, __LINE__);
	state_register_entry(machine, "be", nullptr, 0, "e_odd", odd, 3, 1, __FILE__, __LINE__);
	state_set_registration_allowed(machine, 0);

	const uint32_t sig = signature_of({ { "be/0/a_byte", { 1, 1 } }, { "be/0/b_half", { 2, 2 } }, { "be/0/c_word", { 4, 1 } },
	                                    { "be/0/d_double", { 8, 1 } }, { "be/0/e_odd", { 3, 1 } } });
	// Swapping works within each element and leaves the order of elements alone: 12 34 AB CD
	// becomes 0x1234 and 0xABCD. The three-byte value is taken as it stands.
	const std::string payload = std::string("\x7F", 1) + std::string("\x12\x34\xAB\xCD", 4) + std::string("\x01\x02\x03\x04", 4) +
	                            std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + std::string("\x0A\x0B\x0C", 3);
	write_file(path("be.sta"), make_header("plainsys", sig, 0x02) + deflate_all(payload));

	ASSERT_EQ(load(machine, "be.sta"), STATERR_NONE);
	EXPECT_EQ(b, 0x7F);
	EXPECT_EQ(h[0], 0x1234);
	EXPECT_EQ(h[1], 0xABCD);
	EXPECT_EQ(w, 0x01020304u);
	EXPECT_EQ(d, 0x0102030405060708ull);
	EXPECT_EQ(odd[0], 0x0A);
	EXPECT_EQ(odd[2], 0x0C);
}

/* ----- what a loaded field may hold ----- */

// The bytes of a value in the file's byte order.
template<typename T>
std::string bytes_of(T v, bool big)
{
	// Takes the value's bytes as they lie in memory, which is the file's little-endian order on a
	// little-endian host, and reverses them for a big-endian file.
	std::string out(reinterpret_cast<const char *>(&v), sizeof(v));
	if (big)
		std::reverse(out.begin(), out.end());
	return out;
}

// A chip's fields, each with its requirement; the payload in key order.
struct req_chip
{
	// The initial values meet all the requirements registered in the test, because this state also
	// serves as the running machine.
	uint8_t  flag = 1;       // a bool
	int16_t  level = -3;     // -5..5
	uint32_t index = 15;     // into a 16-entry table
	uint32_t divisor = 3;    // non-zero
	float    gain = 1.5f;    // 0..4
	double   ratio = 0.25;   // finite
	uint8_t  variant = 2;    // the configuration's

	std::string payload(bool big) const
	{
		return bytes_of(flag, big) + bytes_of(level, big) + bytes_of(index, big) + bytes_of(divisor, big) +
		       bytes_of(gain, big) + bytes_of(ratio, big) + bytes_of(variant, big);
	}
	// Comparing the payload bytes keeps padding out and compares floating-point values bit by bit.
	bool operator==(const req_chip &o) const { return payload(false) == o.payload(false); }
};

TEST_F(state_fixture, RequirementsRefuseTheWholeStateBeforeAnythingChanges)
{
	running_machine *machine = make_machine(&driver_plain);
	req_chip chip;
	std::vector<std::string> *t = &trace;
	state_register_field(machine, "chip", "a_flag", chip.flag);
	state_register_field(machine, "chip", "b_level", chip.level);
	// Registered with a tag, and its requirement below is given no description, so the refusal
	// text is made from the key's parts: "the chip's c_index (left)".
	state_register_entry(machine, "chip", "left", 0, "c_index", &chip.index, 4, 1, __FILE__, __LINE__);
	state_register_field(machine, "chip", "d_divisor", chip.divisor);
	state_register_field(machine, "chip", "e_gain", chip.gain);
	state_register_field(machine, "chip", "f_ratio", chip.ratio);
	state_register_field(machine, "chip", "g_variant", chip.variant);
	state_register_presave_callback(machine, [](running_machine *, void *p) { static_cast<std::vector<std::string> *>(p)->push_back("presave"); }, t);
	state_register_postload_callback(machine, [](running_machine *, void *p) { static_cast<std::vector<std::string> *>(p)->push_back("postload"); }, t);
	state_require_bool(machine, chip.flag, "the chip's flag");
	state_require_range(machine, chip.level, -5, 5, "the chip's level");
	state_require_index(machine, chip.index, 16);
	state_require_nonzero(machine, chip.divisor, "the chip's divisor");
	state_require_range(machine, chip.gain, 0, 4, "the chip's gain");
	state_require_finite(machine, chip.ratio, "the chip's ratio");
	// Compares the file's value with the one the running machine holds, here 2, rather than with a
	// fixed limit, and has its own refusal text.
	state_require_match(machine, chip.variant, "the chip's variant");
	state_set_registration_allowed(machine, 0);
	const uint32_t sig = signature_of({ { "chip/0/a_flag", { 1, 1 } }, { "chip/0/b_level", { 2, 1 } },
	                                    { "chip/0/d_divisor", { 4, 1 } }, { "chip/0/e_gain", { 4, 1 } },
	                                    { "chip/0/f_ratio", { 8, 1 } }, { "chip/0/g_variant", { 1, 1 } },
	                                    { "chip/left/0/c_index", { 4, 1 } } });
	// key order puts the tagged entry last
	auto file_of = [&](const req_chip &v, bool big) {
		std::string p = v.payload(big);
		// The flag takes one byte and the level two, so the index lies at offset 3. It moves to
		// the end because chip/left sorts after the chip/0 keys.
		const std::string index = p.substr(3, 4);
		p.erase(3, 4);
		return make_header("plainsys", sig, big ? 0x02 : 0) + deflate_all(p + index);
	};

	const req_chip running = chip;
	// Each refused case changes one field of a good state. The limits themselves load: -5 for the
	// level, while -6 and 6 do not. For the 16-entry table 15 is the last index accepted. A NaN
	// has to be refused although it compares as neither below the minimum nor above the maximum.
	const struct
	{
		const char *what;
		std::function<void(req_chip &)> damage;
		const char *line;       // null: loads
	} cases[] = {
		{ "bool 2", [](req_chip &c) { c.flag = 2; }, "State not loaded: the chip's flag is out of range" },
		{ "below min", [](req_chip &c) { c.level = -6; }, "State not loaded: the chip's level is out of range" },
		{ "above max", [](req_chip &c) { c.level = 6; }, "State not loaded: the chip's level is out of range" },
		{ "min and max", [](req_chip &c) { c.level = -5; c.flag = 0; c.index = 0; }, nullptr },
		{ "past the table", [](req_chip &c) { c.index = 16; }, "State not loaded: the chip's c_index (left) is out of range" },
		{ "huge index", [](req_chip &c) { c.index = 0xFFFFFFFF; }, "State not loaded: the chip's c_index (left) is out of range" },
		{ "zero", [](req_chip &c) { c.divisor = 0; }, "State not loaded: the chip's divisor is out of range" },
		{ "NaN gain", [](req_chip &c) { c.gain = std::nanf(""); }, "State not loaded: the chip's gain is out of range" },
		{ "gain past max", [](req_chip &c) { c.gain = 4.5f; }, "State not loaded: the chip's gain is out of range" },
		{ "infinite", [](req_chip &c) { c.ratio = HUGE_VAL; }, "State not loaded: the chip's ratio is out of range" },
		{ "other variant", [](req_chip &c) { c.variant = 3; }, "State not loaded: the chip's variant does not match this machine" },
		{ "all good", [](req_chip &c) { c.level = 4; c.divisor = 9; c.gain = 0; c.ratio = -1e300; }, nullptr },
	};
	// In a big-endian file the values have to be checked after the swap: a level of 4 is stored as
	// 00 04, which read unswapped would be 1024 and be refused.
	for (bool big : { false, true })
		for (const auto &c : cases)
		{
			SCOPED_TRACE(std::string(c.what) + (big ? " (big-endian)" : ""));
			req_chip loaded = running;
			c.damage(loaded);
			write_file(path("req.sta"), file_of(loaded, big));
			// A case that loads leaves its values in the chip, so the running state is put back
			// before each round.
			chip = running;
			trace.clear();
			if (c.line == nullptr)
			{
				ASSERT_EQ(load(machine, "req.sta"), STATERR_NONE);
				EXPECT_TRUE(chip == loaded);
				continue;
			}
			ASSERT_EQ(load(machine, "req.sta"), STATERR_REFUSED);
			EXPECT_STREQ(state_refusal(machine), c.line);
			EXPECT_TRUE(chip == running);
			// The requirements are checked before the presave step, so a refusal here leaves no
			// trace of any callback.
			EXPECT_TRUE(trace.empty());
		}
}

// Two chips: the first keeps a live value that only its presave step puts
// in the saved field; the second refuses a mode it has no table for.
struct live_chip
{
	uint32_t live;          // not saved itself
	uint32_t saved_live;
	uint32_t count;
	uint32_t mode;          // 0..3, checked by the post-load step
	uint32_t table_pick;    // derived from mode
	std::vector<std::string> *trace;
};

TEST_F(state_fixture, RefusingPostloadStepPutsTheMachineBack)
{
	running_machine *machine = make_machine(&driver_plain);
	live_chip c = {};
	c.trace = &trace;
	state_register_field(machine, "live", "count", c.count);
	state_register_field(machine, "live", "mode", c.mode);
	state_register_field(machine, "live", "saved_live", c.saved_live);
	state_register_presave_callback(machine, [](running_machine *, void *p) {
		auto *c = static_cast<live_chip *>(p);
		// Until this step runs, saved_live holds the value of an earlier save or load, not the
		// current one.
		c->saved_live = c->live;
	}, &c);
	state_register_postload_callback(machine, [](running_machine *m, void *p) {
		auto *c = static_cast<live_chip *>(p);
		// state_restoring tells the second pass, over the state being put back, from the first
		// pass over the loaded one.
		c->trace->push_back(state_restoring(m) ? "first again" : "first");
		c->live = c->saved_live;
	}, &c);
	state_register_postload_callback(machine, [](running_machine *m, void *p) {
		auto *c = static_cast<live_chip *>(p);
		c->trace->push_back(state_restoring(m) ? "second again" : "second");
		if (c->mode > 3)
		{
			state_refuse(m, "the live chip's mode");
			// Leaves without deriving table_pick from a mode that was refused.
			return;
		}
		c->table_pick = c->mode * 10;
	}, &c);
	// Shows where the first pass ends: after the second step refuses, this one is reached only in
	// the pass that puts the machine back.
	state_register_postload_callback(machine, [](running_machine *m, void *p) {
		static_cast<live_chip *>(p)->trace->push_back(state_restoring(m) ? "third again" : "third");
	}, &c);
	// a count past 100 bounds nothing of this chip alone: checked before any
	// post-load step runs
	state_register_check_callback(machine, [](running_machine *m, void *p) {
		// Sees the loaded values already in place, so a refusal here means the old bytes have to
		// be written back.
		auto *c = static_cast<live_chip *>(p);
		c->trace->push_back("check");
		if (c->count > 100)
			state_refuse(m, "the live chip's count");
	}, &c);
	state_set_registration_allowed(machine, 0);

	// Mode 9 is saved without complaint; the rule on modes applies when a state is loaded.
	c.live = 40;
	c.count = 7;
	c.mode = 9;
	ASSERT_EQ(save(machine, "refused.sta"), STATERR_NONE);
	c.mode = 1;
	ASSERT_EQ(save(machine, "good.sta"), STATERR_NONE);

	// the machine runs on past its last save: only its presave step would
	// put the live value in the saved field
	c.live = 41;
	c.count = 8;
	c.mode = 2;
	c.table_pick = 20;
	trace.clear();
	// The loaded count of 7 passes the check, the first step sets live to 40, and the second
	// refuses mode 9. The old bytes then return and all three steps run again, which rebuilds live
	// as 41 and table_pick as 2 * 10.
	EXPECT_EQ(load(machine, "refused.sta"), STATERR_REFUSED);
	EXPECT_STREQ(state_refusal(machine), "State not loaded: the live chip's mode is out of range");
	// Had the load not run the presave step first, saved_live would still hold 40 from the last
	// save and live would come back as 40.
	EXPECT_EQ(c.live, 41u);
	EXPECT_EQ(c.count, 8u);
	EXPECT_EQ(c.mode, 2u);
	EXPECT_EQ(c.table_pick, 20u);
	EXPECT_EQ(trace, std::vector<std::string>({ "check", "first", "second", "first again", "second again", "third again" }));

	// a check's refusal puts the bytes back before any post-load step
	c.live = 42;
	c.mode = 3;
	c.count = 500;
	ASSERT_EQ(save(machine, "counted.sta"), STATERR_NONE);
	c.live = 43;
	c.count = 9;
	trace.clear();
	EXPECT_EQ(load(machine, "counted.sta"), STATERR_REFUSED);
	EXPECT_STREQ(state_refusal(machine), "State not loaded: the live chip's count is out of range");
	// No post-load step had run, so nothing derived had changed and none has to run again: live
	// keeps 43 without being rebuilt.
	EXPECT_EQ(trace, std::vector<std::string>({ "check" }));
	EXPECT_EQ(c.live, 43u);
	EXPECT_EQ(c.count, 9u);
	EXPECT_EQ(c.mode, 3u);

	// a refusal outside a load changes nothing; a good state still loads
	state_refuse(machine, "nothing");
	ASSERT_EQ(load(machine, "good.sta"), STATERR_NONE);
	EXPECT_EQ(c.live, 40u);
	EXPECT_EQ(c.count, 7u);
	EXPECT_EQ(c.table_pick, 10u);
	// The text stays from the last refused load. Neither the call outside a load nor the
	// successful load changes it, so it means something only after STATERR_REFUSED.
	EXPECT_STREQ(state_refusal(machine), "State not loaded: the live chip's count is out of range");
}

/* ----- damaged files and failed saves ----- */

TEST_F(state_fixture, ShortOrCorruptFileLeavesTheMachineAsItWas)
{
	running_machine *machine = make_machine(&driver_saver);
	sys_state s = {};
	register_sys(machine, &s);
	state_set_registration_allowed(machine, 0);
	fill(&s);
	ASSERT_EQ(save(machine, "good.sta"), STATERR_NONE);
	const std::string good = read_file(path("good.sta"));
	const std::string payload = inflate_all(good.substr(32));

	std::string corrupt = good;
	// Bytes 32 and 33 are the zlib header, so this damages the first byte of the compressed data
	// itself.
	corrupt[34] = char(corrupt[34] ^ 0xFF);
	// The cuts fall in different places: in the stream's end, with its four checksum bytes, right
	// after the header, and in the payload. The short payload is a valid stream of 28 bytes
	// instead of 29, so only its length gives it away.
	const struct
	{
		const char *name;
		std::string data;
	} cases[] = {
		{ "cut_stream.sta", good.substr(0, good.size() - 6) },
		{ "header_only.sta", good.substr(0, 32) },
		{ "short_payload.sta", good.substr(0, 32) + deflate_all(payload.substr(0, payload.size() - 1)) },
		{ "corrupt.sta", corrupt },
	};
	// The machine now differs from the file in its saved fields, so a partly written state would
	// show.
	scramble(&s);
	const sys_state before = s;
	for (const auto &c : cases)
	{
		write_file(path(c.name), c.data);
		trace.clear();
		EXPECT_EQ(load(machine, c.name), STATERR_READ_ERROR) << c.name;
		EXPECT_TRUE(same_saved(s, before)) << c.name;
		EXPECT_EQ(s.derived, before.derived) << c.name;
		// Not even the presave callback ran: the payload has to be read in full before the machine
		// is touched.
		EXPECT_TRUE(trace.empty()) << c.name;
	}
}

TEST_F(state_fixture, FailedSaveKeepsThePreviousFile)
{
	// The system without save support is needed here, since the late entry below would be fatal on
	// one that declares it.
	running_machine *machine = make_machine(&driver_plain);
	uint32_t value = 0x01020304;
	state_register_entry(machine, "sys", nullptr, 0, "value", &value, 4, 1, __FILE__, __LINE__);
	state_set_registration_allowed(machine, 0);
	ASSERT_EQ(save(machine, "keep.sta"), STATERR_NONE);
	const std::string before = read_file(path("keep.sta"));

	// refused by the state layer: the temporary goes, the old file stays
	state_register_entry(machine, "sys", nullptr, 0, "late", &value, 4, 1, __FILE__, __LINE__);
	EXPECT_EQ(save(machine, "keep.sta"), STATERR_ILLEGAL_REGISTRATIONS);
	EXPECT_EQ(read_file(path("keep.sta")), before);
	EXPECT_EQ(names(dir), std::set<std::string>{ "keep.sta" });

	// the temporary cannot be created: the open's error comes back
	write_file(path("blocker"), "x");
	file_error err;
	// A plain file stands where the path needs a directory, so the open fails. The caller gets
	// both the general write error and, through err, the reason from the file layer.
	EXPECT_EQ(state_save_file(machine, "state_directory", "blocker\\keep.sta", &err), STATERR_WRITE_ERROR);
	EXPECT_NE(err, FILERR_NONE);
	EXPECT_EQ(read_file(path("keep.sta")), before);
}

} // namespace
