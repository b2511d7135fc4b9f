// sysrun.cpp - the system runner's run and command line.
#include "sysrun.h"

#include "drux/druxhooks.h"
#include "drux/image.h"
#include "emu/corehooks.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "logwindow.h"
#include "testmachine.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// The system's media options, long and brief ("cartridge", "cart"), by the
// name of the option they set.
std::map<std::string, std::string> media_options(const game_driver *driver)
{
	// Keys and values are string copies, so the map stays valid after the configuration is freed
	// below.
	std::map<std::string, std::string> names;
	machine_config *config = machine_config_build(driver->machine_config);
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device_config(device))
			continue;
		const image_device_info info = image_device_getinfo_from_config(config, device);
		names[info.instance_name] = info.instance_name;
		names[info.brief_instance_name] = info.instance_name;
	}
	// the first of numbered slots also answers its plain name (-cart for cart1)
	std::map<std::string, std::string> plain;
	// cart1 also gives cart, but cart11 gives nothing because a digit stands before its final 1,
	// and a name that is just 1 is left alone.
	for (const auto &n : names)
		if (n.first.size() > 1 && n.first.back() == '1' && !std::isdigit(static_cast<unsigned char>(n.first[n.first.size() - 2])))
			plain[n.first.substr(0, n.first.size() - 1)] = n.second;
	// insert keeps entries that already exist, so a device whose real name is cart is not
	// displaced by the short form of cart1.
	names.insert(plain.begin(), plain.end());
	global_pool_free_object(config);
	return names;
}

// A bare name such as data means the first CPU; sub.io is split at the first dot into the tag sub
// and the space io. An unknown tag or space name gives null, which the callers turn into an error
// message.
address_space *find_space(test_machine &machine, const std::string &name)
{
	std::string space = name;
	running_device *cpu = machine->firstcpu;
	const size_t dot = name.find('.');
	if (dot != std::string::npos)
	{
		cpu = machine.device(name.substr(0, dot).c_str());
		space = name.substr(dot + 1);
	}
	const int number = space == "program" ? ADDRESS_SPACE_PROGRAM
	                 : space == "data"    ? ADDRESS_SPACE_DATA
	                 : space == "io"      ? ADDRESS_SPACE_IO
	                                      : -1;
	if (cpu == nullptr || number < 0)
		return nullptr;
	return device_get_space(cpu, number);
}

// -out: a write handler at the address that keeps each byte and hands the
// write on to what was mapped there before (one tap a process). On a wider
// bus the tap holds the bus word around the address and keeps the byte of
// its lane when a write covers it.
struct out_tap
{
	romrun_serial_port *port = nullptr;
	// The write-table entry that served the address before the tap; writes are handed on through
	// it.
	size_t              entry = 0;
	offs_t              word = 0;    // byte address of the bus word
	int                 shift = 0;   // the byte's lane within the word
};
// Global because the write handlers are plain functions that get no pointer of their own;
// installing a second tap overwrites this one.
out_tap tap;

// The write goes on through the saved entry, since an ordinary write to the space would land in
// this handler again.
void out_tap_w(address_space *space, offs_t offset, uint8_t data)
{
	tap.port->put(char(data));
	memory_detail::entry_write<uint8_t>(space, tap.entry, memory_address_to_byte(space, offset) & space->bytemask, data,
	                                    0xff);
}

template<class T>
void out_tap_wide_w(address_space *space, offs_t, T data, T mem_mask)
{
	// mem_mask has ones in the lanes being written. For a byte at shift 8 of a 16-bit bus, mask
	// 0xff00 keeps it and 0x00ff does not; the write is passed on in both cases.
	if ((mem_mask >> tap.shift) & 0xff)
		tap.port->put(char(data >> tap.shift));
	memory_detail::entry_write<T>(space, tap.entry, tap.word, data, mem_mask);
}

