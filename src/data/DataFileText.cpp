#include "data/DataFileText.h"

#include <fstream>
#include <sstream>

#include "data/JsonFieldReader.h"

std::string DataFileText::Read(const std::filesystem::path& file, JsonFieldReader& reader) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reader.Fail("", "cannot be read");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
