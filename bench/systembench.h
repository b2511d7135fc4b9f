// systembench.h - the shape of every system's speed benchmark: the system
// as the program runs it,
//
//   drux SYSTEM [media and ROM path] -nothrottle -video none -nosound -seconds_to_run N
//
// against a bare loop of the system's main CPU for the same emulated time
// (on the CPU's runner, or on a test machine of the CPU alone), the two
// alternating for three rounds, the fastest of each counting (the host's own
// speed moves between runs). A bench describes each system in a
// systembench_row and calls systembench_run, which prints
//
//   fastest of 3 alternating rounds each
//   [NAME: ]<the program's "Average speed" line>
//   [NAME: ]<bare label>: P%               (rows with a baseline)
//   [NAME: ]system / bare CPU: R
//   [NAME: ]system / goal (G%): Q
//   [NAME: ]goal: G/100 times real time
//
// and returns false when a run printed no figure. systembench_sysrun_cost
// times the system runner, `sysrun SYSTEM [media] -limit N`, against the
// program on the same media for the same emulated time (goal: at most 5 %
// more).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

// The shortest run a bench accepts. The program prints its "Average speed"
// line only when 5 emulated seconds count toward it, and it counts neither
// its first four speed checks (a quarter second each, so that the first
// second settles) nor the part of a check that the end of the run cuts
// short: a run of 6 seconds counts about 4.7.
constexpr int SYSTEMBENCH_MIN_SECONDS = 7;

inline void bench_write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// size bytes of bytes from start, 0xFF past their end (one ROM file of an
// image split over several).
inline std::vector<uint8_t> bench_slice(const std::vector<uint8_t> &bytes, size_t start, size_t size)
{
	std::vector<uint8_t> out(size, 0xff);
	for (size_t i = 0; i < size && start + i < bytes.size(); i++)
		out[i] = bytes[start + i];
	return out;
}

// The last line of the command's output that holds the text (printing the
// command first).
inline std::string bench_run_for_line(const std::string &command, const char *text)
{
	std::printf("%s\n", command.c_str());
	FILE *pipe = popen((command + " 2>&1").c_str(), "r");
	std::string found;
	char buffer[512];
	while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		if (std::strstr(buffer, text) != nullptr)
			found = buffer;
	if (pipe != nullptr)
		pclose(pipe);
	return found;
}

// Whether the program's driver list holds the system (`drux -listfull`).
inline bool systembench_has_system(const char *system)
{
	const std::string command = "'" DRUX_PROGRAM "' -listfull " + std::string(system) + " 2>/dev/null";
	FILE *pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return false;
	char line[256];
	bool found = false;
	const size_t n = std::strlen(system);
	while (std::fgets(line, sizeof(line), pipe) != nullptr)
		found = found || (std::strncmp(line, system, n) == 0 && (line[n] == ' ' || line[n] == '\t'));
	pclose(pipe);
	return found;
}

// Writes, in dir/<system>, a file of zeros for every file of the system's
// ROM set (as `drux -listroms` lists them) that is not there yet, so that a
// bench gives only the files its program needs.
inline void bench_fill_rom_set(const std::string &dir, const std::string &system)
{
	FILE *pipe = popen(("'" DRUX_PROGRAM "' -listroms " + system + " 2>/dev/null").c_str(), "r");
	char buffer[512];
	while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
	{
		// "NAME SIZE [HASHES]", where the name may hold spaces: the size is
		// the last word before the hashes.
		std::string line(buffer);
		if (line.find("NO GOOD DUMP KNOWN") != std::string::npos)
			continue;
		const size_t hash = line.find('(');
		line = line.substr(0, hash == std::string::npos ? line.size() : line.rfind(' ', hash));
		line.erase(line.find_last_not_of(" \t\r\n") + 1);
		if (line.size() >= 4 && line.compare(line.size() - 4, 4, " BAD") == 0)
			line.resize(line.size() - 4);
		const size_t gap = line.find_last_of(' ');
		if (gap == std::string::npos || line.find_first_not_of("0123456789", gap + 1) != std::string::npos)
			continue;
		const unsigned long length = std::strtoul(line.c_str() + gap + 1, nullptr, 10);
		const std::string name = line.substr(0, line.find_last_not_of(' ', gap) + 1);
		if (name.empty() || length == 0 || length > (64ul << 20))
			continue;
		const std::string path = dir + "/" + system + "/" + name;
		if (access(path.c_str(), F_OK) != 0)
			bench_write_file(path, std::vector<uint8_t>(length));
	}
	if (pipe != nullptr)
		pclose(pipe);
}

// A CPU runner's speed (its final line ends "...: M emulated MHz") as
// percent of a CPU of clock_mhz; -1 when it printed none.
inline double systembench_runner_percent(const std::string &command, double clock_mhz)
{
	const std::string line = bench_run_for_line(command, "emulated MHz");
	if (line.empty())
		return -1;
	const std::string head = line.substr(0, line.find(" emulated MHz"));
	return 100.0 * std::atof(head.c_str() + head.rfind(' ') + 1) / clock_mhz;
}

// The 68000-family runner's plain loop at 0x400 (vectors at 0): SUBQ.L and
// a taken BNE.S (18 cycles a turn on the 68000) for the seconds at the
// clock; then "pass".
inline std::string systembench_m68000_loop(int seconds, double clock_mhz, int cycles_per_turn = 18)
{
	const uint64_t turns = uint64_t(seconds * clock_mhz * 1e6 / cycles_per_turn);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

// The 8080 and Z80 systems' plain loop at org (8080 instructions in Z80
// notation): loads, stores and arithmetic with a jump back.
inline std::string systembench_z80_loop(unsigned org)
{
	return "\torg " + std::to_string(org) + "\n" + R"(loop:	inc b
	inc c
	ld a,(4000h)
	add a,b
	ld (4000h),a
	dec d
	ld hl,4001h
	inc (hl)
	jp loop
)";
}