bool install_out_tap(address_space *space, uint64_t address, romrun_serial_port *port)
{
	const offs_t byte = memory_address_to_byte(space, offs_t(address)) & space->bytemask;
	if (space->dbits == 8)
	{
		// The old entry must be looked up before the handler is installed; afterwards the lookup
		// would find the tap itself and the forwarding would never end.
		tap = { port, memory_detail::lookup(space->write.table, byte), byte, 0 };
		memory_install_handler8(space, offs_t(address), offs_t(address), 0, 0, nullptr, nullptr, out_tap_w,
		                        "sysrun_out", 0);
		return true;
	}
	// The wide handlers are installed at byte addresses, which match the space's own addresses
	// only when ashift is 0.
	if ((space->dbits != 16 && space->dbits != 32) || space->ashift != 0)
		return false;
	const int width = space->dbits / 8;
	// Address 0x1006 on a 32-bit bus gives word 0x1004 and lane 2: shift 16 when little-endian, 8
	// when big-endian.
	const offs_t word = byte & ~offs_t(width - 1);
	const int lane = int(byte - word);
	const int shift = 8 * (space->endianness == ENDIANNESS_BIG ? width - 1 - lane : lane);
	tap = { port, memory_detail::lookup(space->write.table, word), word, shift };
	if (width == 2)
		memory_install_handler16(space, word, word + 1, 0, 0, nullptr, nullptr, out_tap_wide_w<uint16_t>,
		                         "sysrun_out", 0);
	else
		memory_install_handler32(space, word, word + 3, 0, 0, nullptr, nullptr, out_tap_wide_w<uint32_t>,
		                         "sysrun_out", 0);
	return true;
}

// -out stdout: the text the system prints on standard output (the core's
// information channel) kept as -out's bytes are, then printed as before.
class stdout_port : public romrun_serial_port
{
public:
	using romrun_serial_port::romrun_serial_port;
	void keep(const char *text) { m_text += text; }
};

struct stdout_tap
{
	// Set before the callback is put on the channel, as stdout_tap_write uses it without a null
	// check.
	stdout_port *   port = nullptr;
	// The channel's earlier callback and its parameter, called for each text and put back after
	// the run.
	output_callback prev = nullptr;
	void *          prevparam = nullptr;
};
stdout_tap console;

void stdout_tap_write(void *, const char *format, va_list args)
{
	// Formatting uses up a va_list, so it works on a copy and leaves args intact for the previous
	// callback.
	va_list copy;
	va_copy(copy, args);
	char text[4096];
	// The kept text is cut at 4095 characters; a previous callback still formats the whole of it.
	std::vsnprintf(text, sizeof(text), format, copy);
	va_end(copy);
	console.port->keep(text);
	if (console.prev != nullptr)
		console.prev(console.prevparam, format, args);
	else
		std::fputs(text, stdout);
}

// The end of the run after N frames of the first screen, or at a time.
class stop_monitor : public romrun_monitor
{
public:
	stop_monitor(running_machine *machine, running_device *cpu, uint64_t frames, attotime until)
	    : m_machine(machine), m_cpu(cpu), m_frames(frames), m_until(until)
	{
	}
	// This monitor gives no verdict of its own; it stops the run only through ended.
	romrun_verdict check(running_device *, uint64_t) override { return ROMRUN_GOING; }
	bool ended() const override
	{
		// With a frame count of 0, or on a machine without a screen, only the time limit applies.
		if (m_frames != 0 && m_machine->primary_screen != nullptr &&
		    video_screen_get_frame_number(m_machine->primary_screen) >= m_frames)
			return true;
		return attotime_compare(timer_current_time(m_machine), m_until) >= 0;
	}
	uint64_t ended_at() const override { return cpu_cycles_total(m_cpu); }

private:
	running_machine *m_machine;
	running_device * m_cpu;
	uint64_t         m_frames;
	attotime         m_until;
};

const char usage[] = "usage: sysrun SYSTEM [media options] [-rompath DIR] [-bios NAME] [-frames N | -limit SECONDS] "
                     "[-status ADDR[:SPACE]] [-out ADDR[:SPACE] | stdout] [-png FILE] [-wav FILE] [-samplerate HZ]\n";

} // namespace

