// What the fuzz targets share: the input split into parts and written to the
// files the platform reads.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A directory of this process's own, made once, for the files a target writes.
inline const std::string& fuzz_directory() {
    static const std::string dir = [] {
        std::string d = "/tmp/zeva_fuzz_" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    return dir;
}

inline std::string write_fuzz_file(const std::string& name, const std::string& text) {
    const std::string path = fuzz_directory() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// The input cut at every byte 0xFF, at most n parts (the last takes the rest).
inline std::vector<std::string> fuzz_parts(const uint8_t* data, size_t size, size_t n) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && parts.size() < n)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    parts.resize(n);
    return parts;
}
