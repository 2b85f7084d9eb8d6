// Every test binary starts here. Each test runs in a fresh, empty folder of
// its own below the system's temporary folder, with the program's state, data
// and documents folders inside it, and the folder is removed when the test
// ends: no test sees what an earlier one (or an earlier run) left, and nothing
// stays behind. SDL runs without a display or a sound card unless a test asks
// for one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class FreshFolderPerTest : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        std::string pattern = (fs::temp_directory_path() / "trovik-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            perror("mkdtemp");
            std::abort();
        }
        folder_ = pattern;
        fs::current_path(folder_);
        setenv("TROVIK_STATE_DIR", (folder_ / "state").c_str(), 1);
        setenv("TROVIK_DATA_DIR", (folder_ / "data").c_str(), 1);
        setenv("TROVIK_DOCUMENTS_DIR", (folder_ / "documents").c_str(), 1);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(folder_, ignored);
    }

  private:
    fs::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolderPerTest);
    return RUN_ALL_TESTS();
}
