#pragma once
// Components that report figures in the headless run summary (kills, result, ...).
#include <nlohmann/json.hpp>

namespace engine {

class ISummaryProvider {
public:
    virtual ~ISummaryProvider() = default;
    // Called once when a headless run ends; adds keys to the summary object.
    virtual void AddToSummary(nlohmann::json& summary) const = 0;
};

} // namespace engine