struct systembench_row
{
	std::string name;         // put before each figure; empty for a bench of one system
	std::string dir;          // where the program runs (the ROM path and media are relative to it)
	std::string system;       // the system's name
	std::string options;      // its media and ROM path options
	std::string bare_label;   // what the baseline is ("bare Z80 on the same ROM")
	// The baseline's emulated seconds per wall second for the emulated
	// seconds given, in percent; negative when it failed. Empty: no
	// baseline, the row prints the system's figure alone.
	std::function<double(int)> bare;
	double goal_percent;      // the system's goal, in percent of real time
};

// The system's command line for the emulated seconds.
inline std::string systembench_command(const systembench_row &row, int seconds)
{
	return "cd '" + row.dir + "' && '" DRUX_PROGRAM "' " + row.system + (row.options.empty() ? "" : " ") + row.options +
	       " -nothrottle -video none -nosound -seconds_to_run " + std::to_string(seconds);
}

// The rounds and the figures of one row.
inline bool systembench_run(const systembench_row &row, int seconds, int rounds = 3)
{
	std::string speed;
	double system_percent = 0, bare_percent = 0;
	for (int round = 0; round < rounds; round++)
	{
		const std::string line = bench_run_for_line(systembench_command(row, seconds), "Average speed:");
		const double bare = row.bare ? row.bare(seconds) : 0;
		if (line.empty() || bare < 0)
		{
			std::fprintf(stderr, "bench: the %s run printed no speed\n", row.system.c_str());
			return false;
		}
		const double percent = std::atof(std::strstr(line.c_str(), "Average speed:") + std::strlen("Average speed:"));
		if (percent > system_percent)
		{
			system_percent = percent;
			speed = line;
		}
		bare_percent = std::max(bare_percent, bare);
	}
	const std::string name = row.name.empty() ? std::string() : row.name + ": ";
	std::printf("fastest of %d alternating rounds each\n", rounds);
	std::printf("%s%s", name.c_str(), speed.c_str());
	if (row.bare)
	{
		std::printf("%s%s: %.2f%%\n", name.c_str(), row.bare_label.c_str(), bare_percent);
		std::printf("%ssystem / bare CPU: %.3f\n", name.c_str(), system_percent / bare_percent);
	}
	if (row.goal_percent > 0)
	{
		std::printf("%ssystem / goal (%.0f%%): %.2f\n", name.c_str(), row.goal_percent, system_percent / row.goal_percent);
		std::printf("%sgoal: %g times real time\n", name.c_str(), row.goal_percent / 100.0);
	}
	else
		std::printf("%sgoal: none (the system is flagged not working)\n", name.c_str());
	return true;
}

// The main of a bench of rows: `NAME [seconds]` (60 unless given) runs
// each row add_rows adds (given a scratch directory and the seconds) and
// fails when a row printed no figure.
inline int systembench_main(int argc, char **argv, const char *name,
                            const std::function<void(const std::string &, int, std::vector<systembench_row> &)> &add_rows)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::string pattern = std::string("/tmp/") + name + ".XXXXXX";
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(&pattern[0]) == nullptr)
	{
		std::fprintf(stderr, "%s: needs at least 7 seconds (a shorter run prints no average speed)\n", name);
		return 1;
	}
	const std::string base(pattern);
	std::vector<systembench_row> rows;
	add_rows(base, seconds, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}

// The wall seconds a command takes (its output dropped); negative when it
// failed to start.
inline double systembench_wall_seconds(const std::string &command)
{
	const auto start = std::chrono::steady_clock::now();
	const int status = std::system((command + " >/dev/null 2>&1").c_str());
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return status == -1 ? -1 : seconds;
}

#ifdef SYSRUN_PROGRAM
// sysrun's time against the program's on the row's media, fastest of the
// alternating rounds each; false when a run failed.
inline bool systembench_sysrun_cost(const systembench_row &row, int seconds, int rounds = 3)
{
	const std::string sysrun = "cd '" + row.dir + "' && '" SYSRUN_PROGRAM "' " + row.system +
	                           (row.options.empty() ? "" : " ") + row.options + " -limit " + std::to_string(seconds);
	double drux_best = 0, sysrun_best = 0;
	for (int round = 0; round < rounds; round++)
	{
		const double drux = systembench_wall_seconds(systembench_command(row, seconds));
		const double runner = systembench_wall_seconds(sysrun);
		if (drux <= 0 || runner <= 0)
			return false;
		drux_best = round == 0 ? drux : std::min(drux_best, drux);
		sysrun_best = round == 0 ? runner : std::min(sysrun_best, runner);
	}
	const std::string name = row.name.empty() ? std::string() : row.name + ": ";
	std::printf("%s%s\n", name.c_str(), sysrun.c_str());
	std::printf("%sdrux %.3f s, sysrun %.3f s for %d emulated seconds (fastest of %d rounds)\n", name.c_str(), drux_best,
	            sysrun_best, seconds, rounds);
	std::printf("%ssysrun / drux: %.3f (goal at most 1.05)\n", name.c_str(), sysrun_best / drux_best);
	return true;
}
#endif
