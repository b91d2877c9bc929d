// The one rule for a command's outputs: refused before any work, each refusal
// naming the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "history/output_check.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

namespace fs = std::filesystem;

TEST(OutputCheck, AnOutputMayNotBeAnInputAnotherOutputOrAHistory) {
    test::ScratchDir dir;
    test::WriteFile("A.LOG", "log\r\n");
    test::WriteFile("A.RPT", "report\r\n");
    test::WriteFile("A.RPT.history", "{}");
    test::WriteFile("OLD.RPT", "old\r\n");
    fs::create_hard_link("A.LOG", "HARD.LOG");
    fs::create_symlink("A.LOG", "LINK.LOG");
    fs::create_hard_link("A.RPT.history", "HARD.history.txt");
    fs::create_hard_link("OLD.RPT", "OLD.TXT");
    test::WriteFile("OLD.RPT.history", "{}");
    fs::create_hard_link("OLD.RPT.history", "OLDHIST.TXT");
    fs::create_directory("FOLDER");
    fs::create_directory("BUSY.RPT.history");
    fs::create_directory("sub");

    const OutputName report{"report file", "OUT.RPT", true};
    struct Case {
        std::vector<OutputName> outputs;
        std::vector<std::string> inputs;
        bool reports;
        const char* refusal;  // empty: the outputs may be written
    };
    const std::vector<Case> cases = {
        {{report, {"text table", "T.TXT", false}}, {"A.LOG"}, false, ""},
        {{report}, {"A.RPT", "OLD.RPT"}, true, ""},
        // One of the inputs: by name, by hard or symbolic link, or by place.
        {{{"report file", "A.LOG", true}},
         {"A.LOG"},
         false,
         "the report file A.LOG is the input A.LOG: it would be replaced while it is read"},
        {{{"report file", "HARD.LOG", true}},
         {"A.LOG"},
         false,
         "the report file HARD.LOG is the input A.LOG: it would be replaced while it is read"},
        {{report, {"text table", "./sub/../LINK.LOG", false}},
         {"A.LOG"},
         false,
         "the text table ./sub/../LINK.LOG is the input A.LOG: it would be replaced while it is read"},
        // Not made yet, by place: inputs in one folder, the output naming it another way.
        {{{"page", "./sub/Y.RPT", false}},
         {"sub/X.RPT", "sub/Y.RPT"},
         true,
         "the page ./sub/Y.RPT is the input sub/Y.RPT: it would be replaced while it is read"},
        {{{"page", "./sub/Z.RPT", false}}, {"sub/X.RPT", "sub/Y.RPT"}, true, ""},
        // Merged in place, the report file may be one of the input report
        // files (its history that input's), under any of its names; the text
        // table still may not, nor the report file when it is not merged in place.
        {{{"report file", "A.RPT", true, true}}, {"OLD.RPT", "A.RPT"}, true, ""},
        {{{"report file", "OLD.TXT", true, true}}, {"OLD.RPT", "A.RPT"}, true, ""},
        {{{"report file", "A.RPT", true, true}, {"text table", "OLD.TXT", false}},
         {"OLD.RPT", "A.RPT"},
         true,
         "the text table OLD.TXT is the input OLD.RPT: it would be replaced while it is read"},
        {{{"report file", "A.RPT", true}},
         {"OLD.RPT", "A.RPT"},
         true,
         "the report file A.RPT is the input A.RPT: it would be replaced while it is read"},
        // An input's history, or its own history read as an input.
        {{{"text table", "HARD.history.txt", false}},
         {"A.RPT"},
         true,
         "the text table HARD.history.txt is the history A.RPT.history of the input A.RPT: it would be replaced "
         "while it is read"},
        {{{"text table", "HARD.history.txt", false}}, {"A.RPT"}, false, ""},  // logs have no history
        {{{"report file", "A.RPT", true}},
         {"A.RPT.history"},
         true,
         "the history A.RPT.history of the report file A.RPT is the input A.RPT.history: it would be replaced "
         "while it is read"},
        // The name of a history.
        {{report, {"text table", "A.RPT.history", false}},
         {"A.RPT"},
         true,
         "the text table A.RPT.history has the name of a history: it would stand for the history of A.RPT"},
        {{{"report file", "DEC.RPT.history", true}},
         {"A.LOG"},
         false,
         "the report file DEC.RPT.history has the name of a history: it would stand for the history of DEC.RPT"},
        // Another output, or its history, also before either is made.
        {{report, {"text table", "OUT.RPT", false}},
         {"A.LOG"},
         false,
         "the text table OUT.RPT is the report file OUT.RPT"},
        {{{"report file", "sub/../NEW.RPT", true}, {"text table", "NEW.RPT", false}},
         {"A.LOG"},
         false,
         "the text table NEW.RPT is the report file sub/../NEW.RPT"},
        {{{"report file", "OLD.RPT", true}, {"text table", "OLDHIST.TXT", false}},
         {"A.LOG"},
         false,
         "the text table OLDHIST.TXT is the history OLD.RPT.history of the report file OLD.RPT"},
        {{{"report file", "OLD.RPT", true}, {"text table", "OLD.TXT", false}},
         {"A.LOG"},
         false,
         "the text table OLD.TXT is the report file OLD.RPT"},
        // Where it cannot be written at all.
        {{{"report file", "FOLDER", true}}, {"A.LOG"}, false, "the report file FOLDER is a folder"},
        {{{"page", "none/P.html", false}}, {"A.RPT"}, true, "the folder of the page none/P.html does not exist"},
        {{{"page", "A.LOG/P.html", false}}, {"A.RPT"}, true, "the folder of the page A.LOG/P.html does not exist"},
        {{{"report file", "BUSY.RPT", true}},
         {"A.LOG"},
         false,
         "the history BUSY.RPT.history of the report file BUSY.RPT is not a file"},
    };
    for (const Case& c : cases) {
        std::string outputs;
        for (const OutputName& o : c.outputs) outputs += o.name + " ";
        EXPECT_EQ(CheckOutputs(c.outputs, c.inputs, c.reports), c.refusal) << outputs;
    }
}

}  // namespace
}  // namespace peld
