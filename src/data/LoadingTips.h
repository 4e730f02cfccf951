#pragma once

#include <string>
#include <vector>

// The tips the loading screen shows, from data/tips.json: a list of non-empty texts.
class LoadingTips {
public:
    // The tips, or an empty list with `error` naming the file and the fault.
    static std::vector<std::string> Load(const std::string& path, std::string& error);
    static std::vector<std::string> Parse(const std::string& text, const std::string& file, std::string& error);
};
