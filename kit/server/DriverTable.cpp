// SPDX-License-Identifier: MIT
#include "DriverTable.h"

#include <mutex>
#include <vector>

#include <Display.h>

namespace kit {

namespace {

struct Table {
	std::mutex lock;
	std::vector<DisplayDriver> drivers;
	Display* chosen = nullptr;
};

// Made on first use, so that drivers may add themselves from their own statics.
Table& TheTable()
{
	static Table table;
	return table;
}

}  // namespace

bool DriverTable::Add(const DisplayDriver& driver)
{
	Table& table = TheTable();
	std::lock_guard<std::mutex> lock(table.lock);
	table.drivers.push_back(driver);
	return true;
}

void DriverTable::Choose(Display* display)
{
	Table& table = TheTable();
	std::lock_guard<std::mutex> lock(table.lock);
	table.chosen = display;
}

std::shared_ptr<Display> DriverTable::Open(int32 monitor, std::string* failure,
	const std::function<void()>& meanwhile)
{
	Table& table = TheTable();
	// The drivers are called from a copy, with the lock released: opening may take long, and a
	// driver or meanwhile that came back to Add or Choose would otherwise deadlock.
	std::vector<DisplayDriver> drivers;
	{
		std::lock_guard<std::mutex> lock(table.lock);
		// The empty deleter leaves the display to its maker, who must keep it alive for as long as
		// any of these pointers is used.
		if (table.chosen != nullptr)
			return std::shared_ptr<Display>(table.chosen, [](Display*) {});
		drivers = table.drivers;
	}
	std::string reasons;
	for (const DisplayDriver& driver : drivers) {
		std::string why;
		if (std::unique_ptr<Display> display = driver.open(monitor, &why, meanwhile))
			return display;
		// Reasons are joined in the order tried: "no server" and "no device" become "no server; no
		// device".
		reasons += (reasons.empty() ? "" : "; ") + why;
	}
	// Written only when everything failed; a successful open leaves failure as it was.
	if (failure != nullptr)
		*failure = drivers.empty() ? "no display driver" : reasons;
	return nullptr;
}

bool DriverTable::ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure)
{
	Table& table = TheTable();
	std::vector<DisplayDriver> drivers;
	{
		std::lock_guard<std::mutex> lock(table.lock);
		drivers = table.drivers;
	}
	std::string reasons;
	for (const DisplayDriver& driver : drivers) {
		// A driver without this function is passed over and adds no reason.
		if (driver.listMonitors == nullptr)
			continue;
		std::string why;
		std::vector<MonitorInfo> found;
		// A driver that succeeds but finds no monitors counts as failed, and the next is asked.
		// The caller's list is replaced only on success.
		if (driver.listMonitors(&found, &why) && !found.empty()) {
			*monitors = std::move(found);
			return true;
		}
		reasons += (reasons.empty() ? "" : "; ") + why;
	}
	if (failure != nullptr)
		*failure = reasons.empty() ? "no display driver lists monitors" : reasons;
	return false;
}

}  // namespace kit
