// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kit {

// Values worked out once and looked up after, safe from any thread. It forgets everything
// when full, so a program that draws ever new texts keeps a bounded amount.
template <typename Value>
class BoundedCache {
public:
	explicit BoundedCache(size_t capacity) : fCapacity(capacity) {}

	std::optional<Value> Find(const std::string& key) const
	{
		std::lock_guard<std::mutex> lock(fMutex);
		auto found = fValues.find(key);
		if (found == fValues.end())
			return std::nullopt;
		return found->second;
	}

	void Insert(const std::string& key, Value value)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		if (fValues.size() >= fCapacity)
			fValues.clear();
		fValues.insert_or_assign(key, std::move(value));
	}

private:
	const size_t fCapacity;
	mutable std::mutex fMutex;
	std::unordered_map<std::string, Value> fValues;
};

}  // namespace kit
