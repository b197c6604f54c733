#pragma once
// Offends: svg below cli.
#include "cli/run_cli.h"
