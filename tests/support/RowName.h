#pragma once
// A table row's name as a test name: every character other than a letter or digit becomes '_'.
#include <cctype>
#include <string>

inline std::string RowName(const char* name) {
    std::string n = name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}
inline std::string RowName(const std::string& name) { return RowName(name.c_str()); }
