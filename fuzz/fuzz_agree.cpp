// Fuzz target: check, batch and the interactive cycle agree on a file. The
// first byte chooses a log (bit 0 clear) or a report file merged with
// --reports (bit 0 set); the rest is the file. Where the check finds nothing
// that would stop a run or count wrongly, `peld batch` ends 0 and writes the
// report file that the interactive cycle, answered as typed, writes byte for
// byte; where it finds that a run would count wrongly, batch refuses it (4).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "console/keyboard.h"
#include "fuzz_support.h"
#include "merge/input_check.h"
#include "os/environment.h"
#include "os/file_channel.h"
#include "run/run_flow.h"
#include "run/run_state.h"

namespace {

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each input runs in a folder of its own in the scratch folder, the current
// directory while it runs (the cycle makes its temp logs there); the
// directory libFuzzer started in is given back before anything is said.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~InFolder() { Leave(); }
    void Leave() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }

private:
    std::filesystem::path previous_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool reports = (data[0] & 1) != 0;
    const std::string in = reports ? "IN.RPT" : "IN.LOG";
    static const std::filesystem::path scratch = peld::fuzz::ScratchFile("agree");
    InFolder here(scratch);
    peld::fuzz::WriteInput(in, data + 1, size - 1);

    auto files = std::make_unique<peld::FileChannels>();
    const peld::CheckResult check = peld::CheckInputs(*files, {in});
    peld::CloseAllChannels(*files);
    bool stops = false, wrong = false;
    auto look = [&](const std::vector<peld::Finding>& findings) {
        for (const peld::Finding& f : findings) {
            stops = stops || f.effect == peld::Effect::Stops;
            wrong = wrong || f.effect == peld::Effect::CountsWrong;
        }
    };
    look(check.files.front().findings);
    look(check.logs.findings);
    look(check.reports.findings);
    const peld::FileKind kind = check.files.front().kind;
    if (kind != (reports ? peld::FileKind::ReportFile : peld::FileKind::Log)) return 0;  // the wrong kind: refused

    peld::CommandStage stage;
    std::vector<std::string> args{"--quiet", "--report", "B.RPT", in};
    if (reports) args.insert(args.begin(), "--reports");
    const int batch = peld::RunBatchCommand(args, stage, peld::ReadEnvironment());
    if (wrong && batch != 4) {
        here.Leave();
        peld::fuzz::RuleBroken("batch ran what the check says counts wrongly", std::to_string(batch));
    }
    if (wrong || stops) return 0;

    auto state = std::make_unique<peld::RunState>();
    peld::ScriptAnswers(state->console.keyboard,
                        reports ? "OUT.RPT\nR\n" + in + "\nN\nN\nN\nN\n" : "OUT.RPT\nL\n" + in + "\nN\nN\nN\nN\n");
    peld::RunProgram(*state);
    const std::string typed = Bytes("OUT.RPT");
    const std::string batched = Bytes("B.RPT");
    if (batch != 0 || typed != batched) {
        here.Leave();
        peld::fuzz::RuleBroken("batch and the typed cycle differ where the check finds nothing",
                               "batch " + std::to_string(batch) + "\n" + batched + "\ntyped\n" + typed);
    }
    return 0;
}