// c000:io gives address 0xc000 and space io; without a colon the space keeps its default. The
// space name is not checked here but when sysrun_run looks it up. given is set only on success.
bool sysrun_parse_place(const char *runner, const char *option, const char *text, sysrun_place &place)
{
	const char *colon = std::strchr(text, ':');
	const std::string number = colon != nullptr ? std::string(text, colon) : std::string(text);
	char *end = nullptr;
	place.address = std::strtoull(number.c_str(), &end, 16);
	// The empty test is needed because strtoull leaves end at the terminator for an empty string,
	// just as for a fully read number.
	if (number.empty() || *end != 0 || (colon != nullptr && colon[1] == 0))
	{
		std::fprintf(stderr, "%s: bad %s %s (ADDR[:SPACE], ADDR in hex)\n", runner, option, text);
		return false;
	}
	if (colon != nullptr)
		place.space = colon + 1;
	place.given = true;
	return true;
}

bool sysrun_parse_command_line(int argc, char **argv, sysrun_request &request)
{
	if (argc < 2 || argv[1][0] == '-')
	{
		std::fprintf(stderr, "%s", usage);
		return false;
	}
	request.driver = driver_find_by_name(argv[1]);
	if (request.driver == nullptr || request.driver->machine_config == nullptr)
	{
		std::fprintf(stderr, "sysrun: unknown system %s\n", argv[1]);
		return false;
	}
	// Built only once the system is known, since the accepted media names depend on its devices.
	const std::map<std::string, std::string> media = media_options(request.driver);
	bool limit = false;
	for (int i = 2; i < argc; i++)
	{
		const char *option = argv[i];
		// Every option takes a value, so a last option without one is a usage error.
		if (option[0] != '-' || i + 1 >= argc)
		{
			std::fprintf(stderr, "%s", usage);
			return false;
		}
		const char *value = argv[++i];
		const std::string name = option + 1;
		bool ok = true;
		if (name == "rompath" || name == "bios")
			request.options.push_back({ name, value });
		else if (name == "frames")
			ok = romrun_number_option("sysrun", "frames", value, request.frames, 1);
		else if (name == "limit")
		{
			ok = romrun_number_option("sysrun", "limit", value, request.seconds, 1, 1000000, " (emulated seconds)");
			limit = true;
		}
		else if (name == "status")
			ok = sysrun_parse_place("sysrun", "-status", value, request.status);
		else if (name == "out" && std::strcmp(value, "stdout") == 0)
			request.out_stdout = true;
		else if (name == "out")
			ok = sysrun_parse_place("sysrun", "-out", value, request.out);
		else if (name == "png")
			request.png = value;
		else if (name == "wav")
		{
			// These land behind the sound 0 that sysrun_run puts at the head of its option list.
			request.options.push_back({ "sound", "1" });
			request.options.push_back({ "wavwrite", value });
		}
		else if (name == "samplerate")
			request.options.push_back({ name, value });
		else if (media.count(name) != 0)
			request.options.push_back({ media.at(name), value });
		else
		{
			std::fprintf(stderr, "sysrun: unknown option %s for %s\n", option, request.driver->name);
			return false;
		}
		if (!ok)
			return false;
	}
	// without -frames or -limit: 60 emulated seconds (and the environment's
	// default cycles where it gives them)
	if (!limit && request.frames == 0)
	{
		request.seconds = 60;
		request.cycles = romrun_default_limit(0);
	}
	return true;
}

// runner and png are kept as pointers, so their strings must outlive the request. Frames and
// seconds stay 0, leaving the cycle limit as the only one set here.
sysrun_request sysrun_family_request(const char *runner, const romrun_system_args &args, uint64_t status)
{
	sysrun_request request;
	request.runner = runner;
	request.driver = args.driver;
	request.options = { { "rompath", args.rompath }, { "cart", args.path } };
	request.cycles = args.limit;
	request.png = args.png;
	request.status.address = status;
	request.status.given = true;
	return request;
}

