// programrun.h - a program run as a user runs it from a terminal, headless:
// in a scratch directory, with SDL's dummy audio driver, the video driver
// the setup asks for and no display; its output (standard output and error
// together) comes through a pipe, which a file-size limit does not cut.
#pragma once

#include "tempdir.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct run_result
{
	int         status = -1;   // exit code, or -1 when the program did not exit
	int         signal = 0;    // the signal that ended it
	std::string output;        // standard output and error
};

struct run_setup
{
	rlim_t      file_size_limit = RLIM_INFINITY;
	const char *environment = nullptr;   // more NAME=value, separated by spaces
	const char *videodriver = "dummy";   // SDL's video driver; null: none asked for
};

// The program at path run in dir; the arguments are separated by spaces.
inline run_result run_program_at(const char *path, const temp_dir &dir, const std::string &args,
                                 const run_setup &setup = {})
{
	std::vector<std::string> words{ path };
	std::istringstream in(args);
	for (std::string word; in >> word;)
		words.push_back(word);
	std::vector<char *> argv;
	for (std::string &w : words)
		argv.push_back(&w[0]);
	argv.push_back(nullptr);

	run_result r;
	int fds[2];
	if (pipe(fds) != 0)
		return r;
	const pid_t child = fork();
	if (child == 0)
	{
		dup2(fds[1], 1);
		dup2(fds[1], 2);
		close(fds[0]);
		close(fds[1]);
		const int null = open("/dev/null", O_RDONLY);
		dup2(null, 0);
		unsetenv("DISPLAY");
		unsetenv("WAYLAND_DISPLAY");
		if (setup.videodriver != nullptr)
			setenv("SDL_VIDEODRIVER", setup.videodriver, 1);
		else
			unsetenv("SDL_VIDEODRIVER");
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		if (setup.environment != nullptr)
		{
			std::istringstream names(setup.environment);
			for (std::string entry; names >> entry;)
				putenv(strdup(entry.c_str()));
		}
		const struct rlimit limit = { setup.file_size_limit, setup.file_size_limit };
		if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
			_exit(127);
		execv(argv[0], argv.data());
		_exit(127);
	}
	close(fds[1]);
	char buffer[4096];
	for (ssize_t got; (got = read(fds[0], buffer, sizeof(buffer))) > 0;)
		r.output.append(buffer, size_t(got));
	close(fds[0]);
	int status = 0;
	if (child > 0 && waitpid(child, &status, 0) == child)
	{
		r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	}
	return r;
}
