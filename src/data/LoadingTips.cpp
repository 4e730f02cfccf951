/*
 * Reads a JSON array of texts all or nothing: Load hands the file's text to Parse, which gathers
 * tips until the first fault and then returns either the whole list or an empty one with `error`
 * set.
 */
#include "data/LoadingTips.h"

#include "data/JsonFieldReader.h"
#include "platform/core/TextFile.h"

std::vector<std::string> LoadingTips::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::TextFile::Read(path);
    if (!text) {
        error = path + ": cannot be read";
        return {};
    }
    return Parse(*text, path, error);
}

std::vector<std::string> LoadingTips::Parse(const std::string& text, const std::string& file, std::string& error) {
    JsonFieldReader r(file);
    std::vector<std::string> tips;
    if (auto root = r.Parse(text)) {
        if (!root->is_array() || root->empty())
            r.Fail("", "must be a list of at least 1 tip");
        else
            for (size_t i = 0; i < root->size() && r.ok(); ++i) {
                const auto& tip = (*root)[i];
                if (!tip.is_string() || tip.get_ref<const std::string&>().empty())
                    r.Fail(JsonFieldReader::Index("tips", i), "must be a non-empty text");
                else
                    tips.push_back(tip.get<std::string>());
            }
    }
    // Tips gathered before the fault are dropped too: a bad third entry gives an empty list, not
    // two tips.
    if (!r.ok()) {
        error = r.error();
        return {};
    }
    error.clear();
    return tips;
}
