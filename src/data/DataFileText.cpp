/*
 * Reads a whole file into a string, turning a failed read into a reader fault and empty text.
 */
#include "data/DataFileText.h"

#include "data/JsonFieldReader.h"
#include "platform/core/TextFile.h"

std::string DataFileText::Read(const std::filesystem::path& file, JsonFieldReader& reader) {
    std::optional<std::string> text = engine::TextFile::Read(file);
    if (!text) {
        reader.Fail("", "cannot be read");
        return {};
    }
    return std::move(*text);
}
