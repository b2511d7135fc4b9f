// cmdsession.h - the command set and console on a machine that is already
// built, set up as the debugger's start-up sets them up, and what the
// commands print, read back from the console's ring.
#pragma once

#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"

#include <unistd.h>

#include <climits>
#include <string>

class command_session
{
public:
	// The debugger core's records are made here unless the machine has them.
	explicit command_session(running_machine *machine) : m_machine(machine)
	{
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		machine->debug_flags |= DEBUG_FLAG_ENABLED;
		if (machine->debugcpu_data == nullptr)
			debug_cpu_setup(machine);
		debug_commands_register(machine);
		debug_console_init(machine);
		machine->voxa_data->phase = phase;
		output();
	}

	// Runs a line and returns what it printed.
	std::string run(const std::string &line)
	{
		debug_console_execute(m_machine, line.c_str(), false);
		return output();
	}

	// The lines printed since the last call, each with its line end; the
	// unfinished line is left for the next call.
	std::string output()
	{
		const text_ring *ring = debug_console_text_ring();
		if (ring == nullptr)
			return "<no console>";
		const int count = text_ring_line_count(ring);
		const uint32_t last = text_ring_seqnum_of_index(ring, count - 1);
		std::string text;
		for (uint32_t seq = m_next; seq != last; seq++)
			if (const char *line = text_ring_line_by_seqnum(ring, seq))
				text += std::string(line) + "\n";
		m_next = last;
		return text;
	}

private:
	running_machine *m_machine;
	uint32_t         m_next = 0;
};

// Runs the test in a directory of its own, so that relative file names land there.
class scoped_cwd
{
public:
	explicit scoped_cwd(const std::string &dir)
	{
		if (getcwd(m_old, sizeof(m_old)) == nullptr)
			m_old[0] = 0;
		m_ok = chdir(dir.c_str()) == 0;
	}
	~scoped_cwd()
	{
		if (m_old[0] != 0 && chdir(m_old) != 0)
			m_ok = false;
	}
	bool ok() const { return m_ok; }

private:
	char m_old[PATH_MAX];
	bool m_ok;
};