// The hooks and the driver list are in place before the body runs, so it can look systems up by
// name.
int sysrun_main(const char *runner, const std::function<int()> &body)
{
	druxhooks_register(&corehooks);
	corehooks_set_driver_list(driver_list);
	return romrun_guard(runner, body);
}

int sysrun_run(const sysrun_request &request)
{
	// the run needs the verdict and the last messages, not every line
	test_machine_set_log_window(test_machine_log_window);
	sys_machine::option_list options = { { "sound", "0" } };
	options.insert(options.end(), request.options.begin(), request.options.end());
	// status and out are declared before the system and so destroyed after it; its callback and
	// the write tap refer to them.
	romrun_cart_status status(offs_t(request.status.address));
	stdout_port out({ "Passed" }, { "Failed" });
	std::string problem;
	emu_timer *slice_end = nullptr;
	running_device *cpu = nullptr;
	// The callback cannot end the run itself, so it records a problem, which is tested once the
	// system is constructed. If both places fail, the -out message replaces the -status one.
	sys_machine system(request.driver, options, [&](test_machine &harness) {
		slice_end = romrun_slice_timer(harness);
		cpu = harness->firstcpu;
		if (request.status.given)
		{
			address_space *space = find_space(harness, request.status.space);
			if (space == nullptr)
				problem = "no space " + request.status.space + " for -status";
			status.set_space(space);
		}
		if (request.out.given)
		{
			address_space *space = find_space(harness, request.out.space);
			if (space == nullptr)
				problem = "no space " + request.out.space + " for -out";
			else if (!install_out_tap(space, request.out.address, &out))
				problem = "-out needs a space with an 8-, 16- or 32-bit data bus";
		}
		if (request.before)
			request.before(harness);
	});
	if (!problem.empty())
	{
		std::fprintf(stderr, "%s: %s\n", request.runner, problem.c_str());
		return 2;
	}
	test_machine &harness = system.harness();
	const attotime until = request.seconds != 0 ? attotime_make(int32_t(request.seconds), 0) : attotime_never;
	stop_monitor stop(harness, cpu, request.frames, until);
	// A copy, because the request is const; the monitors themselves still belong to the front end.
	std::vector<romrun_monitor *> monitors = request.monitors;
	monitors.push_back(&stop);
	if (request.status.given)
		monitors.push_back(&status);
	// One port serves both forms of -out, so bytes and printed text collect in the same place when
	// both are given.
	if (request.out.given || request.out_stdout)
		monitors.push_back(&out);
	if (request.out_stdout)
	{
		console.port = &out;
		machine_set_output_channel(OUTPUT_CHANNEL_INFO, stdout_tap_write, nullptr, &console.prev, &console.prevparam);
	}

	romrun_setup setup = { request.runner, &harness, slice_end, cpu, REG_GENPC };
	// Without a cycle count the setup keeps its own default limit.
	if (request.cycles != 0)
		setup.limit = request.cycles;
	const romrun_outcome outcome = romrun_run(setup, monitors);
	// The channel is restored before returning because the callback writes to out, which is local
	// to this function.
	if (request.out_stdout)
		machine_set_output_channel(OUTPUT_CHANNEL_INFO, console.prev, console.prevparam, nullptr, nullptr);
	// True when the printed output stops in the middle of a line; front-end monitors that are not
	// text monitors have no say in it.
	bool partial = out.partial_line();
	for (romrun_monitor *monitor : request.monitors)
		if (const romrun_text_monitor *text = dynamic_cast<const romrun_text_monitor *>(monitor))
			partial |= text->partial_line();
	if (!status.text().empty())
	{
		// The status text starts on a fresh line and ends with a newline, so the final line needs
		// none unless the request always wants one.
		std::printf("%s%s\n", partial ? "\n" : "", status.text().c_str());
		partial = false;
	}
	// A picture that cannot be written gives a message but leaves the exit code to the run's
	// outcome.
	if (request.png != nullptr && !romrun_save_frame(harness, request.png))
		std::fprintf(stderr, "%s: cannot write %s\n", request.runner, request.png);
	return romrun_report(request.runner, outcome, partial || request.newline_before_final);
}
