// Output notifications to other programs, through the local socket: a
// client program connects, registers, follows the outputs, asks for names
// and unregisters; clients that misbehave or run as another user are cut
// off without stalling the emulation.
#include "osd/windows/winoutput.h"
#include "osd/host/hostoutput.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/* ----- a private runtime directory for the whole program ----- */

// Set before any test runs: every test of this program that starts the OS
// layer opens the output socket, which then stays open in the directory
// that was current at that moment.
struct runtime_dir : ::testing::Environment
{
	temp_dir *dir = nullptr;
	void SetUp() override
	{
		dir = new temp_dir("drux-out");
		setenv("XDG_RUNTIME_DIR", dir->path().c_str(), 1);
	}
	void TearDown() override
	{
		host_output_close();
		delete dir;
		dir = nullptr;
	}
};
::testing::Environment *const runtime_environment = ::testing::AddGlobalTestEnvironment(new runtime_dir);

const std::string &endpoint()
{
	static std::string path = [] {
		char buffer[108];
		return host_output_endpoint_path("VOXAOutput", buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
	}();
	return path;
}

/* ----- a client program's side of the socket ----- */

struct frame
{
	uint32_t    window = 0;
	uint32_t    wparam = 0;
	int32_t     lparam = 0;
	std::string name;
	std::string data;
};

void put32(std::string &out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(char(value >> shift));
}

uint32_t get32(const char *src)
{
	const auto *b = reinterpret_cast<const uint8_t *>(src);
	return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

struct client
{
	int fd = -1;
	std::string in;

	explicit client(const std::string &path)
	{
		fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un addr{};
		addr.sun_family = AF_UNIX;
		std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
		if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
		{
			close(fd);
			fd = -1;
		}
	}
	~client()
	{
		if (fd >= 0)
			close(fd);
	}

	bool send_raw(const std::string &bytes) { return write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }

	bool send(uint32_t window, const std::string &name, uint32_t wparam, int32_t lparam)
	{
		std::string out;
		put32(out, uint32_t(13 + name.size()));
		put32(out, window);
		put32(out, wparam);
		put32(out, uint32_t(lparam));
		out.push_back(char(name.size()));
		out += name;
		return send_raw(out);
	}

	// 1 with a frame, 0 at the end of the stream, -1 when nothing came in time.
	int read(frame &f, int timeout_ms)
	{
		for (;;)
		{
			if (in.size() >= 4 && in.size() - 4 >= get32(in.data()))
			{
				const uint32_t size = get32(in.data());
				const char *p = in.data() + 4;
				f.window = get32(p);
				f.wparam = get32(p + 4);
				f.lparam = int32_t(get32(p + 8));
				const size_t namelen = uint8_t(p[12]);
				f.name.assign(p + 13, namelen);
				f.data.assign(p + 13 + namelen, size - 13 - namelen);
				in.erase(0, 4 + size);
				return 1;
			}
			pollfd pfd = { fd, POLLIN, 0 };
			if (poll(&pfd, 1, timeout_ms) <= 0)
				return -1;
			char buffer[4096];
			const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
			if (got <= 0)
				return 0;
			in.append(buffer, size_t(got));
		}
	}
};

// Runs the emulation side's message processing until the client has a frame.
int pump(client &c, frame &f)
{
	for (int tries = 0; tries < 400; tries++)
	{
		host_output_dispatch();
		const int got = c.read(f, 5);
		if (got >= 0)
			return got;
	}
	return -1;
}

std::string id_block(uint32_t id, const std::string &name)
{
	std::string block;
	put32(block, id);
	block += name;
	block.append(4, '\0');
	return block;
}

/* ----- a machine with the output window ----- */

const machine_config_token bare_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};

const game_driver test_driver = { __FILE__, "0", "testsys", "Test", "2024", "Test", bare_config, nullptr, nullptr, nullptr, nullptr, 0 };

struct winoutput_fixture : ::testing::Test
{
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;

	void start()
	{
		ASSERT_FALSE(endpoint().empty());
		tm = std::make_unique<test_machine>(&test_driver);
		machine = *tm;
		output_init(machine);
		win_output_init(machine);
		machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	}
	void stop()
	{
		tm.reset();
		machine = nullptr;
	}
	void SetUp() override { start(); }
	void TearDown() override { stop(); }

	// A connected client and the output window its start message named.
	uint32_t connect(client &c)
	{
		frame f;
		EXPECT_GE(c.fd, 0);
		EXPECT_EQ(pump(c, f), 1);
		EXPECT_EQ(f.name, "VOXAOutputStart");
		EXPECT_EQ(f.window, 0xffffu);
		return f.wparam;
	}
};

TEST_F(winoutput_fixture, EndpointIsPrivateToTheUser)
{
	struct stat st;
	ASSERT_EQ(lstat(endpoint().c_str(), &st), 0);
	EXPECT_TRUE(S_ISSOCK(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0600u);

	// without a runtime directory: a private one under /tmp
	const std::string saved = std::getenv("XDG_RUNTIME_DIR");
	const std::string fallback = "/tmp/drux-" + std::to_string(geteuid());
	const bool existed = access(fallback.c_str(), F_OK) == 0;
	unsetenv("XDG_RUNTIME_DIR");
	char buffer[108];
	const bool ok = host_output_endpoint_path("VOXAOutput", buffer, sizeof(buffer));
	setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
	ASSERT_TRUE(ok);
	EXPECT_EQ(std::string(buffer), fallback + "/VOXAOutput");
	ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0700u);
	EXPECT_EQ(st.st_uid, geteuid());
	if (!existed)
		rmdir(fallback.c_str());
}

// A client program on its own thread follows the machine through its life
// while the emulation thread stores outputs and processes messages.
TEST_F(winoutput_fixture, ClientFollowsOutputs)
{
	output_store_value("lamp0", 1);
	output_store_value("led", 5);

	std::atomic<int> stage{ 0 };
	std::vector<std::string> errors;
	std::map<std::string, uint32_t> ids;

	std::thread program([&] {
		client c(endpoint());
		frame f;
		auto fail = [&](const std::string &what) { errors.push_back(what + " (stage " + std::to_string(stage) + ")"); };
		auto next = [&](frame &out) { return c.read(out, 2000) == 1; };
		auto wait_for = [&](int s) {
			for (int i = 0; i < 2000 && stage.load() != s; i++)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			return stage.load() == s;
		};
		// the answers to one request: what came before the result, and the result
		auto request = [&](uint32_t window, const char *name, uint32_t wparam, int32_t lparam,
		                   std::vector<frame> &before) -> int32_t {
			before.clear();
			if (!c.send(window, name, wparam, lparam))
				return -100;
			frame r;
			while (next(r))
			{
				if (r.name == "result")
					return r.lparam;
				before.push_back(r);
			}
			return -200;
		};

		if (c.fd < 0 || !next(f) || f.name != "VOXAOutputStart" || f.window != 0xffff)
			return fail("no start message");
		const uint32_t outwin = f.wparam;
		std::vector<frame> got;

		// registering replays every output once
		if (request(outwin, "VOXAOutputRegister", 0x1234, 77, got) != 0)
			return fail("first registration");
		std::map<uint32_t, int32_t> values;
		for (const frame &u : got)
		{
			if (u.name != "VOXAOutputUpdateState" || u.window != 0x1234 || values.count(u.wparam))
				return fail("bad replay " + u.name);
			values[u.wparam] = u.lparam;
		}
		if (values.size() != 2)
			return fail("replay count");
		// learn the names behind the identifiers
		for (const auto &v : values)
		{
			std::vector<frame> answer;
			if (request(outwin, "VOXAOutputGetIDString", 0x1234, int32_t(v.first), answer) != 0 || answer.size() != 1)
				return fail("id request");
			const frame &a = answer[0];
			if (a.name != "WM_COPYDATA" || a.lparam != 1 || a.wparam != outwin || a.window != 0x1234 ||
			    a.data.size() < 8 || a.data != id_block(v.first, a.data.substr(4, a.data.size() - 8)))
				return fail("answer block");
			ids[a.data.substr(4, a.data.size() - 8)] = v.first;
		}
		if (ids.size() != 2 || values[ids["lamp0"]] != 1 || values[ids["led"]] != 5)
			return fail("replayed values");

		// changes arrive as they happen; unchanged stores send nothing
		stage = 1;
		if (!wait_for(2))
			return fail("emulation stalled");
		frame u1, u2;
		if (!next(u1) || !next(u2))
			return fail("no updates");
		if (u1.name != "VOXAOutputUpdateState" || u1.wparam != ids["lamp0"] || u1.lparam != 0 ||
		    u2.name != "VOXAOutputUpdateState" || u2.wparam != ids["lamp0"] + 2 || u2.lparam != 9)
			return fail("updates");
		ids["digit3"] = u2.wparam;

		// the system's name, and an identifier nobody has
		std::vector<frame> answer;
		if (request(outwin, "VOXAOutputGetIDString", 0x1234, 0, answer) != 0 || answer.size() != 1 ||
		    answer[0].data != id_block(0, "testsys"))
			return fail("system name");
		if (request(outwin, "VOXAOutputGetIDString", 0x1234, 4, answer) != 0 || answer.size() != 1 ||
		    answer[0].data != id_block(4, ""))
			return fail("unknown identifier");

		// the same identifier from a new window: one entry, everything again
		if (request(outwin, "VOXAOutputRegister", 0x5678, 77, got) != 1 || got.size() != 3)
			return fail("second registration");
		for (const frame &r : got)
			if (r.window != 0x5678)
				return fail("replay to the old window");

		if (request(outwin, "VOXAOutputUnregister", 0, 77, got) != 0 || !got.empty())
			return fail("unregister");
		if (request(outwin, "VOXAOutputUnregister", 0, 77, got) != 1 || request(outwin, "NoSuchMessage", 0, 0, got) != 0)
			return fail("unregister unknown");

		// unregistered: changes reach nobody
		stage = 3;
		if (!wait_for(4))
			return fail("emulation stalled");
		if (request(outwin, "VOXAOutputGetIDString", 0x1234, int32_t(ids["digit3"]), answer) != 0 ||
		    answer.size() != 1 || answer[0].name != "WM_COPYDATA")
			return fail("update after unregistering");

		// the machine ends: stop, and its window answers nothing more
		stage = 5;
		if (!next(f) || f.name != "VOXAOutputStop" || f.window != 0xffff || f.wparam != outwin)
			return fail("no stop message");
		if (request(outwin, "VOXAOutputGetIDString", 0x1234, 0, answer) != 0 || !answer.empty())
			return fail("ended window answered");
		stage = 6;
	});

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (stage.load() != 6 && std::chrono::steady_clock::now() < deadline && errors.empty())
	{
		host_output_dispatch();
		if (stage.load() == 1)
		{
			output_store_value("lamp0", 0);
			output_store_value("led", 5);
			output_store_value("digit3", 9);
			stage = 2;
		}
		else if (stage.load() == 3)
		{
			output_store_value("digit3", 10);
			stage = 4;
		}
		else if (stage.load() == 5 && machine != nullptr)
			stop();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	program.join();
	EXPECT_TRUE(errors.empty()) << errors.front();
	EXPECT_EQ(stage.load(), 6);
}

TEST_F(winoutput_fixture, NextMachineIsAnnouncedToConnectedClients)
{
	client c(endpoint());
	const uint32_t first = connect(c);
	stop();
	frame f;
	ASSERT_EQ(pump(c, f), 1);
	EXPECT_EQ(f.name, "VOXAOutputStop");
	start();
	ASSERT_EQ(pump(c, f), 1);
	EXPECT_EQ(f.name, "VOXAOutputStart");
	EXPECT_NE(f.wparam, first);
}

TEST_F(winoutput_fixture, ClientThatStopsReadingIsDropped)
{
	client c(endpoint());
	const uint32_t outwin = connect(c);
	ASSERT_TRUE(c.send(outwin, "VOXAOutputRegister", 1, 1));
	host_output_dispatch();

	// far more than the socket and the backlog hold; none of it may block
	const int stores = 50000;
	for (int i = 0; i < stores; i++)
		output_store_value("lamp", i);

	int frames = 0;
	frame f;
	int got;
	while ((got = c.read(f, 2000)) == 1)
		frames++;
	EXPECT_EQ(got, 0);   // the connection was closed
	EXPECT_LT(frames, stores);

	// others can still connect
	client again(endpoint());
	connect(again);
}

TEST_F(winoutput_fixture, MalformedFramesEndTheConnection)
{
	const struct
	{
		const char *what;
		std::string bytes;
	} cases[] = {
		{ "oversized", std::string("\x00\x00\x01\x00", 4) + std::string(64, 'x') },
		{ "too short", std::string("\x05\x00\x00\x00xxxxx", 9) },
		{ "empty name", std::string("\x0d\x00\x00\x00", 4) + std::string(13, '\0') },
		{ "name past the end", std::string("\x0e\x00\x00\x00", 4) + std::string(12, '\0') + "\x09x" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		client bad(endpoint());
		connect(bad);
		ASSERT_TRUE(bad.send_raw(c.bytes));
		frame f;
		EXPECT_EQ(pump(bad, f), 0);
	}
}

TEST_F(winoutput_fixture, OtherUsersAreRefused)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root to connect as another user";
	const passwd *nobody = getpwnam("nobody");
	if (nobody == nullptr)
		GTEST_SKIP() << "no user 'nobody'";

	// let the other user reach the socket, so that only the peer check stands
	const std::string dir = std::getenv("XDG_RUNTIME_DIR");
	ASSERT_EQ(chmod(dir.c_str(), 0711), 0);
	ASSERT_EQ(chmod(endpoint().c_str(), 0666), 0);

	const std::string path = endpoint();
	const pid_t pid = fork();
	if (pid == 0)
	{
		if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
			_exit(2);
		client c(path);
		if (c.fd < 0)
			_exit(3);
		frame f;
		_exit(c.read(f, 5000) == 0 ? 0 : 1);   // closed without a word
	}
	ASSERT_GT(pid, 0);
	int status = -1;
	for (int i = 0; i < 5000 && waitpid(pid, &status, WNOHANG) == 0; i++)
	{
		host_output_dispatch();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	chmod(endpoint().c_str(), 0600);
	chmod(dir.c_str(), 0700);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
