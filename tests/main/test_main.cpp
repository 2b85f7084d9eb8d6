// Every test binary starts here. Tests run in a folder of their own (the
// build tree's <binary>.home); the program's state, data and documents
// folders go below it, and SDL runs without a display or a sound card unless
// a test asks for one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::string here = std::filesystem::current_path().string();
    setenv("TROVIK_STATE_DIR", (here + "/state").c_str(), 1);
    setenv("TROVIK_DATA_DIR", (here + "/data").c_str(), 1);
    setenv("TROVIK_DOCUMENTS_DIR", (here + "/documents").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
