// `keld try` as a publisher runs it on a Linux machine: the example product
// passes, through its dialogs with their pictures; a product whose batch leaves
// a file behind, and one whose installation reports a problem, fail and say
// what; and where Wine is missing it says which packages bring it. The
// publisher's home folder and temporary folder keep nothing of the run.
#include "Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kExample[] = VARNOKE_SOURCE_DIR "/examples/acme-notes";

// A folder of the test's own, removed afterwards.
class Scratch {
public:
    Scratch() {
        char folder[] = "/tmp/varnoke-try-XXXXXX";
        if (mkdtemp(folder))
            path_ = folder;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string make(const std::string& name) const {
        fs::create_directories(path_ + "/" + name);
        return path_ + "/" + name;
    }

private:
    std::string path_;
};

// The example product with `extra` added to its project, built into setup.exe.
std::string buildExample(const Scratch& scratch, const std::string& extra) {
    const std::string product = scratch.path() + "/product";
    fs::copy(kExample, product, fs::copy_options::recursive);
    std::ofstream(product + "/acme-notes.toml", std::ios::app) << "\n" << extra << "\n";
    const std::string setup = scratch.path() + "/setup.exe";
    const ProcessResult built =
        runProcess({VARNOKE_KELD, "build", product + "/acme-notes.toml", "-o", setup, "-q"}, 120);
    EXPECT_EQ(built.status, 0) << built.err;
    return setup;
}

bool isEmptyFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::is_empty(path, ec);
}

// keld try with a home and a temporary folder of the test's own, as JSON.
struct Trial {
    ProcessResult process;
    nlohmann::json report;
};

Trial runTry(const Scratch& scratch, const std::string& setup,
             const std::vector<std::string>& options) {
    std::vector<std::string> argv = {"env",
                                     "HOME=" + scratch.make("home"),
                                     "TMPDIR=" + scratch.make("tmp"),
                                     VARNOKE_KELD,
                                     "try",
                                     setup,
                                     "--json"};
    argv.insert(argv.end(), options.begin(), options.end());
    Trial trial;
    trial.process = runProcess(argv, 900);
    trial.report = nlohmann::json::parse(trial.process.out, nullptr, false);
    return trial;
}

bool anyEndsWith(const nlohmann::json& items, const char* field, const std::string& tail) {
    for (const nlohmann::json& item : items) {
        const std::string text = item.value(field, "");
        if (text.size() >= tail.size() &&
            text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

TEST(KeldTry, TheExampleInstallsThroughItsDialogsShowsThemAndLeavesNothing) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string setup = buildExample(scratch, "");
    const std::string shots = scratch.path() + "/shots";
    const Trial trial =
        runTry(scratch, setup, {"--dialogs", "--shots", shots, "--windows", "winxp"});
    ASSERT_EQ(trial.process.status, 0) << trial.process.out << trial.process.err;
    const nlohmann::json& report = trial.report;
    ASSERT_TRUE(report.is_object()) << trial.process.out;
    EXPECT_TRUE(report["passed"].get<bool>());
    EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump(2);
    EXPECT_TRUE(report["leftovers"].empty()) << report["leftovers"].dump(2);

    const nlohmann::json& made = report["installation"];
    EXPECT_TRUE(anyEndsWith(made["files"], "path", "\\Acme\\Notes\\notes.exe")) << made.dump(2);
    EXPECT_TRUE(anyEndsWith(made["shortcuts"], "target", "\\Acme\\Notes\\notes.exe"))
        << made["shortcuts"].dump(2);
    EXPECT_EQ(made["uninstall_values"].value("DisplayName", ""), "Acme Notes");
    EXPECT_TRUE(anyEndsWith(made["file_types"], "key", "\\Classes\\.acmenote"))
        << made["file_types"].dump(2);

    // Every window the robot saw, each in a picture named after it.
    std::vector<std::string> captions;
    for (const nlohmann::json& window : report["windows"]) {
        captions.push_back(window.value("caption", ""));
        if (window.value("stage", "") != "install")
            continue;
        const std::string picture = window.value("picture", "");
        ASSERT_FALSE(picture.empty()) << window.dump();
        std::ifstream png(picture, std::ios::binary);
        char signature[8] = {};
        png.read(signature, 8);
        EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << picture;
    }
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions[0], "License Agreement");
    EXPECT_TRUE(fs::exists(shots + "/window-01-license-agreement.png"));
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Installation Folder"), captions.end());

    // Nothing of the run in the publisher's home, nor in the temporary folder.
    EXPECT_TRUE(isEmptyFolder(scratch.path() + "/home"));
    EXPECT_TRUE(isEmptyFolder(scratch.path() + "/tmp"));
}

struct FailingProduct {
    const char* name;
    const char* project; // added to the example's project
    const char* field;   // "problems" or "leftovers"
    const char* named;   // what the report must name there
};

// The case's name in ctest's list, not its bytes.
void PrintTo(const FailingProduct& product, std::ostream* out) {
    *out << product.name;
}

class KeldTryFails : public ::testing::TestWithParam<FailingProduct> {};

TEST_P(KeldTryFails, AndNamesWhy) {
    const FailingProduct& product = GetParam();
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string setup = buildExample(scratch, product.project);
    const Trial trial = runTry(scratch, setup, {});
    ASSERT_EQ(trial.process.status, 1) << trial.process.out << trial.process.err;
    ASSERT_TRUE(trial.report.is_object()) << trial.process.out;
    EXPECT_FALSE(trial.report["passed"].get<bool>());
    const std::string named = trial.report[product.field].dump();
    EXPECT_NE(named.find(product.named), std::string::npos) << trial.report.dump(2);
}

INSTANTIATE_TEST_SUITE_P(
    Products, KeldTryFails,
    ::testing::Values(
        // A batch that writes outside the product: the uninstaller cannot know it.
        FailingProduct{"ABatchLeavesAFileOutsideTheProduct",
                       "[batches]\npost-install = \"echo left> C:\\\\left-behind.txt\"",
                       "leftovers", "C:\\\\left-behind.txt"},
        // A file where the product wants its folder: the file in it is not installed.
        FailingProduct{"TheInstallationReportsAProblem",
                       "[batches]\npre-install = \"echo blocker> Notes\"", "problems",
                       "Not installed: "}),
    [](const ::testing::TestParamInfo<FailingProduct>& param) { return param.param.name; });

TEST(KeldTry, WithoutWineItSaysWhichPackagesBringIt) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    // A PATH with the shell and nothing of Wine.
    const std::string bin = scratch.make("bin");
    for (const char* tool : {"bash", "dirname"})
        fs::create_symlink(std::string("/usr/bin/") + tool, bin + "/" + tool);
    const std::string setup = buildExample(scratch, "");
    const ProcessResult run = runProcess(
        {"env", "PATH=" + bin, "HOME=" + scratch.make("home"), VARNOKE_KELD, "try", setup}, 120);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("Wine is not installed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("apt-get install wine"), std::string::npos) << run.err;
    EXPECT_TRUE(isEmptyFolder(scratch.path() + "/home"));
}

} // namespace
} // namespace e2e
