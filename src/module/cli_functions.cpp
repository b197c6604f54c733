// cli_run: the whole command line, in process. The words go to the
// dispatcher unchanged (no program name in front); its result comes back as
// the tuple (exit code, standard output, standard error). A failing command
// never raises: its failure is inside the tuple.

#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"

namespace krelo::module {

namespace {

using namespace params;

constexpr auto kCliRunParams = param_list(texts("args"));

Reply cli_run(Args<kCliRunParams> args) {
    const std::vector<std::string_view>& words = args.get<"args">();
    const std::vector<std::string> owned(words.begin(), words.end());
    const cli::CliResult result = cli::run_cli(owned);
    PyRef items[3] = {py_int(result.exit_code), py_str(result.stdout_text), py_str(result.stderr_text)};
    return py_tuple(items);
}

constexpr FunctionRecord kCliRun = function_record<kCliRunParams, cli_run>("cli_run", "cli_run(args)\n--\n\n");

const PyMethodDef kCliFunctions[] = {
    function_def<kCliRun>(),
};

}  // namespace

std::span<const PyMethodDef> cli_functions() { return kCliFunctions; }

}  // namespace krelo::module
