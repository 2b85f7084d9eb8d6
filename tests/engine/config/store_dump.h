#pragma once
// A canonical text of a configuration store, so that tests can compare a
// whole store with what they expect: one line per section ("\A\B\") and one
// per value ("\A\B\name=value"), in store order. Strings are quoted with
// line feeds shown as \n; numbers use %g; lists are {a,b}.

#include <cstdio>
#include <string>

#include "engine/config/registry.h"

inline std::string DumpValue(const RegistryValue& value) {
    switch (value.Type()) {
        case RegistryValue::kString: {
            std::string out = "\"";
            for (char c : static_cast<const RegistryString&>(value).Text().View()) {
                if (c == '\n')
                    out += "\\n";
                else
                    out += c;
            }
            return out + "\"";
        }
        case RegistryValue::kNumber: {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%g",
                          static_cast<const RegistryNumber&>(value).Value());
            return buffer;
        }
        default: {
            std::string out = "{";
            const char* comma = "";
            for (const auto& e : static_cast<const RegistryList&>(value).Elements()) {
                out += comma + DumpValue(*e);
                comma = ",";
            }
            return out + "}";
        }
    }
}

inline void DumpSection(const RegistrySection& section, const std::string& path, std::string& out) {
    for (const auto& value : section.Values()) {
        out += path + value->Name().Str() + "=" + DumpValue(*value) + "\n";
    }
    for (const auto& child : section.Children()) {
        const std::string childPath = path + child->Name().Str() + "\\";
        out += childPath + "\n";
        DumpSection(*child, childPath, out);
    }
}

inline std::string DumpStore(const RegistrySection& root) {
    std::string out;
    DumpSection(root, "\\", out);
    return out;
}
