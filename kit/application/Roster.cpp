// SPDX-License-Identifier: MIT
#include "Roster.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <ProgramLauncher.h>

namespace {

// One way of starting a desktop program: a fixed argv whose first word is looked up on PATH.
struct Command {
	std::array<const char*, 2> words;
};

constexpr Command kDisplaySettings[] = {
	{{"gnome-control-center", "display"}},
	{{"systemsettings", "kcm_kscreen"}},
	{{"xfce4-display-settings", nullptr}},
	{{"lxqt-config-monitor", nullptr}},
	{{"arandr", nullptr}},
};

constexpr Command kSoundSettings[] = {
	{{"gnome-control-center", "sound"}},
	{{"pavucontrol", nullptr}},
	{{"pavucontrol-qt", nullptr}},
	{{"xfce4-mixer", nullptr}},
};

// The platform's preference applications stand for whichever desktop's settings are here.
struct Application {
	const char* signature;
	std::span<const Command> commands;
};

constexpr Application kApplications[] = {
	{"application/x-vnd.Be-SCRN", kDisplaySettings},
	{"application/x-vnd.Be.MediaPrefs", kSoundSettings},
};

std::span<const Command> CommandsFor(const char* signature)
{
	for (const Application& application : kApplications) {
		if (std::strcmp(application.signature, signature) == 0)
			return application.commands;
	}
	return {};
}

std::vector<std::string> ArgumentsOf(const Command& command)
{
	std::vector<std::string> arguments;
	for (const char* word : command.words) {
		if (word != nullptr)
			arguments.emplace_back(word);
	}
	return arguments;
}

// The program started for each signature, while it runs. Never destroyed: the threads that
// wait for the programs may outlive the static objects.
struct RunningPrograms {
	std::mutex lock;
	std::map<std::string, team_id, std::less<>> teams;
};

RunningPrograms& Running()
{
	static RunningPrograms* running = new RunningPrograms;
	return *running;
}

void Ended(const std::string& signature, team_id team)
{
	RunningPrograms& running = Running();
	std::lock_guard<std::mutex> lock(running.lock);
	auto found = running.teams.find(signature);
	if (found != running.teams.end() && found->second == team)
		running.teams.erase(found);
}

BRoster sRoster;

}  // namespace

BRoster* be_roster = &sRoster;

status_t BRoster::Launch(const char* signature, BMessage*, team_id* team) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	const std::span<const Command> commands = CommandsFor(signature);
	if (commands.empty())
		return B_NAME_NOT_FOUND;
	// Held while starting, so that two presses at once cannot both start a copy.
	RunningPrograms& running = Running();
	std::lock_guard<std::mutex> lock(running.lock);
	if (auto found = running.teams.find(signature); found != running.teams.end()) {
		if (team != nullptr)
			*team = found->second;
		return B_ALREADY_RUNNING;
	}
	status_t result = B_ENTRY_NOT_FOUND;
	for (const Command& command : commands) {
		const std::string path = kit::ProgramLauncher::FindOnPath(command.words[0]);
		if (path.empty())
			continue;
		team_id started = -1;
		result = kit::ProgramLauncher::Start(path, ArgumentsOf(command), &started,
			[name = std::string(signature)](team_id ended) { Ended(name, ended); });
		if (result == B_OK) {
			running.teams[signature] = started;
			if (team != nullptr)
				*team = started;
			return B_OK;
		}
	}
	return result;
}
