// singlestep.cpp - reading the suites with nlohmann's JSON library and
// comparing a core's step with each case.
#include "singlestep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using json = nlohmann::json;

// Caps only the messages kept in the report: with 25 failing cases, failed reaches 25 while
// failures holds the first 10.
constexpr size_t MAX_FAILURES = 10;

std::string hex(uint64_t value)
{
	char text[24];
	std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(value));
	return text;
}

bool ignored(const singlestep_cpu &cpu, const std::string &key)
{
	return std::find(cpu.ignored.begin(), cpu.ignored.end(), key) != cpu.ignored.end();
}

// Loads registers and RAM; an unknown register is an error of the case.
bool load_state(singlestep_cpu &cpu, const json &state, std::string &error)
{
	for (const auto &item : state.items())
	{
		if (item.key() == "ram")
		{
			// Each cell is an [address, value] pair. A shorter or mistyped one throws a json
			// exception, which singlestep_run turns into a failure of that case.
			for (const json &cell : item.value())
				cpu.poke(cell.at(0).get<uint32_t>(), cell.at(1).get<uint8_t>());
			continue;
		}
		// The "ram" key is taken before this test, so listing it as ignored has no effect here or
		// in compare_state.
		if (ignored(cpu, item.key()))
			continue;
		if (!cpu.set_reg(item.key(), item.value().get<uint64_t>()))
		{
			error = "no register \"" + item.key() + "\"";
			return false;
		}
	}
	return true;
}

// The differences between the machine and the expected state.
std::string compare_state(singlestep_cpu &cpu, const json &state)
{
	std::string diff;
	// Only what the expected state lists is compared. A register or RAM byte that changed without
	// being listed goes unnoticed.
	for (const auto &item : state.items())
	{
		if (item.key() == "ram")
		{
			for (const json &cell : item.value())
			{
				const uint32_t address = cell.at(0).get<uint32_t>();
				const uint8_t want = cell.at(1).get<uint8_t>();
				const uint8_t got = cpu.peek(address);
				if (got != want)
					diff += " ram[" + hex(address) + "]=" + hex(got) + " (want " + hex(want) + ")";
			}
			continue;
		}
		if (ignored(cpu, item.key()))
			continue;
		uint64_t got = 0;
		const uint64_t want = item.value().get<uint64_t>();
		if (!cpu.get_reg(item.key(), got))
			diff += " no register " + item.key();
		else if (got != want)
			diff += " " + item.key() + "=" + hex(got) + " (want " + hex(want) + ")";
	}
	return diff;
}

std::string compare_accesses(singlestep_cpu &cpu, const json &cycles)
{
	// A core without an access log skips the bus comparison; its cycle count is still checked by
	// the caller.
	if (!cpu.accesses)
		return "";
	std::vector<singlestep_access> want;
	for (const json &cycle : cycles)
	{
		// [address, value, kind]: a value of null is a cycle without a transfer
		if (!cycle.is_array() || cycle.size() < 3 || cycle.at(1).is_null())
			continue;
		const std::string kind = cycle.at(2).get<std::string>();
		// The letter may stand anywhere in the kind: [4096, 18, "-w-"] becomes a write of 12 hex
		// at 1000 hex. A kind with both letters counts as a write, one with neither is dropped.
		const bool write = kind.find('w') != std::string::npos;
		const bool read = kind.find('r') != std::string::npos;
		if (!write && !read)
			continue;
		want.push_back({ cycle.at(0).get<uint32_t>(), cycle.at(1).get<uint32_t>(), write });
	}
	const std::vector<singlestep_access> got = cpu.accesses();
	// Equal sizes are settled first, since the loop below indexes both lists with one counter. It
	// reports only the first access that differs.
	if (got.size() != want.size())
		return " " + std::to_string(got.size()) + " bus accesses (want " + std::to_string(want.size()) + ")";
	for (size_t i = 0; i < got.size(); i++)
		if (got[i].address != want[i].address || got[i].value != want[i].value || got[i].write != want[i].write)
			return " access " + std::to_string(i) + ": " + (got[i].write ? "write " : "read ") + hex(got[i].address) +
			       "=" + hex(got[i].value) + " (want " + (want[i].write ? "write " : "read ") + hex(want[i].address) +
			       "=" + hex(want[i].value) + ")";
	return "";
}

}

// The error field is for text that is no suite at all; wrong or malformed cases are counted in
// failed. An empty array gives neither, so a caller has to look at cases to know that something
// ran.
singlestep_report singlestep_run(const std::string &text, singlestep_cpu &cpu, size_t limit)
{
	singlestep_report report;
	json suite;
	try
	{
		suite = json::parse(text);
	}
	catch (const json::exception &e)
	{
		report.error = std::string("not a JSON suite: ") + e.what();
		return report;
	}
	if (!suite.is_array())
	{
		report.error = "not a JSON suite: the top level is not an array";
		return report;
	}
	for (const json &test : suite)
	{
		// A limit of 0 runs the whole suite. The test comes before the count goes up, so a limit
		// of 3 runs exactly three cases.
		if (limit != 0 && size_t(report.cases) >= limit)
			break;
		report.cases++;
		std::string name = "case " + std::to_string(report.cases);
		std::string diff;
		// Caught per case, so one malformed entry fails alone and the loop goes on to the next.
		try
		{
			if (test.contains("name"))
				name = test.at("name").get<std::string>();
			std::string error;
			if (!load_state(cpu, test.at("initial"), error))
				diff = " " + error;
			else
			{
				const int cycles = cpu.step();
				diff = compare_state(cpu, test.at("final"));
				if (test.contains("cycles"))
				{
					const json &expected = test.at("cycles");
					// Every entry counts as a cycle, even those compare_accesses drops: four
					// entries, one with a null value, want 4 cycles but at most 3 accesses.
					if (cycles != int(expected.size()))
						diff += " " + std::to_string(cycles) + " cycles (want " + std::to_string(expected.size()) + ")";
					diff += compare_accesses(cpu, expected);
				}
			}
		}
		catch (const json::exception &e)
		{
			// Replaces any differences gathered before the exception.
			diff = std::string(" malformed case: ") + e.what();
		}
		if (!diff.empty())
		{
			report.failed++;
			if (report.failures.size() < MAX_FAILURES)
				report.failures.push_back(name + ":" + diff);
		}
	}
	return report;
}

singlestep_report singlestep_run_file(const std::string &path, singlestep_cpu &cpu, size_t limit)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
	{
		singlestep_report report;
		report.error = "cannot read " + path;
		return report;
	}
	std::stringstream text;
	text << file.rdbuf();
	return singlestep_run(text.str(), cpu, limit);
}
