#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

/// The fuzzer's input as a file, for the readers that take a path: one file per
/// process, rewritten for every input.
inline std::string InputFile(const std::uint8_t* data, std::size_t size, const char* name) {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("crashroads-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}
